// A context on an image whose pixels are not set yet: it is cleared only when something other
// than an opaque fill over all of it comes first, so a page's paper fill is its one pass.

#include "platform/graphics/dc/Surfaces.h"

#include "platform/graphics/dc/PaintTarget_p.h"

#include <QPainter>

namespace qv {
namespace {

class BlankImageTarget final : public PaintTarget {
  public:
    BlankImageTarget(QImage& image, bool& covered)
        : painter_(&image),
          inner_(MakePainterTarget(painter_, QTransform())),
          whole_(image.rect()),
          covered_(covered) {
        covered_ = false;
    }

    void SetClip(const std::optional<QPolygonF>& clip) override {
        clipsAll_ = !clip || clip->boundingRect().contains(whole_);
        inner_->SetClip(clip);
    }
    void SetClipPath(const QPainterPath& clip) override {
        clipsAll_ = clip.contains(whole_);
        inner_->SetClipPath(clip);
    }
    void SetRop2(int rop2) override {
        rop2_ = rop2;
        // A raster operation may lower an alpha once the image is covered.
        if (rop2 != R2_COPYPEN && rop2 != R2_NOP) covered_ = false;
        inner_->SetRop2(rop2);
    }
    void Path(const QPainterPath& path, const DevicePen& pen, const DeviceBrush& brush,
              const DeviceBackground& bk) override {
        ClearUnlessSet();
        inner_->Path(path, pen, brush, bk);
    }
    void Polyline(std::span<const QPointF> points, const DevicePen& pen,
                  const DeviceBackground& bk) override {
        ClearUnlessSet();
        inner_->Polyline(points, pen, bk);
    }
    void Shape(ShapeKind kind, const QPolygonF& box, const DevicePen& pen, const DeviceBrush& brush,
               const DeviceBackground& bk) override {
        ClearUnlessSet();
        inner_->Shape(kind, box, pen, brush, bk);
    }
    void Fill(const QPolygonF& box, const DeviceBrush& brush, const DeviceBackground& bk) override {
        if (!set_ && rop2_ == R2_COPYPEN && clipsAll_ && brush.style == BS_SOLID &&
            brush.color.alpha() == 255 && box.boundingRect().contains(whole_)) {
            set_ = true;
            covered_ = true;
        }
        ClearUnlessSet();
        inner_->Fill(box, brush, bk);
    }
    void Text(const DeviceText& text) override {
        ClearUnlessSet();
        inner_->Text(text);
    }
    void Image(const QImage& image, const QRect& source, const QPolygonF& target) override {
        ClearUnlessSet();
        inner_->Image(image, source, target);
    }

  private:
    void ClearUnlessSet() {
        if (set_) return;
        set_ = true;
        painter_.save();
        painter_.resetTransform();
        painter_.setClipping(false);
        painter_.setCompositionMode(QPainter::CompositionMode_Source);
        painter_.fillRect(whole_, Qt::transparent);
        painter_.restore();
    }

    QPainter painter_;
    std::unique_ptr<PaintTarget> inner_;  // paints through painter_, so ends before it
    QRectF whole_;
    bool& covered_;
    bool set_ = false;
    bool clipsAll_ = true;
    int rop2_ = R2_COPYPEN;
};

}  // namespace

std::unique_ptr<DC> CreateBlankImageDC(QImage& image, bool& covered) {
    return std::make_unique<DC>(ImageCaps(image),
                                std::make_unique<BlankImageTarget>(image, covered), nullptr);
}

}  // namespace qv
