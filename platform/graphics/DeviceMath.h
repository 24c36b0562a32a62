#pragma once

// Conversions every drawing path shares: doubles to whole device units, COLORREF to QColor.

#include "platform/graphics/GdiTypes.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace qv {

// Rounded half away from zero and held within int32_t.
inline int32_t RoundToInt(double v) {
    return static_cast<int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}

inline QColor ColorOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace qv
