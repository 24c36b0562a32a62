// Upright runs in vertical columns: which runs are set across, where their one cell sits, and
// the condensing of runs wider than the column.

#include "tests/support/DrawFixture.h"

namespace qv::drawtest {
namespace {

class DrawTateChuYoko : public DrawTest {
  protected:
    // The column of a box from x 100 to 300: its right edge and width, for text in IPAGothic at
    // -100 (full-width cells 100 long).
    int32_t ColumnWidth() { return canvas().TextExtent(QStringLiteral("０")).cy; }
    int32_t RightEdge() { return TCustomqvPrev::Roundoff(400 / 2.0 + ColumnWidth() / 2.0); }
};

// A two-digit house number stands across the column in one cell: its own horizontal face,
// centred across the column and in its cell, between characters set along the column.
TEST_F(DrawTateChuYoko, TwoDigitsStandAcrossInOneCell) {
    UseGothic(-100);
    prev().SetTateChuYoko(true);
    const int32_t x = RightEdge();
    const int32_t w = ColumnWidth();
    prev().TextRectJustTate(100, 300, 200, 500, QStringLiteral("12番地"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, QStringLiteral("12"));
    EXPECT_EQ(t[0].FaceName(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(t[0].font.lfEscapement, 0);
    EXPECT_EQ(t[0].font.lfWidth, 0);
    EXPECT_EQ(t[0].TextWidth(), 100);
    EXPECT_EQ(t[0].rec.a, TCustomqvPrev::Roundoff(x - w / 2.0 - 50));
    EXPECT_EQ(t[0].rec.b, TCustomqvPrev::Roundoff(200 + (100 - w) / 2.0));
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(t[k].FaceName(), QStringLiteral("@IPAGothic"));
        EXPECT_EQ(t[k].font.lfEscapement, 2700);
        EXPECT_EQ((POINT{t[k].rec.a, t[k].rec.b}), (POINT{x, 200 + 100 * k}));
    }
}

// Four digits are twice as wide as the column: their face is condensed so that they fill it,
// still centred across it.
TEST_F(DrawTateChuYoko, FourDigitsAreCondensedToTheColumn) {
    UseGothic(-100);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas().Handle(), &tm);
    prev().SetTateChuYoko(true);
    const int32_t x = RightEdge();
    const int32_t w = ColumnWidth();
    prev().TextRectJustTate(100, 300, 200, 500, QStringLiteral("2027年"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, QStringLiteral("2027"));
    EXPECT_EQ(t[0].font.lfWidth, TCustomqvPrev::Roundoff(tm.tmAveCharWidth * w / 200.0));
    EXPECT_LE(t[0].TextWidth(), w + 2);
    EXPECT_GE(t[0].TextWidth(), w - 4);
    EXPECT_EQ(t[0].rec.a, TCustomqvPrev::Roundoff(x - w / 2.0 - t[0].TextWidth() / 2.0));
    // The two cells fill the 300 of the column: 年 ends at its bottom.
    EXPECT_EQ(t[1].text, QStringLiteral("年"));
    EXPECT_EQ(t[1].rec.b + t[1].TextWidth(), 500);
}

// Which runs go across: 2 to 4 digits when switched on, Latin letters with their option, any
// run between the marks; a single digit takes its full-width form, longer runs stay along.
TEST_F(DrawTateChuYoko, RunsSetAcrossByTheSettingsAndTheMarks) {
    UseGothic(-100);
    struct Case {
        bool on;
        bool latin;
        QString text;
        QStringList cells;  // across runs in brackets
    };
    const QString begin(kTateChuYokoBegin);
    const QString end(kTateChuYokoEnd);
    const Case cases[] = {
        {false, false, "12番地", {"1", "2", "番", "地"}},
        {true, false, "12番地", {"[12]", "番", "地"}},
        {true, false, "3番", {"３", "番"}},
        {true, false, "12345号", {"1", "2", "3", "4", "5", "号"}},
        {true, false, "AB棟", {"A", "B", "棟"}},
        {true, true, "AB棟", {"[AB]", "棟"}},
        {true, true, "B2棟", {"[B2]", "棟"}},
        {false, false, "第" + begin + "ABCDE" + end + "号", {"第", "[ABCDE]", "号"}},
        {false, false, "第" + begin + "!?", {"第", "[!?]"}},
        {true, false, "第" + end + "12", {"第", "[12]"}},
    };
    for (const Case& c : cases) {
        prev().SetTateChuYoko(c.on);
        prev().SetTateChuYokoLatin(c.latin);
        prev().TextRectJustTate(100, 300, 200, 1000, c.text);
    }
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    size_t next = 0;
    for (const Case& c : cases) {
        QStringList cells;
        for (qsizetype k = 0; k < c.cells.size() && next < t.size(); ++k, ++next)
            cells << (t[next].font.lfEscapement == 0 ? "[" + t[next].text + "]" : t[next].text);
        EXPECT_EQ(cells, c.cells) << c.text.toStdString();
    }
    EXPECT_EQ(next, t.size());
}

// A column of one cell, or of none, is centred in the box like any one-character column.
TEST_F(DrawTateChuYoko, AColumnOfOneCellIsCentred) {
    UseGothic(-100);
    prev().SetTateChuYoko(true);
    prev().TextRectJustTate(100, 300, 200, 500, QStringLiteral("12"));
    prev().TextRectJustTate(100, 300, 200, 500, QString(kTateChuYokoBegin) + kTateChuYokoEnd);
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_GE(t.size(), 1u);
    EXPECT_EQ(t[0].text, QStringLiteral("12"));
    EXPECT_TRUE(t[0].run.hasRect);
    for (size_t i = 1; i < t.size(); ++i) EXPECT_EQ(t[i].text, QString());
}

// TextSpecial in an "@" face running down is a column too; rotated any other way, or in a face
// set sideways, the text stays one run.
TEST_F(DrawTateChuYoko, AtFacesRunningDownSetRunsAcross) {
    prev().FontName(QStringLiteral("@IPAGothic"));
    prev().FontHeight(-100);
    const int32_t w = ColumnWidth();
    prev().SetTateChuYoko(true);
    prev().TextSpecial(1000, 200, 270, 100, QStringLiteral("12番"));
    prev().TextSpecial(1000, 800, 0, 100, QStringLiteral("12番"));
    UseGothic(-100);
    prev().TextSpecial(600, 200, 270, 100, QStringLiteral("12番"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, QStringLiteral("12"));
    EXPECT_EQ(t[0].font.lfEscapement, 0);
    EXPECT_EQ(t[0].FaceName(), QStringLiteral("IPAGothic"));
    EXPECT_EQ((POINT{t[0].rec.a, t[0].rec.b}),
              (POINT{TCustomqvPrev::Roundoff(1000 - w / 2.0 - 50),
                     TCustomqvPrev::Roundoff(200 + (100 - w) / 2.0)}));
    EXPECT_EQ(t[1].text, QStringLiteral("番"));
    EXPECT_EQ((POINT{t[1].rec.a, t[1].rec.b}), (POINT{1000, 300}));
    EXPECT_EQ(t[1].font.lfEscapement, 2700);
    EXPECT_EQ(t[2].text, QStringLiteral("12番"));
    EXPECT_EQ(t[3].text, QStringLiteral("12番"));
}

TEST_F(DrawTateChuYoko, TextOutInAnAtFaceRunningDownIsAColumn) {
    prev().FontName(QStringLiteral("@IPAGothic"));
    prev().FontHeight(-100);
    const int32_t w = ColumnWidth();
    prev().SetTateChuYoko(true);
    prev().TextOut(1000, 800, QStringLiteral("12番"));  // not running down: one run
    canvas().Font().SetOrientation(2700);
    prev().TextOut(1000, 200, QStringLiteral("12番"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, QStringLiteral("12番"));
    EXPECT_EQ(t[1].text, QStringLiteral("12"));
    EXPECT_EQ(t[1].font.lfEscapement, 0);
    EXPECT_EQ(t[1].rec.a, TCustomqvPrev::Roundoff(1000 - w / 2.0 - 50));
    EXPECT_EQ((POINT{t[2].rec.a, t[2].rec.b}), (POINT{1000, 300}));
    EXPECT_EQ(t[2].FaceName(), QStringLiteral("@IPAGothic"));
}

}  // namespace
}  // namespace qv::drawtest
