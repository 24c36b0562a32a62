// The classic system colour scheme, and colours resolved to RGB.

#include "platform/graphics/Color.h"

#include <QColor>

#include <array>

namespace qv {
namespace {

// The classic default colour scheme, by system colour index.
constexpr std::array<COLORREF, 25> kSystemColors = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
    RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
    RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
    RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
    RGB(255, 255, 225)};

}  // namespace

// Bit 31 marks a system colour, whose low byte is the index into the table: 0x8000000F gives entry
// 15, RGB(240, 240, 240). An index past the last entry, 24, gives black. For other colours the top
// byte is masked off, so 0x02FF8040 becomes 0x00FF8040.
COLORREF ColorToRGB(TColor color) {
    const uint32_t value = static_cast<uint32_t>(color);
    if ((value & 0x80000000u) != 0) {  // a system colour
        const uint32_t index = value & 0xFF;
        return index < kSystemColors.size() ? kSystemColors[index] : RGB(0, 0, 0);
    }
    return value & 0x00FFFFFFu;
}

TColor ColorFromQColor(const QColor& color) {
    // Converted first because a QColor may be held in another model such as HSV. The channels then
    // lie in 0 to 255, so the casts to uint8_t lose nothing.
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(RGB(static_cast<uint8_t>(rgb.red()),
                                   static_cast<uint8_t>(rgb.green()),
                                   static_cast<uint8_t>(rgb.blue())));
}

}  // namespace qv
