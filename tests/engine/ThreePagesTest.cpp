// A recorded document shows the same pages as the document drawn on demand.

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SamplePage.h"

#include <QImage>

#include <vector>

namespace qv::test {
namespace {

using ThreePagesTest = EngineTest;

// Every page of the engine as the preview shows it, rendered at 100 dpi on grey.
std::vector<QImage> ViewedPages(TCustomqvPrev& prev) {
    std::vector<QImage> pages;
    for (int32_t page = 1; page <= prev.PageCount(); ++page) {
        const TMetafile* metafile = prev.GetMetaImage(page);
        if (metafile == nullptr) return pages;
        const int32_t width = prev.ViewWidth() * 100 / 254;
        const int32_t height = prev.ViewHeight() * 100 / 254;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::gray);
        {
            auto dc = CreateImageDC(image);
            TCanvas canvas(dc.get());
            metafile->Draw(canvas, Rect(0, 0, width, height));
        }
        pages.push_back(image);
    }
    return pages;
}

TEST_F(ThreePagesTest, RecordedPagesShowAsThePagesDrawnOnDemand) {
    TqvPrev recorded(nullptr);
    RecordSample(recorded, 3);
    ASSERT_EQ(recorded.PageCount(), 3);

    TqvPrev onDemand(nullptr);
    onDemand.SetPageCount(3);
    onDemand.SetProcName([&onDemand] { DrawSamplePage(onDemand, onDemand.PageNumber()); });

    const std::vector<QImage> shown = ViewedPages(recorded);
    const std::vector<QImage> drawn = ViewedPages(onDemand);
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_EQ(drawn.size(), 3u);
    for (size_t page = 0; page < shown.size(); ++page)
        EXPECT_TRUE(shown[page] == drawn[page]) << "page " << page + 1;
    // The heading and the ellipse move with the page number.
    EXPECT_FALSE(shown[0] == shown[1]);
    EXPECT_FALSE(shown[1] == shown[2]);
}

}  // namespace
}  // namespace qv::test
