// Row fitting of TextUtils with a font of fixed advances.

#include "engine/TextUtils.h"

#include "tests/engine/flow/FakeMeasure.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::FakeFont;
using test::MakeFont;

// Latin letters 50 wide, a space 20, '1' 3, everything else (kana, kanji, U+3000) 100.
FakeFont ProseFont() {
    FakeFont font;
    for (char32_t c = U'a'; c <= U'z'; ++c) font.widths[c] = 50;
    for (char32_t c = U'A'; c <= U'Z'; ++c) font.widths[c] = 50;
    font.widths[U' '] = 20;
    font.widths[U'1'] = 3;
    // Only the first two pairs may change a row. The pair starting with a space and the one
    // reaching 0xC0 are there so that the cases without kerning next to a space or beyond 127
    // would fail if they were applied.
    font.pairs = {{u'A', u'V', -10}, {u'V', u'A', -8}, {u' ', u'A', -5}, {u'A', 0xC0, -7}};
    return font;
}

// Collects the outputs of FormatLine. No case expects an offset or count of -1, so an output left
// unset shows up as a mismatch.
struct Row {
    int32_t offset = -1;
    int32_t count = -1;
    TDXArray dx;
    QString rest;
};

// At 1440 dpi and a font height of 4096 twips a reference unit is one page unit, and the width
// in twips is the available width in reference units.
Row Fit(TMeasuredFont& font, const QString& text, double width, TFormatOptions options,
        int32_t resolution = 1440, double fontHeight = 4096) {
    Row row;
    FormatLine(text, font, resolution, fontHeight, width, options, row.offset, row.count, row.dx,
               row.rest);
    return row;
}

// A blank is a space or U+3000. A row may also break at characters from U+0100 upward, which the
// neighbours U+00FF and U+0100 pin down; a surrogate unit falls under that rule, while a tab is
// neither blank nor break.
TEST(FlowTextUtilsTest, BlankAndBreakCharacters) {
    struct Case {
        char16_t c;
        bool blank;
        bool breakChar;
    };
    for (const Case& c :
         {Case{u' ', true, true}, Case{u'\u3000', true, true}, Case{u'a', false, false},
          Case{u'\u00FF', false, false}, Case{u'\u0100', false, true}, Case{u'\u3042', false, true},
          Case{char16_t{0xD840}, false, true}, Case{u'\t', false, false}}) {
        EXPECT_EQ(IsBlank(c.c), c.blank) << int(c.c);
        EXPECT_EQ(IsBreakChar(c.c), c.breakChar) << int(c.c);
    }
}

TEST(FlowTextUtilsTest, FitsRowsExactly) {
    struct Case {
        const char* name;
        QString text;
        double width;
        TFormatOptions options;
        // Where the row starts, in page units. "abc   " measures 210 in a width of 151, so
        // centring halves -59 and truncates to -29, not -30; a negative offset is therefore a
        // valid result.
        int32_t offset;
        // Counts UTF-16 units, so a surrogate pair adds two. Blanks skipped at a break appear
        // neither here nor in the rest: "a b  cd" draws 3 units and leaves "cd". Blanks that end
        // the text are counted, even past the edge.
        int32_t count;
        // One advance per unit, with 0 for the second half of a pair. Even spacing shares the free
        // space among the gaps, leaving the last advance alone: "abc" in 200 has 50 free, 25 per
        // gap. With "ab  " in 100 the share is negative: -40 over three gaps puts the ends at
        // 36.67, 73.33, 80 and 100, which round to advances of 37, 36, 7 and 20.
        TDXArray dx;
        QString rest;
        // Widths scale with the height: at 8192 a width of 1000 is only 500 reference units. "ab"
        // takes 100 of them, leaving 400, which is an offset of 800 in page units.
        double fontHeight = 4096;
    };
    // Justify widens a row only when text is left over. "aa bb" takes 220 of 260, and its one gap,
    // before the blank, gets all 40, so the second advance is 90. Three kana in 350 have two gaps
    // and get 25 in each. Leading blanks open no gap, so in "  あい" at 320 the whole 80 goes
    // between the two kana.
    const Case cases[] = {
        {"one row under justify keeps natural spacing",
         "ab cd",
         1000,
         {foJustify},
         0,
         5,
         {50, 50, 20, 50, 50},
         ""},
        {"one row under even is spread", "abc", 200, {foEven}, 0, 3, {75, 75, 50}, ""},
        {"even wins over justify", "abc", 200, {foJustify, foEven}, 0, 3, {75, 75, 50}, ""},
        {"right moves by the free space", "abc", 200, {foRight}, 50, 3, {50, 50, 50}, ""},
        {"centre moves by half, truncated", "abc", 201, {foCenter}, 25, 3, {50, 50, 50}, ""},
        {"right and centre: half", "abc", 201, {foRight, foCenter}, 25, 3, {50, 50, 50}, ""},
        {"negative free space halves toward zero",
         "abc   ",
         151,
         {foCenter},
         -29,
         6,
         {50, 50, 50, 20, 20, 20},
         ""},
        {"latin row widens before its blank only",
         "aa bb cc",
         260,
         {foJustify},
         0,
         5,
         {50, 90, 20, 50, 50},
         "cc"},
        {"japanese row widens before every character after the first",
         "あいうえお",
         350,
         {foJustify},
         0,
         3,
         {125, 125, 100},
         "えお"},
        {"leading blanks are drawn, never widened",
         "  \u3042\u3044\u3046",
         320,
         {foJustify},
         0,
         4,
         {20, 20, 180, 100},
         "う"},
        {"a leading ideographic space is a blank too",
         "\u3000あいう",
         320,
         {foJustify},
         0,
         3,
         {100, 120, 100},
         "う"},
        {"a long word is cut where it overflows",
         "abcdefg",
         120,
         {foJustify},
         0,
         2,
         {50, 50},
         "cdefg"},
        {"blanks at the break are consumed, not drawn",
         "a b  cd",
         200,
         {foJustify},
         0,
         3,
         {130, 20, 50},
         "cd"},
        {"blanks may hang past the edge", "abc   ", 150, {}, 0, 6, {50, 50, 50, 20, 20, 20}, ""},
        {"hanging blanks under even shrink the gaps",
         "ab  ",
         100,
         {foEven},
         0,
         4,
         {37, 36, 7, 20},
         ""},
        {"a first character wider than the row is drawn with advance 0",
         "あい",
         50,
         {foJustify},
         0,
         1,
         {0},
         "い"},
        {"a surrogate pair is measured as one character", "𠀋あ", 150, {}, 0, 2, {100, 0}, "あ"},
        {"a surrogate pair is never split", "あ𠀋", 150, {}, 0, 1, {100}, "𠀋"},
        {"a surrogate pair wider than the row", "𠀋", 50, {}, 0, 2, {0, 0}, ""},
        {"spreading skips the second unit of a pair",
         "あ𠀋い",
         350,
         {foEven},
         0,
         4,
         {125, 125, 0, 100},
         ""},
        {"kerning narrows the gap through the predecessor",
         "AVA",
         1000,
         {foKerning},
         0,
         3,
         {40, 42, 50},
         ""},
        {"kerning is applied only when asked", "AVA", 1000, {}, 0, 3, {50, 50, 50}, ""},
        {"kerned text fits where unkerned does not",
         "AVA",
         140,
         {foKerning},
         0,
         3,
         {40, 42, 50},
         ""},
        {"unkerned text is cut", "AVA", 140, {}, 0, 2, {50, 50}, "A"},
        {"no kerning next to a space", "A A", 1000, {foKerning}, 0, 3, {50, 20, 50}, ""},
        {"no kerning beyond 127", "AÀ", 1000, {foKerning}, 0, 2, {50, 100}, ""},
        {"the sign of the font height is ignored",
         "abc",
         200,
         {foEven},
         0,
         3,
         {75, 75, 50},
         "",
         -4096},
        {"twice the font height halves the reference width",
         "ab",
         1000,
         {foRight},
         800,
         2,
         {100, 100},
         "",
         8192},
        {"empty text", "", 100, {foJustify}, 0, 0, {}, ""},
    };
    auto font = MakeFont(ProseFont());
    for (const Case& c : cases) {
        const Row row = Fit(*font, c.text, c.width, c.options, 1440, c.fontHeight);
        EXPECT_EQ(row.offset, c.offset) << c.name;
        EXPECT_EQ(row.count, c.count) << c.name;
        EXPECT_EQ(row.dx, c.dx) << c.name;
        EXPECT_EQ(row.rest, c.rest) << c.name;
    }
}

// A caller that feeds the rest back in until it is empty relies on each row taking at least one
// unit. That is why a column of width 0 still takes "a" from "abc", with advance 0, and leaves
// "bc".
TEST(FlowTextUtilsTest, DegenerateInputsStillMakeProgress) {
    struct Case {
        const char* name;
        QString text;
        double width;
        double fontHeight;
        TFormatOptions options;
        int32_t count;
        TDXArray dx;
        QString rest;
    };
    // Half of a pair has no valid UTF-8 form, so these strings are put together from single units.
    // The fake font gives such a unit the default width of 100.
    const QString loneHigh = QString("a") + QChar(char16_t{0xD800});
    const QString loneLow = QString(QChar(char16_t{0xDC00})) + "a";
    const Case cases[] = {
        {"a font without height measures nothing",
         "abc",
         100,
         0,
         {foEven, foRight},
         3,
         {0, 0, 0},
         ""},
        {"a column without width takes one character", "abc", 0, 4096, {foJustify}, 1, {0}, "bc"},
        {"a negative width still lets a blank hang", " ab", -100, 4096, {foJustify}, 1, {20}, "ab"},
        {"a lone high surrogate is one unit", loneHigh, 1000, 4096, {}, 2, {50, 100}, ""},
        {"a lone low surrogate is one unit", loneLow, 120, 4096, {}, 1, {100}, "a"},
    };
    auto font = MakeFont(ProseFont());
    for (const Case& c : cases) {
        const Row row = Fit(*font, c.text, c.width, c.options, 1440, c.fontHeight);
        EXPECT_EQ(row.count, c.count) << c.name;
        EXPECT_EQ(row.dx, c.dx) << c.name;
        EXPECT_EQ(row.rest, c.rest) << c.name;
    }
}

TEST(FlowTextUtilsTest, RoundsCumulativePositionsHalfToEven) {
    // At 720 dpi a reference unit is half a page unit: ends at 1.5, 3, 4.5 round to 2, 3, 4.
    auto font = MakeFont(ProseFont());
    // Each advance is the difference between two rounded ends: 2 - 0, 3 - 2 and 4 - 3. Rounding
    // every 1.5 by itself would give 2, 2, 2 and let the row drift to 6 where its true end is 4.5.
    const Row row = Fit(*font, "111", 1000, {}, 720);
    EXPECT_EQ(row.dx, (TDXArray{2, 1, 1}));
}

TEST(FlowTextUtilsTest, LastRowOfAParagraphKeepsNaturalSpacing) {
    auto font = MakeFont(ProseFont());
    const Row first = Fit(*font, "aa bb cc", 260, {foJustify});
    ASSERT_EQ(first.rest, "cc");
    // The rest of the first row is fitted as a text of its own. It fits whole, so nothing is
    // widened although 160 of the 260 stay free.
    const Row last = Fit(*font, first.rest, 260, {foJustify});
    EXPECT_EQ(last.count, 2);
    EXPECT_EQ(last.dx, (TDXArray{50, 50}));
    EXPECT_EQ(last.rest, "");
}

TEST(FlowTextUtilsTest, RestMayBeTheTextItself) {
    auto font = MakeFont(ProseFont());
    QString text = "aa bb cc";
    int32_t offset = -1;
    int32_t count = -1;
    TDXArray dx;
    // The same string is source and rest, as in a loop that walks a paragraph with one variable.
    // Writing the rest before the row has been fully measured would corrupt the input.
    FormatLine(text, *font, 1440, 4096, 260, {foJustify}, offset, count, dx, text);
    EXPECT_EQ(text, "cc");
    EXPECT_EQ(count, 5);
    EXPECT_EQ(dx, Fit(*font, "aa bb cc", 260, {foJustify}).dx);
}

TEST(FlowTextUtilsTest, RowsLongerThanAnyBeforeAreFittedWhole) {
    // 700 narrow units, then a blank that hangs and a letter that no longer fits.
    auto font = MakeFont(ProseFont());
    // The digits take 2100 of 2110 and the blank ends at 2120. The row breaks at that blank, which
    // is dropped, and with no gap left inside the row the 10 free units go unused, so the advances
    // stay at 3.
    const Row row = Fit(*font, QString(700, u'1') + " b", 2110, {foJustify});
    EXPECT_EQ(row.count, 700);
    EXPECT_EQ(row.dx, TDXArray(700, 3));
    EXPECT_EQ(row.rest, "b");
}

TEST(FlowTextUtilsTest, OverhangIsTakenOffEveryAdvance) {
    FakeFont fake = ProseFont();
    fake.overhang = 5;
    auto font = MakeFont(fake);
    EXPECT_EQ(Fit(*font, "ab", 1000, {}).dx, (TDXArray{45, 45}));
}

TEST(FlowTextUtilsTest, MeasuringDataIsLoadedOncePerBlock) {
    int queries = 0;
    FakeFont fake = ProseFont();
    // The font keeps a pointer to the counter, which is declared first and so outlives the font.
    fake.widthQueries = &queries;
    auto font = MakeFont(fake);
    Fit(*font, "あいう", 1000, {});
    Fit(*font, "うえお", 1000, {});
    EXPECT_EQ(queries, 1);
    // The letters and the supplementary character each need data not loaded yet, which adds two
    // queries; the call after this one finds its character already measured.
    Fit(*font, "abc𠀋", 1000, {});
    Fit(*font, "𠀋", 1000, {});
    EXPECT_EQ(queries, 3);
}

}  // namespace
}  // namespace qv
