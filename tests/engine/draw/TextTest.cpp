// Anchored text and one line of text in a box, as recorded.

#include "tests/support/DrawFixture.h"

namespace qv::drawtest {
namespace {

// Draws text with the anchored output calls and the one-line box calls, then compares the recorded
// page with positions worked out from the font's own measurements. A test sets the font through
// prev(), measures through canvas() while the document is still open, draws, and then calls
// Finish() for the page whose Texts() come back in drawing order. Anchored positions subtract a
// share of the text size from the given point, with halves rounded up by HalfUp. Box positions use
// plain integer division instead, which rounds a positive half down, so the two groups need
// different formulas.
int32_t HalfUp(int32_t v) { return (v + 1) / 2; }

using DrawAnchored = DrawTest;

// The nine anchors of the first sample: each text lands with the named point of its cell on
// the crossing of its guide lines.
TEST_F(DrawAnchored, SampleOneAnchorsSitOnTheirCrossings) {
    // The font has to be set before anything is measured, because h and the widths below are only
    // valid for the font the texts are drawn with.
    prev().FontSize(20);
    prev().FontName(QStringLiteral("Courier New"));
    const int32_t h = canvas().TextHeight(QStringLiteral("Hg"));
    using Op = void (TCustomqvPrev::*)(int32_t, int32_t, const QString&);
    struct Case {
        Op op;
        int32_t x, y;
        const char* text;
        int horizontal;  // 0 left, 1 centre, 2 right
        int vertical;    // 0 top, 1 centre, 2 bottom
    };
    // The order of the rows matters: the recorded texts are matched to them by index. The last row
    // expects plain TextOut to place its text exactly as TextOutLT does, with no shift.
    const Case cases[] = {
        {&TCustomqvPrev::TextOutLT, 300, 425, "TextOutLT", 0, 0},
        {&TCustomqvPrev::TextOutLC, 300, 725, "TextOutLC", 0, 1},
        {&TCustomqvPrev::TextOutLB, 300, 1025, "TextOutLB", 0, 2},
        {&TCustomqvPrev::TextOutCT, 1025, 425, "TextOutCT", 1, 0},
        {&TCustomqvPrev::TextOutCC, 1025, 725, "TextOutCC", 1, 1},
        {&TCustomqvPrev::TextOutCB, 1025, 1025, "TextOutCB", 1, 2},
        {&TCustomqvPrev::TextOutRT, 1750, 425, "TextOutRT", 2, 0},
        {&TCustomqvPrev::TextOutRC, 1750, 725, "TextOutRC", 2, 1},
        {&TCustomqvPrev::TextOutRB, 1750, 1025, "TextOutRB", 2, 2},
        {&TCustomqvPrev::TextOut, 40, 50, "TextOut", 0, 0},
    };
    // Widths are measured while the canvas is still open and the font unchanged, one entry for
    // each case, so that widths[i] belongs to cases[i].
    std::vector<int32_t> widths;
    for (const Case& c : cases) {
        widths.push_back(canvas().TextWidth(QString::fromLatin1(c.text)));
        (prev().*c.op)(c.x, c.y, QString::fromLatin1(c.text));
    }
    const Page page = Finish();
    const std::vector<Drawn> texts = page.Texts();
    // This has to stop the test on a mismatch, since the loop uses the index of a text to read
    // cases and widths as well.
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < texts.size(); ++i) {
        const Case& c = cases[i];
        const int32_t w = widths[i];
        // The shift to the left is nothing, half the width or the full width. A centred text 101
        // wide at x 1025 would start at 1025 - 51 = 974.
        const int32_t dx = c.horizontal == 0 ? 0 : c.horizontal == 1 ? HalfUp(w) : w;
        const int32_t dy = c.vertical == 0 ? 0 : c.vertical == 1 ? HalfUp(h) : h;
        EXPECT_EQ(texts[i].text, QString::fromLatin1(c.text));
        EXPECT_EQ((POINT{texts[i].rec.a, texts[i].rec.b}), (POINT{c.x - dx, c.y - dy})) << c.text;
        // A hollow brush is expected with each text, so no cell background is filled over the
        // guide lines.
        EXPECT_EQ(texts[i].brush.lbStyle, BS_NULL) << c.text;
        EXPECT_EQ(texts[i].TextWidth(), w) << c.text;
    }
}

// Halves are rounded up: a text 101 wide with a line height of 37 lands 51 left and 19 up.
TEST_F(DrawAnchored, CentreRoundsOddHalvesUp) {
    prev().FontName(QStringLiteral("Times New Roman"));
    // A positive height asks for the height of the whole cell, a negative one for that of the em.
    // That is why "Hg" measures exactly 37 below.
    prev().FontHeight(37);
    const QString text = QStringLiteral("Anchor");
    // Both sizes must be odd for the rounding to show. If the font gave other sizes, the fixed
    // numbers further down would mean nothing, so the test stops here.
    ASSERT_EQ(canvas().TextWidth(text), 101);
    ASSERT_EQ(canvas().TextHeight(QStringLiteral("Hg")), 37);
    prev().TextOutCC(1000, 1000, text);
    prev().TextOutRC(1000, 1000, text);
    prev().TextOutCB(1000, 1000, text);
    const Page page = Finish();
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(texts.size(), 3u);
    // (101 + 1) / 2 is 51 and (37 + 1) / 2 is 19, which puts the text at 949, 981. Rounding down
    // would give 950, 982.
    EXPECT_EQ((POINT{texts[0].rec.a, texts[0].rec.b}), (POINT{1000 - 51, 1000 - 19}));
    // Right and bottom anchors subtract the full size, so no rounding takes part in them: x is 899
    // here, and y is 963 in the next check.
    EXPECT_EQ((POINT{texts[1].rec.a, texts[1].rec.b}), (POINT{1000 - 101, 1000 - 19}));
    EXPECT_EQ((POINT{texts[2].rec.a, texts[2].rec.b}), (POINT{1000 - 51, 1000 - 37}));
}

// The vertical reference is the cell of "Hg", whatever the text holds.
TEST_F(DrawAnchored, BottomIsTheFullCellBelowTheTopForAnyText) {
    prev().FontSize(20);
    const int32_t h = canvas().TextHeight(QStringLiteral("Hg"));
    // "ace" has no ascenders or descenders, so a height taken from the visible letters would come
    // out smaller than h and fail the check.
    prev().TextOutLT(100, 800, QStringLiteral("ace"));
    prev().TextOutLB(100, 800, QStringLiteral("ace"));
    const Page page = Finish();
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rec.b - texts[1].rec.b, h);
}

TEST_F(DrawAnchored, EmptyTextShowsNothingAndClearsTheBrush) {
    // The brush starts out solid so that the change to bsClear can be seen even though there is no
    // text to draw.
    prev().BrushStyle(bsSolid);
    prev().TextOutRT(100, 100, QString());
    EXPECT_EQ(canvas().Brush().Style(), bsClear);
    const Page page = Finish();
    // An empty text may be recorded or left out altogether; both pass, as long as no characters
    // appear.
    for (const Drawn& d : page.Texts()) EXPECT_TRUE(d.text.isEmpty());
}

using DrawBoxed = DrawTest;

// Sample two's nine boxes: one clipped line, aligned as the name says, on a transparent
// background.
TEST_F(DrawBoxed, NineAlignmentsInTheirBoxes) {
    prev().FontSize(20);
    prev().FontName(QStringLiteral("Courier New"));
    TEXTMETRICW tm{};
    // The metrics are those of the font selected into the canvas at this moment, so the call has
    // to follow the two font settings.
    GetTextMetricsW(canvas().Handle(), &tm);
    const int32_t lineHeight = tm.tmHeight;
    using Op = void (TCustomqvPrev::*)(int32_t, int32_t, int32_t, int32_t, const QString&);
    struct Case {
        Op op;
        RECT box;
        const char* text;
        int horizontal;
        int vertical;
    };
    // Each RECT is written left, top, right, bottom. The boxes are 550 wide and 150 high, in three
    // columns and three rows.
    const Case cases[] = {
        {&TCustomqvPrev::TextRectLT, {150, 300, 700, 450}, "TextRectLT", 0, 0},
        {&TCustomqvPrev::TextRectLC, {150, 600, 700, 750}, "TextRectLC", 0, 1},
        {&TCustomqvPrev::TextRectLB, {150, 900, 700, 1050}, "TextRectLB", 0, 2},
        {&TCustomqvPrev::TextRectCT, {750, 300, 1300, 450}, "TextRectCT", 1, 0},
        {&TCustomqvPrev::TextRectCC, {750, 600, 1300, 750}, "TextRectCC", 1, 1},
        {&TCustomqvPrev::TextRectCB, {750, 900, 1300, 1050}, "TextRectCB", 1, 2},
        {&TCustomqvPrev::TextRectRT, {1350, 300, 1900, 450}, "TextRectRT", 2, 0},
        {&TCustomqvPrev::TextRectRC, {1350, 600, 1900, 750}, "TextRectRC", 2, 1},
        {&TCustomqvPrev::TextRectRB, {1350, 900, 1900, 1050}, "TextRectRB", 2, 2},
    };
    for (const Case& c : cases) {
        // The drawing calls take left, right, top, bottom, which is not the order of the RECT
        // fields, so the members are passed one by one.
        prev().Rectangle(c.box.left, c.box.right, c.box.top, c.box.bottom);
        (prev().*c.op)(c.box.left, c.box.right, c.box.top, c.box.bottom,
                       QString::fromLatin1(c.text));
    }
    const Page page = Finish();
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < texts.size(); ++i) {
        const Case& c = cases[i];
        const Drawn& t = texts[i];
        const int32_t w = t.TextWidth();
        const int32_t boxW = c.box.right - c.box.left;
        const int32_t boxH = c.box.bottom - c.box.top;
        // The halves are cut off here, not rounded up: a text 101 wide in a box of 550 starts (550
        // - 101) / 2 = 224 from the left edge.
        const int32_t x = c.horizontal == 0   ? c.box.left
                          : c.horizontal == 1 ? c.box.left + (boxW - w) / 2
                                              : c.box.right - w;
        // The height of the line comes from the font, not from the text. A line of 37 centred in a
        // box of 150 would start 56 below its top.
        const int32_t y = c.vertical == 0   ? c.box.top
                          : c.vertical == 1 ? c.box.top + (boxH - lineHeight) / 2
                                            : c.box.bottom - lineHeight;
        EXPECT_EQ(t.text, QString::fromLatin1(c.text));
        EXPECT_EQ((POINT{t.rec.a, t.rec.b}), (POINT{x, y})) << c.text;
        EXPECT_TRUE(t.run.hasRect) << c.text;
        // The rectangle stored with the text is the whole box, not the smaller area that the
        // characters cover.
        EXPECT_EQ(t.run.rect, c.box) << c.text;
        EXPECT_EQ(t.bkMode, TRANSPARENT) << c.text;
    }
}

TEST_F(DrawBoxed, WideTextIsCutAtBothEdgesOfItsBox) {
    prev().FontSize(20);
    const QString text = QStringLiteral("A line far wider than its little box");
    prev().TextRectCC(500, 700, 100, 200, text);
    const Page page = Finish();
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(texts.size(), 1u);
    // The free space is negative for a text wider than the box, so centring moves its start left
    // of the box. A width of 400 in this box of 200 would run from 400 to 800.
    EXPECT_LT(texts[0].rec.a, 500);
    EXPECT_GT(texts[0].rec.a + texts[0].TextWidth(), 700);
    EXPECT_EQ(texts[0].run.rect, (RECT{500, 100, 700, 200}));
    // The characters are recorded at their full width; the clipping flag is what limits the
    // visible part to the rectangle.
    EXPECT_NE(texts[0].run.options & ETO_CLIPPED, 0u);
}

TEST_F(DrawBoxed, AmpersandUnderlinesTheNextCharacterAndTwoShowOne) {
    prev().FontSize(20);
    prev().TextRectLT(100, 900, 100, 300, QStringLiteral("A&B"));
    prev().TextRectLT(100, 900, 400, 600, QStringLiteral("A&&B"));
    prev().TextRectLT(100, 900, 700, 900, QStringLiteral("Line\nbreak\there"));
    const Page page = Finish();
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("AB"));
    EXPECT_EQ(texts[1].text, QStringLiteral("A&B"));
    // One line: the break and the tab are passed on as they are.
    EXPECT_EQ(texts[2].text, QStringLiteral("Line\nbreak\there"));
    // The underline bar sits under the B only.
    const std::vector<Drawn> bars = page.Of(RecordOp::FillRect);
    // Three texts give one bar: the doubled ampersand stands for a character and underlines
    // nothing, and the third text has no ampersand.
    ASSERT_EQ(bars.size(), 1u);
    // The advance of "A" leads from the start of the text to the left edge of "B", and the advance
    // of "B" gives the length of the bar.
    const int32_t bStart = texts[0].rec.a + texts[0].advances[0];
    EXPECT_EQ(bars[0].rec.a, bStart);
    EXPECT_EQ(bars[0].rec.c, bStart + texts[0].advances[1]);
}

}  // namespace
}  // namespace qv::drawtest
