// The ICU side of the line-breaking tests.

#include "tests/engine/linebreak/IcuPeer.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

namespace qv::test {

namespace {

// Breaks text into rows using ICU, as a peer to compare the engine's own line breaking with. The
// strictness picks a Japanese ICU locale, strict for any value but loose and normal; IcuBreaks
// marks the places where that iterator allows a break, and IcuRows asks it again for what is left
// after each row.
const char* LocaleOf(TLineBreakStrictness strictness) {
    switch (strictness) {
        case lbLoose:
            return "ja@lb=loose";
        case lbNormal:
            return "ja@lb=normal";
        default:
            return "ja@lb=strict";
    }
}

bool Blank(QChar c) { return c == u' ' || c == u'\u3000'; }

}  // namespace

std::vector<bool> IcuBreaks(const QString& text, TLineBreakStrictness strictness) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createLineInstance(icu::Locale(LocaleOf(strictness)), status));
    if (U_FAILURE(status)) throw std::runtime_error("no ICU line-break iterator");
    // The alias reads the QString's own buffer, so text must outlive the iterator's use of it.
    const icu::UnicodeString alias(false, reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<int32_t>(text.size()));
    breaks->setText(alias);
    std::vector<bool> result(static_cast<size_t>(text.size()) + 1, false);
    for (int32_t b = breaks->first(); b != icu::BreakIterator::DONE; b = breaks->next())
        if (b > 0) result[static_cast<size_t>(b)] = true;
    return result;
}

QStringList IcuRows(const QString& text, TLineBreakStrictness strictness, int perRow) {
    QStringList rows;
    qsizetype start = 0;
    while (start < text.size()) {
        const QString rest = text.mid(start);
        const std::vector<bool> breaks = IcuBreaks(rest, strictness);
        qsizetype used = 0;
        qsizetype lastBreak = 0;
        qsizetype full = -1;
        bool seenInk = false;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (i > 0 && breaks[static_cast<size_t>(i)] && seenInk) lastBreak = i;
            if (used + 1 > perRow && !Blank(rest[i])) {
                full = i;
                break;
            }
            ++used;
            seenInk = seenInk || !Blank(rest[i]);
        }
        qsizetype end = rest.size();
        // At 4 per row, "あいうえ々お" overflows at 4 but under normal last allowed a break at 3, so the
        // row is "あいう". The 1 keeps the loop moving when perRow is 0.
        if (full >= 0) end = lastBreak > 0 ? lastBreak : std::max<qsizetype>(full, 1);
        qsizetype drawn = end;
        if (full >= 0 && lastBreak > 0)
            while (drawn > 0 && Blank(rest[drawn - 1])) --drawn;
        rows << rest.left(drawn);
        start += end;
    }
    return rows;
}

}  // namespace qv::test
