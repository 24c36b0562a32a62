// The import device's state: its frame, mapping and world transform, saved levels, object table
// and settings.

#include "platform/graphics/metafiles/MetafileImport_p.h"

#include "platform/graphics/dc/DeviceMath_p.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr int64_t kMaxHundredthsMm = 10'000'000;  // 100 m
// Both bounds lie well inside int32_t, so the narrowing casts in ImportFrame::Set lose nothing.
constexpr int64_t kMaxPixels = 1'000'000;
constexpr uint32_t kMaxObjects = 65535;

// The magnitude limit refuses huge but finite elements as well as NaN and infinity. Only the six
// affine elements are looked at.
bool Finite(const QTransform& t) {
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > 1e9) return false;
    return true;
}

// The stock objects a picture may select by number.
std::optional<ImportDevice::Object> StockObject(uint32_t index) {
    using Pen = ImportDevice::Pen;
    using Brush = ImportDevice::Brush;
    // A number without a case, such as 9 or 15, gives nullopt, and Select then keeps the current
    // object.
    switch (index) {
        case WHITE_BRUSH:
            return Brush{BS_SOLID, 0xFFFFFF, 0, {}};
        case LTGRAY_BRUSH:
            return Brush{BS_SOLID, 0xC0C0C0, 0, {}};
        case GRAY_BRUSH:
            return Brush{BS_SOLID, 0x808080, 0, {}};
        case DKGRAY_BRUSH:
            return Brush{BS_SOLID, 0x404040, 0, {}};
        case BLACK_BRUSH:
            return Brush{BS_SOLID, 0, 0, {}};
        case NULL_BRUSH:
            return Brush{BS_NULL, 0, 0, {}};
        case WHITE_PEN:
            return Pen{PS_SOLID, 0, true, 0xFFFFFF, {}};
        case BLACK_PEN:
            return Pen{PS_SOLID, 0, true, 0, {}};
        case NULL_PEN:
            return Pen{PS_NULL, 0, true, 0, {}};
        case 10:  // OEM_FIXED_FONT
        case 11:  // ANSI_FIXED_FONT
        case 12:  // ANSI_VAR_FONT
        case SYSTEM_FONT:
        case 14:  // DEVICE_DEFAULT_FONT
        case 16:  // SYSTEM_FIXED_FONT
        case DEFAULT_GUI_FONT: {
            // Every stock font number gives this same font: LOGFONTW's defaults with a height of
            // 16.
            LOGFONTW lf;
            lf.lfHeight = 16;
            return lf;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

bool ImportFrame::Set(int64_t mmW, int64_t mmH, int32_t dpiX, int32_t dpiY, int32_t devW,
                      int32_t devH) {
    // All checks come before the first assignment, so a refused size leaves the frame as it was.
    if (mmW <= 0 || mmH <= 0 || mmW > kMaxHundredthsMm || mmH > kMaxHundredthsMm) return false;
    if (dpiX <= 0 || dpiY <= 0 || dpiX > 10000 || dpiY > 10000) return false;
    // An inch is 2540 hundredths of a millimetre: 21000 at 96 dpi is 793.7, rounded to 794 pixels.
    const int64_t pxW = std::llround(static_cast<double>(mmW) * dpiX / 2540.0);
    const int64_t pxH = std::llround(static_cast<double>(mmH) * dpiY / 2540.0);
    // A positive size can still round to nothing: 10 hundredths at 96 dpi is 0.38 pixels, which
    // becomes 0 and is refused.
    if (pxW <= 0 || pxH <= 0 || pxW > kMaxPixels || pxH > kMaxPixels) return false;
    mmWidth = static_cast<int32_t>(mmW);
    mmHeight = static_cast<int32_t>(mmH);
    pixelWidth = static_cast<int32_t>(pxW);
    pixelHeight = static_cast<int32_t>(pxH);
    caps.LogPixelsX = dpiX;
    caps.LogPixelsY = dpiY;
    // A device size outside 1 to 1,000,000 is not an error; the picture's own pixel size stands in
    // for it.
    caps.HorzRes = caps.PhysicalWidth = devW > 0 && devW <= kMaxPixels ? devW : pixelWidth;
    caps.VertRes = caps.PhysicalHeight = devH > 0 && devH <= kMaxPixels ? devH : pixelHeight;
    return true;
}

ImportDevice::ImportDevice(const ImportFrame& frame)
    : frame_(frame),
      recorder_(frame.mmWidth, frame.mmHeight, frame.pixelWidth, frame.pixelHeight, frame.caps) {
    // The unchecked dereference relies on StockObject keeping a case for SYSTEM_FONT that returns
    // a LOGFONTW.
    state_.font = std::get<LOGFONTW>(*StockObject(SYSTEM_FONT));
}

void ImportDevice::SetOrigin(QPointF origin) {
    // The origin is part of the cached transform but not of State, so Save and Restore leave it
    // alone.
    origin_ = origin;
    Changed();
}

// Mapping.

void ImportDevice::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return;
    state_.mapMode = mode;
    // A fixed mode maps one inch of logical units to one inch of pixels, and the minus sign makes
    // y grow upwards. With upi 100 and 96 dpi the scales are 0.96 and -0.96. The isotropic and
    // anisotropic modes match neither branch and start from the extents already in place.
    if (const double upi = FixedUnitsPerInch(mode); upi > 0) {
        state_.windowExt = {upi, upi};
        state_.viewportExt = {static_cast<double>(frame_.caps.LogPixelsX),
                              -static_cast<double>(frame_.caps.LogPixelsY)};
    } else if (mode == MM_TEXT) {
        state_.windowExt = state_.viewportExt = {1, 1};
    }
    Changed();
}

void ImportDevice::SetWindowExt(double cx, double cy) {
    if (state_.mapMode != MM_ANISOTROPIC && state_.mapMode != MM_ISOTROPIC) return;
    // ToDevice divides by the window extent, so a zero must not get into the state.
    if (cx == 0 || cy == 0) return;
    state_.windowExt = {cx, cy};
    Changed();
}

void ImportDevice::SetViewportExt(double cx, double cy) {
    if (state_.mapMode != MM_ANISOTROPIC && state_.mapMode != MM_ISOTROPIC) return;
    if (cx == 0 || cy == 0) return;
    state_.viewportExt = {cx, cy};
    Changed();
}

void ImportDevice::SetWindowOrg(double x, double y) {
    state_.windowOrg = {x, y};
    Changed();
}

void ImportDevice::SetViewportOrg(double x, double y) {
    state_.viewportOrg = {x, y};
    Changed();
}

void ImportDevice::OffsetWindowOrg(double dx, double dy) {
    SetWindowOrg(state_.windowOrg.x() + dx, state_.windowOrg.y() + dy);
}

void ImportDevice::OffsetViewportOrg(double dx, double dy) {
    SetViewportOrg(state_.viewportOrg.x() + dx, state_.viewportOrg.y() + dy);
}

void ImportDevice::ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    // The product is formed in double, so large numerators do not overflow: 1000 scaled by 3/4
    // gives 750. A numerator of 0 gives a zero extent, which SetWindowExt refuses.
    if (xDenom == 0 || yDenom == 0) return;
    SetWindowExt(state_.windowExt.width() * xNum / xDenom,
                 state_.windowExt.height() * yNum / yDenom);
}

void ImportDevice::ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    if (xDenom == 0 || yDenom == 0) return;
    SetViewportExt(state_.viewportExt.width() * xNum / xDenom,
                   state_.viewportExt.height() * yNum / yDenom);
}

void ImportDevice::SetWorldTransform(const QTransform& t) {
    // A refused matrix leaves the previous world transform in force, also when it is a product
    // from ModifyWorldTransform.
    if (!Finite(t) || !t.isInvertible()) return;
    state_.world = t;
    Changed();
}

void ImportDevice::ModifyWorldTransform(const QTransform& t, uint32_t mode) {
    switch (mode) {
        case 1:
            state_.world = QTransform();
            Changed();
            break;
        case 2:
            // QTransform applies the left factor first, so here t acts on the logical point before
            // the current world transform does; mode 3 is the reverse.
            SetWorldTransform(t * state_.world);
            break;
        case 3:
            SetWorldTransform(state_.world * t);
            break;
        case 4:
            SetWorldTransform(t);
            break;
        default:
            break;
    }
}

const QTransform& ImportDevice::ToDevice() const {
    // The matrix is computed on first use after a change. Code that alters the mapping, the world
    // transform or the origin must call Changed, or drawing goes on with the old matrix.
    if (transformValid_) return transform_;
    double sx = 1, sy = 1;
    if (state_.mapMode != MM_TEXT) {
        sx = state_.viewportExt.width() / state_.windowExt.width();
        sy = state_.viewportExt.height() / state_.windowExt.height();
        if (state_.mapMode == MM_ISOTROPIC) {
            // Both axes take the smaller magnitude and keep their own signs: 2 and -0.5 become 0.5
            // and -0.5.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    // Per axis this is (logical - windowOrg) * scale + viewportOrg - origin. With window origin
    // 100, scale 2, viewport origin 10 and no picture origin, 150 maps to 110.
    const QTransform page(sx, 0, 0, sy,
                          state_.viewportOrg.x() - state_.windowOrg.x() * sx - origin_.x(),
                          state_.viewportOrg.y() - state_.windowOrg.y() * sy - origin_.y());
    transform_ = state_.world * page;
    // A combination can fail even when its parts passed their checks. The zero matrix then sends
    // every point to (0, 0) and makes Scale return 0, so no NaN reaches the drawing code.
    if (!Finite(transform_) || !transform_.isInvertible())
        transform_ = QTransform(0, 0, 0, 0, 0, 0);
    transformValid_ = true;
    return transform_;
}

// The geometric mean of the two axis scales, for lengths without a direction: scales of 2 and -8
// give 4.
double ImportDevice::Scale() const { return std::sqrt(std::abs(ToDevice().determinant())); }

void ImportDevice::Save() {
    // At the cap a further save is ignored and the depth stays at 4096.
    if (saved_.size() < 4096) saved_.push_back(state_);
}

void ImportDevice::Restore(int32_t level) {
    const int64_t depth = static_cast<int64_t>(saved_.size());
    // Negative levels count back from the newest, positive ones from the oldest, starting at 1.
    // With three saved, -1 gives index 2 and 1 gives index 0. The 64-bit sum cannot overflow.
    const int64_t target = level < 0 ? depth + level : int64_t{level} - 1;
    if (level == 0 || target < 0 || target >= depth) return;
    state_ = saved_[static_cast<size_t>(target)];
    // The restored level goes along with all newer ones, and only after its state has been copied
    // out.
    saved_.resize(static_cast<size_t>(target));
    Changed();
}

// Objects.

void ImportDevice::Create(uint32_t index, Object object) {
    // Index 0 is refused here, though CreateNext does hand it out. An index already in use gets
    // the new object.
    if (index == 0 || index > kMaxObjects) return;
    objects_[index] = std::move(object);
}

void ImportDevice::CreateNext(Object object) {
    uint32_t index = nextSlot_;
    if (!freedSlots_.empty()) {
        // Freed slots lie below nextSlot_ and the set is ordered, so its first entry is the lowest
        // free index. After three creations (0, 1, 2) and Delete(1), the next two take 1 and 3.
        index = *freedSlots_.begin();
        freedSlots_.erase(freedSlots_.begin());
    } else if (nextSlot_ <= kMaxObjects) {
        ++nextSlot_;
    } else {
        return;  // the table is full
    }
    objects_[index] = std::move(object);
}

const ImportDevice::Object* ImportDevice::Find(uint32_t index) const {
    const auto it = objects_.find(index);
    return it == objects_.end() ? nullptr : &it->second;
}

void ImportDevice::Select(uint32_t index) {
    // Declared outside the branch because object may point into it until the end of the method.
    std::optional<Object> stock;
    const Object* object = nullptr;
    // The top bit marks a stock object number; other values index the picture's own table.
    if (index & 0x80000000u) {
        stock = StockObject(index & 0x7FFFFFFFu);
        if (stock) object = &*stock;
    } else {
        object = Find(index);
    }
    if (!object) return;
    // The state receives a copy, so deleting the object later does not disturb the selection. An
    // empty (monostate) entry matches none of these and changes nothing.
    if (const auto* pen = std::get_if<Pen>(object)) state_.pen = *pen;
    if (const auto* brush = std::get_if<Brush>(object)) state_.brush = *brush;
    if (const auto* font = std::get_if<LOGFONTW>(object)) state_.font = *font;
    if (const auto* region = std::get_if<QPainterPath>(object)) SelectClipRegion(region, RGN_COPY);
}

void ImportDevice::Delete(uint32_t index) {
    // An index at or above nextSlot_ is not recorded as free, because CreateNext has yet to reach
    // it.
    if (objects_.erase(index) && index < nextSlot_) freedSlots_.insert(index);
}

// Settings.

void ImportDevice::SetBkMode(int mode) {
    if (mode == TRANSPARENT || mode == OPAQUE) state_.bkMode = mode;
}

void ImportDevice::SetPolyFillMode(int mode) {
    if (mode == ALTERNATE || mode == WINDING) state_.fillMode = mode;
}

void ImportDevice::SetRop2(int rop2) {
    // The range test relies on the mix modes being consecutive numbers; a value outside it keeps
    // the current mode.
    if (rop2 >= R2_BLACK && rop2 <= R2_WHITE) state_.rop2 = rop2;
}

void ImportDevice::SetMiterLimit(double limit) {
    if (std::isfinite(limit) && limit >= 1 && limit <= 1000) state_.miterLimit = limit;
}

}  // namespace qv
