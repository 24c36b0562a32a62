// The device context: mapping modes, state, selected objects and clipping.

#include "platform/graphics/dc/DC.h"

#include "platform/graphics/dc/DeviceMath_p.h"
#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/metafiles/MetafileRecorder_p.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Device units per logical unit along one axis; the isotropic mode takes the smaller scale
// of the two axes for both, keeping each axis's sign.
double AxisScale(int mode, SIZE window, SIZE viewport, bool alongY) {
    // In this mode the extents play no part. In the others the window extents are divisors, which
    // is why SetWindowExt refuses zero.
    if (mode == MM_TEXT) return 1;
    const double sx = static_cast<double>(viewport.cx) / window.cx;
    const double sy = static_cast<double>(viewport.cy) / window.cy;
    const double s = alongY ? sy : sx;
    if (mode != MM_ISOTROPIC) return s;
    // A window of 100 by 100 on a viewport of 200 by -100 has scales 2 and -1: the smaller size is
    // 1, so x gets 1 and y gets -1.
    return std::copysign(std::min(std::abs(sx), std::abs(sy)), s);
}

// The objects a fresh context has selected.
void SelectDefaultObjects(DC::State& state) {
    state.font = LookupGdiObject(GetStockObject(SYSTEM_FONT));
    state.pen = LookupGdiObject(GetStockObject(BLACK_PEN));
    state.brush = LookupGdiObject(GetStockObject(WHITE_BRUSH));
}

}  // namespace

DC::DC(const DeviceCaps& caps, std::unique_ptr<PaintTarget> target, MetafileRecorder* recorder)
    : caps_(caps), target_(std::move(target)), recorder_(recorder) {
    // Needs target_ in place already, since the reset ends by sending it the clip. Both target and
    // recorder may be null.
    ResetState();
}

// Defined here, where PaintTarget is a complete type, as its unique_ptr needs that to delete it.
DC::~DC() = default;

void DC::ResetState() {
    state_ = State{};
    // The line above wiped the aspect, which depends on the device and not on the drawing state,
    // so it is worked out again.
    state_.pixelAspect = PixelAspectOf(caps_);
    SelectDefaultObjects(state_);
    // Earlier SaveDC levels are gone after a reset, so RestoreDC fails until the next SaveDC.
    saved_.clear();
    SyncClip();
}

int DC::GetDeviceCaps(int index) const {
    switch (index) {
        case LOGPIXELSX:
            return caps_.LogPixelsX;
        case LOGPIXELSY:
            return caps_.LogPixelsY;
        case HORZRES:
            return caps_.HorzRes;
        case VERTRES:
            return caps_.VertRes;
        case PHYSICALWIDTH:
            return caps_.PhysicalWidth;
        case PHYSICALHEIGHT:
            return caps_.PhysicalHeight;
        case PHYSICALOFFSETX:
            return caps_.PhysicalOffsetX;
        case PHYSICALOFFSETY:
            return caps_.PhysicalOffsetY;
        case BITSPIXEL:
            return caps_.BitsPixel;
        case PLANES:
            return caps_.Planes;
        case HORZSIZE:
            // Size in millimetres from pixels and resolution: 1920 pixels at 96 per inch give 508.
            // A resolution of zero gives 0 instead of a division by zero.
            return caps_.LogPixelsX > 0 ? RoundToInt(caps_.HorzRes * 25.4 / caps_.LogPixelsX) : 0;
        case VERTSIZE:
            return caps_.LogPixelsY > 0 ? RoundToInt(caps_.VertRes * 25.4 / caps_.LogPixelsY) : 0;
        default:
            return 0;
    }
}

int DC::SetMapMode(int mode) {
    // An unknown mode returns 0 and is neither applied nor recorded.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const int old = state_.mapMode;
    if (recorder_) recorder_->Add(RecordOp::SetMapMode, mode);
    state_.mapMode = mode;
    // The window extent holds the logical units in an inch and the viewport extent the pixels in
    // an inch. MM_LOENGLISH has 100 units, so at 96 pixels per inch the scales are 0.96 and -0.96.
    // A mode that takes neither branch keeps the extents of the mode before it.
    if (const double upi = FixedUnitsPerInch(mode); upi > 0) {
        // y grows upwards in the metric and English modes
        state_.windowExt = {RoundToInt(upi), RoundToInt(upi)};
        state_.viewportExt = {caps_.LogPixelsX, -caps_.LogPixelsY};
    } else if (mode == MM_TEXT) {
        state_.windowExt = {1, 1};
        state_.viewportExt = {1, 1};
    }
    return old;
}

SIZE DC::SetWindowExt(int32_t cx, int32_t cy) {
    const SIZE old = state_.windowExt;
    // Extents can be set only in the two freely scaled modes. A refused call is not recorded and
    // also returns the current extent, so the result does not tell success from refusal.
    if (state_.mapMode != MM_ANISOTROPIC && state_.mapMode != MM_ISOTROPIC) return old;
    if (cx == 0 || cy == 0) return old;
    if (recorder_) recorder_->Add(RecordOp::SetWindowExt, cx, cy);
    state_.windowExt = {cx, cy};
    return old;
}

SIZE DC::SetViewportExt(int32_t cx, int32_t cy) {
    const SIZE old = state_.viewportExt;
    if (state_.mapMode != MM_ANISOTROPIC && state_.mapMode != MM_ISOTROPIC) return old;
    if (cx == 0 || cy == 0) return old;
    if (recorder_) recorder_->Add(RecordOp::SetViewportExt, cx, cy);
    state_.viewportExt = {cx, cy};
    return old;
}

POINT DC::SetWindowOrg(int32_t x, int32_t y) {
    const POINT old = state_.windowOrg;
    // Unlike the extents, the origins can be set in every mapping mode.
    if (recorder_) recorder_->Add(RecordOp::SetWindowOrg, x, y);
    state_.windowOrg = {x, y};
    return old;
}

POINT DC::SetViewportOrg(int32_t x, int32_t y) {
    const POINT old = state_.viewportOrg;
    if (recorder_) recorder_->Add(RecordOp::SetViewportOrg, x, y);
    state_.viewportOrg = {x, y};
    return old;
}

double DC::ScaleX() const {
    return AxisScale(state_.mapMode, state_.windowExt, state_.viewportExt, false);
}

double DC::ScaleY() const {
    return AxisScale(state_.mapMode, state_.windowExt, state_.viewportExt, true);
}

QPointF DC::LogicalToDevice(QPointF p) const {
    // With window origin 10, scale 2 and viewport origin 5, a logical x of 30 becomes (30 - 10) *
    // 2 + 5 = 45. DeviceToLogical runs the same steps backwards and turns 45 into 30 again.
    return {(p.x() - state_.windowOrg.x) * ScaleX() + state_.viewportOrg.x,
            (p.y() - state_.windowOrg.y) * ScaleY() + state_.viewportOrg.y};
}

QPointF DC::DeviceToLogical(QPointF p) const {
    return {(p.x() - state_.viewportOrg.x) / ScaleX() + state_.windowOrg.x,
            (p.y() - state_.viewportOrg.y) / ScaleY() + state_.windowOrg.y};
}

POINT DC::LPtoDP(POINT p) const {
    const QPointF d = LogicalToDevice(QPointF(p.x, p.y));
    return {RoundToInt(d.x()), RoundToInt(d.y())};
}

POINT DC::DPtoLP(POINT p) const {
    const QPointF l = DeviceToLogical(QPointF(p.x, p.y));
    return {RoundToInt(l.x()), RoundToInt(l.y())};
}

QPointF DC::ToTarget(QPointF logical) const {
    // Rounds to whole logical and then whole device units before base is applied, so a picture
    // played through a scaling base keeps the positions of its own device grid.
    const POINT d = LPtoDP({RoundToInt(logical.x()), RoundToInt(logical.y())});
    return state_.base.map(QPointF(d.x, d.y));
}

QPolygonF DC::BoxToTarget(const RECT& r) const {
    const POINT a = LPtoDP({r.left, r.top});
    const POINT b = LPtoDP({r.right, r.bottom});
    QPolygonF box;
    // All four corners are mapped, not just two, so the box stays right when base rotates or
    // shears. The corners are not sorted: with a negative scale the second lies above or left of
    // the first.
    box << state_.base.map(QPointF(a.x, a.y)) << state_.base.map(QPointF(b.x, a.y))
        << state_.base.map(QPointF(b.x, b.y)) << state_.base.map(QPointF(a.x, b.y));
    return box;
}

int DC::SaveDC() {
    if (recorder_) recorder_->Add(RecordOp::SaveDC);
    saved_.push_back(state_);
    // The new depth is the level that RestoreDC takes to return to this very state.
    return static_cast<int>(saved_.size());
}

bool DC::RestoreDC(int level) {
    const int depth = static_cast<int>(saved_.size());
    // At depth 3, level -1 gives target 2 and undoes the last save, while level 2 gives target 1
    // and undoes two.
    const int target = level < 0 ? depth + level : level - 1;  // depth after restoring
    if (level == 0 || target < 0 || target >= depth) return false;
    // Recorded as a relative step (-2 in the second case), which holds at playback even if the
    // playing context already has saved states.
    if (recorder_) recorder_->Add(RecordOp::RestoreDC, target - depth);
    // Copied out before the resize, which discards this entry along with the later ones.
    state_ = saved_[static_cast<size_t>(target)];
    saved_.resize(static_cast<size_t>(target));
    // The target keeps a clip of its own, so it must be told of the restored one.
    SyncClip();
    return true;
}

int DC::IntersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (recorder_) recorder_->Add(RecordOp::IntersectClip, left, top, right, bottom);
    const QRectF box = BoxToTarget(RECT{left, top, right, bottom}).boundingRect();
    // The clip is kept in target coordinates, so later changes of mapping mode, origin or extent
    // do not move it.
    state_.clip = state_.clip ? state_.clip->intersected(box) : box;
    // An empty clip stays set, as a null rectangle: it lets nothing through, whereas an unset clip
    // means no limit at all.
    if (state_.clip->isEmpty()) state_.clip = QRectF();
    SyncClip();
    return state_.clip->isEmpty() ? NULLREGION : SIMPLEREGION;
}

int DC::GetClipBox(RECT* rect) const {
    if (!rect) return RGN_ERROR;
    // Without a clip the whole device area counts. It is mapped through base first because the
    // inverse below is applied in both cases.
    QRectF box = state_.clip ? *state_.clip
                             : state_.base.mapRect(QRectF(0, 0, caps_.HorzRes, caps_.VertRes));
    const QTransform inverse = state_.base.inverted();
    box = inverse.mapRect(box);
    // The corners may swap when a scale is negative, hence the minimum and maximum below: with a y
    // scale of -1, device 0 to 100 becomes logical 0 to -100, reported as top -100 and bottom 0.
    const QPointF a = DeviceToLogical(box.topLeft());
    const QPointF b = DeviceToLogical(box.bottomRight());
    *rect = RECT{RoundToInt(std::min(a.x(), b.x())), RoundToInt(std::min(a.y(), b.y())),
                 RoundToInt(std::max(a.x(), b.x())), RoundToInt(std::max(a.y(), b.y()))};
    // The rectangle has been filled in by now even when the clip is empty.
    if (state_.clip && state_.clip->isEmpty()) return NULLREGION;
    return SIMPLEREGION;
}

void DC::SyncClip() {
    if (!target_) return;
    if (state_.clip) {
        target_->SetClip(QPolygonF(*state_.clip));
    } else {
        target_->SetClip(std::nullopt);
    }
}

int DC::SetBkMode(int mode) {
    // Returns 0 for anything else, which is neither of the two modes, and leaves state and record
    // as they were.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    if (recorder_) recorder_->Add(RecordOp::SetBkMode, mode);
    return std::exchange(state_.bkMode, mode);
}

COLORREF DC::SetBkColor(COLORREF color) {
    if (recorder_) recorder_->Add(RecordOp::SetBkColor, static_cast<int32_t>(color));
    return std::exchange(state_.bkColor, color);
}

COLORREF DC::SetTextColor(COLORREF color) {
    if (recorder_) recorder_->Add(RecordOp::SetTextColor, static_cast<int32_t>(color));
    return std::exchange(state_.textColor, color);
}

uint32_t DC::SetTextAlign(uint32_t align) {
    if (recorder_) recorder_->Add(RecordOp::SetTextAlign, static_cast<int32_t>(align));
    return std::exchange(state_.textAlign, align);
}

bool DC::SelectShared(const std::shared_ptr<GdiObject>& object) {
    if (!object) return false;
    // The recorder receives the shared pointer too, not just a handle.
    if (recorder_) recorder_->SelectObject(object);
    switch (object->ObjectKind()) {
        case GdiObject::Kind::Font:
            // State holds a shared reference, and SaveDC copies it, so a selected object lives on
            // while the current or a saved state uses it.
            state_.font = object;
            break;
        case GdiObject::Kind::Pen:
            state_.pen = object;
            break;
        case GdiObject::Kind::Brush:
            state_.brush = object;
            break;
    }
    return true;
}

HGDIOBJ DC::SelectObject(HGDIOBJ object) {
    const std::shared_ptr<GdiObject> shared = LookupGdiObject(object);
    if (!shared) return nullptr;
    // Read before SelectShared, which overwrites the slot. The kind of the new object decides
    // which slot's old object is returned.
    HGDIOBJ old = CurrentObject(shared->ObjectKind() == GdiObject::Kind::Font  ? OBJ_FONT
                                : shared->ObjectKind() == GdiObject::Kind::Pen ? OBJ_PEN
                                                                               : OBJ_BRUSH);
    SelectShared(shared);
    return old;
}

HGDIOBJ DC::CurrentObject(uint32_t type) const {
    switch (type) {
        case OBJ_FONT:
            return state_.font.get();
        case OBJ_PEN:
            return state_.pen.get();
        case OBJ_BRUSH:
            return state_.brush.get();
        default:
            return nullptr;
    }
}

LOGFONTW DC::CurrentLogFont() const {
    // The cast holds because SelectShared puts only objects of kind Font in this slot, and a fresh
    // state starts with the stock font.
    return static_cast<const FontObject&>(*state_.font).LogFont();
}

void DC::BeginPlayback(const QTransform& frame, double pixelAspect) {
    State fresh;
    fresh.base = frame;
    fresh.pixelAspect = pixelAspect;
    // The picture starts from default state but stays inside the caller's clip. That clip is in
    // target coordinates, so the new base leaves it valid and the target needs no SyncClip.
    fresh.clip = state_.clip;
    SelectDefaultObjects(fresh);
    // Only the current state is replaced: saved_ is untouched, so a SaveDC made before the
    // playback can bring the caller's state back.
    state_ = std::move(fresh);
}

}  // namespace qv
