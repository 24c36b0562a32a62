// Row breaks under each line-breaking strictness: the opportunities against ICU's line-break
// iterator for the same strictness, rows fitted by FormatLine against ICU's rows, the rows
// that differ from the kinsoku tables, and hanging punctuation.

#include "engine/LineBreakRules_p.h"
#include "engine/TextUtils.h"
#include "tests/engine/flow/FakeMeasure.h"
#include "tests/engine/linebreak/IcuPeer.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::FakeFont;
using test::MakeFont;

constexpr TLineBreakStrictness Levels[] = {lbLoose, lbNormal, lbStrict};

const char* NameOf(TLineBreakStrictness level) {
    switch (level) {
        case lbLoose:
            return "loose";
        case lbNormal:
            return "normal";
        case lbStrict:
            return "strict";
        default:
            return "tables";
    }
}

// Every character 100 wide: a row of width 100 * n holds n characters (at 1440 dpi and a font
// height of 4096 twips a reference unit is one page unit).
QStringList Rows(const QString& text, TLineBreaking breaking, int perRow,
                 TFormatOptions options = {}) {
    auto font = MakeFont(FakeFont{});
    QStringList rows;
    QString s = text;
    QString rest;
    int32_t offset = 0;
    int32_t count = 0;
    TDXArray dx;
    while (!s.isEmpty()) {
        FormatLine(s, *font, 1440, 4096, 100.0 * perRow, options, breaking, offset, count, dx,
                   rest);
        rows << s.left(count);
        s.swap(rest);
    }
    return rows;
}

// Where ICU says a row may break between two characters of the classes that matter in Japanese
// text (with the marks, symbols and controls that come with it), side by side and with a space
// between, in ideographic, Latin and kana surroundings, the rules break there too.
TEST(LineBreakingTest, OpportunitiesAreIcus) {
    const std::u32string characters =
        U"あ漢アァャッーゃ々ゝヽ〻！？・：；、。，．」』】）］｝「『【（［｛…‥――—〜゠‐–-"
        U"abcZ019０１%％℃¥$＄.,:;!?)(][\"　 "
        U"ヵヶㇰ〳〴〵゛゜ヾゞ〆〇ゟヿ﹅﹆｡｢｣､･ｰﾞﾟ¢£¬°±´¶×÷‰′″※‼⁇⁈⁉℉№←→①Ⅰ㈱㌔©€"
        U"\u00AD\u200B\u2060\u00A0\u0301〈〉《》〔〕〘〙〚〛〝〟‘’“”«»";
    const std::u32string surroundings = U"漢aー1」「";
    for (TLineBreakStrictness level : Levels) {
        const linebreak::TRules& rules = linebreak::TRules::Of(level);
        for (char32_t a : characters) {
            for (char32_t b : characters) {
                for (char32_t around : surroundings) {
                    for (bool spaced : {false, true}) {
                        std::u32string text{around, a};
                        if (spaced) text += U' ';
                        text += {b, around};
                        const QString s = QString::fromStdU32String(text);
                        const std::vector<bool> icu = test::IcuBreaks(s, level);
                        linebreak::TScanner scanner(rules);
                        for (size_t i = 0; i < text.size(); ++i) {
                            const char32_t following = i + 1 < text.size() ? text[i + 1] : 0;
                            const bool ours =
                                scanner.Next(text[i], [following] { return following; });
                            if (i == 0) continue;
                            EXPECT_EQ(ours, icu[i])
                                << NameOf(level) << " \"" << s.toStdString() << "\" before " << i;
                        }
                    }
                }
            }
        }
    }
}

// Texts with every class of the Japanese rules, fitted at every width from 2 to 12
// characters: each row ends where ICU's rows end.
TEST(LineBreakingTest, RowsAreIcusAtEveryWidth) {
    const QString texts[] = {
        QStringLiteral("キャーって々ゝあ！？・：』】「あ」……――そしてabc def、12番地100%の件。"),
        QStringLiteral("「ちょっと待って！」と言った。ゞヽ〻ーっ（第3章）…… Latin words here"),
        QStringLiteral("価格は¥1,200（税込）、重さ3.5kg、温度25℃、率12％。"),
    };
    for (TLineBreakStrictness level : Levels) {
        for (const QString& text : texts) {
            for (int perRow = 2; perRow <= 12; ++perRow)
                EXPECT_EQ(Rows(text, {level}, perRow), test::IcuRows(text, level, perRow))
                    << NameOf(level) << " width " << perRow << ": " << text.toStdString();
        }
    }
}

// The rows that tell the strictness levels and the kinsoku tables apart, four characters wide.
TEST(LineBreakingTest, EachLevelKeepsItsOwnMarksOffTheRowStart) {
    struct Case {
        const char* text;
        TLineBreakStrictness level;
        const char* rows;  // separated by '|'
    };
    const Case cases[] = {
        // Small kana and the prolonged sound mark: only Strict keeps them off.
        {"あいうえャお", lbKinsokuTables, "あいうえ|ャお"},
        {"あいうえャお", lbLoose, "あいうえ|ャお"},
        {"あいうえャお", lbNormal, "あいうえ|ャお"},
        {"あいうえャお", lbStrict, "あいう|えャお"},
        {"あいうえーお", lbNormal, "あいうえ|ーお"},
        {"あいうえーお", lbStrict, "あいう|えーお"},
        // Iteration marks: Normal and Strict keep them off, Loose lets them begin a row.
        {"あいうえ々お", lbLoose, "あいうえ|々お"},
        {"あいうえ々お", lbNormal, "あいう|え々お"},
        {"あいうえゝお", lbStrict, "あいう|えゝお"},
        // Centred punctuation and closing brackets.
        {"あいうえ！お", lbKinsokuTables, "あいうえ|！お"},
        {"あいうえ！お", lbLoose, "あいうえ|！お"},
        {"あいうえ！お", lbNormal, "あいう|え！お"},
        {"あいうえ・お", lbStrict, "あいう|え・お"},
        {"あいうえ：お", lbStrict, "あいう|え：お"},
        {"あいうえ』お", lbLoose, "あいう|え』お"},
        {"あいうえ】お", lbStrict, "あいう|え】お"},
        // An opening bracket goes down with what it opens.
        {"あいう「えお", lbKinsokuTables, "あいう「|えお"},
        {"あいう「えお", lbStrict, "あいう|「えお"},
        // Ellipses and dashes stay together; Loose may part two ellipses.
        {"あいう……え", lbStrict, "あい|う……え"},
        {"あいう……え", lbLoose, "あいう…|…え"},
        {"あいう――え", lbNormal, "あいう|――え"},
        // Latin words break at their spaces only, numbers keep their units.
        {"ab cdef gh", lbStrict, "ab|cdef|gh"},
        {"合計100%", lbNormal, "合計|100%"},
        {"abcdefg", lbStrict, "abcd|efg"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Rows(text, {c.level}, 4).join(u'|'), QString::fromUtf8(c.rows))
            << NameOf(c.level) << ": " << c.text;
    }
}

// Under Strict with hanging punctuation a comma or full stop that would push the character
// before it down hangs past the row end, and the rest of the row is spread as if it were not
// there.
TEST(LineBreakingTest, HangingPunctuationHangsPastTheRowEnd) {
    auto font = MakeFont(FakeFont{});
    struct Case {
        TLineBreaking breaking;
        const char* text;
        const char* firstRow;
        TDXArray dx;
    };
    const Case cases[] = {
        {{lbStrict, true}, "あいう、えお", "あいう、", {100, 100, 100, 100}},
        {{lbStrict, true}, "あいう。", "あいう。", {100, 100, 100, 100}},
        // Without the option, or under another level, the row gives way.
        {{lbStrict, false}, "あいう、えお", "あい", {200, 100}},
        {{lbNormal, true}, "あいう、えお", "あい", {200, 100}},
        // Only one mark hangs; a closing bracket after it is not a place to break.
        {{lbStrict, true}, "あいう、」え", "あい", {200, 100}},
        {{lbStrict, true}, "あいう、、え", "あい", {200, 100}},
    };
    for (const Case& c : cases) {
        int32_t offset = -1;
        int32_t count = 0;
        TDXArray dx;
        QString rest;
        const QString text = QString::fromUtf8(c.text);
        FormatLine(text, *font, 1440, 4096, 300, {foJustify}, c.breaking, offset, count, dx, rest);
        EXPECT_EQ(text.left(count), QString::fromUtf8(c.firstRow)) << c.text;
        EXPECT_EQ(dx, c.dx) << c.text;
        EXPECT_EQ(offset, 0) << c.text;
    }
    // Right-aligned, the hanging mark ends past the row: the row's own characters end at it.
    int32_t offset = -1;
    int32_t count = 0;
    TDXArray dx;
    QString rest;
    FormatLine(QStringLiteral("あい、う"), *font, 1440, 4096, 250, {foRight}, {lbStrict, true},
               offset, count, dx, rest);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(offset, 50);
    EXPECT_EQ(rest, QStringLiteral("う"));
}

// Justified under a strictness, a row is spread only where it may break: not before the
// marks it keeps with the character before them.
TEST(LineBreakingTest, JustificationSpreadsAtTheLevelsOpportunities) {
    auto font = MakeFont(FakeFont{});
    int32_t offset = 0;
    int32_t count = 0;
    TDXArray dx;
    QString rest;
    FormatLine(QStringLiteral("あャい」うえお"), *font, 1440, 4096, 450, {foJustify}, {lbStrict},
               offset, count, dx, rest);
    // "あャい」" on the row: breaks only before い; the 50 units of free space go there.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(dx, (TDXArray{100, 150, 100, 100}));
    EXPECT_EQ(rest, QStringLiteral("うえお"));
}

}  // namespace
}  // namespace qv
