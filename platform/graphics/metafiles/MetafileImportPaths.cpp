// The import device's paths, clipping and regions, all kept in the picture's device pixels.

#include "platform/graphics/metafiles/MetafileImport_p.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv {

// Paths.

void ImportDevice::BeginPath() {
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
    if (inPath_) return;
    QPainterPath flat;
    for (const QPolygonF& polygon : path_.toSubpathPolygons()) flat.addPolygon(polygon);
    path_ = flat;
}

void ImportDevice::WidenPath() {
    if (inPath_) return;
    const DevicePen pen = DevPen();
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(1.0, pen.width));
    stroker.setCapStyle(pen.endCap == PS_ENDCAP_SQUARE ? Qt::SquareCap
                        : pen.endCap == PS_ENDCAP_FLAT ? Qt::FlatCap
                                                       : Qt::RoundCap);
    stroker.setJoinStyle(pen.join == PS_JOIN_BEVEL   ? Qt::BevelJoin
                         : pen.join == PS_JOIN_MITER ? Qt::MiterJoin
                                                     : Qt::RoundJoin);
    path_ = stroker.createStroke(path_);
    path_.setFillRule(Qt::WindingFill);
}

void ImportDevice::SelectClipPath(int mode) {
    inPath_ = false;
    QPainterPath path = std::exchange(path_, QPainterPath());
    path.setFillRule(state_.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    SelectClipRegion(&path, mode);
}

// Clipping.

QPainterPath ImportDevice::Everything() const {
    QPainterPath all;
    all.addRect(QRectF(-frame_.pixelWidth, -frame_.pixelHeight, 3.0 * frame_.pixelWidth,
                       3.0 * frame_.pixelHeight));
    return all;
}

void ImportDevice::SetClip(std::optional<QPainterPath> clip) {
    state_.clip = std::move(clip);
    state_.clipId = ++clipSerial_;
}

void ImportDevice::IntersectClip(const QRectF& box) {
    QPainterPath logical;
    logical.addRect(box.normalized());
    const QPainterPath device = ToDevice().map(logical);
    SetClip(state_.clip ? state_.clip->intersected(device) : device);
}

void ImportDevice::ExcludeClip(const QRectF& box) {
    QPainterPath logical;
    logical.addRect(box.normalized());
    SetClip((state_.clip ? *state_.clip : Everything()).subtracted(ToDevice().map(logical)));
}

void ImportDevice::OffsetClip(QPointF logical) {
    if (!state_.clip) return;
    const QPointF d = Dev(logical) - Dev(QPointF(0, 0));
    SetClip(state_.clip->translated(d));
}

void ImportDevice::SelectClipRegion(const QPainterPath* region, int mode) {
    if (!region) {
        if (mode == RGN_COPY) SetClip(std::nullopt);
        return;
    }
    const QPainterPath current = state_.clip ? *state_.clip : Everything();
    switch (mode) {
        case RGN_AND:
            SetClip(current.intersected(*region));
            break;
        case RGN_OR:
            SetClip(current.united(*region));
            break;
        case RGN_XOR:
            SetClip(current.united(*region).subtracted(current.intersected(*region)));
            break;
        case RGN_DIFF:
            SetClip(current.subtracted(*region));
            break;
        case RGN_COPY:
            SetClip(*region);
            break;
        default:
            break;
    }
}

void ImportDevice::FillRegion(const QPainterPath& region, const Brush& brush) {
    DevicePen pen;
    pen.style = PS_NULL;
    Emit(region, pen, DevBrush(brush));
}

void ImportDevice::FillRegion(const QPainterPath& region, uint32_t brushIndex) {
    if (const Object* object = Find(brushIndex))
        if (const auto* brush = std::get_if<Brush>(object)) FillRegion(region, *brush);
}

void ImportDevice::FrameRegion(const QPainterPath& region, uint32_t brushIndex, QSizeF stroke) {
    const Object* object = Find(brushIndex);
    const auto* brush = object ? std::get_if<Brush>(object) : nullptr;
    if (!brush) return;
    const double w = std::max(1.0, std::abs(stroke.width()) * Scale());
    QPainterPathStroker stroker;
    stroker.setWidth(2 * w);
    // The frame lies inside the region.
    FillRegion(stroker.createStroke(region).intersected(region), *brush);
}

void ImportDevice::PaintRegion(const QPainterPath& region) { FillRegion(region, state_.brush); }

void ImportDevice::InvertRegion(const QPainterPath& region) {
    const int rop2 = state_.rop2;
    state_.rop2 = R2_NOT;
    FillRegion(region, Brush{BS_SOLID, 0, 0, {}});
    state_.rop2 = rop2;
}

}  // namespace qv
