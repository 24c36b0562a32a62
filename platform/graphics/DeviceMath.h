#pragma once

// Conversions every drawing path shares: doubles to whole device units, COLORREF to QColor,
// the units of the fixed mapping modes.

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

// Logical units per inch of the fixed mapping modes (0: not a fixed mode).
inline double FixedUnitsPerInch(int mode) {
    switch (mode) {
        case MM_LOMETRIC:
            return 254;
        case MM_HIMETRIC:
            return 2540;
        case MM_LOENGLISH:
            return 100;
        case MM_HIENGLISH:
            return 1000;
        case MM_TWIPS:
            return 1440;
        default:
            return 0;
    }
}

}  // namespace qv
