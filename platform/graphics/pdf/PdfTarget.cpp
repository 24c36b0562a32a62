// The paint target of PDF pages: shapes, fills, clips, text and pictures as page content.

#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/pdf/PdfDocument_p.h"
#include "platform/graphics/pdf/PdfSyntax_p.h"
#include "platform/graphics/pdf/PdfText_p.h"

#include <algorithm>
#include <cmath>

namespace qv::pdf {
namespace {

// The largest pen a page draws, in device pixels.
constexpr double kMaxPen = 100000;

int CapOf(uint32_t cap) {
    switch (cap) {
        case PS_ENDCAP_ROUND:
            return 1;
        case PS_ENDCAP_SQUARE:
            return 2;
        default:
            return 0;
    }
}

int JoinOf(uint32_t join) {
    switch (join) {
        case PS_JOIN_ROUND:
            return 1;
        case PS_JOIN_BEVEL:
            return 2;
        default:
            return 0;
    }
}

// Shapes with a coordinate of no value (infinite or not a number) are not drawn: no reader
// could place them.
bool Placeable(std::span<const QPointF> points) {
    return std::all_of(points.begin(), points.end(),
                       [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
}

bool Placeable(const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) return false;
    }
    return true;
}

LineStyle LineOf(const DevicePen& pen) {
    LineStyle line;
    // Up to one pixel: one device pixel whatever the scale.
    line.width = pen.width > 1 ? std::min(pen.width, kMaxPen) : 1;
    line.cap = CapOf(pen.endCap);
    line.join = JoinOf(pen.join);
    line.miterLimit = pen.miterLimit;
    const std::span<const double> dashes =
        pen.dashes.empty() ? StyleDashes(pen.style) : std::span<const double>(pen.dashes);
    for (const double d : dashes) line.dashes.push_back(std::max(0.0, d) * line.width);
    // A pattern of nothing but zeros would be no pattern at all to a reader: a solid line.
    if (std::all_of(line.dashes.begin(), line.dashes.end(), [](double d) { return d == 0; }))
        line.dashes.clear();
    return line;
}

class PdfTarget final : public PaintTarget {
  public:
    explicit PdfTarget(PdfDocument& document) : doc_(document) {}

    void SetClip(const std::optional<QPolygonF>& clip) override {
        QPainterPath path;
        if (clip) path.addRect(clip->boundingRect());
        Clip(clip ? std::optional(path) : std::nullopt);
    }

    void SetClipPath(const QPainterPath& clip) override { Clip(clip); }

    void SetRop2(int rop2) override { rop2_ = rop2; }

    void Path(const QPainterPath& path, const DevicePen& pen, const DeviceBrush& brush,
              const DeviceBackground& bk) override {
        if (Skips() || !Placeable(path)) return;
        const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
        FillWith(brush, bk, evenOdd, [&] { doc_.Content().AddPath(path); });
        Stroke(pen, bk, [&] { doc_.Content().AddPath(path); });
    }

    void Polyline(std::span<const QPointF> points, const DevicePen& pen,
                  const DeviceBackground& bk) override {
        if (Skips() || points.empty()) return;
        const QPolygonF line(QList<QPointF>(points.begin(), points.end()));
        if (!Placeable(line)) return;
        Stroke(pen, bk, [&] { doc_.Content().AddPolygon(line, false); });
    }

    void Shape(ShapeKind kind, const QPolygonF& box, const DevicePen& pen, const DeviceBrush& brush,
               const DeviceBackground& bk) override {
        if (Skips() || !Placeable(box)) return;
        const ShapeBoxes boxes = ShapeBoxesOf(box, !pen.IsNull());
        PdfContent& c = doc_.Content();
        auto add = [&](const QRectF& rect) {
            if (kind == ShapeKind::Rectangle) {
                c.AddRect(rect);
            } else {
                c.AddEllipse(rect);
            }
        };
        FillWith(brush, bk, false,
                 [&] { add(kind == ShapeKind::Rectangle ? boxes.interior : boxes.outline); });
        Stroke(pen, bk, [&] { add(boxes.outline); });
    }

    void Fill(const QPolygonF& box, const DeviceBrush& brush, const DeviceBackground& bk) override {
        if (Skips() || !Placeable(box)) return;
        const QRectF r = box.boundingRect();
        FillWith(brush, bk, false, [&] { doc_.Content().AddRect(r); });
    }

    void Text(const DeviceText& run) override {
        if (!hidden_) WriteText(doc_, run, Mixed(run.color));
    }

    void Image(const QImage& image, const QRect& source, const QPolygonF& target) override {
        if (target.size() < 3 || source.isEmpty() || image.isNull() || Skips() ||
            !Placeable(target))
            return;
        const QRect inside = source.intersected(image.rect());
        if (inside.isEmpty()) return;
        const QPointF tl = target[0], tr = target[1], bl = target[2];
        // The part of the target the clipped source covers.
        const double sx = static_cast<double>(source.width()),
                     sy = static_cast<double>(source.height());
        const QPointF ux = (tr - tl) / sx, uy = (bl - tl) / sy;
        const QPointF at = tl + ux * (inside.x() - source.x()) + uy * (inside.y() - source.y());
        const QPointF across = ux * inside.width(), down = uy * inside.height();
        const std::string name = doc_.ImageResource(image, inside);
        // Image space is the unit square with its first row at the top.
        const QTransform place(across.x(), across.y(), -down.x(), -down.y(), at.x() + down.x(),
                               at.y() + down.y());
        std::string& ops = doc_.Content().Ops();
        ops += "q ";
        AppendMatrix(ops, place);
        ops += " cm ";
        AppendName(ops, name);
        ops += " Do Q\n";
    }

  private:
    template <typename AddPath>
    void FillWith(const DeviceBrush& brush, const DeviceBackground& bk, bool evenOdd,
                  AddPath addPath) {
        if (brush.IsNull()) return;
        PdfContent& c = doc_.Content();
        if (brush.style == BS_HATCHED) {
            if (bk.opaque) {
                c.SetFill(bk.color);
                addPath();
                c.Fill(evenOdd);
            }
            c.SetFillPattern(doc_.HatchResource(brush.hatch), Mixed(brush.color));
        } else if (brush.style == BS_DIBPATTERN && !brush.pattern.isNull()) {
            c.SetFillPattern(doc_.TileResource(brush.pattern), std::nullopt);
        } else {
            c.SetFill(Mixed(brush.color));
        }
        addPath();
        c.Fill(evenOdd);
    }

    // Strokes with pen; an opaque background first fills the gaps of a styled pen.
    template <typename AddPath>
    void Stroke(const DevicePen& pen, const DeviceBackground& bk, AddPath addPath) {
        if (pen.IsNull()) return;
        PdfContent& c = doc_.Content();
        LineStyle line = LineOf(pen);
        if (bk.opaque && pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) {
            LineStyle solid = line;
            solid.dashes.clear();
            c.SetLine(solid);
            c.SetStroke(bk.color);
            StrokeOnce(c, solid, addPath);
        }
        c.SetLine(line);
        c.SetStroke(Mixed(pen.color));
        StrokeOnce(c, line, addPath);
    }

    // A one-pixel line covers the pixels right and below its points, as on a raster.
    template <typename AddPath>
    void StrokeOnce(PdfContent& c, const LineStyle& line, AddPath addPath) {
        const bool pixel = line.width == 1;
        if (pixel) c.Ops() += "q 1 0 0 1 .5 .5 cm\n";
        addPath();
        c.Stroke();
        if (pixel) c.Ops() += "Q\n";
    }

    // A clip of no area hides everything until the next clip; no reader is asked to clip so.
    void Clip(const std::optional<QPainterPath>& clip) {
        hidden_ = clip && clip->boundingRect().isEmpty();
        doc_.Content().SetClip(hidden_ ? std::nullopt : clip);
    }

    bool Skips() const { return hidden_ || rop2_ == R2_NOP; }

    // R2_BLACK and R2_WHITE paint in their own colour whatever the object's.
    QColor Mixed(const QColor& color) const {
        if (rop2_ == R2_BLACK) return Qt::black;
        if (rop2_ == R2_WHITE) return Qt::white;
        return color;
    }

    PdfDocument& doc_;
    int rop2_ = R2_COPYPEN;
    bool hidden_ = false;
};

}  // namespace

std::unique_ptr<PaintTarget> MakePdfTarget(PdfDocument& document) {
    return std::make_unique<PdfTarget>(document);
}

}  // namespace qv::pdf
