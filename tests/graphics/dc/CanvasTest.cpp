// TCanvas, TFont, TPen and TBrush over a device context.

#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "tests/graphics/Pixels.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::BoundingBox;
using test::WhiteImage;

// The font is changed through the canvas alone, with no explicit selection; each measurement must
// already use the new attributes. Halving the height from 100 to 50 halves the text height from
// 112 to 56.
TEST(Canvas, FontChangesReachTheContextBeforeTheNextCall) {
    QImage image = WhiteImage(400, 200);
    TCanvas canvas(CreateImageDC(image));
    canvas.Font().SetName(QStringLiteral("Liberation Sans"));
    canvas.Font().SetHeight(-100);
    EXPECT_EQ(canvas.TextExtent(QStringLiteral("Hg")), (SIZE{128, 112}));
    canvas.Font().SetHeight(-50);
    EXPECT_EQ(canvas.TextHeight(QStringLiteral("Hg")), 56);
    canvas.Font().SetStyle({fsBold});
    LOGFONTW lf;
    // Asks the context for its selected font instead of asking the TFont, which would know its own
    // style even if the change had not been passed on.
    ASSERT_EQ(GetObjectW(GetCurrentObject(canvas.Handle(), OBJ_FONT), sizeof lf, &lf),
              static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfHeight, -50);
}

TEST(Canvas, SizeAndHeightFollowPixelsPerInch) {
    TFont font;
    font.SetPixelsPerInch(720);
    font.SetSize(10);
    // Height is minus size times pixels per inch over 72: 10 x 720 / 72 = 100.
    EXPECT_EQ(font.Height(), -100);
    font.SetHeight(-37);
    EXPECT_EQ(font.Size(), 4);  // 37 x 72 / 720 = 3.7
}

TEST(Canvas, AssignBetweenResolutionsConvertsBySizeOtherwiseKeepsTheLogicalFont) {
    TFont screen;  // 96 pixels per inch
    screen.SetName(QStringLiteral("Arial"));
    screen.SetHeight(-16);  // 12 points
    TFont printer;
    printer.SetPixelsPerInch(720);
    printer.Assign(screen);
    // The size in points is kept, not the height: 16 pixels at 96 per inch are 12 points, and 12 x
    // 720 / 72 = 120.
    EXPECT_EQ(printer.Height(), -120);
    EXPECT_EQ(printer.Name(), QStringLiteral("Arial"));
    printer.SetHeight(screen.Height());  // what the engine does after assigning
    EXPECT_EQ(printer.Height(), -16);

    // An adopted logical font with an explicit width travels with Assign at equal resolution.
    LOGFONTW lf = screen.LogFont();
    // The width is not among the attributes set above, so it reaches the copy only if Assign takes
    // over the logical font as a whole.
    lf.lfWidth = 7;
    TFont narrow;
    narrow.SetHandle(CreateFontIndirectW(&lf));
    EXPECT_EQ(narrow.LogFont().lfWidth, 7);
    TFont copy;
    copy.Assign(narrow);
    EXPECT_EQ(copy.LogFont().lfWidth, 7);
    copy.SetHeight(-20);  // a new logical font from the attributes
    EXPECT_EQ(copy.LogFont().lfWidth, 0);
}

TEST(Canvas, FaceNamesAreCutTo31Characters) {
    TFont font;
    // 41 characters with the @. The face name array has 32 elements, the last of them for the
    // terminating zero.
    font.SetName(QStringLiteral("@") + QString(40, u'x'));
    const LOGFONTW lf = font.LogFont();
    EXPECT_EQ(std::char_traits<char16_t>::length(lf.lfFaceName), 31u);
}

TEST(Canvas, ClearBrushPaintsNothingAndSolidFills) {
    QImage image = WhiteImage(100, 100);
    {
        TCanvas canvas(CreateImageDC(image));
        // Neither the fill nor the frame below may leave a trace with this style.
        canvas.Brush().SetStyle(bsClear);
        canvas.FillRect(Rect(0, 0, 50, 50));
        canvas.FrameRect(Rect(0, 0, 50, 50));
        canvas.Pen().SetColor(clBlack);
        canvas.Rectangle(10, 10, 30, 30);  // outline only
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(60, 60, 70, 70));
    }
    // Right and bottom edges are excluded, so 10 to 30 gives 20 pixels. Black from the first
    // FillRect or FrameRect would enlarge this box to start at 0.
    EXPECT_EQ(BoundingBox(image, test::Exactly(qRgb(0, 0, 0))), QRect(10, 10, 20, 20));
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(BoundingBox(image, test::Exactly(qRgb(255, 0, 0))), QRect(60, 60, 10, 10));
}

TEST(Canvas, TextOutMovesThePenPastTheText) {
    QImage image = WhiteImage(300, 100);
    TCanvas canvas(CreateImageDC(image));
    canvas.Font().SetName(QStringLiteral("Liberation Sans"));
    canvas.Font().SetHeight(-100);
    canvas.TextOut(10, 5, QStringLiteral("Hg"));
    // 10 + 128 = 138, with the width measured for the same text and font in the first test; y
    // stays at the top of the text.
    EXPECT_EQ(canvas.PenPos(), (POINT{138, 5}));
}

TEST(Canvas, DrawsAndStretchesAMetafile) {
    TMetafile metafile;
    metafile.SetMMWidth(2540);  // one inch: 96 reference pixels
    metafile.SetMMHeight(2540);
    {
        // The inner block ends the recorder's life, and with it the recording, before the metafile
        // is measured and drawn.
        TMetafileCanvas recorder(metafile, nullptr);
        recorder.Brush().SetColor(clBlack);
        recorder.FillRect(Rect(0, 0, 48, 48));
    }
    ASSERT_EQ(metafile.Width(), 96);
    QImage image = WhiteImage(400, 400);
    {
        TCanvas canvas(CreateImageDC(image));
        canvas.Draw(10, 10, metafile);
        canvas.StretchDraw(Rect(200, 200, 392, 392), metafile);
    }
    // The stretched copy is 192 pixels for 96, so its 48 pixel square covers 200 to 296. Together
    // with the copy at 10 the ink spans 10 to 296, which is 286 pixels.
    EXPECT_EQ(BoundingBox(image), QRect(10, 10, 286, 286));
    // The crop leaves out the stretched copy and shows the plain one at its natural size.
    EXPECT_EQ(BoundingBox(image.copy(0, 0, 150, 150)), QRect(10, 10, 48, 48));
}

}  // namespace
}  // namespace qv
