// Text layout: blanks and break characters, natural widths, and lines fitted to a width.

#include "engine/TextUtils.h"

#include "engine/LineBreakRules_p.h"
#include "engine/TextMeasure_p.h"
#include "engine/qvPrevDrawLayout_p.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace qv {

namespace {

// The tests themselves, inlined into the row loop (calls to the exported functions are not).
constexpr bool Blank(char16_t c) { return c == u' ' || c == u'\u3000'; }
constexpr bool BreakUnit(char16_t c) { return Blank(c) || c >= 0x100; }

}  // namespace

bool IsBlank(char16_t C) { return Blank(C); }

bool IsBreakChar(char16_t C) { return BreakUnit(C); }

namespace {

// Nearest integer, ties to even; a length that is not a number (a font without height) is 0.
int64_t RoundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // Adding and taking away 1.5 * 2^52 rounds to an integer in the default rounding mode (ties
    // to even), exactly as nearbyint does, without a library call per character.
    constexpr double shifter = 6755399441055744.0;
    return static_cast<int64_t>((std::clamp(v, lowest, highest) + shifter) - shifter);
}

using drawlayout::ClampToInt32;

// The largest whole width that still fits into available: a whole width w fits exactly when
// w <= this. Nothing is too wide for an unbounded or undefined width.
int64_t WholeLimit(double available) {
    constexpr double bound = 4611686018427387904.0;  // 2^62
    if (std::isnan(available) || available >= bound) return std::numeric_limits<int64_t>::max();
    if (available <= -bound) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::floor(available));
}

// Working arrays of one row, kept between calls so that fitting allocates nothing; they grow
// with the longest row seen, never with the paragraph.
struct RowArrays {
    std::vector<int64_t> adv;  // advance per unit, reference units; 0 on a pair's second unit
    std::vector<char> gap;     // break opportunity before the character starting at this unit

    void Fit(size_t units) {
        if (adv.size() >= units) return;
        const size_t size = std::max(units, adv.size() * 2);
        adv.resize(size);
        gap.resize(size);
    }
};

bool PairTail(const char16_t* text, qsizetype i) {
    return i > 0 && QChar::isLowSurrogate(text[i]) && QChar::isHighSurrogate(text[i - 1]);
}

// The flagged gaps of a row's characters after its first (under even, every one of them, now
// flagged); a pair's second unit is never one.
qsizetype CountGaps(const char16_t* text, qsizetype count, bool even, char* gap) {
    qsizetype gaps = 0;
    for (qsizetype j = 1; j < count; ++j) {
        if (even && !PairTail(text, j)) gap[j] = 1;
        gaps += gap[j] != 0;
    }
    return gaps;
}

// Sum of adv[0..count) before spreading: the fit loop's total of the accepted units, less
// those after count.
double NaturalWidth(const int64_t* adv, qsizetype count, qsizetype accepted, int64_t total) {
    int64_t after = 0;
    for (qsizetype j = count; j < accepted; ++j) after += adv[j];
    return static_cast<double>(total - after);
}

// What the fit loop found: the width of the accepted units, the end of the last break
// opportunity (0: none), the first unit that did not fit (-1: all did) and a mark that hangs
// past the row end (its unit, -1: none, and its advance).
struct Fitted {
    int64_t sum = 0;
    qsizetype lastBreak = 0;
    qsizetype fullAt = -1;
    qsizetype hung = -1;
    int64_t hungWidth = 0;
};

// Where a row may break: after any break character, or where the line-breaking classes of a
// strictness allow it.
struct BreakRules {
    const linebreak::TRules* classes = nullptr;  // null: after break characters
    bool hanging = false;
};

// Accepts the characters of text while their widths stay within limit, recording each unit's
// advance (a kerning amount on the character before) and break opportunity. Kept apart from
// the rest of the row so that its state stays in registers. ByClass: the opportunities come
// from the line-breaking classes (a break before a character), else from the break
// characters (a break after one).
template <bool ByClass>
Fitted FitUnits(const char16_t* text, qsizetype n, TMeasuredFont& Measure, bool kerning,
                int64_t limit, RowArrays& arrays, const BreakRules& rules) {
    int64_t* adv = arrays.adv.data();
    char* gap = arrays.gap.data();
    auto capacity = static_cast<qsizetype>(arrays.adv.size());
    const int32_t overhang = Measure.Overhang();
    Fitted fitted;
    int64_t sum = 0;
    qsizetype lastBreak = 0;
    qsizetype previous = -1;  // first unit of the character before
    bool seenInk = false;
    std::optional<linebreak::TScanner> scanner;
    if constexpr (ByClass) scanner.emplace(*rules.classes);
    const auto codeAt = [&](qsizetype at, qsizetype& length) -> char32_t {
        const char16_t u = text[at];
        length = 1;
        if (QChar::isHighSurrogate(u) && at + 1 < n && QChar::isLowSurrogate(text[at + 1])) {
            length = 2;
            return QChar::surrogateToUcs4(u, text[at + 1]);
        }
        return u;
    };
    qsizetype length = 1;
    for (qsizetype i = 0; i < n; i += length) {
        const char16_t c = text[i];
        const char32_t code = codeAt(i, length);
        bool breakBefore = false;
        if constexpr (ByClass) {
            const auto following = [&] {
                qsizetype followingLength = 0;
                return i + length < n ? codeAt(i + length, followingLength) : char32_t{0};
            };
            breakBefore = scanner->Next(code, following) && seenInk;
            if (breakBefore) lastBreak = i;
        }
        const int32_t w = Measure.Advance(code) - overhang;
        int32_t k = 0;
        if (kerning && previous >= 0 && text[previous] < 128 && c < 128)
            k = Measure.Kerning(text[previous], c);
        const bool blank = Blank(c);
        const int64_t width = sum + w + k;
        // Blanks always fit: they may hang past the right edge; so may a comma or full stop
        // that could not begin the next row, when the row takes hanging punctuation.
        if (width > limit && !blank) {
            const bool hangs = ByClass && rules.hanging && fitted.hung < 0 && sum <= limit &&
                               !breakBefore && linebreak::Hangs(code);
            if (!hangs) {
                fitted.fullAt = i;
                break;
            }
            fitted.hung = i;
            fitted.hungWidth = w + k;
        }
        if (i + 2 > capacity) {
            arrays.Fit(static_cast<size_t>(i + 2));
            adv = arrays.adv.data();
            gap = arrays.gap.data();
            capacity = static_cast<qsizetype>(arrays.adv.size());
        }
        sum = width;
        if (k != 0) adv[previous] += k;
        // Ink before means a character before: the first character is never an opportunity.
        bool opportunity = breakBefore;
        if constexpr (!ByClass) {
            opportunity = seenInk && BreakUnit(c);
            if (opportunity) lastBreak = i + length;
        }
        adv[i] = w;
        gap[i] = opportunity;
        if (length == 2) {
            adv[i + 1] = 0;
            gap[i + 1] = 0;
        }
        seenInk = seenInk || !blank;
        previous = i;
    }
    fitted.sum = sum;
    fitted.lastBreak = lastBreak;
    return fitted;
}

// The row that begins Text: its offset, units drawn and their advances; returns the units it
// consumed (at least one for a non-empty Text).
qsizetype FitRow(QStringView Text, TMeasuredFont& Measure, int32_t Resolution, double FontHeight,
                 double Width, TFormatOptions Options, const BreakRules& Rules, int32_t& Offset,
                 int32_t& Count, TDXArray& DX) {
    Offset = 0;
    Count = 0;
    DX.clear();
    const qsizetype n = Text.size();
    if (n == 0) return 0;

    const double s = std::abs(FontHeight);
    double available = Width * TMeasuredFont::ReferenceHeight / s;
    const auto pageLength = [&](double v) {
        return RoundHalfEven(v * s / TMeasuredFont::ReferenceHeight * Resolution / 1440);
    };
    const bool kerning = Options.Contains(foKerning);
    const char16_t* text = Text.utf16();

    thread_local RowArrays rowArrays;
    RowArrays& arrays = rowArrays;
    // A row rarely holds more than a few hundred units; the arrays grow when one does.
    arrays.Fit(static_cast<size_t>(std::min<qsizetype>(n, 256)) + 1);

    std::lock_guard lock(Measure.Mutex());
    const int64_t limit = WholeLimit(available);
    const Fitted fitted = Rules.classes
                              ? FitUnits<true>(text, n, Measure, kerning, limit, arrays, Rules)
                              : FitUnits<false>(text, n, Measure, kerning, limit, arrays, Rules);
    int64_t* adv = arrays.adv.data();
    char* gap = arrays.gap.data();
    const int64_t sum = fitted.sum;
    const qsizetype lastBreak = fitted.lastBreak;
    const qsizetype fullAt = fitted.fullAt;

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
        while (count > 0 && (gap[count - 1] || Rules.classes) && Blank(text[count - 1])) --count;
    }
    // A mark hanging past the row end takes no room from the row.
    if (fitted.hung >= 0 && fitted.hung < count) available += static_cast<double>(fitted.hungWidth);
    // A first character wider than the row is drawn anyway, with advance 0.
    if (count == 0) {
        count = QChar::isHighSurrogate(text[0]) && n > 1 && QChar::isLowSurrogate(text[1]) ? 2 : 1;
        std::fill(adv, adv + count, int64_t{0});
        std::fill(gap, gap + count, char{0});
    }
    if (consumed == 0) consumed = count;

    // Spreading: the extra space of each flagged gap goes to the advance of the character
    // before it, added while the advances are rounded below.
    const bool even = Options.Contains(foEven);
    double extra = 0;
    bool spread = false;
    if ((Options.Contains(foJustify) && count < n) || even) {
        const qsizetype gaps = CountGaps(text, count, even, gap);
        if (gaps > 0) {
            const qsizetype accepted = fullAt >= 0 ? fullAt : n;
            extra =
                (available - NaturalWidth(adv, count, accepted, sum)) / static_cast<double>(gaps);
            spread = true;
        }
    }
    // Each character ends at the rounded image of its exact position: errors do not add up.
    DX.resize(static_cast<size_t>(count));
    int32_t* dx = DX.data();
    int64_t placed = 0;
    double cumulative = 0;
    for (qsizetype j = 0; j < count; ++j) {
        // Whole until spread, so exactly the sum of the character's width and kerning.
        auto advance = static_cast<double>(adv[j]);
        if (spread && !PairTail(text, j)) {
            const qsizetype next = j + 1 < count && PairTail(text, j + 1) ? j + 2 : j + 1;
            if (next < count && gap[next]) advance += extra;
        }
        cumulative += advance;
        const int64_t end = pageLength(cumulative);
        dx[j] = ClampToInt32(end - placed);
        placed = end;
    }
    // The drawn width after spreading is where the last character ends.
    if (Options.Contains(foRight) || Options.Contains(foCenter)) {
        const int64_t free = pageLength(available - cumulative);
        Offset = ClampToInt32(Options.Contains(foCenter) ? free / 2 : free);
    }
    Count = static_cast<int32_t>(count);
    return consumed;
}

// Rest := Text without its first consumed units, written into Rest's own buffer when it has
// one large enough, so that a caller swapping Text and Rest row after row allocates nothing.
void AssignRest(const QString& Text, qsizetype consumed, QString& Rest) {
    if (&Rest == &Text) {
        Rest.remove(0, consumed);
        return;
    }
    const QStringView tail = QStringView(Text).sliced(std::min(consumed, Text.size()));
    Rest.resize(tail.size());
    std::copy(tail.begin(), tail.end(), Rest.data());
}

BreakRules RulesOf(const TLineBreaking& Breaking) {
    if (Breaking.Strictness == lbKinsokuTables) return {};
    return {&linebreak::TRules::Of(Breaking.Strictness),
            Breaking.HangingPunctuation && Breaking.Strictness == lbStrict};
}

}  // namespace

void FormatLine(const QString& Text, TMeasuredFont& Measure, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, const TLineBreaking& Breaking,
                int32_t& Offset, int32_t& Count, TDXArray& DX, QString& Rest) {
    const qsizetype consumed = FitRow(Text, Measure, Resolution, FontHeight, Width, Options,
                                      RulesOf(Breaking), Offset, Count, DX);
    AssignRest(Text, consumed, Rest);
}

void FormatLine(const QString& Text, TMeasuredFont& Measure, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, int32_t& Offset, int32_t& Count, TDXArray& DX,
                QString& Rest) {
    FormatLine(Text, Measure, Resolution, FontHeight, Width, Options, TLineBreaking{}, Offset,
               Count, DX, Rest);
}

void FormatLine(const QString& Text, HFONT Font, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, const TLineBreaking& Breaking,
                int32_t& Offset, int32_t& Count, TDXArray& DX, QString& Rest) {
    const std::shared_ptr<TMeasuredFont> measure = MeasuredFont(Font);
    FormatLine(Text, *measure, Resolution, FontHeight, Width, Options, Breaking, Offset, Count, DX,
               Rest);
}

void FormatLine(const QString& Text, HFONT Font, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, int32_t& Offset, int32_t& Count, TDXArray& DX,
                QString& Rest) {
    FormatLine(Text, Font, Resolution, FontHeight, Width, Options, TLineBreaking{}, Offset, Count,
               DX, Rest);
}

}  // namespace qv
