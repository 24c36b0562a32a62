#pragma once

// Colour conversion for drawing: TColor (platform/core/Colors.h) to the device's RGB.

#include "platform/core/Colors.h"
#include "platform/graphics/GdiTypes.h"

class QColor;

namespace qv {

// The RGB value of a colour; system colours resolve to the classic default scheme.
COLORREF ColorToRGB(TColor color);
// The colour of a QColor's red, green and blue; its alpha is ignored.
TColor ColorFromQColor(const QColor& color);

}  // namespace qv
