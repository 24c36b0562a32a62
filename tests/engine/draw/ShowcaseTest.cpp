// One page with every drawing operation on the 720 dpi sample printer, in portrait and in
// landscape, rendered as the preview shows it and written to draw-showcase-*.png in the
// working folder for a look by eye. The pixel checks cover what records cannot: that turned
// and vertical text really runs downwards, and that clipped text stays inside its box.

#include "engine/qvPrev.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/DescribedPrinters.h"

#include <QImage>

#include <gtest/gtest.h>

namespace qv::drawtest {
namespace {

constexpr int kDpi = 100;  // rendering resolution of the checked picture

// zipShift moves the large postal-code boxes clear of the rest of the page.
void DrawEverything(TCustomqvPrev& p, int32_t zipShift) {
    p.FontSize(12);
    p.FontName(QStringLiteral("ＭＳ ゴシック"));
    p.PenWidth(3);
    p.PenColor(clNavy);
    p.Rectangle(100, 900, 100, 400);
    p.TextOutLT(110, 110, QStringLiteral("TextOutLT 左上"));
    p.TextOutCC(500, 250, QStringLiteral("中央 TextOutCC"));
    p.TextOutRB(890, 390, QStringLiteral("右下 RB"));
    p.PenStyle(psDot);
    p.Line(100, 900, 250, 250);
    p.PenStyle(psSolid);
    p.PenWidth(2);
    p.RectLine(100, 900, 450, 600);
    p.TextRectCC(100, 900, 450, 600, QStringLiteral("TextRectCC &Underlined && clipped"));
    p.RectLine(100, 400, 650, 750);
    p.TextRectLC(100, 400, 650, 750, QStringLiteral("とても長いテキストは箱で切り取られます"));
    p.RectLine(100, 900, 800, 900);
    p.TextRectJust(100, 900, 800, 900, QStringLiteral("均等割付\U00020B9F野家"));
    p.RectLine(100, 400, 950, 1050);
    p.TextRectCCEx(100, 400, 950, 1050, QStringLiteral("収まらない長い文字列の例です"));
    p.RectLine(100, 600, 1100, 1200);
    p.TextRectFit(100, 600, 1100, 1200, 5, QStringLiteral("123"));
    for (int k = 1; k < 5; ++k) p.Line(100 + 100 * k, 100 + 100 * k, 1100, 1200);
    p.RectLine(1000, 1150, 100, 1000);
    p.TextRectJustTate(1000, 1150, 100, 1000, QStringLiteral("縦書き「日本語」です。"));
    p.TextSpecial(1300, 1000, 90, 100, QStringLiteral("上向き 90"));
    p.TextSpecial(1400, 100, 270, 100, QStringLiteral("下向き 270"));
    p.TextSpecial(1500, 1100, 0, 50, QStringLiteral("半角幅 50%"));
    p.TextSpecial(1500, 1200, 0, 200, QStringLiteral("倍幅 200%"));
    p.BrushStyle(bsDiagCross);
    p.BrushColor(clRed);
    p.Circle(300, 1400, 150);
    p.BrushStyle(bsSolid);
    p.BrushColor(clYellow);
    p.Ellipse(700, 1400, 300, 150);
    p.FillRect(1000, 1200, 1330, 1470);
    p.BrushColor(clGreen);
    p.FrameRect(1250, 1450, 1330, 1470);
    p.ZipOut(QStringLiteral("１２３－４５６７"), 0, 0, true, 0);
    p.ZipOutEx(QStringLiteral("765-4321"), 0, 0, false, zipShift);
}

QImage Render(TCustomqvPrev& prev) {
    const TMetafile* page = prev.GetMetaImage(1);
    EXPECT_NE(page, nullptr);
    QImage image(prev.ViewWidth() * kDpi / 254, prev.ViewHeight() * kDpi / 254,
                 QImage::Format_RGB32);
    image.fill(Qt::gray);
    if (page) {
        auto dc = CreateImageDC(image);
        TCanvas canvas(dc.get());
        page->Draw(canvas, Rect(0, 0, image.width(), image.height()));
    }
    return image;
}

// Page units to picture pixels.
int Px(int32_t units) { return units * kDpi / 254; }

// Dark pixels in the rectangle of page units (x1, y1)-(x2, y2).
int DarkPixels(const QImage& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int count = 0;
    for (int y = Px(y1); y < Px(y2); ++y)
        for (int x = Px(x1); x < Px(x2); ++x)
            if (qGray(image.pixel(x, y)) < 96) ++count;
    return count;
}

class DrawShowcase : public ::testing::TestWithParam<TPrinterOrientation> {
  protected:
    void SetUp() override { test::UseDescribedPrinters({SamplePrinters::LaserA4()}); }
    void TearDown() override { PrintingSystem::Reset(); }
};

TEST_P(DrawShowcase, EveryOperationOnOnePage) {
    QImage image;
    {
        TqvPrev prev(nullptr);
        prev.qvSetPrinter()->SetOrientation(GetParam());
        prev.BeginDoc();
        DrawEverything(prev, GetParam() == poPortrait ? 1500 : -300);
        prev.EndDoc();
        image = Render(prev);
    }
    const char* name = GetParam() == poPortrait ? "portrait" : "landscape";
    ASSERT_TRUE(image.save(QStringLiteral("draw-showcase-%1.png").arg(QLatin1String(name))));

    // The vertical column stays in its box; text turned by 90 degrees runs up from its point
    // with the cell to the right, turned by 270 degrees down with the cell to the left.
    EXPECT_GT(DarkPixels(image, 1000, 100, 1150, 1000), 200);
    EXPECT_EQ(DarkPixels(image, 1160, 100, 1295, 1000), 0);
    EXPECT_GT(DarkPixels(image, 1300, 450, 1380, 1000), 50);
    EXPECT_EQ(DarkPixels(image, 1300, 1005, 1380, 1090), 0);
    EXPECT_GT(DarkPixels(image, 1320, 100, 1400, 600), 50);
    EXPECT_EQ(DarkPixels(image, 1405, 100, 1480, 600), 0);
    // Clipped text never leaves its box.
    EXPECT_EQ(DarkPixels(image, 402, 655, 995, 745), 0);
}

std::string OrientationName(const ::testing::TestParamInfo<TPrinterOrientation>& param) {
    return param.param == poPortrait ? "Portrait" : "Landscape";
}

INSTANTIATE_TEST_SUITE_P(Orientations, DrawShowcase, ::testing::Values(poPortrait, poLandscape),
                         OrientationName);

}  // namespace
}  // namespace qv::drawtest
