// The picture control: a metafile stretched to the bounds, played back once per size.

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

// A picture control on Form at its top left, Width x Height, stretching its picture.
TImage& StretchedImage(TForm& Form, int32_t Width, int32_t Height) {
    auto& image = *new TImage(&Form);  // owned by the form
    image.SetParent(&Form);
    image.SetBounds(0, 0, Width, Height);
    image.SetStretch(true);
    return image;
}

// Red left half, blue right half, in a 200 x 100 pixel frame.
void RecordHalves(TMetafile& mf) {
    mf.SetMMWidth(5292);
    mf.SetMMHeight(2646);
    {
        TMetafileCanvas canvas(mf, nullptr);
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 100, 100));
        canvas.Brush().SetColor(clBlue);
        canvas.FillRect(Rect(100, 0, 200, 100));
    }
}

// A picture that covers every pixel is painted as an opaque page; one that leaves pixels
// uncovered lets what is behind show, and both keep their colours.
TEST(Image, APageThatCoversEveryPixelIsPaintedOpaque) {
    struct Case {
        bool wholeFrame;
        bool opaque;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        TForm form(nullptr);
        form.SetClientSize(300, 150);
        TImage& image = StretchedImage(form, 200, 100);
        TMetafile mf;
        mf.SetMMWidth(5292);
        mf.SetMMHeight(2646);
        {
            TMetafileCanvas canvas(mf, nullptr);
            canvas.Brush().SetColor(clRed);
            canvas.FillRect(Rect(0, 0, c.wholeFrame ? 200 : 100, 100));
        }
        image.SetGraphic(&mf);
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
        image.Repaint();
        EXPECT_EQ(image.Widget()->testAttribute(Qt::WA_OpaquePaintEvent), c.opaque);
        const QImage shot = image.Widget()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(50, 50), QColor(255, 0, 0));
        EXPECT_EQ(shot.pixelColor(150, 50) == QColor(255, 0, 0), c.wholeFrame);
        image.SetGraphic(nullptr);
    }
}

TEST(Image, MetafileIsStretchedAndPlayedOncePerSize) {
    TForm form(nullptr);
    form.SetClientSize(500, 200);
    TImage& image = StretchedImage(form, 400, 100);
    TMetafile mf;
    RecordHalves(mf);
    image.SetGraphic(&mf);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));

    image.Repaint();
    const int first = image.PlaybackCount();
    EXPECT_GE(first, 1);
    image.Repaint();
    image.Repaint();
    EXPECT_EQ(image.PlaybackCount(), first);  // a repaint without a change is a blit

    const QImage shot = image.Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(350, 50), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(198, 50), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(202, 50), QColor(0, 0, 255));

    image.SetBounds(0, 0, 300, 150);
    image.Repaint();
    EXPECT_EQ(image.PlaybackCount(), first + 1);
    const QImage wider = image.Widget()->grab().toImage();
    EXPECT_EQ(wider.pixelColor(148, 140), QColor(255, 0, 0));
    EXPECT_EQ(wider.pixelColor(152, 140), QColor(0, 0, 255));

    image.SetGraphic(nullptr);
    image.Repaint();
    EXPECT_EQ(image.PlaybackCount(), first + 1);
}

// Painting a few rows at a time, as a scrolled window exposes them, plays the page once and
// shows what one playback of the whole image shows.
TEST(Image, RowsPaintedInPartsShowOnePlaybacksPixels) {
    TForm form(nullptr);
    form.SetClientSize(320, 400);
    TImage& image = StretchedImage(form, 300, 333);
    TMetafile mf;
    mf.SetMMWidth(7938);
    mf.SetMMHeight(8811);
    {
        TMetafileCanvas canvas(mf, nullptr);
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(Rect(0, 0, 300, 333));
        canvas.Pen().SetWidth(3);
        canvas.MoveTo(0, 0);
        canvas.LineTo(300, 333);
        canvas.Font().SetHeight(-30);
        canvas.TextOut(20, 112, QStringLiteral("印刷プレビュー Hg"));
    }
    image.SetGraphic(&mf);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    for (const QRect part : {QRect(0, 120, 300, 10), QRect(0, 0, 300, 40), QRect(0, 60, 300, 200)})
        image.Widget()->repaint(part);
    const int playbacks = image.PlaybackCount();
    EXPECT_GE(playbacks, 1);

    QImage whole(300, 333, QImage::Format_ARGB32_Premultiplied);
    bool covered = false;
    {
        TCanvas canvas(CreateBlankImageDC(whole, covered));
        mf.Draw(canvas, RECT{0, 0, 300, 333});
    }
    const QImage shot = image.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.PlaybackCount(), playbacks);
    EXPECT_EQ(shot, whole.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace qv
