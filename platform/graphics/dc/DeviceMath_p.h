#pragma once

// Private to the toolkit: not installed and not part of its API.
// Conversions every drawing path shares: doubles to whole device units, COLORREF to QColor,
// the units of the fixed mapping modes.

#include "platform/graphics/GdiTypes.h"

#include <QColor>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace qv {

// std::round, computed inline: the library call is the largest single cost of measuring
// text, which rounds every character.
inline double RoundHalfAway(double v) {
    if (!(std::abs(v) < 4503599627370496.0)) return v;   // whole already, or not a number
    const auto whole = static_cast<int64_t>(v);          // toward zero
    const double rest = v - static_cast<double>(whole);  // exact below 2^52
    return std::copysign(static_cast<double>(whole + (rest >= 0.5) - (rest <= -0.5)), v);
}

// Rounded half away from zero and held within int32_t; NaN gives 0.
inline int32_t RoundToInt(double v) {
    if (!(v > -2147483648.5)) return v < 0 ? INT32_MIN : 0;
    if (!(v < 2147483647.5)) return INT32_MAX;
    return static_cast<int32_t>(RoundHalfAway(v));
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

// Hundredths of a millimetre as pixels at dpi, and back (0 for no resolution).
inline int32_t HundredthsMmToPixels(int32_t hundredthsMm, int32_t dpi) {
    return static_cast<int32_t>(std::lround(static_cast<double>(hundredthsMm) * dpi / 2540.0));
}
inline int32_t PixelsToHundredthsMm(int32_t pixels, int32_t dpi) {
    return dpi > 0 ? static_cast<int32_t>(std::lround(static_cast<double>(pixels) * 2540.0 / dpi))
                   : 0;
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
