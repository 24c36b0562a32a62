// Device output carried out with a QPainter on an image, widget or PDF page.

#include "platform/graphics/dc/PaintTarget_p.h"

#include "platform/graphics/fonts/GlyphLayout_p.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Paints the primitives of a device context through a QPainter, translating resolved pens, brushes
// and raster operations into their Qt equivalents. SetRop2 leaves state that later calls depend
// on: on raster surfaces most operations become a composition mode, while R2_NOP, R2_BLACK and
// R2_WHITE are dealt with in the drawing code itself. Shapes and paths are filled before they are
// stroked, and strokes share one helper. Between calls the painter's transform is the device
// transform; text and images replace it while they draw and then put it back, because clips and
// shapes are read in whatever transform is current.
Qt::BrushStyle HatchPattern(uint32_t hatch) {
    switch (hatch) {
        case HS_HORIZONTAL:
            return Qt::HorPattern;
        case HS_VERTICAL:
            return Qt::VerPattern;
        case HS_FDIAGONAL:
            return Qt::FDiagPattern;
        case HS_BDIAGONAL:
            return Qt::BDiagPattern;
        case HS_CROSS:
            return Qt::CrossPattern;
        case HS_DIAGCROSS:
            return Qt::DiagCrossPattern;
        default:
            return Qt::SolidPattern;
    }
}

Qt::PenCapStyle CapOf(uint32_t cap) {
    switch (cap) {
        case PS_ENDCAP_ROUND:
            return Qt::RoundCap;
        case PS_ENDCAP_SQUARE:
            return Qt::SquareCap;
        default:
            return Qt::FlatCap;
    }
}

Qt::PenJoinStyle JoinOf(uint32_t join) {
    switch (join) {
        case PS_JOIN_ROUND:
            return Qt::RoundJoin;
        case PS_JOIN_BEVEL:
            return Qt::BevelJoin;
        default:
            return Qt::MiterJoin;
    }
}

QPen ToQPen(const DevicePen& pen) {
    if (pen.IsNull()) return QPen(Qt::NoPen);
    QPen q(pen.color);
    // Up to one pixel: cosmetic, one pixel wide; beyond the largest pen, no wider.
    q.setWidthF(pen.width > 1 ? std::min(pen.width, 100000.0) : 0);
    q.setCapStyle(CapOf(pen.endCap));
    q.setJoinStyle(JoinOf(pen.join));
    q.setMiterLimit(pen.miterLimit);
    // The pen's own dashes win over the pattern of its style. Both count in pen widths, as Qt
    // does: PS_DASH {18, 6} at width 2 draws 36 units and skips 12, and a width of 0 counts as one
    // pixel.
    if (!pen.dashes.empty()) {
        q.setDashPattern(QList<qreal>(pen.dashes.begin(), pen.dashes.end()));
    } else if (const std::span<const double> dashes = StyleDashes(pen.style); !dashes.empty()) {
        q.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    }
    return q;
}

QPainter::CompositionMode ModeOf(int rop2) {
    switch (rop2) {
        case R2_NOT:
            return QPainter::RasterOp_NotDestination;
        case R2_XORPEN:
            return QPainter::RasterOp_SourceXorDestination;
        case R2_NOTXORPEN:
            return QPainter::RasterOp_NotSourceXorDestination;
        case R2_MASKPEN:
            return QPainter::RasterOp_SourceAndDestination;
        case R2_MERGEPEN:
            return QPainter::RasterOp_SourceOrDestination;
        case R2_NOTCOPYPEN:
            return QPainter::RasterOp_NotSource;
        case R2_NOTMASKPEN:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case R2_NOTMERGEPEN:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case R2_MASKPENNOT:
            return QPainter::RasterOp_SourceAndNotDestination;
        case R2_MASKNOTPEN:
            return QPainter::RasterOp_NotSourceAndDestination;
        case R2_MERGENOTPEN:
            return QPainter::RasterOp_NotSourceOrDestination;
        case R2_MERGEPENNOT:
            return QPainter::RasterOp_SourceOrNotDestination;
        // R2_COPYPEN lands here, and so do R2_BLACK, R2_WHITE and R2_NOP: the first two get their
        // effect from the colour Mixed substitutes, the last from early returns in the drawing
        // methods.
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

// Callers test IsNull first, since a BS_NULL brush would come out of here as a solid one. A
// BS_DIBPATTERN brush without a tile falls back to its plain colour.
QBrush ToQBrush(const DeviceBrush& brush) {
    if (brush.style == BS_HATCHED) return QBrush(brush.color, HatchPattern(brush.hatch));
    if (brush.style == BS_DIBPATTERN && !brush.pattern.isNull()) return QBrush(brush.pattern);
    return QBrush(brush.color);
}

class PainterTarget final : public PaintTarget {
  public:
    PainterTarget(QPainter& painter, const QTransform& device) : p_(painter), device_(device) {
        Setup();
    }
    // The parameter is empty once moved from, so p_ is bound through owned_. The painter must not
    // be null, and it should already be active, because Setup asks it for its paint engine.
    explicit PainterTarget(std::unique_ptr<QPainter> painter)
        : owned_(std::move(painter)), p_(*owned_) {
        Setup();
    }

    void SetClip(const std::optional<QPolygonF>& clip) override {
        if (!clip) {
            p_.setClipping(false);
            return;
        }
        // The rectangle is taken in the painter's current transform, so this relies on device_
        // being in place. Setting a clip also switches clipping back on after an earlier call
        // without one.
        p_.setClipRect(clip->boundingRect());
    }

    void SetClipPath(const QPainterPath& clip) override { p_.setClipPath(clip); }

    void SetRop2(int rop2) override {
        // Remembered on every surface, not just raster ones: R2_NOP, R2_BLACK and R2_WHITE work
        // without a composition mode, so they also take effect on a PDF page.
        rop2_ = rop2;
        // Raster operations exist on raster surfaces only; elsewhere the pen draws as it is.
        if (raster_) p_.setCompositionMode(ModeOf(rop2));
    }

    void Path(const QPainterPath& path, const DevicePen& pen, const DeviceBrush& brush,
              const DeviceBackground& bk) override {
        if (rop2_ == R2_NOP) return;
        if (!brush.IsNull()) {
            // A hatch paints only its lines, so an opaque background has to go down first to show
            // between them.
            if (brush.style == BS_HATCHED && bk.opaque) p_.fillPath(path, bk.color);
            p_.fillPath(path, Mixed(ToQBrush(brush)));
        }
        if (!pen.IsNull()) {
            // drawPath also fills with the painter's current brush, which may be left over from an
            // earlier shape or text box; without this the path would be filled a second time.
            p_.setBrush(Qt::NoBrush);
            Stroke(pen, bk, [&] { p_.drawPath(path); });
        }
    }

    void Polyline(std::span<const QPointF> points, const DevicePen& pen,
                  const DeviceBackground& bk) override {
        if (pen.IsNull() || rop2_ == R2_NOP) return;
        const QPolygonF line(QList<QPointF>(points.begin(), points.end()));
        Stroke(pen, bk, [&] { p_.drawPolyline(line); });
    }

    void Shape(ShapeKind kind, const QPolygonF& box, const DevicePen& pen, const DeviceBrush& brush,
               const DeviceBackground& bk) override {
        if (rop2_ == R2_NOP) return;
        // For a box from 0 to 10 the outline is 9 wide, so a one-pixel pen covers pixels 0 to 9.
        // The interior is 10 wide with a pen, which then draws over its edge, and 9 wide without
        // one.
        const ShapeBoxes boxes = ShapeBoxesOf(box, !pen.IsNull());
        if (!brush.IsNull()) {
            // drawRect and drawEllipse stroke with the current pen as well, so an earlier pen
            // would otherwise outline the fill.
            p_.setPen(Qt::NoPen);
            auto fill = [&](const QBrush& b) {
                p_.setBrush(b);
                if (kind == ShapeKind::Rectangle) {
                    p_.drawRect(boxes.interior);
                } else {
                    p_.drawEllipse(boxes.outline);
                }
            };
            if (brush.style == BS_HATCHED && bk.opaque) fill(QBrush(bk.color));
            fill(Mixed(ToQBrush(brush)));
        }
        if (!pen.IsNull()) {
            p_.setBrush(Qt::NoBrush);
            Stroke(pen, bk, [&] {
                if (kind == ShapeKind::Rectangle) {
                    p_.drawRect(boxes.outline);
                } else {
                    p_.drawEllipse(boxes.outline);
                }
            });
        }
    }

    void Fill(const QPolygonF& box, const DeviceBrush& brush, const DeviceBackground& bk) override {
        if (brush.IsNull() || rop2_ == R2_NOP) return;
        const QRectF r = box.boundingRect();
        if (brush.style == BS_HATCHED && bk.opaque) p_.fillRect(r, bk.color);
        p_.fillRect(r, Mixed(ToQBrush(brush)));
    }

    void Text(const DeviceText& run) override {
        if (run.opaqueBox) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(run.boxColor);
            p_.drawPolygon(*run.opaqueBox);
        }
        const FontInstance& font = *run.font;
        // A width scale of zero or less counts as 1, which also keeps the division of the
        // positions below defined.
        const double ws = font.WidthScale() > 0 ? font.WidthScale() : 1;
        p_.setRenderHint(QPainter::TextAntialiasing,
                         font.LogFont().lfQuality != NONANTIALIASED_QUALITY);
        // Glyph runs are drawn with the pen, which the opaque box may just have turned off. The
        // outline path in DrawGlyphs fills instead and takes the same colour from textColor_.
        p_.setPen(run.color);
        textColor_ = run.color;
        auto rawFor = [&](const FontFace* face) -> const QRawFont& { return font.RawFont(*face); };
        // Applied left to right: stretch the glyphs along the baseline, place the run, then go to
        // painter coordinates.
        const QTransform scaled = QTransform::fromScale(ws, 1) * run.transform * device_;
        size_t i = 0;
        while (i < run.glyphs.size()) {
            const DeviceText::Glyph& g = run.glyphs[i];
            // An upright glyph has a transform of its own that already places it, so it is drawn
            // alone at the origin and can't join a batch.
            if (g.upright) {
                DrawGlyphs(rawFor(g.face), {g.index}, {QPointF(0, 0)},
                           GlyphToTarget(run, g) * device_);
                ++i;
                continue;
            }
            QList<quint32> indexes;
            QList<QPointF> positions;
            size_t j = i;
            // Collects neighbouring glyphs of one face into a single run: faces A, A, B give two
            // draws. The glyph at i meets the condition itself, so j always moves on and the outer
            // loop ends.
            while (j < run.glyphs.size() && !run.glyphs[j].upright &&
                   run.glyphs[j].face == g.face) {
                // Index 0 is the font's missing glyph and isn't drawn. Positions are absolute, so
                // the gap it leaves stays open and later glyphs don't shift.
                if (run.glyphs[j].index != 0) {
                    indexes.push_back(run.glyphs[j].index);
                    // Dividing by ws cancels the stretch in scaled for the position, leaving it on
                    // the shapes only: with ws 0.5, x 30 becomes 60 here and lands at 30 again.
                    positions.push_back(
                        QPointF(run.glyphs[j].position.x() / ws, run.glyphs[j].position.y()));
                }
                ++j;
            }
            if (!indexes.isEmpty()) DrawGlyphs(rawFor(g.face), indexes, positions, scaled);
            i = j;
        }
        const std::vector<QRectF> bars = TextDecorations(run);
        if (!bars.empty()) {
            // The bars are in run space at their final length, so the width scale is left out
            // here.
            p_.setTransform(run.transform * device_);
            for (const QRectF& bar : bars) p_.fillRect(bar, run.color);
        }
        p_.setTransform(device_);
    }

    void Image(const QImage& image, const QRect& source, const QPolygonF& target) override {
        if (target.size() < 3 || source.isEmpty() || rop2_ == R2_NOP) return;
        const QPointF tl = target[0], tr = target[1], bl = target[2];
        const double w = source.width(), h = source.height();
        // Maps the source size onto the three corners. A 10 by 5 source with corners (100,50),
        // (120,50) and (100,60) gets a scale of 2 on both axes, so (10,0) goes to (120,50). A
        // top-right corner left of the top-left one gives a negative scale and mirrors the image.
        // The check for an empty source above keeps w and h from being zero.
        const QTransform t((tr.x() - tl.x()) / w, (tr.y() - tl.y()) / w, (bl.x() - tl.x()) / h,
                           (bl.y() - tl.y()) / h, tl.x(), tl.y());
        p_.setTransform(t * device_);
        p_.drawImage(QRectF(0, 0, w, h), image, QRectF(source));
        p_.setTransform(device_);
    }

  private:
    // Draws with pen; an opaque background first fills the gaps of a styled pen.
    template <typename Draw>
    void Stroke(const DevicePen& pen, const DeviceBackground& bk, Draw draw) {
        if (bk.opaque && pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) {
            DevicePen gap = pen;
            gap.style = PS_SOLID;
            gap.color = bk.color;
            p_.setPen(ToQPen(gap));
            draw();
        }
        QPen q = ToQPen(pen);
        // A QPen keeps its colour in a brush, so strokes can share the R2_BLACK and R2_WHITE
        // substitution with fills.
        if (q.style() != Qt::NoPen) q.setBrush(Mixed(q.brush()));
        p_.setPen(q);
        draw();
    }

    // R2_BLACK and R2_WHITE paint in their own colour whatever the object's.
    QBrush Mixed(QBrush brush) const {
        // setColor keeps the brush style, so a hatch stays a hatch with black or white lines.
        if (rop2_ == R2_BLACK) brush.setColor(Qt::black);
        if (rop2_ == R2_WHITE) brush.setColor(Qt::white);
        return brush;
    }

    void Setup() {
        p_.setTransform(device_);
        p_.setRenderHint(QPainter::Antialiasing, false);
        p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p_.setRenderHint(QPainter::TextAntialiasing, true);
        p_.setBackgroundMode(Qt::TransparentMode);
        raster_ = p_.paintEngine() && p_.paintEngine()->type() == QPaintEngine::Raster;
    }

    void DrawGlyphs(const QRawFont& raw, const QList<quint32>& indexes,
                    const QList<QPointF>& positions, const QTransform& transform) {
        // The raster engine caches glyph images; very large or very distorted ones are
        // filled as outlines instead. Other engines (PDF) keep the text as text.
        const double size = raw.pixelSize();
        // Lengths of the transformed x and y unit vectors times the font size, so rotation doesn't
        // change them. A 40-pixel font scaled by 20 gives 800 and is outlined; so is one measuring
        // 40 by 2, since 40 exceeds 16 times 2.
        const double sx = std::hypot(transform.m11(), transform.m12()) * size;
        const double sy = std::hypot(transform.m21(), transform.m22()) * size;
        if (raster_ && (std::max(sx, sy) > 512 || std::max(sx, sy) > 16 * std::min(sx, sy))) {
            p_.setTransform(transform);
            QPainterPath path;
            for (qsizetype i = 0; i < indexes.size(); ++i)
                path.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i]));
            p_.fillPath(path, textColor_);
            return;
        }
        QGlyphRun glyphs;
        glyphs.setRawFont(raw);
        glyphs.setGlyphIndexes(indexes);
        glyphs.setPositions(positions);
        p_.setTransform(transform);
        p_.drawGlyphRun(QPointF(0, 0), glyphs);
    }

    std::unique_ptr<QPainter> owned_;  // only when the target made its own painter
    // Must stay declared after owned_: members are initialised in declaration order, and the
    // owning constructor binds this to *owned_.
    QPainter& p_;
    QTransform device_;
    bool raster_ = false;
    int rop2_ = R2_COPYPEN;
    QColor textColor_;
};

}  // namespace

std::span<const double> StyleDashes(uint32_t style) {
    // Static storage, because the returned span only points at these arrays and has to outlive the
    // call.
    static constexpr double kDash[] = {18, 6};
    static constexpr double kDot[] = {3, 3};
    static constexpr double kDashDot[] = {9, 6, 3, 6};
    static constexpr double kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    static constexpr double kAlternate[] = {1, 1};
    switch (style) {
        case PS_DASH:
            return kDash;
        case PS_DOT:
            return kDot;
        case PS_DASHDOT:
            return kDashDot;
        case PS_DASHDOTDOT:
            return kDashDotDot;
        case PS_ALTERNATE:
            return kAlternate;
        default:
            return {};
    }
}

// The target keeps a reference to painter, which must therefore outlive it; the device transform
// is copied.
std::unique_ptr<PaintTarget> MakePainterTarget(QPainter& painter, const QTransform& device) {
    return std::make_unique<PainterTarget>(painter, device);
}

std::unique_ptr<PaintTarget> MakePainterTarget(std::unique_ptr<QPainter> painter) {
    return std::make_unique<PainterTarget>(std::move(painter));
}

}  // namespace qv
