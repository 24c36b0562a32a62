// The drawing calls in Qt types: colours, a QFont, a QStringList flow, paper and margins.

#include "engine/qvPrev_p.h"
#include "tests/support/DrawFixture.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPageSize>

namespace qv::drawtest {
namespace {

using DrawQt = DrawTest;

// RGB() keeps red in the lowest byte, so (0x12, 0x34, 0x56) becomes 0x563412, while Qt's own
// packed value has red above blue and alpha on top. Passing Qt's number straight through would
// swap red and blue and let the alpha in.
TEST_F(DrawQt, QtColoursBecomeTheirRgbWhateverTheirAlpha) {
    struct Case {
        const char* name;
        QColor given;
        TColor expected;
    };
    const Case cases[] = {
        {"opaque", QColor(0x12, 0x34, 0x56), static_cast<TColor>(RGB(0x12, 0x34, 0x56))},
        {"translucent", QColor(0x12, 0x34, 0x56, 0x80), static_cast<TColor>(RGB(0x12, 0x34, 0x56))},
        {"from rgb()", QColor::fromRgb(QColor(0xAB, 0xCD, 0xEF).rgb()),
         static_cast<TColor>(RGB(0xAB, 0xCD, 0xEF))},
        {"hsv", QColor::fromHsv(0, 255, 255), static_cast<TColor>(RGB(255, 0, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prev().FontColor(c.given);
        prev().PenColor(c.given);
        prev().BrushColor(c.given);
        EXPECT_EQ(canvas().Font().Color(), c.expected);
        EXPECT_EQ(canvas().Pen().Color(), c.expected);
        EXPECT_EQ(canvas().Brush().Color(), c.expected);
        // LineColor sets the same pen as PenColor. No case expects black, so finding it here
        // proves that this call changed the pen.
        prev().LineColor(QColor(Qt::black));
        EXPECT_EQ(canvas().Pen().Color(), clBlack);
    }
    // A Qt::GlobalColor is the colour it names, not the small number it is.
    prev().FontColor(Qt::red);
    prev().LineColor(Qt::blue);
    prev().BrushColor(Qt::green);
    EXPECT_EQ(canvas().Font().Color(), clRed);
    EXPECT_EQ(canvas().Pen().Color(), clBlue);
    // Qt::green is full green (0, 255, 0), which is clLime here; clGreen is the darker shade.
    EXPECT_EQ(canvas().Brush().Color(), clLime);
}

TEST_F(DrawQt, AQFontGivesFamilyPointSizeAndStyle) {
    QFont font(QStringLiteral("IPAMincho"));
    font.setPointSizeF(12);
    font.setBold(true);
    font.setUnderline(true);
    prev().FontAssign(font);
    EXPECT_EQ(canvas().Font().Name(), QStringLiteral("IPAMincho"));
    // A point is 1/72 inch and an inch is 254 page units, so 12 * 254 / 72 = 42.33, rounded to 42.
    // The minus sign asks for character height, not cell height.
    EXPECT_EQ(canvas().Font().Height(), -42);  // 12 pt = 42.33 page units
    EXPECT_EQ(canvas().Font().Style(), (TFontStyles{fsBold, fsUnderline}));

    QFont pixels(QStringLiteral("IPAGothic"));
    // Setting a pixel size discards the point size, leaving the font with no size that could be
    // converted to page units.
    pixels.setPixelSize(20);
    try {
        prev().FontAssign(pixels);
        ADD_FAILURE() << "a pixel size was taken";
    } catch (const EInvalidArgument& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("FontAssign: the font \"IPAGothic\" is sized in "
                                              "pixels, which have no size on paper; give it a "
                                              "point size"));
    }
    EXPECT_EQ(canvas().Font().Name(), QStringLiteral("IPAMincho"));  // unchanged
}

TEST_F(DrawQt, AQStringListFlowsAsATStringListAndKeepsWhatWasNotDrawn) {
    UseGothic(-40);
    const QStringList text{QStringLiteral("あいうえおかきくけこさしすせそ"),
                           QStringLiteral("たちつてと")};
    TStringList reference;
    for (const QString& line : text) reference.Add(line);
    // A working copy, because the call removes the lines it has drawn from the list it is given;
    // text itself stays whole.
    QStringList lines = text;
    // The column takes the first line; the second is left for the next page.
    const int32_t expected = prev().StringListOut(reference, {}, 100, 300, 500, 600, 50, 2);
    EXPECT_EQ(prev().StringListOut(lines, {}, 100, 300, 500, 600, 50, 2), expected);
    ASSERT_EQ(lines.size(), reference.Count());
    for (int i = 0; i < reference.Count(); ++i) EXPECT_EQ(lines[i], reference.Strings(i));
    // Comparing the two lists alone would also pass if both were wrong in the same way, so the
    // remainder is checked against a fixed value too.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("たちつてと")}));
}

TEST_F(DrawQt, PaperAndMarginsInQtTypes) {
    // A5 is 148 x 210 mm upright; Landscape swaps the sides, giving 2100 x 1480 in 0.1 mm.
    prev().DesignedPaperSize(QPageSize(QPageSize::A5), QPageLayout::Landscape);
    EXPECT_EQ(StateOf(prev()).FDesignedPaperWidth, 2100);
    EXPECT_EQ(StateOf(prev()).FDesignedPaperHeight, 1480);
    // Without an orientation the sheet stands upright. B5 here is the ISO size, 176 x 250 mm, not
    // the larger JIS sheet of the same name.
    prev().DesignedPaperSize(QPageSize(QPageSize::B5));
    EXPECT_EQ(StateOf(prev()).FDesignedPaperWidth, 1760);
    EXPECT_EQ(StateOf(prev()).FDesignedPaperHeight, 2500);
    // A default-built QPageSize is invalid. It has to be refused before anything is stored, so the
    // B5 width is still there afterwards.
    EXPECT_THROW(prev().DesignedPaperSize(QPageSize()), EInvalidArgument);
    EXPECT_EQ(StateOf(prev()).FDesignedPaperWidth, 1760);

    // QMarginsF takes left, top, right, bottom, here in millimetres. Each is rounded to the
    // nearest 0.1 mm and not cut off: 15.55 becomes 156, and 25.04 becomes 250.
    prev().SetMargins(QMarginsF(10, 15.55, 20, 25.04));
    EXPECT_EQ(prev().LeftMargin(), 100);
    EXPECT_EQ(prev().TopMargin(), 156);
    EXPECT_EQ(prev().RightMargin(), 200);
    EXPECT_EQ(prev().BottomMargin(), 250);
}

}  // namespace
}  // namespace qv::drawtest
