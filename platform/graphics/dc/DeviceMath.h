#pragma once

// Conversions every drawing path shares: doubles to whole device units, COLORREF to QColor,
// the units of the fixed mapping modes.

#include "platform/graphics/GdiTypes.h"

#include <QColor>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace qv {

// Rounded half away from zero and held within int32_t.
inline int32_t RoundToInt(double v) {
    return static_cast<int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}

// A sum or product of coordinates, computed wide and held within int32_t.
constexpr int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The sum of advances, held within int32_t.
template <typename It>
int32_t SumOf(It first, It last) {
    int64_t sum = 0;
    for (; first != last; ++first) sum += *first;
    return Saturate(sum);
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
