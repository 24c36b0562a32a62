// Justified, vertical, fitted and rotated text: the temporary fonts, the percentages, the
// distribution of the spare room, and the canvas's own font put back afterwards.

#include "tests/support/DrawFixture.h"

namespace qv::drawtest {
namespace {

// Ten full-width characters: at height -100 in IPAGothic they are exactly 1000 wide.
const QString kTen = QStringLiteral("一二三四五六七八九十");
// A kanji outside the basic plane (a surrogate pair) among plain ones.
const QString kPair = QStringLiteral("\U00020BB7野家");

// Adds the measurements that the expected values are built from. Both helpers read the current
// canvas font, so a test calls them after UseGothic and before the operation under test.
class DrawSpecial : public DrawTest {
  protected:
    // This average is the glyph width that stands for 100 percent: the tests expect lfWidth to be
    // this value times the percentage, rounded.
    int32_t AverageWidth() {
        TEXTMETRICW tm{};
        GetTextMetricsW(canvas().Handle(), &tm);
        return tm.tmAveCharWidth;
    }
    // A copy of the font's description taken before the operation, to be compared with a later
    // record in ExpectOwnFontBack.
    LOGFONTW CanvasLogFont() {
        LOGFONTW lf{};
        GetObjectW(canvas().Font().Handle(), sizeof(lf), &lf);
        return lf;
    }
};

// Everything drawn after the operation uses the canvas's own font again.
void ExpectOwnFontBack(const Drawn& after, const LOGFONTW& own) {
    // Width, escapement, quality and face name are the fields the temporary fonts change, so a
    // leftover temporary font would show up in at least one of them.
    EXPECT_EQ(after.font.lfWidth, own.lfWidth);
    EXPECT_EQ(after.font.lfEscapement, own.lfEscapement);
    EXPECT_EQ(after.font.lfQuality, own.lfQuality);
    EXPECT_EQ(after.FaceName(), QString::fromUtf16(own.lfFaceName));
}

// Justified text is recorded one character at a time, so two characters and the closing TextOut
// give three records.
TEST_F(DrawSpecial, JustifiedTextStartsAtTheLeftEdgeAndEndsAtTheRight) {
    UseGothic(-100);
    const int32_t avg = AverageWidth();
    const LOGFONTW own = CanvasLogFont();
    const TSize natural = canvas().TextExtent(QStringLiteral("山川"));
    // The odd bottom edge puts the middle at 300.5. The top of the text is rounded once, from the
    // whole expression: a text 100 high would start at 250.5, rounded to 251.
    prev().TextRectJust(100, 900, 200, 401, QStringLiteral("山川"));
    prev().TextOut(0, 0, QStringLiteral("after"));
    const Page page = Finish();
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("山"));
    EXPECT_EQ(texts[0].rec.a, 100);
    EXPECT_EQ(texts[1].rec.a + texts[1].TextWidth(), 900);
    const int32_t y = TCustomqvPrev::Roundoff(601 / 2.0 - natural.cy / 2.0);
    EXPECT_EQ(texts[0].rec.b, y);
    EXPECT_EQ(texts[1].rec.b, y);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(texts[i].font.lfWidth, avg);
        EXPECT_EQ(texts[i].font.lfHeight, -100);
        EXPECT_EQ(texts[i].font.lfQuality, ANTIALIASED_QUALITY);
        EXPECT_EQ(texts[i].font.lfEscapement, own.lfEscapement);
        EXPECT_EQ(texts[i].FaceName(), QStringLiteral("IPAGothic"));
        EXPECT_EQ(texts[i].bkMode, TRANSPARENT);
    }
    ExpectOwnFontBack(texts[2], own);
}

// The glyph width stays full from 85 % of the natural width upwards and follows the box below.
TEST_F(DrawSpecial, JustifiedPercentagesAt90And80Percent) {
    UseGothic(-100);
    // With a natural width of exactly 1000, the room divided by 10 is the percentage, which makes
    // the cases below easy to check.
    ASSERT_EQ(canvas().TextWidth(kTen), 1000);
    const int32_t avg = AverageWidth();
    struct Case {
        int32_t room;
        int32_t pct;
    };
    // The 85 percent limit is tested on the unrounded ratio: 849 is 84.9 percent, so it is
    // condensed, to the rounded 85, while 850 keeps full width. 801 is 80.1 percent and rounds
    // down to 80. 1200 shows that glyphs are not widened; only the gaps grow.
    const Case cases[] = {{900, 100}, {850, 100}, {849, 85}, {800, 80}, {801, 80}, {1200, 100}};
    for (const Case& c : cases) prev().TextRectJust(100, 100 + c.room, 0, 200, kTen);
    const Page page = Finish();
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(texts.size(), 10 * std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Drawn& first = texts[10 * k];
        const Drawn& last = texts[10 * k + 9];
        EXPECT_EQ(first.font.lfWidth, TCustomqvPrev::Roundoff(avg * c.pct / 100.0)) << c.room;
        EXPECT_EQ(first.rec.a, 100) << c.room;
        // The right edge must be met exactly even when the glyph width was rounded, so the gaps
        // have to be worked out from the width of the condensed text.
        EXPECT_EQ(last.rec.a + last.TextWidth(), 100 + c.room) << c.room;
    }
}

// The spare room is shared equally; what is left goes one unit at a time to the first gaps.
TEST_F(DrawSpecial, JustifiedRemainderGoesToTheFirstGaps) {
    UseGothic(-100);
    const QString four = QStringLiteral("一二三四");  // 400 wide
    ASSERT_EQ(canvas().TextWidth(four), 400);
    prev().TextRectJust(0, 1000, 0, 100, four);  // 600 spare: gaps 200, no remainder
    prev().TextRectJust(0, 602, 0, 100, four);   // 202 spare: gaps 68, 67, 67
    prev().TextRectJust(0, 392, 0, 100, four);   // -8 spare: gaps -3, -3, -2
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 12u);
    // Each start is the previous one plus 100 and the gap. 202 over three gaps is 67 with 1 left,
    // giving 168, 335, 502. -8 is -2 with -2 left, so the first two gaps take one more unit of
    // overlap: 97, 194, 292.
    const int32_t expected[3][4] = {{0, 300, 600, 900}, {0, 168, 335, 502}, {0, 97, 194, 292}};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(t[4 * k + i].rec.a, expected[k][i]) << k << i;
}

// Both axes are swapped in the second call. The horizontal form orders its edges first, unlike the
// vertical one, which keeps Y1 as its starting point.
TEST_F(DrawSpecial, JustifiedBoxGivenRightToLeftDrawsTheSame) {
    UseGothic(-60);
    prev().TextRectJust(200, 800, 100, 300, QStringLiteral("左右対称"));
    prev().TextRectJust(800, 200, 300, 100, QStringLiteral("左右対称"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t[i].text, t[i + 4].text);
        EXPECT_EQ((POINT{t[i].rec.a, t[i].rec.b}), (POINT{t[i + 4].rec.a, t[i + 4].rec.b}));
        EXPECT_EQ(t[i].font.lfWidth, t[i + 4].font.lfWidth);
    }
}

// One character has no gaps to share the room among, so it cannot be justified. The surrogate pair
// is two UTF-16 units but must count as one character here as well.
TEST_F(DrawSpecial, JustifiedSingleCharacterFallsBackToCentredText) {
    UseGothic(-60);
    prev().TextRectJust(100, 500, 100, 300, QStringLiteral("一"));
    prev().TextRectJust(100, 500, 100, 300, QStringLiteral("\U00020BB7"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 2u);
    for (const Drawn& d : t) {
        EXPECT_TRUE(d.run.hasRect);  // the boxed, centred operation
        EXPECT_EQ(d.run.rect, (RECT{100, 100, 500, 300}));
        EXPECT_EQ(d.rec.a, 100 + (400 - d.TextWidth()) / 2);
    }
    EXPECT_EQ(t[1].text, QStringLiteral("\U00020BB7"));
}

// Cutting the string by UTF-16 units would give four pieces, two of them half a character. Both
// directions must give three.
TEST_F(DrawSpecial, SurrogatePairIsOneJustifiedCharacter) {
    UseGothic(-100);
    prev().TextRectJust(0, 900, 0, 100, kPair);
    prev().TextRectJustTate(0, 200, 0, 900, kPair);
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 6u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(t[3 * k].text, QStringLiteral("\U00020BB7"));
        EXPECT_EQ(t[3 * k + 1].text, QStringLiteral("野"));
        EXPECT_EQ(t[3 * k + 2].text, QStringLiteral("家"));
    }
    EXPECT_EQ(t[2].rec.a + t[2].TextWidth(), 900);
    // Turned text advances downwards, so its text width is added to y here, where the horizontal
    // check above adds it to x.
    EXPECT_EQ(t[5].rec.b + t[5].TextWidth(), 900);
}

// The same 801 units that give 80 percent in a horizontal box give 81 here, because the vertical
// form rounds up. The two calculations must not be merged.
TEST_F(DrawSpecial, VerticalColumnUsesTheAtFaceAndRoundsThePercentageUp) {
    UseGothic(-100);
    const int32_t avg = AverageWidth();
    const LOGFONTW own = CanvasLogFont();
    const TSize natural = canvas().TextExtent(kTen);
    ASSERT_EQ(natural.cx, 1000);
    prev().TextRectJustTate(100, 300, 200, 1001, kTen);  // 801 high: 80.1 % -> 81
    prev().TextRectJustTate(100, 300, 200, 1100, kTen);  // 900 high: full width
    prev().TextOut(0, 0, QStringLiteral("after"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 21u);
    // Text turned by 270 degrees has its cell to the left of its starting point, so the column
    // starts half a text height to the right of the middle: for a height of 100, at 200 + 50 =
    // 250.
    const int32_t x = TCustomqvPrev::Roundoff(400 / 2.0 + natural.cy / 2.0);
    EXPECT_EQ(t[0].font.lfWidth, TCustomqvPrev::Roundoff(avg * 81 / 100.0));
    EXPECT_EQ(t[10].font.lfWidth, avg);
    for (int k = 0; k < 2; ++k) {
        const Drawn& first = t[10 * k];
        const Drawn& last = t[10 * k + 9];
        // The leading @ selects the GDI variant of a face whose full-width glyphs lie on their
        // side, so they stand upright once the line is turned. lfEscapement counts tenths of a
        // degree, so 2700 is 270 degrees.
        EXPECT_EQ(first.FaceName(), QStringLiteral("@IPAGothic"));
        EXPECT_EQ(first.font.lfEscapement, 2700);
        EXPECT_EQ(first.font.lfQuality, ANTIALIASED_QUALITY);
        EXPECT_EQ((POINT{first.rec.a, first.rec.b}), (POINT{x, 200}));
        EXPECT_EQ(last.rec.a, x);
        EXPECT_EQ(last.rec.b + last.TextWidth(), k == 0 ? 1001 : 1100);
    }
    ExpectOwnFontBack(t[20], own);
}

// Only the distance between the two y values counts: 1500 to 700 is 800, laid off downwards from
// Y1, so the column ends at 1500 + 800 = 2300.
TEST_F(DrawSpecial, VerticalColumnGivenBottomUpStillRunsDownFromY1) {
    UseGothic(-100);
    prev().TextRectJustTate(100, 300, 1500, 700, QStringLiteral("一二三"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].rec.b, 1500);
    EXPECT_LT(t[0].rec.b, t[1].rec.b);
    EXPECT_EQ(t[2].rec.b + t[2].TextWidth(), 2300);
}

// LOGFONTW holds 32 units for the face name, including the closing zero. The @ takes one of the
// remaining 31, so 30 units of the 36-unit family name are kept.
TEST_F(DrawSpecial, VerticalFaceNameIsCutTo31Units) {
    const QString longName = QStringLiteral("An Exceedingly Long Font Family Name");
    prev().FontName(longName);
    prev().FontHeight(-50);
    prev().TextRectJustTate(100, 300, 100, 900, QStringLiteral("縦書"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].FaceName(), (QStringLiteral("@") + longName).left(31));
}

// Five cells in 500 units are 100 wide, with centres from 150 to 550. Three characters fill the
// last three cells. Six characters are more than the cells, so they start at the first one and the
// last lands at 650, past the right edge.
TEST_F(DrawSpecial, FittedCharactersAreRightAlignedInEqualCells) {
    UseGothic(-60);
    // Every character is centred vertically by the height of this sample, not by its own.
    const int32_t h = canvas().TextHeight(QStringLiteral("Hg"));
    prev().TextRectFit(100, 600, 300, 401, 5, QStringLiteral("123"));
    prev().TextRectFit(100, 600, 500, 600, 5, QStringLiteral("ABCDEF"));
    EXPECT_EQ(canvas().Brush().Style(), bsClear);
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 9u);
    const int32_t yc = TCustomqvPrev::Roundoff(701 / 2.0);
    const int32_t centres[] = {350, 450, 550, 150, 250, 350, 450, 550, 650};
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].text.size(), 1);
        // Half the character width is rounded up before it is subtracted: a width of 31 moves the
        // start 16 units to the left of the centre.
        EXPECT_EQ(t[i].rec.a, centres[i] - (t[i].TextWidth() + 1) / 2) << i;
        const int32_t rowCentre = i < 3 ? yc : 550;
        EXPECT_EQ(t[i].rec.b, rowCentre - (h + 1) / 2) << i;
    }
}

// Roundoff would turn 62.5 into 63, so the cell width must not go through it. The cells need not
// add up to the box: four of 62 cover 248 of 250 units, four of 68 cover 272 of 270.
TEST_F(DrawSpecial, FittedCellWidthRoundsHalfToEven) {
    UseGothic(-40);
    // 250 / 4 = 62.5 -> 62; 270 / 4 = 67.5 -> 68; cell centres from X1 + Roundoff(cell / 2).
    prev().TextRectFit(0, 250, 0, 100, 4, QStringLiteral("abcd"));
    prev().TextRectFit(0, 270, 0, 100, 4, QStringLiteral("abcd"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        // Adding back the rounded half width recovers the centre of the cell, which does not
        // depend on the glyph.
        EXPECT_EQ(t[i].rec.a + (t[i].TextWidth() + 1) / 2, 31 + 62 * i) << i;
        EXPECT_EQ(t[4 + i].rec.a + (t[4 + i].TextWidth() + 1) / 2, 34 + 68 * i) << i;
    }
}

// The pair and the kanji are two characters in three cells, so they take the second and third,
// centred at 150 and 250. Counted in UTF-16 units they would start in the first cell. A count of
// zero or less returns without a record, before any division by it.
TEST_F(DrawSpecial, FittedSurrogatePairTakesOneCellAndNoCellsDrawNothing) {
    UseGothic(-60);
    prev().TextRectFit(0, 300, 0, 100, 3, QStringLiteral("\U00020BB7田"));
    prev().TextRectFit(0, 300, 200, 300, 0, QStringLiteral("123"));
    prev().TextRectFit(0, 300, 200, 300, -2, QStringLiteral("123"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, QStringLiteral("\U00020BB7"));
    EXPECT_EQ(t[0].rec.a + (t[0].TextWidth() + 1) / 2, 150);
    EXPECT_EQ(t[1].rec.a + (t[1].TextWidth() + 1) / 2, 250);
}

// The third argument is an angle in degrees, stored as tenths, and the fourth a percentage of the
// average glyph width: 45 and 200 give an escapement of 450 and a doubled width.
TEST_F(DrawSpecial, SpecialTextTurnsAndCondenses) {
    UseGothic(-60);
    const int32_t avg = AverageWidth();
    const LOGFONTW own = CanvasLogFont();
    struct Case {
        int32_t r, v;
        int32_t escapement, width;
    };
    const Case cases[] = {{0, 100, 0, avg},
                          {90, 100, 900, avg},
                          {270, 100, 2700, avg},
                          {0, 50, 0, TCustomqvPrev::Roundoff(avg * 0.5)},
                          {45, 200, 450, 2 * avg}};
    // Starting from a solid brush gives the bsClear check after the loop something to detect.
    prev().BrushStyle(bsSolid);
    for (const Case& c : cases) prev().TextSpecial(500, 600, c.r, c.v, QStringLiteral("回転"));
    EXPECT_EQ(canvas().Brush().Style(), bsClear);
    prev().TextOut(0, 0, QStringLiteral("after"));
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(t[i].text, QStringLiteral("回転"));
        // The point is recorded as given for each angle, so the text turns around it and the
        // caller has to choose it with the direction in mind.
        EXPECT_EQ((POINT{t[i].rec.a, t[i].rec.b}), (POINT{500, 600}));
        EXPECT_EQ(t[i].font.lfEscapement, cases[i].escapement) << i;
        EXPECT_EQ(t[i].font.lfWidth, cases[i].width) << i;
        EXPECT_EQ(t[i].font.lfQuality, ANTIALIASED_QUALITY);
        EXPECT_EQ(t[i].FaceName(), QStringLiteral("IPAGothic"));
        EXPECT_EQ(t[i].brush.lbStyle, BS_NULL);
    }
    ExpectOwnFontBack(t.back(), own);
}

// Text exactly as wide as the box is justified; one unit narrower stays plain boxed text.
TEST_F(DrawSpecial, ExSwitchesToJustifiedAtExactlyTheBoxWidth) {
    UseGothic(-60);
    const QString text = QStringLiteral("箱幅");
    const int32_t w = canvas().TextWidth(text);
    // The four boxes are w, w + 1, w (given right to left) and w + 1 wide. The two of width w give
    // two records each and the wider ones a single record, six in all.
    prev().TextRectLCEx(100, 100 + w, 0, 100, text);
    prev().TextRectLCEx(100, 100 + w + 1, 200, 300, text);
    prev().TextRectCCEx(100 + w, 100, 400, 500, text);
    prev().TextRectCCEx(100, 101 + w, 600, 700, text);
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 6u);
    EXPECT_FALSE(t[0].run.hasRect);  // justified: one record per character
    EXPECT_FALSE(t[1].run.hasRect);
    EXPECT_TRUE(t[2].run.hasRect);  // boxed, left and centred vertically
    EXPECT_EQ(t[2].text, text);
    EXPECT_EQ(t[2].rec.a, 100);
    EXPECT_FALSE(t[3].run.hasRect);
    EXPECT_FALSE(t[4].run.hasRect);
    EXPECT_TRUE(t[5].run.hasRect);  // boxed, centred
    // The box has one unit to spare, and integer division halves it to 0, so the centred text
    // starts at the left edge, 100.
    EXPECT_EQ(t[5].rec.a, 100 + (w + 1 - t[5].TextWidth()) / 2);
}

}  // namespace
}  // namespace qv::drawtest
