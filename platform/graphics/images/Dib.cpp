// Device-independent bitmaps decoded to images, and the source rectangles drawn from them.

#include "platform/graphics/images/Dib_p.h"

#include "platform/graphics/images/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qv {
namespace {

// Decodes a DIB's header, palette and rows into an RGB32 image and clips source rectangles to such
// an image. ImageFromDIB validates a copy of the header, locates masks and palette, and compares
// the needed bytes with both given sizes before it allocates or reads pixels; a failed test
// returns a null image. Stride supplies the padded row length for that: 3 pixels at 24 bits are 72
// bits, or 12 bytes. DibSourceRect answers in the image's top-down coordinates, whichever way the
// DIB stored its rows.
uint64_t Stride(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }

// One colour channel of a bit-field pixel, scaled to 0..255.
class Channel {
  public:
    explicit Channel(uint32_t mask) : mask_(mask) {
        // A zero mask has to leave here, since the loop below stops only at a set bit.
        if (mask_ == 0) return;
        while (((mask_ >> shift_) & 1) == 0) ++shift_;
        max_ = mask_ >> shift_;
    }
    int operator()(uint32_t pixel) const {
        if (mask_ == 0) return 0;
        // Mask 0x03E0 gives shift 5 and maximum 31, so a field value of 16 becomes 16 * 255 / 31 =
        // 131. The 64-bit product leaves room for a mask of the full 32 bits.
        return static_cast<int>(uint64_t{(pixel & mask_) >> shift_} * 255 / max_);
    }

  private:
    uint32_t mask_;
    int shift_ = 0;
    uint32_t max_ = 1;
};

}  // namespace

QImage ImageFromDIB(const BITMAPINFO* info, size_t infoSize, const void* bits, size_t bitsSize) {
    if (!info || !bits || infoSize < sizeof(BITMAPINFOHEADER)) return {};
    BITMAPINFOHEADER h;
    std::memcpy(static_cast<void*>(&h), static_cast<const void*>(info), sizeof h);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > infoSize) return {};
    // INT32_MIN has no positive counterpart, so the negation below would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<int32_t>::min())
        return {};
    const uint64_t width = static_cast<uint64_t>(h.biWidth);
    const uint64_t height = static_cast<uint64_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    if (width * height > static_cast<uint64_t>(kMaxPicturePixels)) return {};
    const uint32_t bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return {};
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return {};
    const auto* base = reinterpret_cast<const uint8_t*>(info);
    // These 5-5-5 and 8-8-8 masks hold unless BI_BITFIELDS brings its own.
    uint32_t masks[3] = {bpp == 16 ? 0x7C00u : 0xFF0000u, bpp == 16 ? 0x03E0u : 0x00FF00u,
                         bpp == 16 ? 0x001Fu : 0x0000FFu};
    size_t paletteAt = h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        if (h.biSize == sizeof(BITMAPINFOHEADER)) {
            // After a plain 40-byte header the three masks stand between header and palette, so
            // the palette starts 12 bytes later.
            if (infoSize < paletteAt + 12) return {};
            std::memcpy(masks, base + paletteAt, 12);
            paletteAt += 12;
        } else {
            // V4/V5 headers carry the masks; a header between the two sizes is not one.
            if (h.biSize < sizeof(BITMAPINFOHEADER) + 12) return {};
            std::memcpy(masks, base + sizeof(BITMAPINFOHEADER), 12);
        }
    }
    uint64_t colors = 0;
    if (bpp <= 8)
        colors = h.biClrUsed != 0 ? std::min<uint64_t>(h.biClrUsed, 1u << bpp) : (1u << bpp);
    // SIZE_MAX turns the size test off, here and for the pixel bytes below; the caller then
    // answers for the buffer's length.
    if (infoSize != SIZE_MAX && paletteAt + colors * 4 > infoSize) return {};
    const uint64_t stride = Stride(width, bpp);
    if (bitsSize != SIZE_MAX && stride * height > bitsSize) return {};

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) return {};
    // Zero-filled, so a pixel whose index lies beyond the colours given still reads a defined
    // value.
    QRgb palette[256] = {};
    for (uint64_t i = 0; i < colors; ++i) {
        const uint8_t* q = base + paletteAt + i * 4;
        palette[i] = qRgb(q[2], q[1], q[0]);
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const auto* pixels = static_cast<const uint8_t*>(bits);
    for (uint64_t row = 0; row < height; ++row) {
        // A positive height means bottom-up rows: the first source row becomes the image's last.
        const uint64_t y = h.biHeight > 0 ? height - 1 - row : row;
        const uint8_t* src = pixels + row * stride;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (uint64_t x = 0; x < width; ++x) {
            switch (bpp) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted by 5.
                    dst[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1];
                    break;
                case 4:
                    dst[x] = palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                    break;
                case 8:
                    dst[x] = palette[src[x]];
                    break;
                case 16: {
                    const uint32_t v = uint32_t{src[x * 2]} | (uint32_t{src[x * 2 + 1]} << 8);
                    dst[x] = qRgb(red(v), green(v), blue(v));
                    break;
                }
                case 24:
                    dst[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
                    break;
                case 32: {
                    uint32_t v;
                    // Copied because a row of the caller's buffer need not be aligned for 32-bit
                    // reads.
                    std::memcpy(&v, src + x * 4, 4);
                    dst[x] = h.biCompression == BI_BITFIELDS
                                 ? qRgb(red(v), green(v), blue(v))
                                 : qRgb(src[x * 4 + 2], src[x * 4 + 1], src[x * 4]);
                    break;
                }
            }
        }
    }
    return image;
}

QRect DibSourceRect(const QImage& image, int32_t biHeight, int64_t xSrc, int64_t ySrc,
                    int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return {};
    // For a bottom-up DIB ySrc counts from the bottom edge: in an image 100 high, ySrc 10 and
    // height 20 give top 70.
    const int64_t top = biHeight > 0 ? int64_t{image.height()} - ySrc - height : ySrc;
    const int64_t left = std::max<int64_t>(xSrc, 0);
    const int64_t right = std::min<int64_t>(xSrc + width, image.width());
    const int64_t upper = std::max<int64_t>(top, 0);
    const int64_t lower = std::min<int64_t>(top + height, image.height());
    // A rectangle wholly outside the image gives an empty result; one partly outside is cut, so
    // xSrc -5 with width 20 keeps columns 0 to 14.
    if (right <= left || lower <= upper) return {};
    return QRect(static_cast<int>(left), static_cast<int>(upper), static_cast<int>(right - left),
                 static_cast<int>(lower - upper));
}

}  // namespace qv
