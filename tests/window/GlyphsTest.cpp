// The drawn pictures: sizes and formats the buttons and menu take, a grey disabled half, and
// the transparency rules. Writes every picture into the build folder for a look.
#include "window/qvPrevFormGlyphs_p.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace qv::prevform {
namespace {

TEST(GlyphsTest, EveryButtonHasANormalAndAGreyHalf) {
    QDir().mkpath(QStringLiteral("glyphs"));
    QImage sheet(48 * 4, 24 * 4 * 13, QImage::Format_ARGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter look(&sheet);
    for (int b = boPrintBtn; b <= boCloseBtn; ++b) {
        SCOPED_TRACE(b);
        const QImage glyph = ButtonGlyph(static_cast<TqvPrevBtnOption>(b));
        look.drawImage(QRect(0, b * 96, 192, 96), glyph);
        ASSERT_EQ(glyph.size(), QSize(48, 24));
        ASSERT_EQ(glyph.depth(), 32);
        int drawn = 0;
        int greyNotGrey = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const QRgb n = glyph.pixel(x, y);
                const QRgb g = glyph.pixel(x + 24, y);
                if (qAlpha(n) > 0 && n != glyph.pixel(0, 23)) ++drawn;
                if (qRed(g) != qGreen(g) || qGreen(g) != qBlue(g)) ++greyNotGrey;
            }
        }
        EXPECT_GT(drawn, 24 * 24 / 4) << "the picture fills its square";
        EXPECT_EQ(greyNotGrey, 0) << "the disabled image is grey only";
        // The corner is outside every picture: button face for the print button only.
        EXPECT_EQ(qAlpha(glyph.pixel(0, 23)), b == boPrintBtn ? 255 : 0);
    }
    look.end();
    sheet.save(QStringLiteral("glyphs/buttons.png"));
}

TEST(GlyphsTest, MenuPicturesUseSixteenColoursWithATransparentOne) {
    QImage sheet(16 * 8 * 3, 16 * 8, QImage::Format_ARGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter look(&sheet);
    for (MenuPicture m : {MenuPicture::PageCopy, MenuPicture::ScreenCopy, MenuPicture::HardCopy}) {
        const QImage picture = MenuPictureImage(m);
        look.drawImage(QRect(static_cast<int>(m) * 128, 0, 128, 128), picture);
        EXPECT_EQ(picture.size(), QSize(16, 16));
        EXPECT_EQ(picture.colorCount(), 16);
        EXPECT_EQ(qAlpha(picture.pixel(0, 15)), 0);
        EXPECT_GT(qAlpha(picture.pixel(8, 8)), 0);
    }
    look.end();
    sheet.save(QStringLiteral("glyphs/menu.png"));
}

}  // namespace
}  // namespace qv::prevform
