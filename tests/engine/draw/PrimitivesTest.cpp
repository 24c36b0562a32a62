// Drawing state and primitives: rounding, font sizes, the pen rules, and the shapes as they
// land in the recorded page.

#include "tests/support/DescribedPrinters.h"
#include "tests/support/DrawFixture.h"

#include <cmath>
#include <limits>

namespace qv::drawtest {
namespace {

// Ties are the point of the table. Half-to-even rounding would turn 2.5 into 2 and 0.5 into 0, and
// floor(x + 0.5) would turn -2.5 into -2 and -1.5 into -1. The drawing tests below rely on this
// rule for sizes and centres.
TEST(DrawRoundoff, RoundsHalfAwayFromZero) {
    struct Case {
        double x;
        int32_t expected;
    };
    const Case cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.4, 0},
                          {0.5, 1}, {0.0, 0},   {-1.5, -2},  {37.04, 37}};
    for (const Case& c : cases) EXPECT_EQ(TCustomqvPrev::Roundoff(c.x), c.expected) << c.x;
}

// Converting a double outside the int32_t range is undefined in C++, so the limits have to be
// applied before the cast. NaN compares false with both limits and needs its own result, 0.
TEST(DrawRoundoff, SaturatesOutsideTheCoordinateRange) {
    EXPECT_EQ(TCustomqvPrev::Roundoff(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TCustomqvPrev::Roundoff(-1e300), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TCustomqvPrev::Roundoff(std::nan("")), 0);
}

// The canvas is null until a document begins, so each setter and drawing call here has to cope
// with that by itself. The list mixes plain setters, shapes and the text operations that build
// temporary fonts.
TEST(DrawNoCanvas, OperationsBeforeTheFirstDocumentDoNothing) {
    test::UseDescribedPrinters({DrawTestPrinter()});
    {
        // The inner block destroys prev before PrintingSystem::Reset() below takes the described
        // printer away.
        DrawPrev prev;
        ASSERT_EQ(prev.Canvas(), nullptr);
        prev.BrushColor(clRed);
        prev.FontCharset(SHIFTJIS_CHARSET);
        prev.FontSize(12);
        prev.PenStyle(psDot);
        prev.Line(0, 10, 0, 10);
        prev.Circle(5, 5, 3);
        prev.TextOutCC(5, 5, QStringLiteral("x"));
        prev.TextRectJust(0, 100, 0, 100, QStringLiteral("xy"));
        prev.TextSpecial(0, 0, 90, 100, QStringLiteral("x"));
        prev.ZipOut(QStringLiteral("1234567"), 0, 0, true, 0);
        // Still null at the end: none of the calls may create a canvas on demand.
        EXPECT_EQ(prev.Canvas(), nullptr);
    }
    PrintingSystem::Reset();
}

using DrawFont = DrawTest;

// Page units are 254 to the inch and points 72, so the height is -points * 254 / 72, rounded. 20
// points give 70.56 and so -71, 10.5 give 37.04 and so -37, 9 give 31.75 and so -32.
TEST_F(DrawFont, FontSizeGivesTheNegativeCharacterHeight) {
    struct Case {
        double points;
        int32_t height;
    };
    const Case cases[] = {{20, -71}, {10.5, -37}, {12, -42}, {9, -32}};
    for (const Case& c : cases) {
        prev().FontSize(c.points);
        EXPECT_EQ(canvas().Font().Height(), c.height) << c.points;
    }
    // FontHeight passes its number on unchanged, sign included. In a GDI font a positive height
    // means the cell and a negative one the character, so flipping the sign would change the size
    // of the text.
    prev().FontHeight(50);
    EXPECT_EQ(canvas().Font().Height(), 50);
}

// The source font is set to 96 pixels per inch, and its height must arrive as the bare number.
// Scaling it to 254 per inch, for example, would turn -20 into -53.
TEST_F(DrawFont, FontAssignKeepsTheHeightNumberAcrossResolutions) {
    TFont source;
    source.SetPixelsPerInch(96);
    source.SetName(QStringLiteral("IPAMincho"));
    source.SetHeight(-20);
    source.SetStyle({fsBold});
    prev().FontAssign(source);
    EXPECT_EQ(canvas().Font().Height(), -20);
    EXPECT_EQ(canvas().Font().Name(), QStringLiteral("IPAMincho"));
    EXPECT_TRUE(canvas().Font().Style().Contains(fsBold));
}

TEST_F(DrawFont, CharsetNameColourAndStyleReachTheCanvasFont) {
    prev().FontCharset(SHIFTJIS_CHARSET);
    prev().FontName(QStringLiteral("IPAGothic"));
    prev().FontColor(clNavy);
    prev().FontStyle({fsItalic, fsUnderline});
    const TFont& f = canvas().Font();
    EXPECT_EQ(f.Charset(), SHIFTJIS_CHARSET);
    EXPECT_EQ(f.Name(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(f.Color(), clNavy);
    // The extra parentheses keep the comma inside the braces from being read by the preprocessor
    // as a separator of macro arguments. The POINT and RECT comparisons below need them too.
    EXPECT_EQ(f.Style(), (TFontStyles{fsItalic, fsUnderline}));
}

using DrawPen = DrawTest;

// A width of 1 becomes 0 for psDash and psDot only. Dash-dot and dash-dot-dot keep 1, and wider
// pens keep their width. The rule has to work from both sides: when the style changes on a pen of
// width 1, and when width 1 is set on a dashed or dotted pen.
TEST_F(DrawPen, DashedAndDottedPensNeverKeepWidthOne) {
    enum class Call { PenStyle, LineStyle, PenWidth, LineWidth };
    struct Case {
        const char* name;
        int32_t startWidth;
        TPenStyle startStyle;
        Call call;
        // Holds a pen style or a width, depending on call, which is why the switch casts it back
        // for the style setters.
        int value;
        // The width and style expected after the call; the two start fields above describe the pen
        // before it.
        int32_t width;
        TPenStyle style;
    };
    // The change to 0 is not undone: going from dot to solid leaves 0, and only an explicit width
    // of 1 on the solid pen brings 1 back.
    const Case cases[] = {
        {"dot on width 1", 1, psSolid, Call::PenStyle, psDot, 0, psDot},
        {"dash on width 1", 1, psSolid, Call::LineStyle, psDash, 0, psDash},
        {"dot on width 2", 2, psSolid, Call::PenStyle, psDot, 2, psDot},
        {"dash-dot on width 1", 1, psSolid, Call::PenStyle, psDashDot, 1, psDashDot},
        {"dash-dot-dot on width 1", 1, psSolid, Call::PenStyle, psDashDotDot, 1, psDashDotDot},
        {"width 1 on dash", 0, psDash, Call::PenWidth, 1, 0, psDash},
        {"width 1 on dot", 0, psDot, Call::LineWidth, 1, 0, psDot},
        {"width 3 on dash", 0, psDash, Call::PenWidth, 3, 3, psDash},
        {"width 1 on dash-dot", 0, psDashDot, Call::PenWidth, 1, 1, psDashDot},
        {"solid after dot keeps 0", 0, psDot, Call::PenStyle, psSolid, 0, psSolid},
        {"width 1 on solid", 0, psSolid, Call::PenWidth, 1, 1, psSolid},
    };
    for (const Case& c : cases) {
        // The start state is written straight to the canvas pen, so each case begins from exactly
        // the listed pair and not from what the previous case left.
        canvas().Pen().SetWidth(c.startWidth);
        canvas().Pen().SetStyle(c.startStyle);
        switch (c.call) {
            case Call::PenStyle:
                prev().PenStyle(static_cast<TPenStyle>(c.value));
                break;
            case Call::LineStyle:
                prev().LineStyle(static_cast<TPenStyle>(c.value));
                break;
            case Call::PenWidth:
                prev().PenWidth(c.value);
                break;
            case Call::LineWidth:
                prev().LineWidth(c.value);
                break;
        }
        EXPECT_EQ(canvas().Pen().Width(), c.width) << c.name;
        EXPECT_EQ(canvas().Pen().Style(), c.style) << c.name;
    }
}

// PenColor and LineColor write the same pen colour, so the blue replaces the red.
TEST_F(DrawPen, ColourAndBrushSettersReachTheCanvas) {
    prev().PenColor(clRed);
    EXPECT_EQ(canvas().Pen().Color(), clRed);
    prev().LineColor(clBlue);
    EXPECT_EQ(canvas().Pen().Color(), clBlue);
    prev().BrushColor(clYellow);
    prev().BrushStyle(bsDiagCross);
    EXPECT_EQ(canvas().Brush().Color(), clYellow);
    EXPECT_EQ(canvas().Brush().Style(), bsDiagCross);
}

using DrawShapes = DrawTest;

// The drawing calls take x1, x2, y1, y2, while the records hold left, top, right, bottom.
// Rectangle(150, 700, 300, 450) is therefore recorded as 150, 300, 700, 450. A Line becomes a
// MoveTo and a LineTo, so these eleven calls give thirteen records.
TEST_F(DrawShapes, ShapesLandAtTheirCorners) {
    prev().Line(150, 700, 425, 425);
    prev().Line(300, 300, 300, 550);
    prev().Rectangle(150, 700, 300, 450);
    prev().FillRect(10, 20, 30, 40);
    prev().FrameRect(11, 21, 31, 41);
    // The last argument is the diameter, and half of it is rounded before it is applied to the
    // centre. For 5, 2.5 becomes 3 and the box runs from 97 to 103. Rounding the corner instead
    // would give 98, since 100 - 2.5 is 97.5.
    prev().Circle(100, 100, 5);
    // Width and height are halved separately: 40 gives 20 and so 80 to 120, while 21 gives 10.5,
    // rounded to 11, and so 89 to 111.
    prev().Ellipse(100, 100, 40, 21);
    prev().Circle(50, 60, 7);
    prev().MoveTo(1, 2);
    prev().LineTo(3, 4);
    prev().LineTo(5, 6);
    const Page page = Finish();

    struct Expected {
        RecordOp op;
        int32_t a, b, c, d;
    };
    const Expected expected[] = {
        {RecordOp::MoveTo, 150, 425, 0, 0},
        {RecordOp::LineTo, 700, 425, 0, 0},
        {RecordOp::MoveTo, 300, 300, 0, 0},
        {RecordOp::LineTo, 300, 550, 0, 0},
        {RecordOp::Rectangle, 150, 300, 700, 450},
        {RecordOp::FillRect, 10, 30, 20, 40},
        {RecordOp::FrameRect, 11, 31, 21, 41},
        {RecordOp::Ellipse, 97, 97, 103, 103},
        {RecordOp::Ellipse, 80, 89, 120, 111},
        {RecordOp::Ellipse, 46, 56, 54, 64},
        {RecordOp::MoveTo, 1, 2, 0, 0},
        {RecordOp::LineTo, 3, 4, 0, 0},
        {RecordOp::LineTo, 5, 6, 0, 0},
    };
    const std::vector<Drawn>& all = page.All();
    // Equal sizes are required before the loop, which indexes both lists with the same i.
    ASSERT_EQ(all.size(), std::size(expected));
    for (size_t i = 0; i < all.size(); ++i) {
        const Record& r = all[i].rec;
        const Expected& e = expected[i];
        EXPECT_EQ(r.op, e.op) << i;
        // A move or line record carries a single point in a and b, so c and d are left out of the
        // comparison.
        if (e.op == RecordOp::MoveTo || e.op == RecordOp::LineTo) {
            EXPECT_EQ((POINT{r.a, r.b}), (POINT{e.a, e.b})) << i;
        } else {
            EXPECT_EQ((RECT{r.a, r.b, r.c, r.d}), (RECT{e.a, e.b, e.c, e.d})) << i;
        }
    }
    // Circles and ellipses draw on a transparent background.
    for (const Drawn& d : page.Of(RecordOp::Ellipse)) EXPECT_EQ(d.bkMode, TRANSPARENT);
}

// The solid brush is set on purpose: the outline must come out as a polyline alone, with no
// rectangle or fill record that would paint over what lies inside.
TEST_F(DrawShapes, RectLineIsOneClosedPolylineWithThePen) {
    prev().PenColor(clRed);
    prev().PenWidth(4);
    prev().BrushStyle(bsSolid);
    prev().RectLine(10, 90, 20, 80);
    const Page page = Finish();
    const std::vector<Drawn> lines = page.Of(RecordOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    // Five points for four corners, because a polyline closes only when its first point is
    // repeated at the end.
    const std::vector<POINT> expected{{10, 20}, {90, 20}, {90, 80}, {10, 80}, {10, 20}};
    EXPECT_EQ(lines[0].points, expected);
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 4);
    EXPECT_EQ(lines[0].pen.lopnColor, RGB(255, 0, 0));
    EXPECT_TRUE(page.Of(RecordOp::Rectangle).empty());
    EXPECT_TRUE(page.Of(RecordOp::FillRect).empty());
}

// Text output leaves the canvas brush at bsClear, so a shape drawn after text is only outlined
// until the caller sets a brush style again. The three equal boxes show this as solid, null,
// solid.
TEST_F(DrawShapes, BrushIsClearAfterAnyTextOutUntilSetAgain) {
    prev().BrushStyle(bsSolid);
    prev().Rectangle(0, 10, 0, 10);
    prev().TextOutRB(500, 500, QStringLiteral("Hg"));
    EXPECT_EQ(canvas().Brush().Style(), bsClear);
    prev().Rectangle(0, 10, 0, 10);
    prev().BrushStyle(bsSolid);
    prev().Rectangle(0, 10, 0, 10);
    const Page page = Finish();
    const std::vector<Drawn> boxes = page.Of(RecordOp::Rectangle);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].brush.lbStyle, BS_SOLID);
    EXPECT_EQ(boxes[1].brush.lbStyle, BS_NULL);
    EXPECT_EQ(boxes[2].brush.lbStyle, BS_SOLID);
}

// No brush is set here, so even FillRect is recorded with the null brush. Callers that want a
// filled area have to choose a brush style first.
TEST_F(DrawShapes, FreshPageStartsWithAClearBrush) {
    prev().Rectangle(0, 10, 0, 10);
    prev().FillRect(0, 10, 0, 10);
    const Page page = Finish();
    for (const Drawn& d : page.All()) EXPECT_EQ(d.brush.lbStyle, BS_NULL) << int(d.rec.op);
}

}  // namespace
}  // namespace qv::drawtest
