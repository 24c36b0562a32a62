#include "engine/TextUtils.h"

#include "engine/TextMeasure.h"
#include "engine/qvPrevDrawLayout.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

bool IsBlank(char16_t C) { return C == u' ' || C == u'\u3000'; }

bool IsBreakChar(char16_t C) { return IsBlank(C) || C >= 0x100; }

namespace {

// Nearest integer, ties to even; a length that is not a number (a font without height) is 0.
int64_t RoundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int64_t>(std::nearbyint(std::clamp(v, lowest, highest)));
}

using drawlayout::ClampToInt32;
using drawlayout::IsPairTail;

qsizetype CharLength(const QString& text, qsizetype i) {
    return i + 1 < text.size() && IsPairTail(text, i + 1) ? 2 : 1;
}

char32_t CodePoint(const QString& text, qsizetype i, qsizetype length) {
    return length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

// Working arrays of one row, kept between calls so that fitting allocates nothing.
struct RowArrays {
    std::vector<double> adv;  // advance per unit, reference units; 0 on a pair's second unit
    std::vector<char> gap;    // break opportunity before the character starting at this unit
};

double DrawnWidth(const std::vector<double>& adv, qsizetype count) {
    double total = 0;
    for (qsizetype j = 0; j < count; ++j) total += adv[static_cast<size_t>(j)];
    return total;
}

// Shares the free space of the row equally among its flagged gaps (every gap when even); the
// space before a character widens through its predecessor's advance.
void Spread(const QString& text, qsizetype count, bool even, double available, RowArrays& row) {
    qsizetype gaps = 0;
    for (qsizetype j = 1; j < count; ++j) {
        if (IsPairTail(text, j)) continue;
        if (even) row.gap[static_cast<size_t>(j)] = 1;
        if (row.gap[static_cast<size_t>(j)]) ++gaps;
    }
    if (gaps == 0) return;
    const double extra = (available - DrawnWidth(row.adv, count)) / static_cast<double>(gaps);
    qsizetype before = 0;
    for (qsizetype j = 1; j < count; ++j) {
        if (IsPairTail(text, j)) continue;
        if (row.gap[static_cast<size_t>(j)]) row.adv[static_cast<size_t>(before)] += extra;
        before = j;
    }
}

}  // namespace

void FormatLine(const QString& Text, TMeasuredFont& Measure, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, int32_t& Offset, int32_t& Count, TDXArray& DX,
                QString& Rest) {
    Offset = 0;
    Count = 0;
    DX.clear();
    const qsizetype n = Text.size();
    if (n == 0) {
        Rest.clear();
        return;
    }

    const double s = std::abs(FontHeight);
    const double available = Width * TMeasuredFont::ReferenceHeight / s;
    const auto pageLength = [&](double v) {
        return RoundHalfEven(v * s / TMeasuredFont::ReferenceHeight * Resolution / 1440);
    };
    const bool kerning = Options.Contains(foKerning);

    thread_local RowArrays arrays;
    std::vector<double>& adv = arrays.adv;
    std::vector<char>& gap = arrays.gap;
    adv.clear();
    gap.clear();

    std::lock_guard lock(Measure.Mutex());
    const int32_t overhang = Measure.Overhang();
    int64_t sum = 0;
    qsizetype lastBreak = 0;  // units up to and including the last break opportunity
    qsizetype fullAt = -1;    // first unit of the character that did not fit
    qsizetype previous = -1;  // first unit of the character before
    bool seenInk = false;
    for (qsizetype i = 0; i < n;) {
        const char16_t c = Text[i].unicode();
        const qsizetype length = CharLength(Text, i);
        const int32_t w = Measure.Advance(CodePoint(Text, i, length)) - overhang;
        int32_t k = 0;
        if (kerning && previous >= 0 && Text[previous].unicode() < 128 && c < 128)
            k = Measure.Kerning(Text[previous].unicode(), c);
        // Blanks always fit: they may hang past the right edge.
        if (static_cast<double>(sum + w + k) > available && !IsBlank(c)) {
            fullAt = i;
            break;
        }
        sum += w + k;
        if (previous >= 0) adv[static_cast<size_t>(previous)] += k;
        const bool opportunity = IsBreakChar(c) && previous >= 0 && seenInk;
        adv.push_back(w);
        gap.push_back(opportunity);
        if (length == 2) {
            adv.push_back(0);
            gap.push_back(false);
        }
        if (opportunity) lastBreak = i + length;
        if (!IsBlank(c)) seenInk = true;
        previous = i;
        i += length;
    }

    qsizetype consumed = n;
    qsizetype count = n;
    if (fullAt >= 0 && lastBreak == 0) {
        // One long word: cut where it overflows.
        consumed = fullAt;
        count = fullAt;
    } else if (fullAt >= 0) {
        // End after the last break opportunity; blanks there are consumed but not drawn.
        consumed = lastBreak;
        count = lastBreak;
        while (count > 0 && gap[static_cast<size_t>(count - 1)] &&
               IsBlank(Text[count - 1].unicode()))
            --count;
    }
    // A first character wider than the row is drawn anyway, with advance 0.
    if (count == 0) count = CharLength(Text, 0);
    if (consumed == 0) consumed = count;
    adv.resize(static_cast<size_t>(std::max<qsizetype>(count, std::ssize(adv))), 0);
    gap.resize(adv.size(), 0);

    const bool even = Options.Contains(foEven);
    if ((Options.Contains(foJustify) && count < n) || even)
        Spread(Text, count, even, available, arrays);
    if (Options.Contains(foRight) || Options.Contains(foCenter)) {
        const int64_t free = pageLength(available - DrawnWidth(adv, count));
        Offset = ClampToInt32(Options.Contains(foCenter) ? free / 2 : free);
    }
    // Each character ends at the rounded image of its exact position: errors do not add up.
    DX.resize(static_cast<size_t>(count));
    int64_t placed = 0;
    double cumulative = 0;
    for (qsizetype j = 0; j < count; ++j) {
        cumulative += adv[static_cast<size_t>(j)];
        const int64_t end = pageLength(cumulative);
        DX[static_cast<size_t>(j)] = ClampToInt32(end - placed);
        placed = end;
    }
    Count = static_cast<int32_t>(count);
    Rest = Text.mid(consumed);
}

void FormatLine(const QString& Text, HFONT Font, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, int32_t& Offset, int32_t& Count, TDXArray& DX,
                QString& Rest) {
    const std::shared_ptr<TMeasuredFont> measure = MeasuredFont(Font);
    FormatLine(Text, *measure, Resolution, FontHeight, Width, Options, Offset, Count, DX, Rest);
}

}  // namespace qv
