// TImage: a picture drawn at the control's bounds; metafiles played back once per size.

#include "platform/ui/Image.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <QPainter>

#include <cmath>

namespace qv {

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) { Widget()->resize(105, 105); }

void TImage::SetGraphic(const TGraphic* Graphic) {
    FPicture.Assign(Graphic);
    PictureChanged();
}

void TImage::PictureChanged() {
    FCache = QPixmap();
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    Invalidate();
}

void TImage::SetStretch(bool Value) {
    FStretch = Value;
    PictureChanged();
}

void TImage::SetCenter(bool Value) {
    FCenter = Value;
    PictureChanged();
}

void TImage::SetTransparent(bool Value) {
    FTransparent = Value;
    Invalidate();
}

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

QRect TImage::DestRect() const {
    if (FStretch) return QRect(0, 0, Width(), Height());
    const QSize natural(FPicture.Width(), FPicture.Height());
    if (!FCenter) return QRect(QPoint(0, 0), natural);
    return QRect((Width() - natural.width()) / 2, (Height() - natural.height()) / 2,
                 natural.width(), natural.height());
}

void TImage::Paint(QPainter& Painter) {
    const TGraphic* graphic = FPicture.Graphic();
    if (graphic == nullptr || graphic->Empty()) return;
    const QRect dest = DestRect();
    if (dest.isEmpty()) return;
    if (const TMetafile* metafile = FPicture.Metafile()) {
        const qreal ratio = Widget()->devicePixelRatioF();
        if (FCache.isNull() || FCacheSize != dest.size() || FCacheRatio != ratio) {
            const QSize pixels(static_cast<int>(std::lround(dest.width() * ratio)),
                               static_cast<int>(std::lround(dest.height() * ratio)));
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            bool covered = false;
            {
                TCanvas canvas(CreateBlankImageDC(image, covered));
                metafile->Draw(canvas, RECT{0, 0, pixels.width(), pixels.height()});
            }
            // A page that covers every pixel (paper colour included) is kept without alpha and
            // painted alone: a repaint is then one plain blit. A page that begins with its
            // paper fill needs no look at its pixels to know that.
            // With every alpha at 255 the premultiplied pixels are the RGB32 ones: no copy.
            const bool opaque =
                (covered || IsOpaque(image)) && image.reinterpretAsFormat(QImage::Format_RGB32);
            FCache = QPixmap::fromImage(std::move(image));
            FCache.setDevicePixelRatio(ratio);
            Widget()->setAttribute(Qt::WA_OpaquePaintEvent, opaque && dest == Widget()->rect());
            FCacheSize = dest.size();
            FCacheRatio = ratio;
            ++FPlaybacks;
        }
        Painter.drawPixmap(dest.topLeft(), FCache);
        return;
    }
    if (const auto* raster = dynamic_cast<const TRasterGraphic*>(graphic)) {
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, FStretch);
        Painter.drawImage(dest, raster->Image());
    }
}

TPropList TImage::DeclareProperties() {
    using P = TProps<TImage>;
    return {
        P::Bool("Center", &TImage::Center, &TImage::SetCenter, false),
        P::Bool("Stretch", &TImage::Stretch, &TImage::SetStretch, false),
        P::Bool("Transparent", &TImage::Transparent, &TImage::SetTransparent, false),
    };
}

}  // namespace qv
