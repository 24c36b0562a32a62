// Pens, brushes, fonts and the canvas that draws with them on a device context.

#include "platform/graphics/dc/Canvas.h"

#include "platform/graphics/dc/DeviceMath_p.h"
#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/images/Graphic.h"

#include <vector>

namespace qv {
namespace {

// Indexed by style minus bsHorizontal, so the order must follow TBrushStyle from bsHorizontal to
// bsDiagCross: bsCross is 6 and bsHorizontal 2, which gives entry 4, HS_CROSS.
constexpr uint32_t kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                 HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};

}  // namespace

TPen::~TPen() {
    if (handle_) DeleteObject(handle_);
}

void TPen::Changed() {
    // The cached handle describes the old attributes, so it is dropped and Handle() builds a new
    // one on demand. OnChange comes last, when the pen is already in its new state.
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
    if (OnChange) OnChange();
}

void TPen::Assign(const TPen& source) {
    // Assigning a pen to itself keeps the handle and raises no OnChange. The callback is not
    // copied either: it belongs to the owner of this pen.
    if (&source == this) return;
    color_ = source.color_;
    style_ = source.style_;
    width_ = source.width_;
    Changed();
}

void TPen::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value) {
    if (style_ == value) return;
    style_ = value;
    Changed();
}

void TPen::SetWidth(int32_t value) {
    // A negative width is ignored and the old one stays; zero is accepted.
    if (width_ == value || value < 0) return;
    width_ = value;
    Changed();
}

HPEN TPen::Handle() const {
    if (!handle_) {
        // Styles other than psClear pass their enumerator on as the pen style number, so the order
        // of TPenStyle must match the PS_ constants.
        const uint32_t style = style_ == psClear ? PS_NULL : static_cast<uint32_t>(style_);
        handle_ = CreatePen(style, width_, ColorToRGB(color_));
    }
    return handle_;
}

TBrush::~TBrush() {
    if (handle_) DeleteObject(handle_);
}

void TBrush::Changed() {
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
    if (OnChange) OnChange();
}

void TBrush::Assign(const TBrush& source) {
    if (&source == this) return;
    color_ = source.color_;
    style_ = source.style_;
    Changed();
}

void TBrush::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    if (style_ == bsClear) style_ = bsSolid;  // setting a colour makes a clear brush solid
    Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
    if (style_ == value) return;
    style_ = value;
    Changed();
}

HBRUSH TBrush::Handle() const {
    // Created at the first use after a change, so several attribute changes in a row cost one new
    // brush.
    if (!handle_) {
        LOGBRUSH lb;
        lb.lbColor = ColorToRGB(color_);
        if (style_ == bsSolid) {
            lb.lbStyle = BS_SOLID;
        } else if (style_ == bsClear) {
            lb.lbStyle = BS_NULL;
        } else {
            lb.lbStyle = BS_HATCHED;
            lb.lbHatch = kHatches[style_ - bsHorizontal];
        }
        handle_ = CreateBrushIndirect(&lb);
    }
    return handle_;
}

TCanvas::TCanvas(HDC dc) : dc_(dc) {
    // A change only clears the bit here; the object is selected again by the next RequiredState
    // that asks for it. The callbacks capture this, so the canvas must stay where it was built.
    font_.OnChange = [this] { state_ &= static_cast<uint8_t>(~FontValid); };
    pen_.OnChange = [this] { state_ &= static_cast<uint8_t>(~PenValid); };
    brush_.OnChange = [this] { state_ &= static_cast<uint8_t>(~BrushValid); };
}

// The delegated constructor reads the raw pointer before ownership moves into ownedDc_.
TCanvas::TCanvas(std::unique_ptr<DC> dc) : TCanvas(dc.get()) { ownedDc_ = std::move(dc); }

// Runs before the members are destroyed, so the context gets its stock objects back while it and
// the canvas's pen, brush and font still exist.
TCanvas::~TCanvas() { DeselectObjects(); }

void TCanvas::DeselectObjects() {
    if (dc_ && state_ != 0) {
        dc_->SelectObject(GetStockObject(SYSTEM_FONT));
        dc_->SelectObject(GetStockObject(BLACK_PEN));
        dc_->SelectObject(GetStockObject(WHITE_BRUSH));
    }
    // With no bit set, the next drawing call selects everything afresh, whichever context is
    // current then.
    state_ = 0;
}

void TCanvas::AdoptHandle(std::unique_ptr<DC> dc) {
    // Must come first: the assignment below destroys a context owned until now, and dc_ may still
    // point to it.
    DeselectObjects();
    ownedDc_ = std::move(dc);
    dc_ = ownedDc_.get();
}

void TCanvas::ReleaseOwnedHandle() {
    DeselectObjects();
    // Without a context RequiredState returns null, and the drawing methods do nothing.
    dc_ = nullptr;
    ownedDc_.reset();
}

HDC TCanvas::Handle() { return RequiredState(FontValid | PenValid | BrushValid); }

void TCanvas::SetHandle(HDC dc) {
    // An owned context passed back in must stop here, as the reset below would destroy it and
    // leave dc_ dangling.
    if (dc == dc_) return;
    DeselectObjects();
    ownedDc_.reset();
    dc_ = dc;
}

HDC TCanvas::RequiredState(uint8_t needed) {
    if (!dc_) return nullptr;
    // Only what is both needed and stale is selected. With state_ 3 (font and pen) and needed 6
    // (pen and brush), missing is 4: the brush alone is selected and state_ becomes 7.
    const uint8_t missing = static_cast<uint8_t>(needed & ~state_);
    if (missing & FontValid) {
        dc_->SelectObject(font_.Handle());
        dc_->SetTextColor(ColorToRGB(font_.Color()));
    }
    if (missing & PenValid) dc_->SelectObject(pen_.Handle());
    if (missing & BrushValid) {
        dc_->SelectObject(brush_.Handle());
        // A solid brush paints text and pen gaps in its colour; other brushes let the
        // background show through.
        if (brush_.Style() == bsSolid) {
            dc_->SetBkColor(ColorToRGB(brush_.Color()));
            dc_->SetBkMode(OPAQUE);
        } else {
            // The background becomes the inverse of the brush colour, so white FFFFFF gives 0. The
            // mask clears the top byte, which the inversion would set.
            dc_->SetBkColor(~ColorToRGB(brush_.Color()) & 0x00FFFFFFu);
            dc_->SetBkMode(TRANSPARENT);
        }
    }
    state_ |= missing;
    return dc_;
}

TPoint TCanvas::PenPos() { return dc_ ? dc_->CurrentPosition() : TPoint{}; }

void TCanvas::SetPenPos(TPoint value) { MoveTo(value.x, value.y); }

void TCanvas::MoveTo(int32_t x, int32_t y) {
    if (HDC dc = RequiredState(0)) dc->MoveTo(x, y);
}

void TCanvas::LineTo(int32_t x, int32_t y) {
    // The brush is required too, because selecting it sets the background colour and mode used for
    // the gaps of a dashed pen.
    if (HDC dc = RequiredState(PenValid | BrushValid)) dc->LineTo(x, y);
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    if (HDC dc = RequiredState(PenValid | BrushValid)) dc->Polyline(points);
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (HDC dc = RequiredState(PenValid | BrushValid)) dc->Rectangle(x1, y1, x2, y2);
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (HDC dc = RequiredState(PenValid | BrushValid)) dc->Ellipse(x1, y1, x2, y2);
}

void TCanvas::FillRect(const TRect& rect) {
    if (HDC dc = RequiredState(BrushValid)) dc->FillRect(rect, brush_.Handle());
}

void TCanvas::FrameRect(const TRect& rect) {
    if (HDC dc = RequiredState(BrushValid)) dc->FrameRect(rect, brush_.Handle());
}

void TCanvas::TextOut(int32_t x, int32_t y, const QString& text) {
    if (HDC dc = RequiredState(FontValid | BrushValid)) {
        // Measured once: the advances add up to the text's extent.
        const std::vector<int32_t> advances = dc->Advances(text);
        dc->ExtTextOut(x, y, static_cast<uint32_t>(textFlags_), nullptr, text, advances.data());
        // Leaves the pen position at the end of the text. The sum is made in 64 bits so that a
        // large x cannot wrap before Saturate narrows it.
        dc->MoveTo(Saturate(int64_t{x} + SumOf(advances.begin(), advances.end())), y);
    }
}

void TCanvas::TextRect(const TRect& rect, int32_t x, int32_t y, const QString& text) {
    if (HDC dc = RequiredState(FontValid | BrushValid)) {
        uint32_t options = ETO_CLIPPED | static_cast<uint32_t>(textFlags_);
        // Any brush but a clear one fills the rectangle with the background colour; for a hatched
        // brush that is the inverse colour set in RequiredState.
        if (brush_.Style() != bsClear) options |= ETO_OPAQUE;
        dc->ExtTextOut(x, y, options, &rect, text, nullptr);
    }
}

TSize TCanvas::TextExtent(const QString& text) {
    if (HDC dc = RequiredState(FontValid)) return dc->TextExtent(text);
    return {};
}

void TCanvas::Draw(int32_t x, int32_t y, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    graphic.Draw(*this, TRect{x, y, x + graphic.Width(), y + graphic.Height()});
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    graphic.Draw(*this, rect);
}

}  // namespace qv
