// Postal-code boxes in portrait and landscape, in the preview and for the printer.

#include "printer/qvSetPrinter.h"
#include "tests/support/DrawFixture.h"

namespace qv::drawtest {
namespace {

// Draws postal codes with ZipOut and the larger ZipOutEx, then checks the recorded page for the
// boxes, the short line between the third and fourth, and the digits. Each test draws through
// prev() and calls Finish() to get the page; canvas() is asked before that. The expected
// coordinates are counted from a view of 1000 by 1400 units, in both orientations. The printing
// flag decides whether offsets move the drawing and whether unprinted boxes appear in light red or
// not at all.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kLightRed = RGB(255, 0xAA, 0xAA);

struct Box {
    int32_t left, top, right, bottom;
    friend bool operator==(const Box&, const Box&) = default;
};

// Takes points 0 and 2 as opposite corners, so the polyline has to start at the left top. at()
// throws when there are fewer than three points.
Box BoxOf(const Drawn& polyline) {
    const std::vector<POINT>& p = polyline.points;
    return Box{p.at(0).x, p.at(0).y, p.at(2).x, p.at(2).y};
}

QString Digits(const std::vector<Drawn>& texts) {
    QString out;
    for (const Drawn& t : texts) out += t.text;
    return out;
}

class DrawZip : public DrawTest {
  protected:
    void BeforeBeginDoc() override {
        prev().qvSetPrinter()->SetOrientation(orientation_);
        prev().SetViewWidth(1000);
        prev().SetViewHeight(1400);
    }
    TPrinterOrientation orientation_ = poPortrait;
};

TEST_F(DrawZip, PortraitBoxesStandSideBySideAtTheTopRight) {
    prev().ZipOut(QStringLiteral("123-4567"), 30, 40, true, 0);
    EXPECT_EQ(canvas().Pen().Width(), 2);
    const Page page = Finish();
    const std::vector<Drawn> boxes = page.Of(RecordOp::Polyline);
    ASSERT_EQ(boxes.size(), 7u);
    // The first box starts 552 units from the right edge: 1000 - 552 = 448. Boxes are 60 wide at a
    // pitch of 70, with 6 more after the third: 588 + 76 = 664.
    const int32_t lefts[] = {448, 518, 588, 664, 734, 804, 874};
    for (size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(BoxOf(boxes[k]), (Box{lefts[k], 120, lefts[k] + 60, 205})) << k;
        EXPECT_EQ(boxes[k].pen.lopnWidth.x, k < 3 ? 5 : 2) << k;
        EXPECT_EQ(boxes[k].pen.lopnColor, kRed);
        EXPECT_EQ(boxes[k].pen.lopnStyle & PS_STYLE_MASK, PS_SOLID);
    }
    EXPECT_EQ(BoxOf(boxes[6]).right, 934);
    const std::vector<Drawn> moves = page.Of(RecordOp::MoveTo);
    const std::vector<Drawn> lines = page.Of(RecordOp::LineTo);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ((POINT{moves[0].rec.a, moves[0].rec.b}), (POINT{648, 160}));
    EXPECT_EQ((POINT{lines[0].rec.a, lines[0].rec.b}), (POINT{662, 160}));
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 5);

    // Each digit is centred in its box (offsets do not apply in the preview).
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(Digits(texts), QStringLiteral("1234567"));
    for (size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(texts[k].run.rect, (RECT{lefts[k], 120, lefts[k] + 60, 205})) << k;
        // The halving is in integers: a digit 21 wide would start at 448 + 39 / 2 = 467 in the
        // first box.
        EXPECT_EQ(texts[k].rec.a, lefts[k] + (60 - texts[k].TextWidth()) / 2) << k;
    }
}

TEST_F(DrawZip, AnyWritingOfTheCodeGivesTheSameDigits) {
    const QString forms[] = {QStringLiteral("123-4567"), QStringLiteral("１２３－４５６７"),
                             QStringLiteral("1234567"), QStringLiteral("〒123 45 67 8")};
    for (const QString& zip : forms) prev().ZipOut(zip, 0, 0, true, 0);
    prev().ZipOut(QStringLiteral("no digits"), 0, 0, true, 0);
    prev().ZipOut(QStringLiteral("12-3"), 0, 0, true, 0);
    const Page page = Finish();
    EXPECT_EQ(page.Of(RecordOp::Polyline).size(), 6u * 7u);
    // The fourth form has eight digits and loses the last, so each form gives seven: 28 digits,
    // then 123 from the short code.
    EXPECT_EQ(Digits(page.Texts()),
              QStringLiteral("1234567123456712345671234567") + QStringLiteral("123"));
}

TEST_F(DrawZip, PreviewShowsBoxesInLightRedWhenTheyAreNotPrinted) {
    prev().ZipOut(QStringLiteral("1234567"), 0, 0, false, 25);
    const Page page = Finish();
    const std::vector<Drawn> boxes = page.Of(RecordOp::Polyline);
    ASSERT_EQ(boxes.size(), 7u);
    for (const Drawn& b : boxes) EXPECT_EQ(b.pen.lopnColor, kLightRed);
    // The last argument, 25, moves the boxes down in portrait: 120 + 25 = 145 and 205 + 25 = 230.
    EXPECT_EQ(BoxOf(boxes[0]), (Box{448, 145, 508, 230}));
}

TEST_F(DrawZip, ForThePrinterOffsetsApplyAndUnprintedBoxesAreLeftOut) {
    prev().SetPrintingFlag(true);
    prev().ZipOut(QStringLiteral("1234567"), 30, 40, false, 0);
    // With the boxes left out the pen ends 5 wide, not 2 as after the drawn boxes in the preview.
    EXPECT_EQ(canvas().Pen().Width(), 5);
    prev().ZipOut(QStringLiteral("1234567"), 30, 40, true, 0);
    prev().SetPrintingFlag(false);
    const Page page = Finish();
    const std::vector<Drawn> boxes = page.Of(RecordOp::Polyline);
    ASSERT_EQ(boxes.size(), 7u);  // only the printed set
    EXPECT_EQ(BoxOf(boxes[0]), (Box{478, 160, 538, 245}));
    const std::vector<Drawn> texts = page.Texts();
    // Both calls write their digits: entries 0 to 6 come from the call without boxes, 7 to 13 from
    // the other.
    ASSERT_EQ(texts.size(), 14u);
    EXPECT_EQ(texts[0].run.rect, (RECT{478, 160, 538, 245}));
    EXPECT_EQ(texts[7].run.rect, (RECT{478, 160, 538, 245}));
}

TEST_F(DrawZip, ExtremeOffsetsDoNotOverflow) {
    prev().SetPrintingFlag(true);
    // Just 448 + INT32_MAX would overflow an int32_t. Only the number of boxes is checked, not
    // where they land.
    prev().ZipOut(QStringLiteral("1234567"), INT32_MAX, INT32_MAX, true, INT32_MAX);
    prev().ZipOutEx(QStringLiteral("1234567"), INT32_MIN, INT32_MIN, true, INT32_MIN);
    prev().SetPrintingFlag(false);
    const Page page = Finish();
    EXPECT_EQ(page.Of(RecordOp::Polyline).size(), 14u);
}

TEST_F(DrawZip, OnlySevenDigitsAreWritten) {
    prev().ZipOut(QStringLiteral("123456789"), 0, 0, true, 0);
    const Page page = Finish();
    EXPECT_EQ(Digits(page.Texts()), QStringLiteral("1234567"));
}

TEST_F(DrawZip, LargeBoxesInPortrait) {
    prev().ZipOutEx(QStringLiteral("1234567"), 0, 0, true, 0);
    const Page page = Finish();
    const std::vector<Drawn> boxes = page.Of(RecordOp::Polyline);
    ASSERT_EQ(boxes.size(), 7u);
    // Large boxes start 1007 units from the right edge, so on this 1000 wide view the first begins
    // 7 units past the left one.
    const int32_t x0 = 1000 - 1007;
    const int32_t lefts[] = {x0, x0 + 120, x0 + 240, x0 + 370, x0 + 490, x0 + 610, x0 + 730};
    for (size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(BoxOf(boxes[k]), (Box{lefts[k], 185, lefts[k] + 105, 323})) << k;
        EXPECT_EQ(boxes[k].pen.lopnWidth.x, k < 3 ? 7 : 3) << k;
    }
    const std::vector<Drawn> moves = page.Of(RecordOp::MoveTo);
    const std::vector<Drawn> lines = page.Of(RecordOp::LineTo);
    ASSERT_EQ(moves.size(), 1u);
    // p lies 10 short of the fourth box: the line runs from the third box's right edge, x0 + 345,
    // to x0 + 368, 2 short of x0 + 370.
    const int32_t p = x0 + 360;
    EXPECT_EQ((POINT{moves[0].rec.a, moves[0].rec.b}), (POINT{p - 15, 250}));
    EXPECT_EQ((POINT{lines[0].rec.a, lines[0].rec.b}), (POINT{p + 8, 250}));
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(texts.size(), 7u);
    // The digit's rectangle sits 2 units lower than its box, unlike with ZipOut, where both are
    // the same.
    EXPECT_EQ(texts[3].run.rect, (RECT{lefts[3], 187, lefts[3] + 105, 325}));
}

class DrawZipLandscape : public DrawZip {
  protected:
    void BeforeBeginDoc() override {
        // Set first, because the base hook reads orientation_ when it sets up the printer; the
        // other way round the page would stay portrait.
        orientation_ = poLandscape;
        DrawZip::BeforeBeginDoc();
    }
};

TEST_F(DrawZipLandscape, BoxesStandInAColumnAlongTheRightEdge) {
    const int32_t w0 = canvas().TextWidth(QStringLiteral("0"));
    const int32_t h0 = canvas().TextHeight(QStringLiteral("0"));
    prev().ZipOut(QStringLiteral("1234567"), 0, 0, true, 10);
    const Page page = Finish();
    const std::vector<Drawn> boxes = page.Of(RecordOp::Polyline);
    ASSERT_EQ(boxes.size(), 7u);
    // The portrait distances are turned: 120 from the top becomes 120 from the right edge, 552 is
    // counted from the bottom, and the last argument now moves the column right.
    const int32_t x0 = 1000 - 205 + 10;
    const int32_t y0 = 1400 - 552;
    const int32_t tops[] = {y0, y0 + 70, y0 + 140, y0 + 216, y0 + 286, y0 + 356, y0 + 426};
    for (size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(BoxOf(boxes[k]), (Box{x0, tops[k], x0 + 85, tops[k] + 60})) << k;
        EXPECT_EQ(BoxOf(boxes[k]).right, 1000 - 120 + 10);
    }
    const std::vector<Drawn> moves = page.Of(RecordOp::MoveTo);
    const std::vector<Drawn> lines = page.Of(RecordOp::LineTo);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ((POINT{moves[0].rec.a, moves[0].rec.b}), (POINT{x0 + 40, y0 + 200}));
    EXPECT_EQ((POINT{lines[0].rec.a, lines[0].rec.b}), (POINT{x0 + 40, y0 + 215}));

    // Digits are written turned, running downwards, at normal width.
    const std::vector<Drawn> texts = page.Texts();
    ASSERT_EQ(Digits(texts), QStringLiteral("1234567"));
    // Turned by 270 degrees, the text's height extends leftwards from its origin, hence the plus
    // for h0. The cast comes after the sum: for h0 = 41, 42.5 + 20.5 = 63, where integer halves
    // would give 62.
    const auto dx = static_cast<int32_t>(85 / 2.0 + h0 / 2.0);
    const auto dy = static_cast<int32_t>(60 / 2.0 - w0 / 2.0);
    for (size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ((POINT{texts[k].rec.a, texts[k].rec.b}), (POINT{x0 + dx + 3, tops[k] + dy})) << k;
        EXPECT_EQ(texts[k].font.lfEscapement, 2700);
    }
}

TEST_F(DrawZipLandscape, LargeBoxColumnEdge) {
    prev().ZipOutEx(QStringLiteral("1234567"), 0, 0, true, 0);
    const Page page = Finish();
    const std::vector<Drawn> boxes = page.Of(RecordOp::Polyline);
    ASSERT_EQ(boxes.size(), 7u);
    const int32_t y0 = 1400 - 1007;
    EXPECT_EQ(BoxOf(boxes[0]), (Box{1000 - 323, y0, 1000 - 185, y0 + 105}));
    EXPECT_EQ(BoxOf(boxes[3]).top, y0 + 370);
    const std::vector<Drawn> moves = page.Of(RecordOp::MoveTo);
    const std::vector<Drawn> lines = page.Of(RecordOp::LineTo);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ((POINT{moves[0].rec.a, moves[0].rec.b}), (POINT{1000 - 323 + 65, y0 + 345}));
    // The line runs from the third box's bottom edge, y0 + 345, and ends 3 short of the fourth box
    // at y0 + 370.
    EXPECT_EQ((POINT{lines[0].rec.a, lines[0].rec.b}), (POINT{1000 - 323 + 65, y0 + 367}));
}

}  // namespace
}  // namespace qv::drawtest
