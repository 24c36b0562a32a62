// Drawing state and primitives: font, pen and brush of the current page canvas, lines,
// rectangles, frames, circles and ellipses, and the engine's rounding rule.

#include "engine/qvPrev.h"
#include "engine/qvPrevDrawLayout_p.h"
#include "engine/qvPrev_p.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace qv {

namespace {

// The device draws a dash or dot pattern only on a pen one device pixel wide; width 1 in page
// units is wider than that on a printer, so these two styles get width 0 instead.
bool ThinPatternStyle(TPenStyle style) { return style == psDash || style == psDot; }

// The canvas ellipse in the box of half-sizes a, b around (x, y), on a transparent background
// so that the gaps of styled pens and hatches stay unpainted.
void EllipseBox(TCanvas& canvas, int32_t x, int32_t y, int32_t a, int32_t b) {
    using drawlayout::ClampToInt32;
    // The context comes with pen and brush selected, so the mode set here holds for the shape.
    SetBkMode(canvas.Handle(), TRANSPARENT);
    canvas.Ellipse(ClampToInt32(int64_t{x} - a), ClampToInt32(int64_t{y} - b),
                   ClampToInt32(int64_t{x} + a), ClampToInt32(int64_t{y} + b));
}

}  // namespace

int32_t TCustomqvPrev::Roundoff(double X) {
    const double r = X >= 0 ? std::trunc(X + 0.5) : std::trunc(X - 0.5);
    // Values outside the coordinate range saturate instead of overflowing.
    if (std::isnan(r)) return 0;
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

void TCustomqvPrev::FontSize(double S) {
    if (!FState->FCanvas || std::isnan(S)) return;
    // S names the character height, so the logical height is negative.
    const double height = std::clamp(S * 254.0 / 72.0, double{-kqvMaxLength}, double{kqvMaxLength});
    FState->FCanvas->Font().SetHeight(-Roundoff(height));
}

void TCustomqvPrev::FontHeight(int32_t V) {
    if (FState->FCanvas) FState->FCanvas->Font().SetHeight(V);
}

void TCustomqvPrev::FontName(const QString& V) {
    if (FState->FCanvas) FState->FCanvas->Font().SetName(V);
}

void TCustomqvPrev::FontColor(TColor V) {
    if (FState->FCanvas) FState->FCanvas->Font().SetColor(V);
}

void TCustomqvPrev::FontStyle(TFontStyles V) {
    if (FState->FCanvas) FState->FCanvas->Font().SetStyle(V);
}

void TCustomqvPrev::FontCharset(TFontCharset V) {
    if (FState->FCanvas) FState->FCanvas->Font().SetCharset(V);
}

void TCustomqvPrev::FontAssign(const TFont& V) {
    if (!FState->FCanvas) return;
    TFont& font = FState->FCanvas->Font();
    font.Assign(V);
    // Assign converts the size between different pixels-per-inch; the page keeps V's number.
    font.SetHeight(V.Height());
}

void TCustomqvPrev::PenColor(TColor V) {
    if (FState->FCanvas) FState->FCanvas->Pen().SetColor(V);
}

void TCustomqvPrev::LineColor(TColor V) { PenColor(V); }

void TCustomqvPrev::PenStyle(TPenStyle V) {
    if (!FState->FCanvas) return;
    TPen& pen = FState->FCanvas->Pen();
    if (ThinPatternStyle(V) && pen.Width() == 1) pen.SetWidth(0);
    pen.SetStyle(V);
}

void TCustomqvPrev::LineStyle(TPenStyle V) { PenStyle(V); }

void TCustomqvPrev::PenWidth(int32_t V) {
    if (!FState->FCanvas) return;
    TPen& pen = FState->FCanvas->Pen();
    if (V == 1 && ThinPatternStyle(pen.Style())) V = 0;
    pen.SetWidth(V);
}

void TCustomqvPrev::LineWidth(int32_t V) { PenWidth(V); }

void TCustomqvPrev::BrushColor(TColor V) {
    if (FState->FCanvas) FState->FCanvas->Brush().SetColor(V);
}

void TCustomqvPrev::BrushStyle(TBrushStyle V) {
    if (FState->FCanvas) FState->FCanvas->Brush().SetStyle(V);
}

void TCustomqvPrev::MoveTo(int32_t X, int32_t Y) {
    if (FState->FCanvas) FState->FCanvas->MoveTo(X, Y);
}

void TCustomqvPrev::LineTo(int32_t X, int32_t Y) {
    if (FState->FCanvas) FState->FCanvas->LineTo(X, Y);
}

void TCustomqvPrev::Line(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2) {
    MoveTo(X1, Y1);
    LineTo(X2, Y2);
}

void TCustomqvPrev::Rectangle(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2) {
    if (FState->FCanvas) FState->FCanvas->Rectangle(X1, Y1, X2, Y2);
}

void TCustomqvPrev::FillRect(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2) {
    if (FState->FCanvas) FState->FCanvas->FillRect(Rect(X1, Y1, X2, Y2));
}

void TCustomqvPrev::RectLine(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2) {
    if (!FState->FCanvas) return;
    const std::array<TPoint, 5> outline{Point(X1, Y1), Point(X2, Y1), Point(X2, Y2), Point(X1, Y2),
                                        Point(X1, Y1)};
    FState->FCanvas->Polyline(outline);
}

void TCustomqvPrev::FrameRect(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2) {
    if (FState->FCanvas) FState->FCanvas->FrameRect(Rect(X1, Y1, X2, Y2));
}

void TCustomqvPrev::Circle(int32_t X, int32_t Y, int32_t D) {
    if (!FState->FCanvas) return;
    const int32_t r = Roundoff(D / 2.0);
    EllipseBox(*FState->FCanvas, X, Y, r, r);
}

void TCustomqvPrev::Ellipse(int32_t X, int32_t Y, int32_t DX, int32_t DY) {
    if (FState->FCanvas) EllipseBox(*FState->FCanvas, X, Y, Roundoff(DX / 2.0), Roundoff(DY / 2.0));
}

}  // namespace qv
