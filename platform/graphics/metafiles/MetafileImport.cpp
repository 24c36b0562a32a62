// The import device's drawing: pens and brushes at the picture's scale, and lines, curves,
// shapes and text as records in its device pixels.

#include "platform/graphics/metafiles/MetafileImport_p.h"

#include "platform/graphics/dc/DeviceMath_p.h"
#include "platform/graphics/fonts/FontFace_p.h"
#include "platform/graphics/fonts/GlyphLayout_p.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Cap on a pen's device width, applied in DevPen() after scaling, so a huge width or scale in a
// picture still gives a pen of bounded size.
constexpr double kMaxPenPixels = 100000;

}  // namespace

// Conversion to device pens and brushes.

DevicePen ImportDevice::DevPen() const {
    const Pen& p = state_.pen;
    DevicePen pen;
    pen.style = p.style & PS_STYLE_MASK;
    // Inside-frame pens and style numbers past PS_ALTERNATE are drawn solid; PS_NULL, PS_USERSTYLE
    // and PS_ALTERNATE pass through unchanged.
    if (pen.style == PS_INSIDEFRAME || pen.style > PS_ALTERNATE) pen.style = PS_SOLID;
    pen.color = ColorOf(p.color);
    // Cosmetic pens get width 0 whatever the scale. Others are scaled: a width of 20 at scale 0.1
    // gives 2 pixels, which is above 1 and so also takes the pen's caps and joins below.
    pen.width = p.cosmetic ? 0 : std::min(std::abs(p.width) * Scale(), kMaxPenPixels);
    // Thin lines end before their last point, as the classic lines do.
    if (pen.width > 1) {
        pen.endCap = p.style & PS_ENDCAP_MASK;
        pen.join = p.style & PS_JOIN_MASK;
    }
    pen.miterLimit = state_.miterLimit;
    // Dash lengths are stored in pen widths for wide pens and in pixels for thin ones. A length of
    // 30 at scale 0.1 is 3 pixels: 1.5 for a pen 2 pixels wide, 3 for a thin pen.
    const double unit = pen.width > 1 ? pen.width : 1;
    if (pen.style == PS_USERSTYLE) {
        // The floor of 0.1 keeps a zero or tiny length from vanishing from the pattern.
        for (double length : p.user) pen.dashes.push_back(std::max(0.1, length * Scale() / unit));
        // Dashes and gaps must come in pairs, so an odd list repeats its last length: {3, 1, 2}
        // becomes {3, 1, 2, 2}. An empty list has an even size, so back() is not reached, and the
        // pen turns solid on the next line.
        if (pen.dashes.size() % 2) pen.dashes.push_back(pen.dashes.back());
        if (pen.dashes.empty()) pen.style = PS_SOLID;
    } else if (pen.width > 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT) {
        if (!(p.style & PS_GEOMETRIC)) {
            pen.style = PS_SOLID;  // wide pens of the classic kind draw solid
        } else {
            static const std::vector<double> patterns[] = {
                {3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
            // The range test above keeps the index within the table, which is ordered PS_DASH,
            // PS_DOT, PS_DASHDOT, PS_DASHDOTDOT: PS_DASHDOT gives index 2 and {3, 1, 1, 1}. Thin
            // pens of these styles keep their style and carry no lengths.
            pen.dashes = patterns[pen.style - PS_DASH];
        }
    }
    return pen;
}

DeviceBrush ImportDevice::DevBrush(const Brush& b) const {
    DeviceBrush brush;
    brush.color = ColorOf(b.color);
    brush.hatch = b.hatch;
    switch (b.style) {
        case BS_SOLID:
        case BS_NULL:
            brush.style = b.style;
            break;
        case BS_HATCHED:
            // A hatch number past the last known one falls back to a solid fill in the brush's
            // colour.
            brush.style = b.hatch <= HS_DIAGCROSS ? BS_HATCHED : BS_SOLID;
            break;
        case BS_PATTERN:
        case BS_DIBPATTERN:
        case BS_DIBPATTERNPT:
            // The three pattern kinds become one, since the pattern is held as an image in each
            // case. Without an image the brush draws nothing.
            brush.style = b.pattern.isNull() ? BS_NULL : BS_DIBPATTERN;
            brush.pattern = b.pattern;
            break;
        default:
            brush.style = BS_NULL;  // kinds this toolkit does not draw
            break;
    }
    return brush;
}

// Taken afresh for each shape and stored in its record, so a later change of background mode or
// colour does not reach shapes already recorded.
DeviceBackground ImportDevice::Background() const {
    return DeviceBackground{state_.bkMode == OPAQUE, ColorOf(state_.bkColor)};
}

// Drawing.

void ImportDevice::Sync(int rop2) {
    // Brings the recorded clip and mix mode in line with the state, and so has to run before a
    // shape, text or image is recorded. Clips are compared by id, not by path: SetClip() and
    // OffsetClip() both take a new serial, and an unchanged id costs no record.
    if (state_.clipId != emittedClip_) {
        // Each clip is laid on the target again when the picture is played.
        if (state_.clip) Worked(*state_.clip);
        // A clip's path is stored at its first use only. Set a clip, draw, move it by (10, 0) and
        // draw again: clipStored survives the move, so the picture holds one path and two clip
        // records that differ in offset. A clip never drawn with is not stored at all.
        if (state_.clip && !state_.clipStored) {
            budget_.Hold(static_cast<uint64_t>(state_.clip->elementCount()));
            state_.clipStored = recorder_.StoreClipPath(*state_.clip);
        }
        recorder_.Clip(state_.clip
                           ? std::optional(ClipRecord{*state_.clipStored, state_.clipOffset})
                           : std::nullopt);
        emittedClip_ = state_.clipId;
    }
    // The mode comes as an argument because images bring their own, which need not be the state's.
    if (rop2 != emittedRop2_) {
        recorder_.Add(RecordOp::Rop2, rop2);
        emittedRop2_ = rop2;
    }
}

// The common way out for paths that are drawn. The tests come before Sync(), so a figure that
// would leave the target unchanged, with neither pen nor brush or under R2_NOP, adds no clip or
// mix record either.
void ImportDevice::Emit(QPainterPath device, const DevicePen& pen, const DeviceBrush& brush) {
    if (pen.IsNull() && brush.IsNull()) return;
    if (state_.rop2 == R2_NOP) return;
    // The fill mode in force when the figure is drawn decides, not the one in force when its path
    // was begun.
    device.setFillRule(state_.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    Sync(state_.rop2);
    Record(ShapeRecord{std::move(device), std::nullopt, {}, pen, brush, Background()});
}

void ImportDevice::Record(ShapeRecord shape) {
    // Has to come before the move on the next line, which takes the path's elements away.
    budget_.Hold(static_cast<uint64_t>(shape.path.elementCount()));
    recorder_.Shape(std::move(shape));
}

// Between BeginPath() and the end of the path, figures only add their outline, and the fill and
// stroke flags are ignored. Outside it, the part not wanted is passed to Emit() as a null pen or
// brush.
void ImportDevice::Figure(const QPainterPath& device, bool fill, bool stroke) {
    if (inPath_) {
        path_.addPath(device);
        return;
    }
    DevicePen pen;
    pen.style = PS_NULL;
    DeviceBrush brush;
    brush.style = BS_NULL;
    Emit(device, stroke ? DevPen() : pen, fill ? DevBrush(state_.brush) : brush);
}

// Starts a path at the current position under the mapping now in force. Callers must take it
// before they change state_.current, and Continued() relies on this point being element 0.
QPainterPath ImportDevice::Continue() const {
    QPainterPath p;
    p.moveTo(Dev(state_.current));
    return p;
}

// Two LineTo() calls, to (10, 0) and then (10, 10), give one figure: the second path begins at
// (10, 0), where the first ended. After a MoveTo() elsewhere, or a change of mapping in between,
// the points differ and a separate figure begins.
void ImportDevice::Continued(const QPainterPath& device) {
    if (!inPath_) {
        Draw(device);
        return;
    }
    // A figure goes on from where the path stands; otherwise a new one starts.
    if (path_.elementCount() > 0 && path_.currentPosition() == device.elementAt(0)) {
        path_.connectPath(device);
    } else {
        path_.addPath(device);
    }
}

// Kept in logical units and not recorded; it is mapped only when the next figure starts from it.
void ImportDevice::MoveTo(QPointF p) { state_.current = p; }

void ImportDevice::LineTo(QPointF p) {
    QPainterPath device = Continue();
    device.lineTo(Dev(p));
    state_.current = p;
    Continued(device);
}

// Neither starts from the current position nor moves it, unlike PolylineTo(). Fewer than two
// points draw nothing.
void ImportDevice::Polyline(std::span<const QPointF> points) {
    if (points.size() < 2) return;
    QPainterPath device;
    device.moveTo(Dev(points[0]));
    for (size_t i = 1; i < points.size(); ++i) device.lineTo(Dev(points[i]));
    Draw(device);
}

void ImportDevice::PolylineTo(std::span<const QPointF> points) {
    if (points.empty()) return;
    QPainterPath device = Continue();
    for (const QPointF& p : points) device.lineTo(Dev(p));
    state_.current = points.back();
    Continued(device);
}

void ImportDevice::PolyBezier(std::span<const QPointF> points) {
    if (points.size() < 4) return;
    QPainterPath device;
    device.moveTo(Dev(points[0]));
    // After the start point each curve takes three points, and an incomplete rest is dropped: of 9
    // points, 1 to 3 and 4 to 6 make two curves, and 7 and 8 are left out.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        device.cubicTo(Dev(points[i]), Dev(points[i + 1]), Dev(points[i + 2]));
    Draw(device);
}

void ImportDevice::PolyBezierTo(std::span<const QPointF> points) {
    if (points.size() < 3) return;
    QPainterPath device = Continue();
    size_t i = 0;
    for (; i + 2 < points.size(); i += 3)
        device.cubicTo(Dev(points[i]), Dev(points[i + 1]), Dev(points[i + 2]));
    // The loop leaves i just past the last full curve, so the position stops at the last point
    // used: with 7 points i ends at 6 and points[5] is taken. The size test above ensures at least
    // one curve, so i - 1 cannot wrap.
    state_.current = points[i - 1];
    Continued(device);
}

void ImportDevice::PolyDraw(std::span<const QPointF> points, std::span<const uint8_t> kinds) {
    if (points.empty() || kinds.size() != points.size()) return;
    QPainterPath device = Continue();
    for (size_t i = 0; i < points.size(); ++i) {
        // The lowest bit says that the figure closes after this point and is masked off to find
        // the kind: 3 is a line (2) that also closes.
        const uint8_t kind = static_cast<uint8_t>(kinds[i] & 0xFE);
        if (kind == 6) {
            device.moveTo(Dev(points[i]));
        } else if (kind == 2) {
            device.lineTo(Dev(points[i]));
        } else if (kind == 4 && i + 2 < points.size()) {
            device.cubicTo(Dev(points[i]), Dev(points[i + 1]), Dev(points[i + 2]));
            // Moves i to the curve's end point, so that the current position and the closing bit
            // below are read from the last of its three points.
            i += 2;
        } else {
            // Whatever was built before the bad entry is still drawn, and the current position
            // stays at the last point accepted.
            break;  // a kind that does not exist, or a Bézier without its points
        }
        state_.current = points[i];
        if (kinds[i] & 1) device.closeSubpath();
    }
    Continued(device);
}

void ImportDevice::Polygon(std::span<const QPointF> points) {
    if (points.size() < 2) return;
    QPainterPath device;
    device.moveTo(Dev(points[0]));
    for (size_t i = 1; i < points.size(); ++i) device.lineTo(Dev(points[i]));
    device.closeSubpath();
    Figure(device, true, true);
}

void ImportDevice::PolyPolygon(std::span<const QPointF> points, std::span<const uint32_t> counts) {
    QPainterPath device;
    size_t at = 0;
    for (uint32_t n : counts) {
        // The offset never passes the end, so the subtraction cannot wrap. A count larger than
        // what remains ends the loop and keeps the earlier polygons: 10 points with counts 4 and 8
        // draw only the first, as 8 is more than the 6 left.
        if (n > points.size() - at) break;
        if (n >= 2) {
            device.moveTo(Dev(points[at]));
            for (size_t i = 1; i < n; ++i) device.lineTo(Dev(points[at + i]));
            device.closeSubpath();
        }
        at += n;
    }
    // All polygons go out as one path, so the fill mode works across them and one can cut a hole
    // in another.
    Figure(device, true, true);
}

void ImportDevice::PolyPolyline(std::span<const QPointF> points, std::span<const uint32_t> counts) {
    size_t at = 0;
    for (uint32_t n : counts) {
        if (n > points.size() - at) break;
        // Runs of fewer than two points are dropped by Polyline(), but their points are still
        // stepped over.
        Polyline(points.subspan(at, n));
        at += n;
    }
}

QPainterPath ImportDevice::BoxShape(const QRectF& box, QSizeF corner, bool ellipse) const {
    const QTransform& t = ToDevice();
    auto shape = [&](const QRectF& r) {
        QPainterPath p;
        if (ellipse) {
            p.addEllipse(r);
        } else if (corner.isEmpty()) {
            p.addRect(r);
        } else {
            // The corner is a full width and height, so the radius is half of it, and at most half
            // the box: a corner 20 wide gives 10 on a box 30 wide, but 6 on one 12 wide.
            p.addRoundedRect(r, std::min(corner.width() / 2, r.width() / 2),
                             std::min(corner.height() / 2, r.height() / 2));
        }
        return p;
    };
    // A turned or sheared box is not upright on the device, so the shape is built in logical units
    // and mapped as a whole.
    if (t.m12() != 0 || t.m21() != 0) return t.map(shape(box.normalized()));
    // Without turning, the shape ends a device pixel before its right and bottom edges.
    QRectF device = t.mapRect(box.normalized());
    device.adjust(0, 0, -1, -1);
    // The lambda captures corner by reference, so this has to be set before shape() runs for the
    // radii to be in device pixels. A box less than a pixel wide has a negative width by now,
    // which normalized() below turns round.
    corner = QSizeF(std::abs(corner.width() * t.m11()), std::abs(corner.height() * t.m22()));
    return shape(device.normalized());
}

void ImportDevice::Rectangle(const QRectF& box) { Box(ShapeKind::Rectangle, box); }

void ImportDevice::RoundRect(const QRectF& box, QSizeF corner) {
    // Signs are dropped because BoxShape() takes a corner with a negative side as empty and would
    // draw square corners.
    Figure(BoxShape(box, QSizeF(std::abs(corner.width()), std::abs(corner.height())), false), true,
           true);
}

void ImportDevice::Ellipse(const QRectF& box) { Box(ShapeKind::Ellipse, box); }

void ImportDevice::Box(ShapeKind kind, const QRectF& box) {
    const QPainterPath device = BoxShape(box, {}, kind == ShapeKind::Ellipse);
    const QTransform& t = ToDevice();
    // Only an upright shape drawn at once keeps its kind and box. Inside a path or under a turned
    // mapping it is an ordinary outline, and under R2_NOP Figure() leads to Emit(), which drops
    // it.
    if (inPath_ || t.m12() != 0 || t.m21() != 0 || state_.rop2 == R2_NOP) {
        Figure(device, true, true);
        return;
    }
    // The box keeps the full mapped size while the path is a pixel shorter: 0 to 10 at scale 1
    // gives a box ending at 10 and a path ending at 9.
    const QRectF r = t.mapRect(box.normalized());
    ShapeRecord shape{device, kind, QPolygonF(r), DevPen(), DevBrush(state_.brush), Background()};
    Sync(state_.rop2);
    Record(std::move(shape));
}

QPainterPath ImportDevice::ArcPath(ArcKind kind, const QRectF& box, QPointF start,
                                   QPointF end) const {
    const QRectF r = box.normalized();
    const QPointF c = r.center();
    // The angle where the radial through p meets the ellipse, counter-clockwise from 3 o'clock.
    auto angle = [&](QPointF p) {
        // Scaling by the box's sides turns the direction of the radial into the ellipse's own
        // angle, which arcTo() expects. In a box 200 by 100, a point 100 right of and 100 above
        // the centre gives atan2(20000, 10000), about 63 degrees, not 45. The y difference is
        // negated because y grows downwards here.
        return std::atan2(-(p.y() - c.y()) * r.width(), (p.x() - c.x()) * r.height()) * 180 / M_PI;
    };
    const double from = angle(start);
    double sweep = std::fmod(angle(end) - from, 360.0);
    // Arcs run counter-clockwise on the device unless told otherwise; a mapping that mirrors
    // turns the logical direction round.
    const bool positive = (ToDevice().determinant() > 0) != state_.clockwise;
    // The sweep is brought to the side the direction asks for: from 90 to 0 degrees is -90, which
    // becomes 270 counter-clockwise. Equal start and end angles give a full turn, not an empty
    // arc.
    if (positive && sweep <= 0) sweep += 360;
    if (!positive && sweep >= 0) sweep -= 360;
    QPainterPath logical;
    // ArcTo starts at the current position, so arcTo() first draws a line to the arc's start. Pie
    // starts at the centre for the same effect, while Arc and Chord move straight to the arc.
    if (kind == ArcKind::ArcTo) {
        logical.moveTo(state_.current);
        logical.arcTo(r, from, sweep);
    } else if (kind == ArcKind::Pie) {
        logical.moveTo(c);
        logical.arcTo(r, from, sweep);
        logical.closeSubpath();
    } else {
        logical.arcMoveTo(r, from);
        logical.arcTo(r, from, sweep);
        if (kind == ArcKind::Chord) logical.closeSubpath();
    }
    return logical;
}

void ImportDevice::Arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end) {
    const QPainterPath logical = ArcPath(kind, box, start, end);
    const QPainterPath device = ToDevice().map(logical);
    switch (kind) {
        case ArcKind::Arc:
            Draw(device);
            break;
        case ArcKind::ArcTo:
            // Read from the logical path, since the current position is kept in logical units. Of
            // the four kinds only ArcTo moves it.
            state_.current = logical.currentPosition();
            Continued(device);
            break;
        case ArcKind::Chord:
        case ArcKind::Pie:
            Figure(device, true, true);
            break;
    }
}

void ImportDevice::AngleArc(QPointF centre, double radius, double startDegrees,
                            double sweepDegrees) {
    // Needed as well as the clamp below, which lets a NaN through.
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath logical;
    logical.moveTo(state_.current);
    // Under a mapping that mirrors top to bottom the angles are negated, so that a start of 90
    // degrees is still at the top on the device. The sweep is held to ten turns either way, which
    // bounds the number of curves.
    const double sign = ToDevice().determinant() > 0 ? 1 : -1;
    logical.arcTo(box, startDegrees * sign, std::clamp(sweepDegrees, -3600.0, 3600.0) * sign);
    state_.current = logical.currentPosition();
    Continued(ToDevice().map(logical));
}

void ImportDevice::SetPixel(QPointF p, COLORREF color) {
    const QPointF d = Dev(p);
    QPainterPath device;
    // The whole pixel that holds the mapped point is filled: (3.7, 5.2) gives the square from (3,
    // 5) to (4, 6).
    device.addRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1));
    DevicePen pen;
    pen.style = PS_NULL;
    DeviceBrush brush;
    brush.color = ColorOf(color & 0xFFFFFF);
    Emit(device, pen, brush);
}

// Text.

void ImportDevice::Text(QPointF reference, uint32_t options, const QRectF* box, const QString& text,
                        std::vector<int32_t> dx) {
    PlacedText placed;
    placed.font = state_.font;
    placed.toDevice = ToDevice();
    // The flag is dropped because the current position is resolved here, and the record carries a
    // fixed reference point.
    placed.align = state_.textAlign & ~TA_UPDATECP;
    placed.charExtra = state_.charExtra;
    placed.color = ColorOf(state_.textColor);
    placed.boxColor = ColorOf(state_.bkColor);
    // Mapped as polygons, since a turned mapping makes the box a parallelogram.
    if (box && (options & ETO_OPAQUE)) placed.opaqueBox = placed.toDevice.map(QPolygonF(*box));
    if (box && (options & ETO_CLIPPED)) placed.clipBox = placed.toDevice.map(QPolygonF(*box));
    placed.fillsCell = !placed.opaqueBox && state_.bkMode == OPAQUE;
    QString shown = text;
    if (options & 0x10) shown.clear();  // glyph indices of a font this toolkit may not have
    // Advances are used only with one for each UTF-16 unit; otherwise the font's own widths apply.
    // Text cleared above loses its advances here too.
    if (!dx.empty() && dx.size() != static_cast<size_t>(shown.size())) dx.clear();
    if (state_.textAlign & TA_UPDATECP) {
        reference = state_.current;
        int64_t width = 0;
        if (!dx.empty()) {
            for (int32_t a : dx) width += a;
        } else {
            const auto font = FontInstance::Get(state_.font, 1, 1);
            ForEachChar(shown, [&](qsizetype, char32_t ch, int) {
                width += static_cast<int64_t>(std::lround(font->Advance(ch)));
            });
        }
        // The position moves on by the advances plus the extra for each unit: advances 10, 12 and
        // 8 with an extra of 2 give 30 + 6 = 36. The clamp on the next line bounds a single step.
        width += int64_t{state_.charExtra} * shown.size();
        state_.current.rx() += static_cast<double>(std::clamp<int64_t>(width, -1e9, 1e9));
    }
    placed.reference = reference;
    // Empty text still makes a record when it has an opaque box to paint.
    if (shown.isEmpty() && !placed.opaqueBox) return;
    if (placed.clipBox && state_.clip) {
        // Played within the clip and the box, which the player combines.
        QPainterPath within;
        within.addPolygon(*placed.clipBox);
        within.closeSubpath();
        // Only the cost is counted here; the state's clip stays as it is.
        Charge(*Clip(), within, RGN_AND);
    }
    Sync(state_.rop2);
    recorder_.PlaceText(std::move(placed), shown, dx);
}

std::shared_ptr<const MetafileData> ImportDevice::Finish() { return recorder_.Finish(); }

}  // namespace qv
