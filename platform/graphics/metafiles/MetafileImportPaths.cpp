// The import device's paths, clipping and regions, all kept in the picture's device pixels.

#include "platform/graphics/metafiles/MetafileImport_p.h"

#include "platform/graphics/metafiles/PathWork_p.h"

#include <QRegion>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv {

// Paths.

void ImportDevice::BeginPath() {
    // Discards an unfinished or unused earlier path. From here on Figure() and Continued() collect
    // outlines in device pixels, so a later change of mapping does not move what is already in the
    // path.
    path_ = QPainterPath();
    inPath_ = true;
}

void ImportDevice::AbortPath() {
    path_ = QPainterPath();
    inPath_ = false;
}

void ImportDevice::CloseFigure() {
    if (inPath_) path_.closeSubpath();
}

void ImportDevice::FillPath() {
    // Ends the path if it is still open. The exchange below uses it up, so the next path operation
    // finds it empty.
    inPath_ = false;
    DevicePen pen;
    pen.style = PS_NULL;
    Emit(std::exchange(path_, QPainterPath()), pen, DevBrush(state_.brush));
}

void ImportDevice::StrokePath() {
    inPath_ = false;
    DeviceBrush brush;
    brush.style = BS_NULL;
    Emit(std::exchange(path_, QPainterPath()), DevPen(), brush);
}

void ImportDevice::StrokeAndFillPath() {
    inPath_ = false;
    Emit(std::exchange(path_, QPainterPath()), DevPen(), DevBrush(state_.brush));
}

void ImportDevice::FlattenPath() {
    // Works on a finished path only; one still being built is left alone.
    if (inPath_) return;
    QPainterPath flat;
    // The path is already in device pixels, so its curves are split for the size at which the
    // picture holds them.
    for (const QPolygonF& polygon : path_.toSubpathPolygons()) flat.addPolygon(polygon);
    path_ = flat;
}

void ImportDevice::WidenPath() {
    if (inPath_) return;
    const DevicePen pen = DevPen();
    QPainterPathStroker stroker;
    // A cosmetic pen has width 0 and would give no area, so the stroke is at least a pixel wide.
    stroker.setWidth(std::max(1.0, pen.width));
    stroker.setCapStyle(pen.endCap == PS_ENDCAP_SQUARE ? Qt::SquareCap
                        : pen.endCap == PS_ENDCAP_FLAT ? Qt::FlatCap
                                                       : Qt::RoundCap);
    stroker.setJoinStyle(pen.join == PS_JOIN_BEVEL   ? Qt::BevelJoin
                         : pen.join == PS_JOIN_MITER ? Qt::MiterJoin
                                                     : Qt::RoundJoin);
    // Counted before and after stroking, because the outline can have many more elements than the
    // path it came from.
    Worked(path_);
    path_ = stroker.createStroke(path_);
    path_.setFillRule(Qt::WindingFill);
    Worked(path_);
}

void ImportDevice::SelectClipPath(int mode) {
    inPath_ = false;
    QPainterPath path = std::exchange(path_, QPainterPath());
    // Set before the path becomes a region, since the rule decides which parts count as inside.
    path.setFillRule(state_.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    SelectClipRegion(&path, mode);
}

// Clipping.

QPainterPath ImportDevice::Everything() const {
    // Stands in for the missing clip where an operation needs an area to work on. It reaches one
    // frame beyond the picture on each side: a frame of 100 by 50 gives x from -100 to 200 and y
    // from -50 to 100.
    QPainterPath all;
    all.addRect(QRectF(-frame_.pixelWidth, -frame_.pixelHeight, 3.0 * frame_.pixelWidth,
                       3.0 * frame_.pixelHeight));
    return all;
}

void ImportDevice::SetClip(std::optional<QPainterPath> clip) {
    // A new path starts without offset and not yet stored, and the new serial makes the next
    // Sync() record it. All four must change together, or Sync() would go on using the old path or
    // its place.
    state_.clip = std::move(clip);
    state_.clipOffset = QPointF();
    state_.clipStored.reset();
    state_.clipId = ++clipSerial_;
}

// state_.clip holds the path before any move, so code that combines the clip has to take it from
// here.
std::optional<QPainterPath> ImportDevice::Clip() const {
    if (!state_.clip || state_.clipOffset.isNull()) return state_.clip;
    return state_.clip->translated(state_.clipOffset);
}

void ImportDevice::IntersectClip(const QRectF& box) {
    QPainterPath logical;
    logical.addRect(box.normalized());
    const QPainterPath device = ToDevice().map(logical);
    const auto clip = Clip();
    // With no clip yet, the box itself becomes the clip, at no clipper cost.
    SetClip(clip ? Combined(*clip, device, RGN_AND) : device);
}

void ImportDevice::ExcludeClip(const QRectF& box) {
    QPainterPath logical;
    logical.addRect(box.normalized());
    const QPainterPath device = ToDevice().map(logical);
    SetClip(Combined(Clip().value_or(Everything()), device, RGN_DIFF));
}

void ImportDevice::OffsetClip(QPointF logical) {
    // The difference of two mapped points leaves out the mapping's translation: at scale 2 with
    // the origin at (100, 100), a move by (5, 0) gives (110, 100) - (100, 100) = (10, 0).
    if (!state_.clip) return;
    // The same path moved: the picture keeps it once.
    state_.clipOffset += Dev(logical) - Dev(QPointF(0, 0));
    state_.clipId = ++clipSerial_;
}

void ImportDevice::SelectClipRegion(const QPainterPath* region, int mode) {
    if (!region) {
        // A copy of no region removes the clip; the other modes leave it unchanged.
        if (mode == RGN_COPY) SetClip(std::nullopt);
        return;
    }
    if (mode == RGN_COPY) {
        SetClip(*region);
    } else if (mode >= RGN_AND && mode <= RGN_DIFF) {
        SetClip(Combined(Clip().value_or(Everything()), *region, mode));
    }
}

namespace {

// An upright rectangle, which the clipper intersects with without its general work.
bool IsUprightRect(const QPainterPath& path) {
    // One move and four lines, each of them horizontal or vertical.
    if (path.elementCount() != 5) return false;
    for (int i = 1; i < 5; ++i) {
        const QPainterPath::Element a = path.elementAt(i - 1), b = path.elementAt(i);
        if (!b.isLineTo() || (a.x != b.x && a.y != b.y)) return false;
    }
    return true;
}

}  // namespace

// The cost is charged before the clipper runs. Modes other than the three named are treated as a
// difference, so SelectClipRegion() checks the range first.
QPainterPath ImportDevice::Combined(const QPainterPath& a, const QPainterPath& b, int mode) {
    Charge(a, b, mode);
    switch (mode) {
        case RGN_AND:
            return a.intersected(b);
        case RGN_OR:
            return a.united(b);
        case RGN_XOR:
            return a.united(b).subtracted(a.intersected(b));
        default:
            return a.subtracted(b);
    }
}

QPainterPath ImportDevice::RegionPath(std::span<const QRectF> rectangles) {
    // United as a region unites them, on whole device pixels and band by band: the path
    // clipper's work on many overlapping rectangles grows far faster than their number.
    constexpr double kLimit = 1 << 24;  // beyond any picture's pixels, within QRect's range
    const auto pixel = [&](double v) {
        return static_cast<int>(std::clamp(std::round(v), -kLimit, kLimit));
    };
    QRegion region;
    for (const QRectF& r : rectangles) {
        // A union goes through every rectangle the region has so far.
        budget_.Work(1 + static_cast<uint64_t>(region.rectCount()) / 64);
        const QRectF b = r.normalized();
        // QRect's second corner is inclusive, so 1 is taken off: edges at 2 and 5 cover pixels 2,
        // 3 and 4. A rectangle whose edges round to the same pixel comes out empty and adds
        // nothing.
        region += QRect(QPoint(pixel(b.left()), pixel(b.top())),
                        QPoint(pixel(b.right()) - 1, pixel(b.bottom()) - 1));
    }
    QPainterPath path;
    path.addRegion(region);
    return path;
}

void ImportDevice::Charge(const QPainterPath& a, const QPainterPath& b, int mode) {
    // Only the second path is tested, so a caller that clips to a box should pass the box second
    // to get the low charge.
    if (mode == RGN_AND && IsUprightRect(b)) {
        Worked(a);
        return;
    }
    // Exclusive or works through both three times.
    const uint64_t work = CombineWork(a, b, budget_.WorkLeft());
    budget_.Work(mode == RGN_XOR ? 3 * work : work);
}

// The division rounds down: 640 elements cost 20 units, and fewer than 32 cost none.
void ImportDevice::Worked(const QPainterPath& path) {
    // Widening, and the rasteriser's playing, cost little against the clipper's work.
    budget_.Work(static_cast<uint64_t>(path.elementCount()) / 32);
}

// Uses the brush given instead of the selected one, and no outline. Through Emit() it still
// follows the state's clip and mix mode.
void ImportDevice::FillRegion(const QPainterPath& region, const Brush& brush) {
    DevicePen pen;
    pen.style = PS_NULL;
    Emit(region, pen, DevBrush(brush));
}

void ImportDevice::FillRegion(const QPainterPath& region, uint32_t brushIndex) {
    // An index that finds no object, or an object that is not a brush, draws nothing.
    if (const Object* object = Find(brushIndex))
        if (const auto* brush = std::get_if<Brush>(object)) FillRegion(region, *brush);
}

void ImportDevice::FrameRegion(const QPainterPath& region, uint32_t brushIndex, QSizeF stroke) {
    const Object* object = Find(brushIndex);
    const auto* brush = object ? std::get_if<Brush>(object) : nullptr;
    if (!brush) return;
    const double w = std::max(1.0, std::abs(stroke.width()) * Scale());
    QPainterPathStroker stroker;
    // A stroke is centred on the outline, so it is made twice as wide and its outer half cut away
    // below: a 3 pixel frame is stroked 6 wide, 3 on each side of the edge.
    stroker.setWidth(2 * w);
    // The frame lies inside the region.
    Worked(region);
    const QPainterPath frame = stroker.createStroke(region);
    FillRegion(Combined(frame, region, RGN_AND), *brush);
}

void ImportDevice::PaintRegion(const QPainterPath& region) { FillRegion(region, state_.brush); }

void ImportDevice::InvertRegion(const QPainterPath& region) {
    const int rop2 = state_.rop2;
    // R2_NOT inverts what is on the target, so the brush's colour does not matter, but it must not
    // be a null brush, which Emit() would skip. The state's mode is borrowed and put back
    // afterwards.
    state_.rop2 = R2_NOT;
    FillRegion(region, Brush{BS_SOLID, 0, 0, {}});
    state_.rop2 = rop2;
}

}  // namespace qv
