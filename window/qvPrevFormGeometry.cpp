// The preview window's arithmetic, kept apart from the widgets so it can be checked alone.
#include "window/qvPrevFormGeometry_p.h"

#include <cmath>

namespace qv::prevform {

namespace {

// Computes page rectangles, zoom steps, button positions and the hard-copy area from plain
// numbers, with no widget or shared state. Ratios are height over width, and heights follow from
// the truncated width in the zoom and fit-to-width results. The zoom functions return no value at
// their limit, so a caller must test the result.
int32_t Trunc(double Value) { return static_cast<int32_t>(Value); }

}  // namespace

QRect FitWholePage(int32_t BoxWidth, int32_t BoxHeight, double Ratio) {
    const double boxRatio = static_cast<double>(BoxHeight) / static_cast<double>(BoxWidth);
    // The page is relatively taller than the box, so the height limits it. For an 800 x 600 box
    // and ratio 1.414 the height is 570, the width 403 and the left edge 198.
    if (Ratio > boxRatio) {
        const int32_t height = BoxHeight - 2 * kFitMargin;
        const int32_t width = Trunc(height / Ratio);
        return {Trunc((BoxWidth - width) / 2.0), kFitMargin, width, height};
    }
    const int32_t width = BoxWidth - 2 * kFitMargin;
    const int32_t height = Trunc(Ratio * width);
    return {kFitMargin, Trunc((BoxHeight - height) / 2.0), width, height};
}

QRect FitPageWidth(int32_t ClientWidth, double Ratio) {
    const int32_t width = ClientWidth - 2 * kFitMargin;
    return {kFitMargin, kFitMargin, width, Trunc(Ratio * width)};
}

std::optional<QRect> ZoomOut(const QRect& Laid, int32_t ShownWidth, double Ratio) {
    if (ShownWidth <= kMinZoomWidth) return std::nullopt;
    // Integer steps lose fractions: 495 goes to 445, and ZoomIn takes that back to 494.
    const int32_t width = Laid.width() * 90 / 100;
    return QRect(Laid.left(), Laid.top(), width, Trunc(Ratio * width));
}

std::optional<QRect> ZoomIn(const QRect& Laid, const QRect& Shown, double Ratio,
                            int32_t ScreenWidth, int32_t ScreenHeight) {
    if (Shown.width() >= 2 * ScreenWidth || Shown.height() >= 3 * ScreenHeight) return std::nullopt;
    const int32_t width = Laid.width() * 100 / 90;
    return QRect(Shown.left(), Shown.top(), width, Trunc(Ratio * width));
}

void ArrangeLefts(std::span<ButtonSlot> Slots, int32_t First) {
    int32_t next = First;
    for (ButtonSlot& slot : Slots) {
        if (!slot.Visible) continue;
        slot.Left = next;
        next = slot.Left + slot.Width + 1;
    }
}

RECT HardCopyRect(int32_t PrintableWidth, int32_t BitmapWidth, int32_t BitmapHeight) {
    if (BitmapWidth <= 0 || BitmapHeight <= 0) return {};
    // For a width of 1000 and an 800 x 600 bitmap: margin 100, top 50, height 600, so the result
    // is 100, 50, 900, 650.
    const int32_t margin = PrintableWidth / 10;
    const int32_t top = margin / 2;
    const double ratio = static_cast<double>(BitmapHeight) / static_cast<double>(BitmapWidth);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const auto height = static_cast<int32_t>(std::nearbyint((PrintableWidth - 2 * margin) * ratio));
    return {margin, top, PrintableWidth - margin, top + height};
}

QString PageStatus(int32_t Page, int32_t Count, const QString& PaperName) {
    return QStringLiteral(" Page  %1/%2  %3").arg(Page).arg(Count).arg(PaperName);
}

}  // namespace qv::prevform
