#pragma once

// Private to the toolkit: not installed and not part of its API.
// Integer layout rules shared by the drawing operations: the roundings that anchored,
// justified and fitted text use, and the walk over a text by characters (a surrogate pair is
// one character and is never split).

#include <QString>
#include <QStringView>

#include <cstdint>
#include <limits>
#include <vector>

namespace qv::drawlayout {

// Clamps a wide intermediate back into the 32-bit coordinate range of the device context.
constexpr int32_t ClampToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The exact half of v rounded up (101 -> 51, -3 -> -1).
constexpr int32_t HalfUp(int32_t v) { return v >= 0 ? v / 2 + v % 2 : v / 2; }

// num / den rounded to the nearest integer, ties to even; den must be positive.
constexpr int64_t RoundHalfEven(int64_t num, int64_t den) {
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) {  // floor division
        q -= 1;
        r += den;
    }
    const int64_t twice = 2 * r;
    if (twice > den || (twice == den && q % 2 != 0)) q += 1;
    return q;
}

// num / den rounded half away from zero; den must be positive.
constexpr int64_t RoundHalfAway(int64_t num, int64_t den) {
    return num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
}

// num / den rounded up to the next integer; den must be positive.
constexpr int64_t CeilDiv(int64_t num, int64_t den) {
    const int64_t q = num / den;
    return (num % den > 0) ? q + 1 : q;
}

// Width percentage for text of natural width `natural` that must fit into `room`: 100 while
// the room is at least 85 % of the natural width (rounded half to even), otherwise the share
// the room allows, rounded half away from zero or, when roundUp is set, up.
constexpr int32_t FitPercent(int64_t room, int64_t natural, bool roundUp) {
    if (natural <= 0 || room >= RoundHalfEven(natural * 85, 100)) return 100;
    const int64_t scaled = room * 100;
    return ClampToInt32(roundUp ? CeilDiv(scaled, natural) : RoundHalfAway(scaled, natural));
}

// True when unit i is the second half of a surrogate pair (pairs are taken left to right).
inline bool IsPairTail(QStringView text, qsizetype i) {
    return i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
}

// The characters of a text in order; a surrogate pair is one character.
inline std::vector<QStringView> Characters(const QString& text) {
    std::vector<QStringView> out;
    const qsizetype n = text.size();
    out.reserve(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n;) {
        const qsizetype len = i + 1 < n && IsPairTail(text, i + 1) ? 2 : 1;
        out.push_back(QStringView(text).mid(i, len));
        i += len;
    }
    return out;
}

// Start positions of the characters of a justified run: the first starts at `start`, each next
// one after the previous character's own width plus an equal share of the spare room; the
// remainder of that share goes one unit at a time to the first gaps. With `total` the sum of the
// widths, the last character ends exactly at start + room.
inline std::vector<int32_t> JustifiedStarts(int32_t start, const std::vector<int32_t>& widths,
                                            int64_t total, int64_t room) {
    std::vector<int32_t> starts;
    if (widths.empty()) return starts;
    starts.reserve(widths.size());
    const auto gaps = static_cast<int64_t>(widths.size()) - 1;
    const int64_t spare = room - total;
    const int64_t gap = gaps > 0 ? spare / gaps : 0;
    int64_t rem = gaps > 0 ? spare % gaps : 0;
    int64_t pos = start;
    for (int32_t w : widths) {
        starts.push_back(ClampToInt32(pos));
        pos += w + gap;
        if (rem > 0) {
            pos += 1;
            rem -= 1;
        } else if (rem < 0) {
            pos -= 1;
            rem += 1;
        }
    }
    return starts;
}

}  // namespace qv::drawlayout
