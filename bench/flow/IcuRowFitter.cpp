// Rows fitted by ICU's Japanese line breaker, the peer of the engine's row fitting.

#include "bench/flow/IcuRowFitter.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cmath>
#include <stdexcept>

namespace qv::bench {

// Breaks a paragraph into rows greedily and justifies each one. FitParagraph marks the places
// where ICU allows a break, gets every character's advance from Width, then fills rows from those
// two arrays. The iterator, width caches and work arrays belong to the object and are reused
// between calls, so one fitter can't serve two calls at once.
IcuRowFitter::IcuRowFitter(const QFont& font, double width, const char* locale)
    : metrics_(font), width_(width), bmp_(0x10000, -1) {
    UErrorCode status = U_ZERO_ERROR;
    breaks_.reset(icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
    if (U_FAILURE(status)) throw std::runtime_error("no ICU line-break iterator");
}

// With pair set, text[i + 1] must exist, and both halves are measured together as one character.
double IcuRowFitter::Width(const QString& text, size_t i, bool pair) {
    const auto at = static_cast<qsizetype>(i);
    if (!pair) {
        double& known = bmp_[text[at].unicode()];
        if (known < 0) known = metrics_.horizontalAdvance(text[at]);
        return known;
    }
    const char32_t c = QChar::surrogateToUcs4(text[at], text[at + 1]);
    auto found = astral_.find(c);
    if (found == astral_.end())
        found = astral_.emplace(c, metrics_.horizontalAdvance(text.mid(at, 2))).first;
    return found->second;
}

// An empty paragraph gives 0 rows and leaves dx as it was.
int IcuRowFitter::FitParagraph(const QString& text, std::vector<int32_t>& dx) {
    const auto n = static_cast<size_t>(text.size());
    // Refers to the text's own buffer without copying it, so the text must stay unchanged while
    // the iterator is in use.
    const icu::UnicodeString alias(false, reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<int32_t>(n));
    breaks_->setText(alias);
    // One entry more than the text has units, since the end of the text is a boundary too.
    boundary_.assign(n + 1, 0);
    for (int32_t b = breaks_->first(); b != icu::BreakIterator::DONE; b = breaks_->next())
        boundary_[static_cast<size_t>(b)] = 1;
    advance_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // A pair's low half keeps advance 0; its high half carries the whole width.
        if (text[static_cast<qsizetype>(i)].isLowSurrogate() && i > 0) continue;
        const bool pair = i + 1 < n && text[static_cast<qsizetype>(i)].isHighSurrogate();
        advance_[i] = Width(text, i, pair);
    }

    int rows = 0;
    size_t start = 0;
    while (start < n) {
        double sum = 0;
        size_t lastBreak = start;
        size_t end = start;
        // The first unit is taken even when it is wider than the column; otherwise the row would
        // stay empty and the loop would never end.
        while (end < n && (sum + advance_[end] <= width_ || end == start)) {
            sum += advance_[end];
            ++end;
            if (boundary_[end]) lastBreak = end;
        }
        // Without a break inside the row, it is cut where the width ran out.
        if (end < n && lastBreak > start) end = lastBreak;
        // Justify the row: share the free space between its characters.
        double used = 0;
        for (size_t i = start; i < end; ++i) used += advance_[i];
        const double extra =
            end - start > 1 && end < n ? (width_ - used) / static_cast<double>(end - start - 1) : 0;
        dx.resize(end - start);
        double position = 0;
        int64_t placed = 0;
        for (size_t i = start; i < end; ++i) {
            position += advance_[i] + (i + 1 < end ? extra : 0);
            // Rounds the running position, not each advance, so errors don't add up: three
            // advances of 10.4 end at 10, 21 and 31, giving 10, 11 and 10.
            const auto rounded = static_cast<int64_t>(std::nearbyint(position));
            dx[i - start] = static_cast<int32_t>(rounded - placed);
            placed = rounded;
        }
        ++rows;
        start = end;
    }
    return rows;
}

}  // namespace qv::bench
