// The demonstration samples as their engines record and draw them: the stored engine settings,
// the crosses and anchored texts, the boxed texts on a landscape page, the picture pages.

#include "demo/Headless.h"
#include "demo/SamplePages.h"
#include "engine/qvPrev_p.h"
#include "platform/core/Exception.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/DrawFixture.h"
#include "tests/support/PersistFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace qv::test {
namespace {

using drawtest::Drawn;
using drawtest::Page;

// Lets the tests read a page straight from the engine's MetaImageList without asking the engine to
// show it. That suits samples 1 and 2, whose page is there once RunSample returns. The picture
// test goes through GetMetaImage instead, because its pages are drawn only when asked for.
class SamplePrev : public TqvPrev {
  public:
    using TqvPrev::TqvPrev;
    // Index counts from 0, while GetMetaImage counts pages from 1. An index past the end makes
    // at() throw, so the test fails there instead of reading beyond the list.
    Page StoredPage(size_t Index) const {
        return Page(StateOf(*this).MetaImageList.at(Index)->Data());
    }
};

// Half of v with an odd unit rounded up: 4 gives 2 and 5 gives 3. This holds for the widths and
// heights used here, which are not negative.
int32_t HalfUp(int32_t v) { return (v + 1) / 2; }

// The cell height of "Hg" in the samples' font on this sample's printer.
int32_t SampleLineHeight(int Sample) {
    // A separate engine does the measuring, so its document leaves no page or font change in the
    // engine under test. The stored settings of the same sample are loaded first because the
    // height depends on that sample's printer.
    SamplePrev probe(nullptr);
    demo::LoadSampleEngine(Sample, probe);
    probe.BeginDoc();
    // The size and face are set inside the document, between BeginDoc and EndDoc, and the height
    // is taken before the document ends. They have to stay the same as the font the samples draw
    // with, or the expected text positions below shift.
    probe.FontSize(20);
    probe.FontName(QStringLiteral("Courier New"));
    const int32_t height = probe.Canvas()->TextHeight(QStringLiteral("Hg"));
    probe.EndDoc();
    return height;
}

// Runs the tests in the build folder of the program, where the build put ChestCT.bmp.
class SampleTest : public PersistTest {
  protected:
    // The base fixture is set up first and taken down last. A failed ASSERT here keeps the test
    // body from running, but TearDown still runs.
    void SetUp() override {
        PersistTest::SetUp();
        saved_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QFileInfo(QStringLiteral(QV_CHESTCT)).absolutePath()));
    }
    void TearDown() override {
        // Undoes the change of folder even after a test that moved on to a folder of its own, as
        // the missing picture test does. The current folder belongs to the whole process, so later
        // tests would otherwise look for their files in the wrong place.
        QDir::setCurrent(saved_);
        PersistTest::TearDown();
    }

  private:
    QString saved_;
};

TEST_F(SampleTest, StoredEnginesCarryTheirWindowsSettings) {
    test::UseDescribedPrinters({});  // the stored design values stay in force
    const TqvPrevBtnOptions buttons{boPrintBtn,    boFirstPageBtn, boPriorPageBtn,
                                    boNextPageBtn, boLastPageBtn,  boZoomDownBtn,
                                    boZoomUpBtn,   boPageWholeBtn, boPageWidthBtn};
    // Sample 2 has the same nine buttons plus the close button, so its set is built from the
    // common one.
    TqvPrevBtnOptions withClose = buttons;
    withClose.Include(boCloseBtn);
    const struct {
        TqvPrevBtnOptions buttons;
        TCursor cursor;
        int32_t width, height;
        const char* formName;
        TFormBorderStyle border;
        bool statusBar;
        const SampleStream* stored;
    } samples[] = {
        {buttons, crDefault, 1920, 1536, "qvPrevForm1", bsNone, false, &kVpSample},
        {withClose, crHourGlass, 1280, 800, "", bsSizeable, true, &kPmSample},
        {buttons, crDefault, 1920, 1536, "qvPrevForm3", bsSizeable, true, &kPmSample},
    };
    // The table is indexed by n - 1 and needs one row for each sample. A higher kSampleCount
    // without a new row would read past its end.
    for (int n = 1; n <= demo::kSampleCount; ++n) {
        SCOPED_TRACE(n);
        const auto& s = samples[n - 1];
        SamplePrev e(nullptr);
        demo::LoadSampleEngine(n, e);
        EXPECT_EQ(e.Name(), QStringLiteral("qvPrev1"));
        // Compares pointers: the printer settings the engine hands out must be the very object
        // held in FTempSetPrinter, not an equal copy.
        EXPECT_EQ(e.qvSetPrinter(), StateOf(e).FTempSetPrinter);
        // Gathering the values in a vector checks them in one go, and a failure prints all six.
        // The order of the getters must match the order of the numbers.
        EXPECT_EQ((std::vector<int32_t>{e.LeftMargin(), e.TopMargin(), e.RightMargin(),
                                        e.BottomMargin(), e.HeaderMargin(), e.FooterMargin()}),
                  (std::vector<int32_t>{47, 47, 46, 139, 0, 0}));
        // This is the count as loaded, before any sample is run. Sample 3 also starts with 1 and
        // reaches 3 pages only through RunSample.
        EXPECT_EQ(e.PageCount(), 1);
        EXPECT_EQ(e.BtnOptions(), s.buttons);
        EXPECT_EQ(e.Title(), QStringLiteral("印刷プレビュー[Halvorn]"));
        EXPECT_EQ(e.Cursor(), s.cursor);
        EXPECT_EQ((std::vector<int32_t>{e.FormLeft(), e.FormTop(), e.FormWidth(), e.FormHeight()}),
                  (std::vector<int32_t>{20, 20, s.width, s.height}));
        EXPECT_EQ(e.FormName(), QString::fromLatin1(s.formName));
        EXPECT_TRUE(e.FormIconBar());
        EXPECT_EQ(e.FormBorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
        EXPECT_EQ(e.FormBorderStyle(), s.border);
        EXPECT_EQ(e.FormPosition(), poDefault);
        EXPECT_TRUE(e.FormCanMove());
        EXPECT_TRUE(e.FormCanResize());
        EXPECT_EQ(e.FormWindowState(), fwNormal);
        EXPECT_EQ(e.FormStatusBar(), s.statusBar);
        EXPECT_EQ(e.PaperColor(), clWhite);
        EXPECT_TRUE(e.ViewClip());
        EXPECT_EQ(e.PrintOffsetX(), 0);
        EXPECT_EQ(e.PrintOffsetY(), 0);
        EXPECT_EQ(e.ZoomType(), ztWholePage);
        EXPECT_FALSE(e.InversePrint());

        const SampleStream& stored = *s.stored;
        EXPECT_EQ(StateOf(e).FPrinterName, stored.Printer);
        EXPECT_EQ(StateOf(e).FPaperName, stored.PaperName);
        EXPECT_EQ(StateOf(e).FBinName, stored.BinName);
        // The order is that of the Geometry list: paper width and height, then the left, right,
        // top and bottom offsets.
        EXPECT_EQ((std::vector<int32_t>{e.PaperWidth(), e.PaperHeight(), e.LeftOffset(),
                                        e.RightOffset(), e.TopOffset(), e.BottomOffset()}),
                  stored.Geometry);
        EXPECT_EQ(StateOf(e).FTempSetPrinter->Name(), QStringLiteral("Default"));
        EXPECT_EQ(StateOf(e).FTempSetPrinter->dsPrinterName(), stored.Printer);
        // Only the length of the device block is compared, not its bytes.
        EXPECT_EQ(StateOf(e).FTempSetPrinter->DevData().size(), stored.DevSize);
    }
}

TEST_F(SampleTest, AnchoredTextSitsOnItsCrosses) {
    SamplePrev e(nullptr);
    // Measured before the sample is run, on an engine of its own. The height is needed below to
    // turn a text's top edge into its middle or bottom.
    const int32_t h = SampleLineHeight(1);
    demo::LoadSampleEngine(1, e);
    demo::RunSample(1, e);
    EXPECT_EQ(e.PageCount(), 1);
    EXPECT_LT(e.PaperWidth(), e.PaperHeight());
    EXPECT_EQ(e.qvSetPrinter()->Orientation(), poPortrait);

    const Page page = e.StoredPage(0);
    const std::vector<Drawn>& all = page.All();
    // Each group: the two lines of the cross, the text, and the pen moved on past the text.
    ASSERT_EQ(all.size(), 9u * 6);
    const char* names[] = {"LT", "LC", "LB", "CT", "CC", "CB", "RT", "RC", "RB"};
    // Each entry holds the start and end of a cross line and then the anchor. The row anchors lie
    // midway, as 425 does between 300 and 550. Of the column anchors only 1025 does; 300 and 1750
    // lie off the middle of their lines.
    const int32_t columns[][3] = {{150, 700, 300}, {750, 1300, 1025}, {1350, 1900, 1750}};
    const int32_t rows[][3] = {{300, 550, 425}, {600, 850, 725}, {900, 1150, 1025}};
    // The names run down a column before moving to the next. For i = 5 the column is 1 and the row
    // 2, which gives "CB" with its anchor at (1025, 1025) and its group starting at record 30.
    for (int i = 0; i < 9; ++i) {
        const int column = i / 3;
        const int row = i % 3;
        const auto [x1, x2, ax] = columns[column];
        const auto [y1, y2, ay] = rows[row];
        const QString text = QStringLiteral("TextOut") + QLatin1String(names[i]);
        SCOPED_TRACE(text.toStdString());
        const Drawn* group = &all[static_cast<size_t>(i) * 6];
        // The cross: a horizontal line through the anchor, then a vertical one, in blue.
        EXPECT_EQ(group[0].rec.op, RecordOp::MoveTo);
        EXPECT_EQ((POINT{group[0].rec.a, group[0].rec.b}), (POINT{x1, ay}));
        EXPECT_EQ(group[1].rec.op, RecordOp::LineTo);
        EXPECT_EQ((POINT{group[1].rec.a, group[1].rec.b}), (POINT{x2, ay}));
        EXPECT_EQ((POINT{group[2].rec.a, group[2].rec.b}), (POINT{ax, y1}));
        EXPECT_EQ((POINT{group[3].rec.a, group[3].rec.b}), (POINT{ax, y2}));
        EXPECT_EQ(group[1].pen.lopnColor, RGB(0, 0, 255));
        // The text: its named corner or edge midpoint on the crossing.
        const Drawn& t = group[4];
        ASSERT_EQ(t.rec.op, RecordOp::Text);
        EXPECT_EQ(t.text, text);
        EXPECT_EQ(t.FaceName(), QStringLiteral("Courier New"));
        // The width comes from the recorded text itself, so the check does not rest on a fixed
        // width for the font.
        const int32_t w = t.TextWidth();
        // Distance from the text's left edge to its anchor for left, centre and right; dy does the
        // same from the top edge. With a width of 135 a centred text starts 68 units left of the
        // crossing, and a right-aligned one 135 units left.
        const int32_t dx[] = {0, HalfUp(w), w};
        const int32_t dy[] = {0, HalfUp(h), h};
        EXPECT_EQ((POINT{t.rec.a + dx[column], t.rec.b + dy[row]}), (POINT{ax, ay}));
    }
    // "TextOutRB" ends left of and above its crossing.
    const Drawn& rb = all.back();
    EXPECT_EQ(rb.rec.a + rb.TextWidth(), 1750);
    EXPECT_EQ(rb.rec.b + h, 1025);
}

TEST_F(SampleTest, TextInRectanglesIsLandscapeWithNineBoxes) {
    SamplePrev e(nullptr);
    // Taken from sample 2's own stored printer, which is not the one sample 1 uses.
    const int32_t h = SampleLineHeight(2);
    demo::LoadSampleEngine(2, e);
    demo::RunSample(2, e);
    EXPECT_EQ(e.PageCount(), 1);
    EXPECT_EQ(e.qvSetPrinter()->Orientation(), poLandscape);
    EXPECT_GT(e.PaperWidth(), e.PaperHeight());

    const Page page = e.StoredPage(0);
    const std::vector<Drawn>& all = page.All();
    ASSERT_EQ(all.size(), 9u * 2);
    const char* names[] = {"LT", "LC", "LB", "CT", "CC", "CB", "RT", "RC", "RB"};
    for (int i = 0; i < 9; ++i) {
        const int column = i / 3;
        const int row = i % 3;
        // Boxes are 600 apart across and 300 apart down. For i = 5, column 1 and row 2, the box is
        // (750, 900, 1300, 1050).
        const RECT box{150 + 600 * column, 300 + 300 * row, 700 + 600 * column, 450 + 300 * row};
        const QString text = QStringLiteral("TextRect") + QLatin1String(names[i]);
        SCOPED_TRACE(text.toStdString());
        // Each box leaves two records, the rectangle and then its text, so box 5 owns records 10
        // and 11.
        const Drawn& r = all[static_cast<size_t>(i) * 2];
        const Drawn& t = all[static_cast<size_t>(i) * 2 + 1];
        ASSERT_EQ(r.rec.op, RecordOp::Rectangle);
        EXPECT_EQ((RECT{r.rec.a, r.rec.b, r.rec.c, r.rec.d}), box);
        EXPECT_EQ(r.rec.c - r.rec.a, 550);
        EXPECT_EQ(r.rec.d - r.rec.b, 150);
        ASSERT_EQ(t.rec.op, RecordOp::Text);
        EXPECT_EQ(t.text, text);
        // The text record carries the rectangle it was drawn in, and this must be the whole box,
        // not just the extent of the text.
        EXPECT_EQ(t.run.rect, box);
        const int32_t w = t.TextWidth();
        // Centring here halves the free space and rounds down, unlike HalfUp in the cross test. A
        // width of 201 leaves 349, so the text starts 174 from the left; a height of 33 leaves
        // 117, so it starts 58 from the top.
        const int32_t x[] = {box.left, box.left + (550 - w) / 2, box.right - w};
        const int32_t y[] = {box.top, box.top + (150 - h) / 2, box.bottom - h};
        EXPECT_EQ((POINT{t.rec.a, t.rec.b}), (POINT{x[column], y[row]}));
    }
}

// Bitmap records as (left, top, right, bottom) in page units.
std::vector<RECT> Pictures(const Page& page) {
    // A bitmap record keeps width and height in c and d, while a rectangle record keeps its right
    // and bottom edges there. A record of (500, 200, 512, 512) therefore becomes (500, 200, 1012,
    // 712).
    std::vector<RECT> found;
    for (const Drawn& d : page.Of(RecordOp::Bitmap))
        found.push_back(RECT{d.rec.a, d.rec.b, d.rec.a + d.rec.c, d.rec.b + d.rec.d});
    return found;
}

TEST_F(SampleTest, PicturePagesAreDrawnOnDemand) {
    SamplePrev e(nullptr);
    demo::LoadSampleEngine(3, e);
    demo::RunSample(3, e);
    // The second run must replace the pages of the first: the count stays at 3 and does not grow
    // to 6.
    demo::RunSample(3, e);  // shown twice
    EXPECT_EQ(e.PageCount(), 3);
    EXPECT_EQ(e.qvSetPrinter()->Orientation(), poPortrait);

    // The picture is 512 x 512: at its own size from (500, 200), then stretched over the whole
    // box, kept square across the box's width, kept square across the lower box's height.
    const struct {
        // Where the second bitmap of the page lands. On page 2 the frame is 1000 x 1400, so the
        // square has side 1000 and starts at 900 + 400 / 2 = 1100. On page 3 it is 1500 x 900, so
        // the side is 900 and the left edge 300 + 600 / 2 = 600.
        RECT stretched;
        RECT frame;
    } pages[] = {
        {{500, 900, 1500, 2300}, {500, 900, 1500, 2300}},
        {{500, 1100, 1500, 2100}, {500, 900, 1500, 2300}},
        {{600, 1100, 1500, 2000}, {300, 1100, 1800, 2000}},
    };
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Asking for the page is what draws it, and it also makes n the current page, as the
        // PageNumber check shows.
        const TMetafile* picture = e.GetMetaImage(n);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(e.PageNumber(), n);
        const Page page(picture->Data());
        const RECT natural{500, 200, 1012, 712};
        // The vectors compare in order, so the picture at its own size must be drawn before the
        // stretched one, with no further bitmap on the page.
        EXPECT_EQ(Pictures(page), (std::vector<RECT>{natural, pages[n - 1].stretched}));
        const std::vector<Drawn> frames = page.Of(RecordOp::Polyline);
        ASSERT_EQ(frames.size(), 1u);
        const RECT f = pages[n - 1].frame;
        // The outline is one polyline of five points, clockwise from the top left, with the first
        // point repeated to close it.
        EXPECT_EQ(frames[0].points, (std::vector<POINT>{{f.left, f.top},
                                                        {f.right, f.top},
                                                        {f.right, f.bottom},
                                                        {f.left, f.bottom},
                                                        {f.left, f.top}}));
    }
}

TEST_F(SampleTest, ChestPictureIsGreyScale) {
    // The name is resolved against the folder chosen in SetUp. A file that cannot be loaded gives
    // a null image of size 0 x 0, so the size check stops the test before any pixel is read.
    const QImage picture(demo::kChestCTFile);
    ASSERT_EQ(picture.size(), QSize(512, 512));
    int dark = 0;
    // Every seventh pixel from 0 to 511 gives 74 samples each way, 5476 in all. The dark ones must
    // come to more than a third of that, 1825.
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 7) {
            const QRgb p = picture.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            dark += qGray(p) < 40;
        }
    }
    // Air around the body and in the lungs, bright bone inside.
    EXPECT_GT(dark, 74 * 74 / 3);
    EXPECT_GT(qGray(picture.pixel(256, 325)), 200);  // the vertebra
}

TEST_F(SampleTest, MissingPictureIsNamedWhenAPageDraws) {
    QTemporaryDir empty;
    // Replaces the folder set by SetUp with an empty one, so the picture cannot be found.
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    SamplePrev e(nullptr);
    demo::LoadSampleEngine(3, e);
    // Stands outside the try block on purpose: running the sample must succeed without the
    // picture, and the error may come only when a page is drawn.
    demo::RunSample(3, e);
    try {
        e.GetMetaImage(1);
        ADD_FAILURE() << "no error without the picture";
    } catch (const EFOpenError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(demo::kChestCTFile)) << error.what();
    }
}

}  // namespace
}  // namespace qv::test
