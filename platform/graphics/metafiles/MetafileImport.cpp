// The import device: the drawing state of a picture file while it is read, and its records.

#include "platform/graphics/metafiles/MetafileImport_p.h"

#include "platform/graphics/dc/DeviceMath_p.h"
#include "platform/graphics/fonts/FontFace_p.h"
#include "platform/graphics/fonts/GlyphLayout_p.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr int64_t kMaxHundredthsMm = 10'000'000;  // 100 m
constexpr int64_t kMaxPixels = 1'000'000;
constexpr uint32_t kMaxObjects = 65535;
constexpr double kMaxPenPixels = 100000;
constexpr int kMaxGradientPixels = 2048;
constexpr int kMaxTrianglePixels = 1024;
// Image pixels one picture keeps, however many images its records carry.
constexpr int64_t kMaxImagePixels = 32 << 20;

bool Finite(const QTransform& t) {
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > 1e9) return false;
    return true;
}

// The stock objects a picture may select by number.
std::optional<ImportDevice::Object> StockObject(uint32_t index) {
    using Pen = ImportDevice::Pen;
    using Brush = ImportDevice::Brush;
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
            LOGFONTW lf;
            lf.lfHeight = 16;
            return lf;
        }
        default:
            return std::nullopt;
    }
}

// The raster operation of an image as a mix mode (0: one this toolkit does not draw).
int MixOf(uint32_t rop) {
    switch (rop) {
        case SRCCOPY:
            return R2_COPYPEN;
        case SRCAND:
            return R2_MASKPEN;
        case SRCPAINT:
            return R2_MERGEPEN;
        case SRCINVERT:
            return R2_XORPEN;
        case NOTSRCCOPY:
            return R2_NOTCOPYPEN;
        default:
            return 0;
    }
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

}  // namespace

bool ImportFrame::Set(int64_t mmW, int64_t mmH, int32_t dpiX, int32_t dpiY, int32_t devW,
                      int32_t devH) {
    if (mmW <= 0 || mmH <= 0 || mmW > kMaxHundredthsMm || mmH > kMaxHundredthsMm) return false;
    if (dpiX <= 0 || dpiY <= 0 || dpiX > 10000 || dpiY > 10000) return false;
    const int64_t pxW = std::llround(static_cast<double>(mmW) * dpiX / 2540.0);
    const int64_t pxH = std::llround(static_cast<double>(mmH) * dpiY / 2540.0);
    if (pxW <= 0 || pxH <= 0 || pxW > kMaxPixels || pxH > kMaxPixels) return false;
    mmWidth = static_cast<int32_t>(mmW);
    mmHeight = static_cast<int32_t>(mmH);
    pixelWidth = static_cast<int32_t>(pxW);
    pixelHeight = static_cast<int32_t>(pxH);
    caps.LogPixelsX = dpiX;
    caps.LogPixelsY = dpiY;
    caps.HorzRes = caps.PhysicalWidth = devW > 0 && devW <= kMaxPixels ? devW : pixelWidth;
    caps.VertRes = caps.PhysicalHeight = devH > 0 && devH <= kMaxPixels ? devH : pixelHeight;
    return true;
}

ImportDevice::ImportDevice(const ImportFrame& frame)
    : frame_(frame),
      recorder_(frame.mmWidth, frame.mmHeight, frame.pixelWidth, frame.pixelHeight, frame.caps) {
    state_.font = std::get<LOGFONTW>(*StockObject(SYSTEM_FONT));
}

void ImportDevice::SetOrigin(QPointF origin) {
    origin_ = origin;
    Changed();
}

// Mapping.

void ImportDevice::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return;
    state_.mapMode = mode;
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
    if (transformValid_) return transform_;
    double sx = 1, sy = 1;
    if (state_.mapMode != MM_TEXT) {
        sx = state_.viewportExt.width() / state_.windowExt.width();
        sy = state_.viewportExt.height() / state_.windowExt.height();
        if (state_.mapMode == MM_ISOTROPIC) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    const QTransform page(sx, 0, 0, sy,
                          state_.viewportOrg.x() - state_.windowOrg.x() * sx - origin_.x(),
                          state_.viewportOrg.y() - state_.windowOrg.y() * sy - origin_.y());
    transform_ = state_.world * page;
    if (!Finite(transform_) || !transform_.isInvertible())
        transform_ = QTransform(0, 0, 0, 0, 0, 0);
    transformValid_ = true;
    return transform_;
}

double ImportDevice::Scale() const { return std::sqrt(std::abs(ToDevice().determinant())); }

void ImportDevice::Save() {
    if (saved_.size() < 4096) saved_.push_back(state_);
}

void ImportDevice::Restore(int32_t level) {
    const int64_t depth = static_cast<int64_t>(saved_.size());
    const int64_t target = level < 0 ? depth + level : int64_t{level} - 1;
    if (level == 0 || target < 0 || target >= depth) return;
    state_ = saved_[static_cast<size_t>(target)];
    saved_.resize(static_cast<size_t>(target));
    Changed();
}

// Objects.

void ImportDevice::Create(uint32_t index, Object object) {
    if (index == 0 || index > kMaxObjects) return;
    objects_[index] = std::move(object);
}

void ImportDevice::CreateNext(Object object) {
    uint32_t index = 0;
    for (const auto& entry : objects_) {
        if (entry.first != index) break;
        ++index;
    }
    if (index <= kMaxObjects) objects_.emplace(index, std::move(object));
}

const ImportDevice::Object* ImportDevice::Find(uint32_t index) const {
    const auto it = objects_.find(index);
    return it == objects_.end() ? nullptr : &it->second;
}

void ImportDevice::Select(uint32_t index) {
    std::optional<Object> stock;
    const Object* object = nullptr;
    if (index & 0x80000000u) {
        stock = StockObject(index & 0x7FFFFFFFu);
        if (stock) object = &*stock;
    } else {
        object = Find(index);
    }
    if (!object) return;
    if (const auto* pen = std::get_if<Pen>(object)) state_.pen = *pen;
    if (const auto* brush = std::get_if<Brush>(object)) state_.brush = *brush;
    if (const auto* font = std::get_if<LOGFONTW>(object)) state_.font = *font;
    if (const auto* region = std::get_if<QPainterPath>(object)) SelectClipRegion(region, RGN_COPY);
}

void ImportDevice::Delete(uint32_t index) { objects_.erase(index); }

// Settings.

void ImportDevice::SetBkMode(int mode) {
    if (mode == TRANSPARENT || mode == OPAQUE) state_.bkMode = mode;
}

void ImportDevice::SetPolyFillMode(int mode) {
    if (mode == ALTERNATE || mode == WINDING) state_.fillMode = mode;
}

void ImportDevice::SetRop2(int rop2) {
    if (rop2 >= R2_BLACK && rop2 <= R2_WHITE) state_.rop2 = rop2;
}

void ImportDevice::SetMiterLimit(double limit) {
    if (std::isfinite(limit) && limit >= 1 && limit <= 1000) state_.miterLimit = limit;
}

// Conversion to device pens and brushes.

DevicePen ImportDevice::DevPen() const {
    const Pen& p = state_.pen;
    DevicePen pen;
    pen.style = p.style & PS_STYLE_MASK;
    if (pen.style == PS_INSIDEFRAME || pen.style > PS_ALTERNATE) pen.style = PS_SOLID;
    pen.color = ColorOf(p.color);
    pen.width = p.cosmetic ? 0 : std::min(std::abs(p.width) * Scale(), kMaxPenPixels);
    // Thin lines end before their last point, as the classic lines do.
    if (pen.width > 1) {
        pen.endCap = p.style & PS_ENDCAP_MASK;
        pen.join = p.style & PS_JOIN_MASK;
    }
    pen.miterLimit = state_.miterLimit;
    const double unit = pen.width > 1 ? pen.width : 1;
    if (pen.style == PS_USERSTYLE) {
        for (double length : p.user) pen.dashes.push_back(std::max(0.1, length * Scale() / unit));
        if (pen.dashes.size() % 2) pen.dashes.push_back(pen.dashes.back());
        if (pen.dashes.empty()) pen.style = PS_SOLID;
    } else if (pen.width > 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT) {
        if (!(p.style & PS_GEOMETRIC)) {
            pen.style = PS_SOLID;  // wide pens of the classic kind draw solid
        } else {
            static const std::vector<double> patterns[] = {
                {3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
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
            brush.style = b.hatch <= HS_DIAGCROSS ? BS_HATCHED : BS_SOLID;
            break;
        case BS_PATTERN:
        case BS_DIBPATTERN:
        case BS_DIBPATTERNPT:
            brush.style = b.pattern.isNull() ? BS_NULL : BS_DIBPATTERN;
            brush.pattern = b.pattern;
            break;
        default:
            brush.style = BS_NULL;  // kinds this toolkit does not draw
            break;
    }
    return brush;
}

DeviceBackground ImportDevice::Background() const {
    return DeviceBackground{state_.bkMode == OPAQUE, ColorOf(state_.bkColor)};
}

// Drawing.

void ImportDevice::Sync(int rop2) {
    if (state_.clipId != emittedClip_) {
        recorder_.Clip(state_.clip);
        emittedClip_ = state_.clipId;
    }
    if (rop2 != emittedRop2_) {
        recorder_.Add(RecordOp::Rop2, rop2);
        emittedRop2_ = rop2;
    }
}

void ImportDevice::Emit(QPainterPath device, const DevicePen& pen, const DeviceBrush& brush) {
    if (pen.IsNull() && brush.IsNull()) return;
    if (state_.rop2 == R2_NOP) return;
    device.setFillRule(state_.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    Sync(state_.rop2);
    recorder_.Shape(ShapeRecord{std::move(device), std::nullopt, {}, pen, brush, Background()});
}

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

QPainterPath ImportDevice::Continue() const {
    QPainterPath p;
    p.moveTo(Dev(state_.current));
    return p;
}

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

void ImportDevice::MoveTo(QPointF p) { state_.current = p; }

void ImportDevice::LineTo(QPointF p) {
    QPainterPath device = Continue();
    device.lineTo(Dev(p));
    state_.current = p;
    Continued(device);
}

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
    state_.current = points[i - 1];
    Continued(device);
}

void ImportDevice::PolyDraw(std::span<const QPointF> points, std::span<const uint8_t> kinds) {
    if (points.empty() || kinds.size() != points.size()) return;
    QPainterPath device = Continue();
    for (size_t i = 0; i < points.size(); ++i) {
        const uint8_t kind = static_cast<uint8_t>(kinds[i] & 0xFE);
        if (kind == 6) {
            device.moveTo(Dev(points[i]));
        } else if (kind == 2) {
            device.lineTo(Dev(points[i]));
        } else if (kind == 4 && i + 2 < points.size()) {
            device.cubicTo(Dev(points[i]), Dev(points[i + 1]), Dev(points[i + 2]));
            i += 2;
        } else {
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
        if (n > points.size() - at) break;
        if (n >= 2) {
            device.moveTo(Dev(points[at]));
            for (size_t i = 1; i < n; ++i) device.lineTo(Dev(points[at + i]));
            device.closeSubpath();
        }
        at += n;
    }
    Figure(device, true, true);
}

void ImportDevice::PolyPolyline(std::span<const QPointF> points, std::span<const uint32_t> counts) {
    size_t at = 0;
    for (uint32_t n : counts) {
        if (n > points.size() - at) break;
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
            p.addRoundedRect(r, std::min(corner.width() / 2, r.width() / 2),
                             std::min(corner.height() / 2, r.height() / 2));
        }
        return p;
    };
    if (t.m12() != 0 || t.m21() != 0) return t.map(shape(box.normalized()));
    // Without turning, the shape ends a device pixel before its right and bottom edges.
    QRectF device = t.mapRect(box.normalized());
    device.adjust(0, 0, -1, -1);
    corner = QSizeF(std::abs(corner.width() * t.m11()), std::abs(corner.height() * t.m22()));
    return shape(device.normalized());
}

void ImportDevice::Rectangle(const QRectF& box) { Box(ShapeKind::Rectangle, box); }

void ImportDevice::RoundRect(const QRectF& box, QSizeF corner) {
    Figure(BoxShape(box, QSizeF(std::abs(corner.width()), std::abs(corner.height())), false), true,
           true);
}

void ImportDevice::Ellipse(const QRectF& box) { Box(ShapeKind::Ellipse, box); }

void ImportDevice::Box(ShapeKind kind, const QRectF& box) {
    const QPainterPath device = BoxShape(box, {}, kind == ShapeKind::Ellipse);
    const QTransform& t = ToDevice();
    if (inPath_ || t.m12() != 0 || t.m21() != 0 || state_.rop2 == R2_NOP) {
        Figure(device, true, true);
        return;
    }
    const QRectF r = t.mapRect(box.normalized());
    ShapeRecord shape{device, kind, QPolygonF(r), DevPen(), DevBrush(state_.brush), Background()};
    Sync(state_.rop2);
    recorder_.Shape(std::move(shape));
}

QPainterPath ImportDevice::ArcPath(ArcKind kind, const QRectF& box, QPointF start,
                                   QPointF end) const {
    const QRectF r = box.normalized();
    const QPointF c = r.center();
    // The angle where the radial through p meets the ellipse, counter-clockwise from 3 o'clock.
    auto angle = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) * r.width(), (p.x() - c.x()) * r.height()) * 180 / M_PI;
    };
    const double from = angle(start);
    double sweep = std::fmod(angle(end) - from, 360.0);
    // Arcs run counter-clockwise on the device unless told otherwise; a mapping that mirrors
    // turns the logical direction round.
    const bool positive = (ToDevice().determinant() > 0) != state_.clockwise;
    if (positive && sweep <= 0) sweep += 360;
    if (!positive && sweep >= 0) sweep -= 360;
    QPainterPath logical;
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
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath logical;
    logical.moveTo(state_.current);
    const double sign = ToDevice().determinant() > 0 ? 1 : -1;
    logical.arcTo(box, startDegrees * sign, std::clamp(sweepDegrees, -3600.0, 3600.0) * sign);
    state_.current = logical.currentPosition();
    Continued(ToDevice().map(logical));
}

void ImportDevice::SetPixel(QPointF p, COLORREF color) {
    const QPointF d = Dev(p);
    QPainterPath device;
    device.addRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1));
    DevicePen pen;
    pen.style = PS_NULL;
    DeviceBrush brush;
    brush.color = ColorOf(color & 0xFFFFFF);
    Emit(device, pen, brush);
}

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

// Text.

void ImportDevice::Text(QPointF reference, uint32_t options, const QRectF* box, const QString& text,
                        std::vector<int32_t> dx) {
    PlacedText placed;
    placed.font = state_.font;
    placed.toDevice = ToDevice();
    placed.align = state_.textAlign & ~TA_UPDATECP;
    placed.charExtra = state_.charExtra;
    placed.color = ColorOf(state_.textColor);
    placed.boxColor = ColorOf(state_.bkColor);
    if (box && (options & ETO_OPAQUE)) placed.opaqueBox = placed.toDevice.map(QPolygonF(*box));
    if (box && (options & ETO_CLIPPED)) placed.clipBox = placed.toDevice.map(QPolygonF(*box));
    placed.fillsCell = !placed.opaqueBox && state_.bkMode == OPAQUE;
    QString shown = text;
    if (options & 0x10) shown.clear();  // glyph indices of a font this toolkit may not have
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
        width += int64_t{state_.charExtra} * shown.size();
        state_.current.rx() += static_cast<double>(std::clamp<int64_t>(width, -1e9, 1e9));
    }
    placed.reference = reference;
    if (shown.isEmpty() && !placed.opaqueBox) return;
    Sync(state_.rop2);
    recorder_.PlaceText(std::move(placed), shown, dx);
}

// Images.

void ImportDevice::Image(const QRectF& dest, const QImage& image, const QRect& source,
                         uint32_t rop) {
    const int mix = MixOf(rop);
    if (!mix || image.isNull() || source.isEmpty() || !Budget(image)) return;
    Sync(mix);
    const QTransform& t = ToDevice();
    QPolygonF corners;
    corners << t.map(dest.topLeft()) << t.map(QPointF(dest.right(), dest.top()))
            << t.map(QPointF(dest.left(), dest.bottom()));
    recorder_.PlaceImage(PlacedImage{image, source, corners});
}

void ImportDevice::PatBlt(const QRectF& dest, uint32_t rop) {
    QPainterPath logical;
    logical.addRect(dest.normalized());
    const QPainterPath device = ToDevice().map(logical);
    const int rop2 = state_.rop2;
    Brush brush = state_.brush;
    switch (rop) {
        case PATCOPY:
            state_.rop2 = R2_COPYPEN;
            break;
        case 0x005A0049:  // PATINVERT
            state_.rop2 = R2_XORPEN;
            break;
        case DSTINVERT:
            state_.rop2 = R2_NOT;
            break;
        case BLACKNESS:
            brush = Brush{BS_SOLID, 0, 0, {}};
            state_.rop2 = R2_COPYPEN;
            break;
        case WHITENESS:
            brush = Brush{BS_SOLID, 0xFFFFFF, 0, {}};
            state_.rop2 = R2_COPYPEN;
            break;
        default:
            return;  // operations this toolkit does not draw
    }
    FillRegion(device, brush);
    state_.rop2 = rop2;
}

void ImportDevice::GradientRect(QPointF a, QPointF b, QColor from, QColor to, bool vertical) {
    const QRectF box = QRectF(a, b).normalized();
    const QRectF device = ToDevice().mapRect(box);
    const double length = vertical ? device.height() : device.width();
    const int steps = std::clamp(static_cast<int>(std::ceil(length)), 1, kMaxGradientPixels);
    QImage strip(vertical ? 1 : steps, vertical ? steps : 1, QImage::Format_ARGB32);
    for (int i = 0; i < steps; ++i) {
        const QRgb c = Mix(from, to, steps > 1 ? i / (steps - 1.0) : 0).rgba();
        strip.setPixel(vertical ? 0 : i, vertical ? i : 0, c);
    }
    // The colours run from the first vertex to the second.
    const bool flipped = vertical ? b.y() < a.y() : b.x() < a.x();
    if (flipped) strip = strip.mirrored(!vertical, vertical);
    Image(box, strip.convertToFormat(QImage::Format_ARGB32_Premultiplied), strip.rect(), SRCCOPY);
}

void ImportDevice::GradientTriangle(const QPointF (&p)[3], const QColor (&c)[3]) {
    const QPointF d[3] = {Dev(p[0]), Dev(p[1]), Dev(p[2])};
    const QRectF box = QPolygonF({d[0], d[1], d[2]}).boundingRect();
    if (box.isEmpty()) return;
    const double scale = std::min(1.0, kMaxTrianglePixels / std::max(box.width(), box.height()));
    const int w = std::max(1, static_cast<int>(std::ceil(box.width() * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.height() * scale)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double area = (d[1].x() - d[0].x()) * (d[2].y() - d[0].y()) -
                        (d[2].x() - d[0].x()) * (d[1].y() - d[0].y());
    if (std::abs(area) < 1e-9) return;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QPointF q(box.left() + (x + 0.5) / scale, box.top() + (y + 0.5) / scale);
            const double l1 = ((d[1].x() - q.x()) * (d[2].y() - q.y()) -
                               (d[2].x() - q.x()) * (d[1].y() - q.y())) /
                              area;
            const double l2 = ((d[2].x() - q.x()) * (d[0].y() - q.y()) -
                               (d[0].x() - q.x()) * (d[2].y() - q.y())) /
                              area;
            const double l3 = 1 - l1 - l2;
            if (l1 < 0 || l2 < 0 || l3 < 0) continue;
            const auto channel = [&](auto get) {
                return std::clamp(
                    static_cast<int>(std::lround(l1 * get(c[0]) + l2 * get(c[1]) + l3 * get(c[2]))),
                    0, 255);
            };
            image.setPixel(x, y,
                           qRgb(channel([](const QColor& k) { return k.red(); }),
                                channel([](const QColor& k) { return k.green(); }),
                                channel([](const QColor& k) { return k.blue(); })));
        }
    }
    if (!Budget(image)) return;
    Sync(state_.rop2);
    QPolygonF corners;
    corners << box.topLeft() << box.topRight() << box.bottomLeft();
    recorder_.PlaceImage(PlacedImage{image, image.rect(), corners});
}

bool ImportDevice::Budget(const QImage& image) {
    const int64_t pixels = int64_t{image.width()} * image.height();
    if (pixels > kMaxImagePixels - imagePixels_) return false;
    imagePixels_ += pixels;
    return true;
}

std::shared_ptr<const MetafileData> ImportDevice::Finish() { return recorder_.Finish(); }

}  // namespace qv
