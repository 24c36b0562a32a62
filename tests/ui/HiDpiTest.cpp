// The picture control at a device pixel ratio of 2 (QT_SCALE_FACTOR=2): the metafile is played
// at device pixels, so detail finer than a logical pixel survives.

#include "platform/graphics/metafiles/Metafile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(HiDpiImage, MetafileIsPlayedAtDevicePixels) {
    TForm form(nullptr);
    form.SetClientSize(200, 100);
    auto& image = *new TImage(&form);
    image.SetParent(&form);
    image.SetBounds(0, 0, 100, 50);  // 200 x 100 device pixels
    image.SetStretch(true);
    TMetafile stripes;  // 200 x 100 reference pixels, one-pixel columns red and blue
    stripes.SetMMWidth(5292);
    stripes.SetMMHeight(2646);
    {
        TMetafileCanvas canvas(stripes, nullptr);
        for (int x = 0; x < 200; ++x) {
            canvas.Brush().SetColor(x % 2 == 0 ? clRed : clBlue);
            canvas.FillRect(Rect(x, 0, x + 1, 100));
        }
    }
    image.SetGraphic(&stripes);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    ASSERT_EQ(image.Widget()->devicePixelRatioF(), 2.0);
    const QImage shot = image.Widget()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(200, 100));
    for (const int x : {0, 1, 2, 3, 100, 101, 198, 199}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(shot.pixelColor(x, 40), x % 2 == 0 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
}

}  // namespace
}  // namespace qv
