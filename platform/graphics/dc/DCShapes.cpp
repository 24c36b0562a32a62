// Shapes, lines and pictures drawn by a device context.

#include "platform/graphics/dc/DC.h"

#include "platform/graphics/dc/DeviceMath_p.h"
#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/images/Dib_p.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "platform/graphics/metafiles/MetafileRecorder_p.h"

#include <cmath>
#include <vector>

namespace qv {
namespace {

// Draws the lines, shapes, fills and pictures of a device context. A drawing call first hands its
// logical coordinates to the recorder, if there is one, then maps them to target units and passes
// them to the paint target with the pen, brush and background of the current state. A context
// without a target still reports success, so recording and measuring contexts need no special
// case. FillRect and FrameRect meet in FillOrFrame, StretchDIBits ends in DrawBitmap, and
// PlayMetafile hands this context itself to the metafile player.
DeviceBrush ToDeviceBrush(const GdiObject* object) {
    DeviceBrush brush;
    // A missing object or one of another kind becomes a null brush, so the shape calls need no
    // check of their own.
    if (!object || object->ObjectKind() != GdiObject::Kind::Brush) {
        brush.style = BS_NULL;
        return brush;
    }
    const LOGBRUSH& lb = static_cast<const BrushObject*>(object)->LogBrush();
    brush.style = lb.lbStyle == BS_SOLID || lb.lbStyle == BS_HATCHED ? lb.lbStyle : BS_NULL;
    brush.color = ColorOf(lb.lbColor);
    brush.hatch = static_cast<uint32_t>(lb.lbHatch);
    return brush;
}

constexpr double kMaxPenPixels = 100000;  // wider pens are not drawn wider

}  // namespace

// Needs a PenObject in state_.pen, as the cast is unchecked. The width is rounded and capped in
// device pixels and only then scaled to target units: width 3 at ScaleX 0.25 is 0.75, rounds to 1,
// and a base that doubles makes it 2. A width that rounds to 0 stays 0.
DevicePen DC::CurrentDevicePen() const {
    const LOGPEN& lp = static_cast<const PenObject&>(*state_.pen).LogPen();
    DevicePen pen;
    pen.style = lp.lopnStyle & PS_STYLE_MASK;
    pen.color = ColorOf(lp.lopnColor);
    // Styled pens wider than one logical unit draw solid, as the classic pens do.
    if (lp.lopnWidth.x > 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT)
        pen.style = PS_SOLID;
    // The width test above looks at logical units, so a dashed pen of width 1 stays dashed even
    // where it covers several pixels.
    if (pen.style == PS_INSIDEFRAME || pen.style > PS_ALTERNATE) pen.style = PS_SOLID;
    // Realised in whole device pixels, as the classic pens are.
    const double device =
        std::min(std::round(std::abs(static_cast<double>(lp.lopnWidth.x)) * std::abs(ScaleX())),
                 kMaxPenPixels);
    // The hypotenuse is the length of one device x unit after the base transform, so a base that
    // turns the page by 90 degrees (m11 0, m12 1) still keeps the width.
    pen.width = device * std::hypot(state_.base.m11(), state_.base.m12());
    return pen;
}

POINT DC::MoveTo(int32_t x, int32_t y) {
    if (recorder_) recorder_->Add(RecordOp::MoveTo, x, y);
    return std::exchange(state_.currentPos, POINT{x, y});
}

bool DC::LineTo(int32_t x, int32_t y) {
    if (recorder_) recorder_->Add(RecordOp::LineTo, x, y);
    // The position moves before the target check, so a context that only records or measures still
    // tracks it.
    const POINT from = std::exchange(state_.currentPos, POINT{x, y});
    if (!target_) return true;
    const QPointF points[] = {ToTarget(QPointF(from.x, from.y)), ToTarget(QPointF(x, y))};
    const DevicePen pen = CurrentDevicePen();
    target_->Polyline(points, pen,
                      DeviceBackground{state_.bkMode == OPAQUE, ColorOf(state_.bkColor)});
    return true;
}

bool DC::Polyline(std::span<const POINT> points) {
    // Too few points fail before anything is recorded. Unlike LineTo, this call neither reads nor
    // moves the current position.
    if (points.size() < 2) return false;
    if (recorder_) recorder_->Polyline(points);
    if (!target_) return true;
    std::vector<QPointF> device;
    device.reserve(points.size());
    for (const POINT& p : points) device.push_back(ToTarget(QPointF(p.x, p.y)));
    const DevicePen pen = CurrentDevicePen();
    target_->Polyline(device, pen,
                      DeviceBackground{state_.bkMode == OPAQUE, ColorOf(state_.bkColor)});
    return true;
}

bool DC::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (recorder_) recorder_->Add(RecordOp::Rectangle, left, top, right, bottom);
    if (!target_) return true;
    const DevicePen pen = CurrentDevicePen();
    target_->Shape(ShapeKind::Rectangle, BoxToTarget(RECT{left, top, right, bottom}), pen,
                   ToDeviceBrush(state_.brush.get()),
                   DeviceBackground{state_.bkMode == OPAQUE, ColorOf(state_.bkColor)});
    return true;
}

bool DC::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (recorder_) recorder_->Add(RecordOp::Ellipse, left, top, right, bottom);
    if (!target_) return true;
    const DevicePen pen = CurrentDevicePen();
    target_->Shape(ShapeKind::Ellipse, BoxToTarget(RECT{left, top, right, bottom}), pen,
                   ToDeviceBrush(state_.brush.get()),
                   DeviceBackground{state_.bkMode == OPAQUE, ColorOf(state_.bkColor)});
    return true;
}

bool DC::FillRect(const RECT& rect, HBRUSH brush) {
    return FillOrFrame(false, rect, LookupGdiObject(brush));
}

bool DC::FrameRect(const RECT& rect, HBRUSH brush) {
    return FillOrFrame(true, rect, LookupGdiObject(brush));
}

// Takes the object rather than a handle, so that DrawText can pass a brush it made itself.
// Anything but a brush fails before it is recorded.
bool DC::FillOrFrame(bool frame, const RECT& rect, const std::shared_ptr<GdiObject>& brush) {
    if (!brush || brush->ObjectKind() != GdiObject::Kind::Brush) return false;
    if (recorder_)
        recorder_->FillOrFrame(frame ? RecordOp::FrameRect : RecordOp::FillRect, rect, brush);
    if (!target_) return true;
    const DeviceBrush db = ToDeviceBrush(brush.get());
    // A null brush paints nothing but counts as success, and by now it has been recorded.
    if (db.IsNull()) return true;
    const DeviceBackground bk{state_.bkMode == OPAQUE, ColorOf(state_.bkColor)};
    if (!frame) {
        target_->Fill(BoxToTarget(rect), db, bk);
        return true;
    }
    // Without this test an empty frame would still show bars: with left and right both 5, the left
    // side would run from 5 to 6.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
    // A border one logical unit wide on every side.
    const RECT sides[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                          {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                          {rect.left, rect.top, rect.left + 1, rect.bottom},
                          {rect.right - 1, rect.top, rect.right, rect.bottom}};
    // For {0, 0, 10, 8} the sides are {0, 0, 10, 1}, {0, 7, 10, 8}, {0, 0, 1, 8} and {9, 0, 10,
    // 8}, so the bars overlap at the corners.
    for (const RECT& side : sides) target_->Fill(BoxToTarget(side), db, bk);
    return true;
}

int DC::StretchDIBits(int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight,
                      int32_t xSrc, int32_t ySrc, int32_t srcWidth, int32_t srcHeight,
                      const void* bits, const BITMAPINFO* info, uint32_t usage, uint32_t rop) {
    if (!bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    // Only the source size must be positive; destination sizes go on with their sign.
    if (srcWidth <= 0 || srcHeight <= 0) return 0;
    // The caller vouches for the buffer sizes, as with the classic call.
    const QImage image = ImageFromDIB(info, SIZE_MAX, bits, SIZE_MAX);
    if (image.isNull()) return 0;
    // biHeight goes along because its sign tells bottom-up from top-down rows, which a QImage does
    // not carry.
    const QRect source =
        DibSourceRect(image, info->bmiHeader.biHeight, xSrc, ySrc, srcWidth, srcHeight);
    if (source.isEmpty()) return 0;
    DrawBitmap(xDest, yDest, destWidth, destHeight, image, source);
    // Reports the height asked for, not the height of the source rectangle used.
    return srcHeight;
}

void DC::DrawBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const QImage& image,
                    const QRect& source) {
    if (recorder_) recorder_->Bitmap(x, y, width, height, image, source);
    if (!target_) return;
    // Top left, top right and bottom left are enough to place the picture even when it is turned
    // or mirrored. The sums are made in double because x + width can exceed 32 bits.
    QPolygonF corners;
    corners << ToTarget(QPointF(x, y)) << ToTarget(QPointF(static_cast<double>(x) + width, y))
            << ToTarget(QPointF(x, static_cast<double>(y) + height));
    target_->Image(image, source, corners);
}

bool DC::PlayMetafile(HENHMETAFILE metafile, const RECT& rect) {
    if (!metafile) return false;
    // shared_from_this gives the recorder a share in the metafile, so a recording can outlive the
    // caller's handle.
    if (recorder_) recorder_->Play(metafile->shared_from_this(), rect);
    if (target_) PlayMetafileData(*this, *metafile, rect);
    return true;
}

}  // namespace qv
