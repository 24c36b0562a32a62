#pragma once

// Conversions every drawing path shares: doubles to whole device units, COLORREF to QColor.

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

}  // namespace qv
