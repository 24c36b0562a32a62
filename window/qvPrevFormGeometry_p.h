#pragma once

// Private to the toolkit: not installed and not part of its API.
// The preview window's arithmetic: page fits, zoom steps, button layout, wheel, minimum size,
// the hard-copy rectangle and the status text. Pixels throughout; real results truncate.

#include "platform/graphics/GdiTypes.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace qv::prevform {

inline constexpr int32_t kFitMargin = 15;
inline constexpr int32_t kScrollMargin = 10;
inline constexpr int32_t kMinFormSize = 350;
inline constexpr int32_t kMinZoomWidth = 100;

// The page placed whole into a box of BoxWidth x BoxHeight; Ratio is height / width.
QRect FitWholePage(int32_t BoxWidth, int32_t BoxHeight, double Ratio);

// The page as wide as a client area of ClientWidth, at the top left margin.
QRect FitPageWidth(int32_t ClientWidth, double Ratio);

// One step smaller from a laid-out width; none once the shown width is 100 or less.
std::optional<QRect> ZoomOut(const QRect& Laid, int32_t ShownWidth, double Ratio);

// One step larger, growing from the shown place; none once the shown image reaches twice the
// screen width or three times its height.
std::optional<QRect> ZoomIn(const QRect& Laid, const QRect& Shown, double Ratio,
                            int32_t ScreenWidth, int32_t ScreenHeight);

// Left edges of tool-bar buttons laid out from First with a gap of 1; a hidden button keeps
// its left (Lefts holds the current ones) and takes no space.
struct ButtonSlot {
    bool Visible;
    int32_t Width;  // designed width
    int32_t Left;   // current left
};
void ArrangeLefts(std::span<ButtonSlot> Slots, int32_t First);

// How far the view moves for a wheel delta (positive: the view moves up).
constexpr int32_t WheelScroll(int32_t WheelDelta) { return WheelDelta / 5; }

constexpr int32_t AtLeastMinimum(int32_t Size) { return Size < kMinFormSize ? kMinFormSize : Size; }

// Where a screen copy of BitmapWidth x BitmapHeight goes on a page PrintableWidth wide
// (right and bottom exclusive); empty for an empty bitmap.
RECT HardCopyRect(int32_t PrintableWidth, int32_t BitmapWidth, int32_t BitmapHeight);

// Text of the status bar's first panel.
QString PageStatus(int32_t Page, int32_t Count, const QString& PaperName);

}  // namespace qv::prevform
