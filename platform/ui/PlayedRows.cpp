#include "platform/ui/PlayedRows_p.h"

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/images/UntouchedImage_p.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <algorithm>

namespace qv {
namespace {

// Whether every pixel of a 32-bit image has full alpha; a row at a time, without a branch per
// pixel, since every new page is checked.
bool IsOpaque(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb all = 0xFFFFFFFFu;
        for (int x = 0; x < width; ++x) all &= row[x];
        if (qAlpha(all) != 255) return false;
    }
    return true;
}

}  // namespace

void PlayedRows::Restart(QSize Pixels, qreal Ratio) {
    FPixels.Reshape(Pixels, QImage::Format_ARGB32_Premultiplied);
    QImage& image = FPixels.Image();
    FOpaque = true;
    FDrawn.clear();
    if (image.isNull()) return;
    image.setDevicePixelRatio(Ratio);
    FDrawn.assign(static_cast<size_t>((Pixels.height() + kBandRows - 1) / kBandRows), false);
}

void PlayedRows::Draw(const TMetafile& Metafile, int Top, int Bottom) {
    QImage& image = FPixels.Image();
    if (image.isNull()) return;
    const int bands = static_cast<int>(FDrawn.size());
    const int first = std::clamp(Top / kBandRows, 0, bands);
    const int end = std::clamp((Bottom + kBandRows - 1) / kBandRows, first, bands);
    int from = first;
    while (from < end && FDrawn[static_cast<size_t>(from)]) ++from;
    int to = end;
    while (to > from && FDrawn[static_cast<size_t>(to - 1)]) --to;
    if (from == to) return;

    const int top = from * kBandRows;
    const int bottom = std::min(to * kBandRows, image.height());
    // The rows as an image of their own on the same pixels: the page is played shifted up, so
    // every pixel comes out as a playback of the whole image would make it.
    QImage rows(image.bits() + static_cast<qsizetype>(top) * image.bytesPerLine(), image.width(),
                bottom - top, image.bytesPerLine(), image.format());
    bool covered = false;
    {
        TCanvas canvas(CreateBlankImageDC(rows, covered));
        Metafile.Draw(canvas, RECT{0, -top, image.width(), image.height() - top});
    }
    FOpaque = FOpaque && (covered || IsOpaque(rows));
    std::fill(FDrawn.begin() + from, FDrawn.begin() + to, true);
}

QImage PlayedRows::Shown() const {
    const QImage& image = FPixels.Image();
    if (!FOpaque) return image;
    // With every alpha at 255 the premultiplied pixels are the RGB32 ones: no copy.
    QImage plain(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                 QImage::Format_RGB32);
    plain.setDevicePixelRatio(image.devicePixelRatio());
    return plain;
}

}  // namespace qv
