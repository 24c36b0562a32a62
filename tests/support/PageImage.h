#pragma once

// A page of an engine as the preview shows it, drawn into an image at a given resolution.

#include "engine/qvPrev.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <QColor>
#include <QImage>

namespace qv::test {

// The page over a background of the given colour; a null image when the page has no picture.
inline QImage PageImage(TCustomqvPrev& prev, int32_t page, int dpi, QColor background) {
    const TMetafile* metafile = prev.GetMetaImage(page);
    if (metafile == nullptr) return {};
    const int32_t width = prev.ViewWidth() * dpi / 254;
    const int32_t height = prev.ViewHeight() * dpi / 254;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    auto dc = CreateImageDC(image);
    TCanvas canvas(dc.get());
    metafile->Draw(canvas, Rect(0, 0, width, height));
    return image;
}

}  // namespace qv::test
