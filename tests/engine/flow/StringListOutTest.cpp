// String lists flowed into columns, with the Japanese line-breaking rules.

#include "tests/engine/flow/FlowFixture.h"

namespace qv::test {
namespace {

// Flows string lists into a column with StringListOut and checks what comes of it: the y returned
// for the next row, the strings left in the list, and the rows drawn with the advance of each
// UTF-16 unit. The two kinsoku helpers, which move marks across a row break, are tested directly
// first. Rows closes the document, so the tests that loop over cases call SetUp again to get a
// fresh one.
constexpr int32_t Xl = 100;
constexpr int32_t Yt = 500;
constexpr int32_t RowH = 50;
constexpr int32_t Tall = 2000;  // a column bottom that is never reached

// Columns are given by the number of full-width characters (40 page units) they hold.
constexpr int32_t Columns(double characters) { return Xl + static_cast<int32_t>(characters * 40); }

// A text, the count before and the limit of a kinsoku call; the marks it takes and the count after.
struct KinsokuCase {
    QString s;
    int32_t count;
    // The largest number of marks the call may take; with zero or a negative value it takes none.
    int32_t limit;
    QString taken;
    int32_t newCount;
};

TEST_F(FlowTest, KinsokuLineEndTakesBracketsOffTheRowEnd) {
    // The search goes backwards from the end of the first count characters. With "あ「「", 3 and
    // limit 2 it takes both brackets and count falls to 1; with limit 1 it takes one and count is
    // 2. In "あ「い" with count 2, the character after the row is not looked at.
    const KinsokuCase cases[] = {
        {"あ「「", 3, 2, "「「", 1}, {"あ「「", 3, 1, "「", 2}, {"あ「", 2, 0, "", 2},
        {"", 0, 2, "", 0},           {"「(", 2, 5, "「(", 0},   {"あ「い", 2, 2, "「", 1},
        {"あ(", 2, -1, "", 2},       {"い。", 2, 2, "", 2},
    };
    for (const KinsokuCase& c : cases) {
        int32_t count = c.count;
        EXPECT_EQ(prev->KinsokuLineEnd(c.s, count, c.limit), c.taken) << c.s.toStdString();
        EXPECT_EQ(count, c.newCount) << c.s.toStdString();
    }
    const QString brackets = "([{｢（［｛「";
    int32_t count = static_cast<int32_t>(brackets.size());
    // The limit of 99 is larger than the text, so the call has to stop by itself once the row is
    // empty.
    EXPECT_EQ(prev->KinsokuLineEnd(brackets, count, 99), brackets);
    EXPECT_EQ(count, 0);
}

TEST_F(FlowTest, KinsokuLineTopTakesMarksOffTheRestStart) {
    // Here s is the text after the break, and count grows by what is taken: 4 becomes 6 for "。」".
    // In "あ。" the first character is no mark, so nothing is taken although a mark follows.
    const KinsokuCase cases[] = {
        {"。」あ", 4, 2, "。」", 6}, {"。」あ", 4, 1, "。", 5}, {"、", 3, 0, "", 3},
        {"。", 1, 3, "。", 2},       {"", 2, 2, "", 2},         {"あ。", 2, 2, "", 2},
    };
    for (const KinsokuCase& c : cases) {
        int32_t count = c.count;
        EXPECT_EQ(prev->KinsokuLineTop(c.s, count, c.limit), c.taken) << c.s.toStdString();
        EXPECT_EQ(count, c.newCount) << c.s.toStdString();
    }
    const QString marks = ")]}.,｣）］｝．，」。、";
    int32_t count = 0;
    EXPECT_EQ(prev->KinsokuLineTop(marks, count, 99), marks);
    EXPECT_EQ(count, 14);
}

TEST_F(FlowTest, OneRowParagraphIsPlacedByTheOptions) {
    struct Case {
        const char* name;
        TFormatOptions options;
        int32_t xr;
        int32_t x;
        std::vector<int32_t> dx;
    };
    // The column is 200 wide and the text 120, which leaves 80. Even spacing adds 40 to both gaps,
    // right alignment starts 80 in, and centring 40 in. In the last case 3 are left and half of
    // that is cut to 1.
    const Case cases[] = {
        {"justify keeps natural spacing", {foJustify}, Columns(5), Xl, {40, 40, 40}},
        {"even spreads to the full width", {foEven}, Columns(5), Xl, {80, 80, 40}},
        {"right ends at the right edge", {foRight}, Columns(5), Xl + 80, {40, 40, 40}},
        {"centre starts half the free space in", {foCenter}, Columns(5), Xl + 40, {40, 40, 40}},
        {"centre truncates half an odd free space",
         {foCenter},
         Columns(3) + 3,
         Xl + 1,
         {40, 40, 40}},
    };
    for (const Case& c : cases) {
        // The previous case ended its document in Rows, so a new engine is needed before drawing
        // again.
        SetUp();
        TStringList list = Lines({"あいう"});
        EXPECT_EQ(prev->StringListOut(list, c.options, Xl, c.xr, Yt, Tall, RowH, 2), Yt + RowH)
            << c.name;
        EXPECT_EQ(list.Count(), 0) << c.name;
        EXPECT_EQ(Rows(), (std::vector<DrawnRow>{{c.x, Yt, "あいう", c.dx, true}})) << c.name;
    }
}

TEST_F(FlowTest, JapaneseRowsWidenBeforeEveryCharacterButTheLastRow) {
    TStringList list = Lines({"あいうえおかきくけこさ"});
    EXPECT_EQ(prev->StringListOut(list, {foJustify}, Xl, Columns(4.5), Yt, Tall, RowH, 2),
              Yt + 3 * RowH);
    // Four characters take 160 of the 180, and the 20 left are shared by three gaps as 7, 6 and 7,
    // so the last character ends exactly at the right edge. The last row keeps its natural
    // advances.
    EXPECT_EQ(Rows(), (std::vector<DrawnRow>{
                          {Xl, Yt, "あいうえ", {47, 46, 47, 40}, true},
                          {Xl, Yt + RowH, "おかきく", {47, 46, 47, 40}, true},
                          {Xl, Yt + 2 * RowH, "けこさ", {40, 40, 40}, true},
                      }));
}

TEST_F(FlowTest, LatinRowsWidenAtBlanksAndDropTheBlanksAtTheBreak) {
    // Half-width characters and spaces are 20 wide; the column holds 5.5 of them.
    TStringList list = Lines({"ab cd ef"});
    prev->StringListOut(list, {foJustify}, Xl, Xl + 110, Yt, Tall, RowH, 2);
    // "ab cd" takes 100 of the 110, and the 10 left go to its one blank: 20 + 10 = 30. The blank
    // before "ef" appears in neither row.
    EXPECT_EQ(Rows(), (std::vector<DrawnRow>{
                          {Xl, Yt, "ab cd", {20, 30, 20, 20, 20}, true},
                          {Xl, Yt + RowH, "ef", {20, 20}, true},
                      }));
}

TEST_F(FlowTest, BlanksAtAParagraphStartAreDrawnAndNeverWidened) {
    TStringList list = Lines({"　あいうえお"});
    prev->StringListOut(list, {foJustify}, Xl, Columns(4.5), Yt, Tall, RowH, 2);
    const std::vector<DrawnRow> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The 20 left over are shared by the two gaps between the three letters. The leading blank
    // keeps its 40, so the indent stays the same in justified rows.
    EXPECT_EQ(rows[0], (DrawnRow{Xl, Yt, "　あいう", {40, 50, 50, 40}, true}));
}

TEST_F(FlowTest, ALongWordIsCutAndContinued) {
    TStringList list = Lines({"abcdefghijkl"});
    // There is no blank to break at, so the word is cut wherever the column is full: five letters
    // of 20 fill the 100 exactly, and the last row holds two.
    EXPECT_EQ(prev->StringListOut(list, {foJustify}, Xl, Xl + 100, Yt, Tall, RowH, 2),
              Yt + 3 * RowH);
    EXPECT_EQ(Rows(), (std::vector<DrawnRow>{
                          {Xl, Yt, "abcde", {20, 20, 20, 20, 20}, true},
                          {Xl, Yt + RowH, "fghij", {20, 20, 20, 20, 20}, true},
                          {Xl, Yt + 2 * RowH, "kl", {20, 20}, true},
                      }));
}

TEST_F(FlowTest, KinsokuMovesAndCorrectsTheGaps) {
    struct Case {
        const char* name;
        QString text;
        double columns;
        // Passed on as the number of marks that may be moved at a row break; 0 switches the rules
        // off.
        int32_t kinsoku;
        std::vector<DrawnRow> rows;
    };
    // Moving a bracket down frees 40. Over two gaps that gives 60 and 60, over three 54, 53 and
    // 53. Pulling up one full stop takes 40 away from three gaps: 26, 27 and 27. The character
    // before the mark keeps 40, and the mark is recorded with advance 0, so its own 40 end at the
    // right edge: 80 + 40 + 40 = 160. Two marks take away 80, leaving 13, 13 and 14. A surrogate
    // pair has two advances, the second 0, but counts as one character when the space is shared.
    const Case cases[] = {
        {"an opening bracket goes to the next row, the gaps grow (remainder 0)",
         "あいう「えおか",
         4,
         2,
         {{Xl, Yt, "あいう", {60, 60, 40}, true},
          {Xl, Yt + RowH, "「えおか", {40, 40, 40, 40}, true}}},
        {"the remainder goes to the first gaps",
         "あいうえ「おか",
         5,
         2,
         {{Xl, Yt, "あいうえ", {54, 53, 53, 40}, true},
          {Xl, Yt + RowH, "「おか", {40, 40, 40}, true}}},
        {"a full stop is pulled up, the gaps shrink",
         "あいうえ。おか",
         4,
         2,
         {{Xl, Yt, "あいうえ。", {26, 27, 27, 40, 0}, true},
          {Xl, Yt + RowH, "おか", {40, 40}, true}}},
        {"two marks are pulled up, the first advances by its share",
         "あいうえ。」おか",
         4,
         2,
         {{Xl, Yt, "あいうえ。」", {13, 13, 14, 40, 40, 0}, true},
          {Xl, Yt + RowH, "おか", {40, 40}, true}}},
        {"a limit of 1 pulls only the full stop",
         "あいうえ。」おか",
         4,
         1,
         {{Xl, Yt, "あいうえ。", {26, 27, 27, 40, 0}, true},
          {Xl, Yt + RowH, "」おか", {40, 40, 40}, true}}},
        {"a surrogate pair is one character when the gaps are corrected",
         "あ𠀋う「えお",
         4,
         2,
         {{Xl, Yt, "あ𠀋う", {60, 60, 0, 40}, true},
          {Xl, Yt + RowH, "「えお", {40, 40, 40}, true}}},
        {"kinsoku 0 applies no rule",
         "あいう「えおか",
         4,
         0,
         {{Xl, Yt, "あいう「", {40, 40, 40, 40}, true},
          {Xl, Yt + RowH, "えおか", {40, 40, 40}, true}}},
    };
    for (const Case& c : cases) {
        SetUp();
        TStringList list = Lines({c.text});
        EXPECT_EQ(prev->StringListOut(list, {foJustify}, Xl, Columns(c.columns), Yt, Tall, RowH,
                                      c.kinsoku),
                  Yt + 2 * RowH)
            << c.name;
        EXPECT_EQ(Rows(), c.rows) << c.name;
    }
}

TEST_F(FlowTest, AnEmptyLineTakesARow) {
    TStringList list = Lines({"あ", "", "い"});
    EXPECT_EQ(prev->StringListOut(list, {foJustify}, Xl, Columns(5), Yt, Tall, RowH, 2),
              Yt + 3 * RowH);
    // The empty line moves y on by one row but leaves no text record, hence the jump from Yt to Yt
    // + 2 * RowH.
    EXPECT_EQ(Rows(), (std::vector<DrawnRow>{{Xl, Yt, "あ", {40}, true},
                                             {Xl, Yt + 2 * RowH, "い", {40}, true}}));
}

TEST_F(FlowTest, AnEmptyListDrawsNothing) {
    TStringList list;
    EXPECT_EQ(prev->StringListOut(list, {foJustify}, Xl, Columns(5), Yt, Tall, RowH, 2), Yt);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(FlowTest, TheColumnFillsAfterARowAtItsBottomAndKeepsTheRest) {
    // Height 100 with rows of 50: tops at 500, 550 and 600, then the column is full, in the
    // middle of the third line.
    TStringList list = Lines({"あい", "うえ", "おかきくけこ", "さし"});
    // A row may still start exactly at the bottom, 600, so three rows are drawn and the returned
    // y, 650, lies below the column.
    EXPECT_EQ(prev->StringListOut(list, {foJustify}, Xl, Columns(2), Yt, Yt + 100, RowH, 2),
              Yt + 150);
    ASSERT_EQ(list.Count(), 2);
    // The undrawn part of a line goes back to the front of the list, so the next call can carry on
    // from there.
    EXPECT_EQ(list.Strings(0), "きくけこ");
    EXPECT_EQ(list.Strings(1), "さし");
    EXPECT_EQ(Rows(), (std::vector<DrawnRow>{{Xl, Yt, "あい", {40, 40}, true},
                                             {Xl, Yt + 50, "うえ", {40, 40}, true},
                                             {Xl, Yt + 100, "おか", {40, 40}, true}}));
}

TEST_F(FlowTest, AColumnFullOfEmptyLinesLeavesTheRest) {
    TStringList list = Lines({"", "", "", "あ"});
    // Empty lines use up the column like drawn rows: two of them, at 500 and 550, fill it, and the
    // third stays in the list with the text after it.
    EXPECT_EQ(prev->StringListOut(list, {}, Xl, Columns(2), Yt, Yt + 50, RowH, 2), Yt + 100);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(0), "");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(FlowTest, AFlowThatCannotProgressEndsAsIfTheColumnWereFull) {
    // The column holds one character, and the only one that fits is an opening bracket.
    TStringList list = Lines({"あ「い"});
    // After "あ" the next row could hold just the bracket, which the rules send down again, so the
    // same row would come up without end. The flow stops there and counts the one row drawn.
    EXPECT_EQ(prev->StringListOut(list, {foJustify}, Xl, Columns(1), Yt, Tall, RowH, 2), Yt + RowH);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), "「い");
    EXPECT_EQ(Rows(), (std::vector<DrawnRow>{{Xl, Yt, "あ", {40}, true}}));
}

TEST_F(FlowTest, ANonPositiveRowHeightFlowsNothing) {
    // With such a height y would never move down to the bottom of the column, so the call returns
    // at once.
    for (const int32_t rowH : {0, -RowH}) {
        SetUp();
        TStringList list = Lines({"あいうえ", "", "お"});
        EXPECT_EQ(prev->StringListOut(list, {}, Xl, Columns(2), Yt, Yt, rowH, 2), Yt) << rowH;
        // The list must come back unchanged, the empty string in the middle included.
        EXPECT_EQ(list.Text(), "あいうえ\n\nお\n") << rowH;
        EXPECT_TRUE(Rows().empty()) << rowH;
    }
}

TEST_F(FlowTest, ThePageContinuesWithTheSameList) {
    TStringList list = Lines({"あいうえおか"});
    // The column takes rows at 500 and 550, two characters each, which leaves "おか" as the single
    // string for the next page.
    prev->StringListOut(list, {}, Xl, Columns(2), Yt, Yt + 50, RowH, 2);
    ASSERT_EQ(list.Count(), 1);
    prev->NewPage();
    // The call returns because the list is used up, not because the column is full, so y is one
    // row below the top.
    EXPECT_EQ(prev->StringListOut(list, {}, Xl, Columns(2), Yt, Yt + 50, RowH, 2), Yt + 50);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Rows(2), (std::vector<DrawnRow>{{Xl, Yt, "おか", {40, 40}, true}}));
}

}  // namespace
}  // namespace qv::test
