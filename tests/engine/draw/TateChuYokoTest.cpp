// Upright runs in vertical columns: which runs are set across, where their one cell sits, and
// the condensing of runs wider than the column.

#include "platform/core/Strings.h"
#include "tests/support/DrawFixture.h"

#include <array>
#include <cstring>
#include <iterator>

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

// Every anchored call in an "@" face running down is a column: the run stands across in its
// one cell, centred, condensed when four digits; the column sits where the call's anchors put
// a text as long as its cells ("12番" is two cells, 200 long).
TEST_F(DrawTateChuYoko, AnchoredCallsSetRunsAcross) {
    UseGothic(-100);
    TEXTMETRICW horizontal{};
    GetTextMetricsW(canvas().Handle(), &horizontal);
    prev().FontName(QStringLiteral("@IPAGothic"));
    canvas().Font().SetOrientation(2700);
    const int32_t w = ColumnWidth();
    const int32_t h = canvas().TextHeight(QStringLiteral("Hg"));
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas().Handle(), &tm);
    prev().SetTateChuYoko(true);
    using At = void (TCustomqvPrev::*)(int32_t, int32_t, const QString&);
    using In = void (TCustomqvPrev::*)(int32_t, int32_t, int32_t, int32_t, const QString&);
    struct Case {
        const char* name;
        At at;  // drawn at (1000, 400)
        In in;  // or in the box 1000..1600 x 400..1000
        POINT origin;
    };
    const int32_t hc = (h + 1) / 2;
    const int32_t boxMiddle = 400 + (600 - tm.tmHeight) / 2;
    const int32_t boxBottom = 1000 - tm.tmHeight;
    const Case cases[] = {
        {"TextOut", &TCustomqvPrev::TextOut, nullptr, {1000, 400}},
        {"TextOutLT", &TCustomqvPrev::TextOutLT, nullptr, {1000, 400}},
        {"TextOutCT", &TCustomqvPrev::TextOutCT, nullptr, {900, 400}},
        {"TextOutRT", &TCustomqvPrev::TextOutRT, nullptr, {800, 400}},
        {"TextOutLC", &TCustomqvPrev::TextOutLC, nullptr, {1000, 400 - hc}},
        {"TextOutCC", &TCustomqvPrev::TextOutCC, nullptr, {900, 400 - hc}},
        {"TextOutRC", &TCustomqvPrev::TextOutRC, nullptr, {800, 400 - hc}},
        {"TextOutLB", &TCustomqvPrev::TextOutLB, nullptr, {1000, 400 - h}},
        {"TextOutCB", &TCustomqvPrev::TextOutCB, nullptr, {900, 400 - h}},
        {"TextOutRB", &TCustomqvPrev::TextOutRB, nullptr, {800, 400 - h}},
        {"TextRectLT", nullptr, &TCustomqvPrev::TextRectLT, {1000, 400}},
        {"TextRectCT", nullptr, &TCustomqvPrev::TextRectCT, {1200, 400}},
        {"TextRectRT", nullptr, &TCustomqvPrev::TextRectRT, {1400, 400}},
        {"TextRectLC", nullptr, &TCustomqvPrev::TextRectLC, {1000, boxMiddle}},
        {"TextRectCC", nullptr, &TCustomqvPrev::TextRectCC, {1200, boxMiddle}},
        {"TextRectRC", nullptr, &TCustomqvPrev::TextRectRC, {1400, boxMiddle}},
        {"TextRectLB", nullptr, &TCustomqvPrev::TextRectLB, {1000, boxBottom}},
        {"TextRectCB", nullptr, &TCustomqvPrev::TextRectCB, {1200, boxBottom}},
        {"TextRectRB", nullptr, &TCustomqvPrev::TextRectRB, {1400, boxBottom}},
        {"TextRectCCEx", nullptr, &TCustomqvPrev::TextRectCCEx, {1200, boxMiddle}},
    };
    const auto draw = [&](const Case& c, const QString& text) {
        if (c.at)
            (prev().*c.at)(1000, 400, text);
        else
            (prev().*c.in)(1000, 1600, 400, 1000, text);
    };
    for (const Case& c : cases) {
        draw(c, QStringLiteral("12番"));
        draw(c, QStringLiteral("2027年"));
    }
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 4 * std::size(cases));
    const int32_t condensed = TCustomqvPrev::Roundoff(horizontal.tmAveCharWidth * w / 200.0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const POINT o = c.origin;
        const Drawn& two = t[4 * i];
        const Drawn& four = t[4 * i + 2];
        EXPECT_EQ(two.text, QStringLiteral("12")) << c.name;
        EXPECT_EQ(two.FaceName(), QStringLiteral("IPAGothic")) << c.name;
        EXPECT_EQ(two.font.lfEscapement, 0) << c.name;
        EXPECT_EQ(two.font.lfWidth, 0) << c.name;
        EXPECT_EQ((POINT{two.rec.a, two.rec.b}),
                  (POINT{TCustomqvPrev::Roundoff(o.x - w / 2.0 - 50),
                         TCustomqvPrev::Roundoff(o.y + (100 - w) / 2.0)}))
            << c.name;
        EXPECT_EQ(t[4 * i + 1].text, QStringLiteral("番")) << c.name;
        EXPECT_EQ((POINT{t[4 * i + 1].rec.a, t[4 * i + 1].rec.b}), (POINT{o.x, o.y + 100}))
            << c.name;
        EXPECT_EQ(four.text, QStringLiteral("2027")) << c.name;
        EXPECT_EQ(four.font.lfWidth, condensed) << c.name;
        EXPECT_EQ(four.rec.a, TCustomqvPrev::Roundoff(o.x - w / 2.0 - four.TextWidth() / 2.0))
            << c.name;
        EXPECT_EQ(t[4 * i + 3].text, QStringLiteral("年")) << c.name;
        EXPECT_EQ((POINT{t[4 * i + 3].rec.a, t[4 * i + 3].rec.b}), (POINT{o.x, o.y + 100}))
            << c.name;
    }
}

// Outside a column the marks neither draw nor count: each horizontal call draws a marked run
// exactly as the same text without them (page 1 marked, page 2 plain).
TEST_F(DrawTateChuYoko, MarksInHorizontalCallsDrawNothing) {
    UseGothic(-100);
    prev().SetTateChuYoko(true);
    const QString marked =
        QStringLiteral("第") + kTateChuYokoBegin + QStringLiteral("12") + kTateChuYokoEnd + "号";
    const auto drawAll = [&](const QString& text) {
        prev().TextOut(100, 200, text);
        prev().TextOutCC(800, 200, text);
        prev().TextOutRB(1500, 200, text);
        prev().TextRectLT(100, 1500, 400, 600, text);
        prev().TextRectRB(100, 1500, 400, 600, text);
        prev().TextRectJust(100, 1500, 700, 900, text);
        prev().TextRectFit(100, 1500, 1000, 1200, 6, text);
        prev().TextRectCCEx(100, 300, 1300, 1500, text);  // too narrow: justified
        prev().TextRectLCEx(100, 1500, 1300, 1500, text);
        prev().TextSpecial(100, 1600, 0, 50, text);
        prev().TextSpecial(800, 1600, 270, 100, text);  // rotated, not a column
        TStringList rows;
        rows.Add(text + text + text + text);  // flowed over several rows
        prev().StringListOut(rows, {foJustify}, 100, 700, 1700, 2400, 100, 2);
    };
    drawAll(marked);
    prev().NewPage();
    drawAll(QStringLiteral("第12号"));
    prev().EndDoc();
    const std::vector<Drawn> withMarks = Page(prev().StoredPage(0).Data()).Texts();
    const std::vector<Drawn> without = Page(prev().StoredPage(1).Data()).Texts();
    ASSERT_EQ(withMarks.size(), without.size());
    for (size_t i = 0; i < without.size(); ++i) {
        const Drawn& m = withMarks[i];
        const Drawn& p = without[i];
        EXPECT_EQ(m.text, p.text) << i;
        EXPECT_EQ(m.advances, p.advances) << i;
        EXPECT_EQ((std::array{m.rec.a, m.rec.b, m.rec.c, m.rec.d}),
                  (std::array{p.rec.a, p.rec.b, p.rec.c, p.rec.d}))
            << i;
        EXPECT_EQ(std::memcmp(&m.font, &p.font, sizeof(LOGFONTW)), 0) << i;
        EXPECT_EQ(m.run.hasRect, p.run.hasRect) << i;
        if (m.run.hasRect && p.run.hasRect) {
            EXPECT_EQ(
                (std::array{m.run.rect.left, m.run.rect.top, m.run.rect.right, m.run.rect.bottom}),
                (std::array{p.run.rect.left, p.run.rect.top, p.run.rect.right, p.run.rect.bottom}))
                << i;
        }
    }
}

}  // namespace
}  // namespace qv::drawtest
