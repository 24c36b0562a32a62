// Full-width and half-width forms of characters, sound-marked kana included.

#include "engine/WidthMap_p.h"

#include <QChar>

#include <algorithm>
#include <optional>
#include <vector>

namespace qv {

namespace {

// Converts UTF-16 text between half-width and full-width forms, one unit at a time, from lookup
// tables made out of Qt's Unicode data. BuildTables fills and sorts the tables, Tables keeps the
// one copy, and Find searches them by binary search. Voiced kana have tables of their own, because
// one full-width character stands for two half-width ones. Units without an entry pass through
// unchanged.
constexpr char16_t kCombiningVoiced = 0x3099;
constexpr char16_t kCombiningSemiVoiced = 0x309A;
constexpr char16_t kVoicedMark = 0x309B;      // spacing form
constexpr char16_t kSemiVoicedMark = 0x309C;  // spacing form
constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;

struct WidthPair {
    char16_t Narrow;
    char16_t Wide;
};

// A katakana with a sound mark that exists as one full-width character.
struct VoicedKana {
    char16_t Composed;
    char16_t Base;
    char16_t Mark;  // kCombiningVoiced or kCombiningSemiVoiced
};

// Each vector is kept in ascending order of the key in its name, since Find relies on it.
struct WidthTables {
    std::vector<WidthPair> ByNarrow;
    std::vector<WidthPair> ByWide;
    std::vector<VoicedKana> ByComposed;
    std::vector<VoicedKana> ByBaseAndMark;
};

// The table must be sorted by what keyOf returns. The result points into the table, or is null
// when no entry has the key.
template <typename T, typename Key, typename KeyOf>
const T* Find(const std::vector<T>& table, Key key, KeyOf keyOf) {
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [&](const T& entry, Key k) { return keyOf(entry) < k; });
    // lower_bound stops at the first entry not below key, which may be a larger one, so equality
    // is tested as well.
    return it != table.end() && keyOf(*it) == key ? &*it : nullptr;
}

// Built once from the width-variant and canonical decompositions of the Unicode data.
WidthTables BuildTables() {
    WidthTables t;
    // The counter has 32 bits because a 16-bit one would wrap from 0xFFFF to 0 and never leave the
    // loop.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const QChar::Decomposition tag = QChar::decompositionTag(c);
        if (tag != QChar::Wide && tag != QChar::Narrow) continue;
        const QString d = QChar::decomposition(c);
        if (d.size() != 1) continue;
        const auto unit = static_cast<char16_t>(c);
        // A Wide tag makes c the full-width side: U+FF21 gives {U+0041, U+FF21}. A Narrow tag
        // makes it the half-width side: U+FF76 gives {U+FF76, U+30AB}.
        if (tag == QChar::Wide)
            t.ByNarrow.push_back({d[0].unicode(), unit});
        else
            t.ByNarrow.push_back({unit, d[0].unicode()});
    }
    // The half-width sound marks stand on their own, so their full-width forms are the
    // spacing marks; the combining marks still narrow to them.
    for (WidthPair& p : t.ByNarrow) {
        if (p.Narrow == kHalfVoicedMark) p.Wide = kVoicedMark;
        if (p.Narrow == kHalfSemiVoicedMark) p.Wide = kSemiVoicedMark;
    }
    t.ByWide = t.ByNarrow;
    // Added after the copy so that ByNarrow keeps one full-width form per mark, while U+3099 and
    // U+309B both narrow to U+FF9E.
    t.ByWide.push_back({kHalfVoicedMark, kCombiningVoiced});
    t.ByWide.push_back({kHalfSemiVoicedMark, kCombiningSemiVoiced});

    std::sort(t.ByNarrow.begin(), t.ByNarrow.end(),
              [](const WidthPair& a, const WidthPair& b) { return a.Narrow < b.Narrow; });
    std::sort(t.ByWide.begin(), t.ByWide.end(),
              [](const WidthPair& a, const WidthPair& b) { return a.Wide < b.Wide; });

    // Searches ByWide, so it may be called only after the sort above.
    auto hasNarrow = [&t](char16_t wide) {
        return Find(t.ByWide, wide, [](const WidthPair& p) { return p.Wide; }) != nullptr;
    };
    // Walking upwards leaves ByComposed sorted by Composed without a sort.
    for (char32_t c = 0x30A0; c <= 0x30FF; ++c) {
        if (QChar::decompositionTag(c) != QChar::Canonical) continue;
        const QString d = QChar::decomposition(c);
        if (d.size() != 2) continue;
        const char16_t base = d[0].unicode();
        const char16_t mark = d[1].unicode();
        // Bases without a half-width form are left out, because MapToHalfWidth dereferences
        // NarrowOf(Base) unchecked. U+30F8 is skipped this way, as its base U+30F0 has none.
        if ((mark == kCombiningVoiced || mark == kCombiningSemiVoiced) && hasNarrow(base))
            t.ByComposed.push_back({static_cast<char16_t>(c), base, mark});
    }
    t.ByBaseAndMark = t.ByComposed;
    std::sort(t.ByBaseAndMark.begin(), t.ByBaseAndMark.end(),
              [](const VoicedKana& a, const VoicedKana& b) {
                  // This order must agree with BaseAndMarkKey, by which the table is searched.
                  return a.Base != b.Base ? a.Base < b.Base : a.Mark < b.Mark;
              });
    return t;
}

const WidthTables& Tables() {
    // Built on the first call; the language makes this initialisation thread-safe.
    static const WidthTables tables = BuildTables();
    return tables;
}

std::optional<char16_t> NarrowOf(char16_t wide) {
    const WidthPair* p = Find(Tables().ByWide, wide, [](const WidthPair& e) { return e.Wide; });
    return p ? std::optional(p->Narrow) : std::nullopt;
}

std::optional<char16_t> WideOf(char16_t narrow) {
    const WidthPair* p =
        Find(Tables().ByNarrow, narrow, [](const WidthPair& e) { return e.Narrow; });
    return p ? std::optional(p->Wide) : std::nullopt;
}

// The base fills the high 16 bits, so keys sort by base and then by mark: U+30CF with U+309A gives
// 0x30CF309A.
uint32_t BaseAndMarkKey(char16_t base, char16_t mark) { return (uint32_t{base} << 16) | mark; }

}  // namespace

QString MapToHalfWidth(const QString& S) {
    const WidthTables& t = Tables();
    QString out;
    out.reserve(S.size());
    for (QChar ch : S) {
        const char16_t u = ch.unicode();
        if (const VoicedKana* v =
                Find(t.ByComposed, u, [](const VoicedKana& e) { return e.Composed; })) {
            // One character becomes two units: U+30AC is written as U+FF76 U+FF9E.
            out.append(QChar(*NarrowOf(v->Base)));
            out.append(QChar(v->Mark == kCombiningVoiced ? kHalfVoicedMark : kHalfSemiVoicedMark));
        } else {
            out.append(QChar(NarrowOf(u).value_or(u)));
        }
    }
    return out;
}

QString MapToFullWidth(const QString& S) {
    const WidthTables& t = Tables();
    QString out;
    out.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char16_t u = S[i].unicode();
        const std::optional<char16_t> wide = WideOf(u);
        if (wide && i + 1 < S.size()) {
            const char16_t next = S[i + 1].unicode();
            const char16_t mark = next == kHalfVoicedMark       ? kCombiningVoiced
                                  : next == kHalfSemiVoicedMark ? kCombiningSemiVoiced
                                                                : char16_t{0};
            if (mark != 0) {
                // The table holds full-width bases, so the widened unit is looked up: U+FF76
                // U+FF9E becomes the key of U+30AB with U+3099 and finds U+30AC.
                const VoicedKana* v =
                    Find(t.ByBaseAndMark, BaseAndMarkKey(*wide, mark),
                         [](const VoicedKana& e) { return BaseAndMarkKey(e.Base, e.Mark); });
                if (v) {
                    out.append(QChar(v->Composed));
                    // Steps over the sound mark, which is already part of the composed character.
                    ++i;
                    continue;
                }
            }
        }
        // A mark that joins nothing is widened alone on its own turn: U+FF71 U+FF9E gives U+30A2
        // U+309B.
        out.append(QChar(wide.value_or(u)));
    }
    return out;
}

}  // namespace qv
