// A metafile played into an image a run of rows at a time: what the rows show is what one
// playback of the whole image shows, rows not asked for stay undrawn, and the memory serves the
// next start.

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/ui/PlayedRows_p.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

constexpr int kWidth = 301;
constexpr int kHeight = 333;  // not a whole number of bands

// A page of what band edges could cut differently: a paper fill (or none), hatching, a
// diagonal antialiased line, an ellipse and text that straddle the edges of bands.
void RecordPage(TMetafile& mf, bool paper) {
    mf.SetMMWidth(kWidth * 2540 / 96);
    mf.SetMMHeight(kHeight * 2540 / 96);
    TMetafileCanvas canvas(mf, nullptr);
    if (paper) {
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(Rect(0, 0, kWidth, kHeight));
    }
    canvas.Brush().SetColor(clBlue);
    canvas.Brush().SetStyle(bsDiagCross);
    canvas.Rectangle(10, 50, 290, 140);
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetWidth(3);
    canvas.MoveTo(0, 0);
    canvas.LineTo(300, 330);
    canvas.Ellipse(40, 100, 260, 300);
    canvas.Font().SetHeight(-30);
    canvas.TextOut(20, 112, QStringLiteral("印刷プレビュー Hg"));
    canvas.TextOut(20, 185, QStringLiteral("帯の境目"));
}

QImage OnePlayback(const TMetafile& mf) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    bool covered = false;
    {
        TCanvas canvas(CreateBlankImageDC(image, covered));
        mf.Draw(canvas, RECT{0, 0, kWidth, kHeight});
    }
    return image;
}

bool RowIsBlank(const QImage& image, int y) {
    const uchar* row = image.constScanLine(y);
    for (int x = 0; x < kWidth * 4; ++x)
        if (row[x] != 0) return false;
    return true;
}

TEST(PlayedRows, RunsOfRowsDrawnApartGiveOnePlaybacksPixels) {
    for (const bool paper : {true, false}) {
        SCOPED_TRACE(paper ? "paper fill" : "no paper fill");
        TMetafile mf;
        RecordPage(mf, paper);
        const QImage whole = OnePlayback(mf);
        PlayedRows rows;
        rows.Restart(QSize(kWidth, kHeight), 1.0);
        // Out of order, overlapping, one row, past the end.
        for (const auto& [top, bottom] : {std::pair{100, 101}, {0, 40}, {150, 900}, {30, 200}})
            rows.Draw(mf, top, bottom);
        const QImage shown = rows.Shown();
        EXPECT_EQ(rows.Opaque(), paper);
        EXPECT_EQ(shown.format(),
                  paper ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < kHeight; ++y)
            ASSERT_EQ(std::memcmp(shown.constScanLine(y), whole.constScanLine(y), kWidth * 4), 0)
                << "row " << y;
    }
}

TEST(PlayedRows, OnlyTheBandsAskedForAreDrawn) {
    TMetafile mf;
    RecordPage(mf, true);
    PlayedRows rows;
    rows.Restart(QSize(kWidth, kHeight), 1.0);
    rows.Draw(mf, 70, 80);  // within the second band, rows 64 to 127
    const QImage shown = rows.Shown();
    for (const int y : {0, 63, 128, 332}) EXPECT_TRUE(RowIsBlank(shown, y)) << y;
    for (const int y : {64, 100, 127}) EXPECT_FALSE(RowIsBlank(shown, y)) << y;
}

// A new page at the same or a smaller size is drawn on the memory of the last one; what that
// held never shows through.
TEST(PlayedRows, ARestartDrawsAfreshOnTheSameMemory) {
    TMetafile paper;
    RecordPage(paper, true);
    TMetafile bare;
    RecordPage(bare, false);
    PlayedRows rows;
    rows.Restart(QSize(kWidth, kHeight), 1.0);
    rows.Draw(paper, 0, kHeight);
    const uchar* memory = rows.Shown().constBits();
    rows.Restart(QSize(kWidth, kHeight), 1.0);
    rows.Draw(bare, 0, kHeight);
    const QImage shown = rows.Shown();
    EXPECT_EQ(shown.constBits(), memory);
    EXPECT_FALSE(rows.Opaque());
    const QImage whole = OnePlayback(bare);
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(std::memcmp(shown.constScanLine(y), whole.constScanLine(y), kWidth * 4), 0)
            << "row " << y;
}

}  // namespace
}  // namespace qv
