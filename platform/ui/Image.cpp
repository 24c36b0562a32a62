// TImage: a picture drawn at the control's bounds; metafiles played back once per size.

#include "platform/ui/Image.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/ui/PlayedRows_p.h"

#include <QPainter>

#include <cmath>

namespace qv {

// Paints a picture inside the control by one of two paths: metafiles go through a cache of played
// rows, raster graphics are drawn straight from their image. Changes of the picture, Stretch or
// Center go through PictureChanged, which marks the cache stale; the next Paint of a metafile
// restarts it and asks for just the exposed rows. DestRect settles where the picture lands for
// both paths.
TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FCache(std::make_unique<PlayedRows>()) {
    Widget()->resize(105, 105);
}

TImage::~TImage() = default;

void TImage::SetGraphic(const TGraphic* Graphic) {
    FPicture.Assign(Graphic);
    PictureChanged();
}

void TImage::PictureChanged() {
    FCacheValid = false;
    // The new picture may not cover the control, so Qt has to fill the background again until a
    // paint has found the pixels opaque.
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

QRect TImage::DestRect() const {
    if (FStretch) return QRect(0, 0, Width(), Height());
    const QSize natural(FPicture.Width(), FPicture.Height());
    if (!FCenter) return QRect(QPoint(0, 0), natural);
    // A picture larger than the control gets a negative offset and overhangs both sides: 205 wide
    // in a 105 wide control starts at -50.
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
        // The position of dest is left out of the test: moving it leaves the played pixels usable.
        if (!FCacheValid || FCacheSize != dest.size() || FCacheRatio != ratio) {
            FCache->Restart(QSize(static_cast<int>(std::lround(dest.width() * ratio)),
                                  static_cast<int>(std::lround(dest.height() * ratio))),
                            ratio);
            FCacheValid = true;
            FCacheSize = dest.size();
            FCacheRatio = ratio;
            ++FPlaybacks;
        }
        // The widget paints clipped to what is exposed: only those rows are played.
        const QRect exposed = (Painter.hasClipping() ? Painter.clipBoundingRect().toAlignedRect()
                                                     : Widget()->rect()) &
                              dest;
        if (exposed.isEmpty()) return;
        // Rounds outwards to whole device rows, bottom exclusive: at ratio 1.5, exposed rows 3 to
        // 5 of the picture give top 4 and bottom 9, so no partly shown row is missed.
        const int top = static_cast<int>(std::floor((exposed.top() - dest.top()) * ratio));
        const int bottom = static_cast<int>(std::ceil((exposed.bottom() + 1 - dest.top()) * ratio));
        const bool wasOpaque = FCache->Opaque();
        FCache->Draw(*metafile, top, bottom);
        // A page that covers every pixel (paper colour included) is painted alone: a repaint is
        // then one plain blit. A band found to let the background through needs it under.
        const bool opaque = FCache->Opaque() && dest == Widget()->rect();
        Widget()->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        if (wasOpaque && !FCache->Opaque()) Widget()->update();
        const QRectF source((exposed.left() - dest.left()) * ratio, top, exposed.width() * ratio,
                            bottom - top);
        // The target is computed back from the rounded rows, not from exposed, so the vertical
        // scale stays exact and bands painted separately line up.
        Painter.drawImage(QRectF(exposed.left(), dest.top() + top / ratio, exposed.width(),
                                 (bottom - top) / ratio),
                          FCache->Shown(), source);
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
