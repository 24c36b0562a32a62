#pragma once

// Private to the toolkit: not installed and not part of its API.
// Device-independent bitmaps as StretchDIBits and the metafile records carry them.

#include "platform/graphics/GdiTypes.h"

#include <QImage>

#include <cstddef>

namespace qv {

// Decodes a DIB (header, palette and pixels; 1, 4, 8, 16, 24 or 32 bits, BI_RGB or
// BI_BITFIELDS) into an image. A null image when the header is invalid, the picture larger
// than 64 Mpixels, or a buffer shorter than the header says (SIZE_MAX: size not known).
QImage ImageFromDIB(const BITMAPINFO* info, size_t infoSize, const void* bits, size_t bitsSize);

// The part of a decoded DIB that a source rectangle names (y counted from the bottom row for a
// bottom-up DIB, biHeight > 0), limited to the image; empty when they do not meet.
QRect DibSourceRect(const QImage& image, int32_t biHeight, int64_t xSrc, int64_t ySrc,
                    int64_t width, int64_t height);

}  // namespace qv
