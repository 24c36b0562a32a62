// Paper geometry of the engine: printer pages, turned pages, designed sheets and margins.

#include "engine/qvPrev_p.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <tuple>

namespace qv::test {
namespace {

using GeometryTest = EngineTest;

// Checks how printer pixels become sheet size, offsets and page size in tenths of a millimetre,
// and where those values show up afterwards. GeometryOf reads the eight values into a Geometry and
// ExpectGeometry compares them one by one. Other tests look at margins, at the records of a page
// metafile or at the mapping of the printer canvas. A designed sheet takes effect only when
// GetMetaImage builds an on-demand page, so the order of calls matters there.
struct Geometry {
    int32_t paperWidth, paperHeight, left, top, right, bottom, pageWidth, pageHeight;
};

// The initialisers fill Geometry by position, so their order must stay that of its fields; all are
// int32_t, and a swap would still compile.
Geometry GeometryOf(const TCustomqvPrev& prev) {
    return {prev.PaperWidth(),  prev.PaperHeight(),  prev.LeftOffset(), prev.TopOffset(),
            prev.RightOffset(), prev.BottomOffset(), prev.PageWidth(),  prev.PageHeight()};
}

void ExpectGeometry(const TCustomqvPrev& prev, const Geometry& want) {
    const Geometry got = GeometryOf(prev);
    EXPECT_EQ(got.paperWidth, want.paperWidth);
    EXPECT_EQ(got.paperHeight, want.paperHeight);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
    EXPECT_EQ(got.pageWidth, want.pageWidth);
    EXPECT_EQ(got.pageHeight, want.pageHeight);
}

// One pixel at 720 dpi is 254 / 720 units. The left strip of 85 pixels is 29.99 units, expected as
// 30; the right one of 83 pixels is 29.28 units and leaves 2099 - 29 = 2070. The page size is not
// the difference of the offsets: 2070 - 30 gives 2040, but 2039 is expected.
TEST_F(GeometryTest, A4At720DpiFromThePrinter) {
    ProbePrev prev(nullptr);
    ExpectGeometry(prev, {2099, 2969, 30, 30, 2070, 2830, 2039, 2799});
    EXPECT_DOUBLE_EQ(prev.PaperRatio(), 2969.0 / 2099.0);
    EXPECT_EQ(StateOf(prev).ScaleMode, 8);
    EXPECT_EQ(StateOf(prev).PaperLO, 85);
    EXPECT_EQ(StateOf(prev).PaperTO, 85);
    EXPECT_EQ(StateOf(prev).PaperRO, 83);
    EXPECT_EQ(StateOf(prev).PaperBO, 396);
}

// Turning swaps opposite strips: left takes the 83 pixels of the right edge and top the 396 of the
// bottom. They are 29.28 and 139.7 units, expected as 30 and 140, so these offsets round up. The
// page size stays the same.
TEST_F(GeometryTest, InversePrintTurnsThePrintableArea) {
    ProbePrev prev(nullptr);
    prev.SetInversePrint(true);
    ExpectGeometry(prev, {2099, 2969, 30, 140, 2070, 2940, 2039, 2799});
    EXPECT_EQ(StateOf(prev).PaperLO, 83);
    EXPECT_EQ(StateOf(prev).PaperTO, 396);
    prev.SetInversePrint(false);
    EXPECT_EQ(prev.TopOffset(), 30);
}

TEST_F(GeometryTest, DesignedSheetOnlyOnDemandAndTurnedWithThePrinter) {
    ProbePrev prev(nullptr);
    prev.DesignedPaperSize(2100, 2970);
    prev.BeginDoc();
    EXPECT_EQ(prev.PaperWidth(), 2099) << "ignored while recording";
    prev.EndDoc();

    prev.qvSetPrinter()->SetOrientation(poLandscape);
    prev.SetPageCount(1);
    prev.SetProcName([] {});
    // The update inside the assignment still sees the recording mode.
    EXPECT_EQ(prev.PaperWidth(), 2969);
    ASSERT_NE(prev.GetMetaImage(1), nullptr);
    EXPECT_EQ(prev.PaperWidth(), 2970);
    EXPECT_EQ(prev.PaperHeight(), 2100);
    // The printable area keeps the printer's strips, measured from the designed sheet's edges.
    EXPECT_EQ(prev.RightOffset(), 2970 - StateOf(prev).PaperRO * 254 / 720);
    EXPECT_EQ(prev.BottomOffset(), 2100 - StateOf(prev).PaperBO * 254 / 720);
    // On a designed sheet the page size is the plain difference of the offsets, unlike the
    // printer's own sheet, where it is one unit less.
    EXPECT_EQ(prev.PageWidth(), prev.RightOffset() - prev.LeftOffset());
    EXPECT_EQ(prev.PageHeight(), prev.BottomOffset() - prev.TopOffset());
}

// A zero product, 2100 * 0, leaves the printer's sheet in force. A non-zero product alone is not
// enough either: -1 * -1 is 1, yet the width stays 2099.
TEST_F(GeometryTest, DesignedPaperSizeNeedsANonZeroProduct) {
    ProbePrev prev(nullptr);
    prev.DesignedPaperSize(2100, 0);
    prev.SetProcName([] {});
    prev.GetMetaImage(1);
    EXPECT_EQ(prev.PaperWidth(), 2099);
    prev.DesignedPaperSize(-1, -1);  // stored, never in effect
    prev.GetMetaImage(1);
    EXPECT_EQ(prev.PaperWidth(), 2099);
}

// At run time margins are kept as given, even a header margin of 40 beyond a top margin of 5. At
// design time the four sides are raised to at least the unprintable strip, and header and footer
// are capped by the top and bottom margins.
TEST_F(GeometryTest, MarginsAtRunTimeAndAtDesignTime) {
    ProbePrev prev(nullptr);
    prev.SetTopMargin(5);
    EXPECT_EQ(prev.TopMargin(), 5);
    prev.SetHeaderMargin(40);
    EXPECT_EQ(prev.HeaderMargin(), 40);

    ProbePrev design(nullptr);
    design.SetDesigning(true);
    design.SetHeaderMargin(40);
    // The update that runs first already brought the other margins into the printable area.
    EXPECT_EQ(design.TopMargin(), 30);
    EXPECT_EQ(design.HeaderMargin(), 30);
    design.SetTopMargin(5);
    EXPECT_EQ(design.TopMargin(), 30);
    EXPECT_EQ(design.LeftMargin(), 30);
    EXPECT_EQ(design.RightMargin(), 2099 - 2070);
    EXPECT_EQ(design.BottomMargin(), 2969 - 2830);
    design.SetBottomMargin(500);
    design.SetFooterMargin(600);
    EXPECT_EQ(design.FooterMargin(), 500);
    // 100 is below the strip of 139 and is raised to it; the footer margin, 500 until now, is
    // pulled down with it.
    design.SetBottomMargin(100);
    EXPECT_EQ(design.BottomMargin(), 139);
    EXPECT_EQ(design.FooterMargin(), 139);
}

// A view unit is a tenth of a millimetre and MMWidth counts hundredths, so 1000 becomes 10000. At
// 720 dpi that is 10000 * 720 / 2540 = 2834.6, rounded to 2835 pixels, onto which the window of
// 1000 units is mapped.
TEST_F(GeometryTest, PageMetafileHasOnePageUnitPerLogicalUnit) {
    ProbePrev prev(nullptr);
    prev.SetViewWidth(1000);
    prev.SetViewHeight(1500);
    prev.BeginDoc();
    EXPECT_EQ(StateOf(prev).FMetaImage->MMWidth(), 10000);
    EXPECT_EQ(StateOf(prev).FMetaImage->MMHeight(), 15000);
    EXPECT_EQ(StateOf(prev).MetaW, std::lround(10000 * 720 / 2540.0));
    prev.EndDoc();
    const TMetafile& page = *StateOf(prev).MetaImageList.at(0);
    const auto window = RecordsOf(page, RecordOp::SetWindowExt);
    const auto viewport = RecordsOf(page, RecordOp::SetViewportExt);
    ASSERT_EQ(window.size(), 1u);
    ASSERT_EQ(viewport.size(), 1u);
    EXPECT_EQ(window[0].a, 1000);
    EXPECT_EQ(window[0].b, 1500);
    EXPECT_EQ(viewport[0].a, StateOf(prev).MetaW);
    EXPECT_EQ(viewport[0].b, StateOf(prev).MetaH);
    EXPECT_DOUBLE_EQ(prev.ViewPaperRatio(), 1.5);
}

TEST_F(GeometryTest, ViewClipCutsRecordedPagesToThePrintableArea) {
    for (bool clip : {true, false}) {
        ProbePrev prev(nullptr);
        prev.SetViewClip(clip);
        prev.BeginDoc();
        prev.EndDoc();
        const auto clips = RecordsOf(*StateOf(prev).MetaImageList.at(0), RecordOp::IntersectClip);
        if (!clip) {
            EXPECT_TRUE(clips.empty());
            continue;
        }
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].a, 30);
        EXPECT_EQ(clips[0].b, 30);
        EXPECT_EQ(clips[0].c, 2070);
        EXPECT_EQ(clips[0].d, 2830);
    }
}

TEST_F(GeometryTest, PaperFillsTheWholeSheetAndTheClipFollows) {
    ProbePrev prev(nullptr);
    prev.SetPaperColor(0x00E0F0FF);
    prev.BeginDoc();
    prev.EndDoc();
    const TMetafile* image = prev.GetMetaImage(1);
    ASSERT_NE(image, nullptr);
    const auto data = image->Data();
    ASSERT_TRUE(data);
    // Paper first, then the clip, then the page itself.
    std::vector<RecordOp> ops;
    // Records of other kinds are skipped, so only the relative order counts. With the clip ahead
    // of the fill, the paper colour would stop at the printable area instead of reaching 2099 x
    // 2969.
    for (const Record& r : data->records)
        if (r.op == RecordOp::FillRect || r.op == RecordOp::IntersectClip || r.op == RecordOp::Play)
            ops.push_back(r.op);
    EXPECT_EQ(ops,
              (std::vector<RecordOp>{RecordOp::FillRect, RecordOp::IntersectClip, RecordOp::Play}));
    const auto fills = RecordsOf(*image, RecordOp::FillRect);
    EXPECT_EQ(fills[0].c, 2099);
    EXPECT_EQ(fills[0].d, 2969);
    EXPECT_TRUE(RecordsOf(*image, RecordOp::Ellipse).empty()) << "no tractor holes on a laser";
}

TEST_F(GeometryTest, TractorHolesForATractorBinOnly) {
    Printer().SetPrinterIndex(Printer().Printers().indexOf(SamplePrinters::DotMatrix().Name));
    ProbePrev prev(nullptr);
    ASSERT_EQ(prev.qvSetPrinter()->BinName(), QStringLiteral("ﾄﾗｸﾀ"));
    prev.SetViewHeight(300);
    // The page starts with the pen it gets on paper, where no holes are drawn.
    std::tuple<TColor, TPenStyle, int32_t> pagePen;
    prev.SetProcName([&] {
        const TPen& pen = prev.Canvas()->Pen();
        pagePen = {pen.Color(), pen.Style(), pen.Width()};
    });
    const TMetafile* image = prev.GetMetaImage(1);
    EXPECT_EQ(pagePen, std::make_tuple(clBlack, psSolid, 1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(StateOf(prev).FBinName, QStringLiteral("ﾄﾗｸﾀ"));
    const int32_t w = prev.ViewWidth();
    const auto ellipses = RecordsOf(*image, RecordOp::Ellipse);
    // y = 40, 167, 294 and 421, the first one not less than the height 300.
    ASSERT_EQ(ellipses.size(), 8u);
    const int32_t ys[] = {40, 167, 294, 421};
    // Each row gives a left ellipse, then its mirror image on the right, so row i sits at 2 * i
    // and 2 * i + 1. The right one runs inwards from w - 40 to w - 80, with a greater than c.
    for (size_t i = 0; i < 4; ++i) {
        const Record& left = ellipses[2 * i];
        const Record& right = ellipses[2 * i + 1];
        EXPECT_EQ(left.a, 40);
        EXPECT_EQ(left.b, ys[i]);
        EXPECT_EQ(left.c, 80);
        EXPECT_EQ(left.d, ys[i] + 40);
        EXPECT_EQ(right.a, w - 40);
        EXPECT_EQ(right.c, w - 80);
    }
    const auto lines = RecordsOf(*image, RecordOp::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].a, 127);
    EXPECT_EQ(lines[0].b, 300);
    EXPECT_EQ(lines[1].a, w - 127);
}

// The using-declaration makes the member public here, so the test can call it by class name alone,
// with no engine or printer set up.
struct TractorProbe : ProbePrev {
    using TCustomqvPrev::FeedsTractorPaper;
};

// The word may sit anywhere in the bin name, as in "Rear TRACTOR feed", but must be complete:
// "Tract" does not match.
TEST(TractorBin, KatakanaInEitherWidthOrEnglishIgnoringAsciiCase) {
    struct Case {
        const char16_t* name;
        bool tractor;
    };
    const Case cases[] = {{u"ﾄﾗｸﾀ", true},    {u"トラクタ給紙", true},
                          {u"Tractor", true}, {u"Rear TRACTOR feed", true},
                          {u"Tray 1", false}, {u"", false},
                          {u"Tract", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(TractorProbe::FeedsTractorPaper(QString::fromUtf16(c.name)), c.tractor)
            << QString::fromUtf16(c.name).toStdString();
    }
}

// FPrinting is set by hand, with no job running, so the same page can be built in both modes. The
// draw callback stays at 0 calls while it is set and goes to 1 on the next build.
TEST_F(GeometryTest, DrawPaperPaintsNothingWhilePrinting) {
    Printer().SetPrinterIndex(Printer().Printers().indexOf(SamplePrinters::DotMatrix().Name));
    ProbePrev prev(nullptr);
    int calls = 0;
    prev.SetOnNoPrintDraw([&calls](TComponent*, int32_t) { ++calls; });
    prev.BeginDoc();
    prev.EndDoc();
    StateOf(prev).FPrinting = true;
    const TMetafile* image = prev.GetMetaImage(1);
    StateOf(prev).FPrinting = false;
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(RecordsOf(*image, RecordOp::FillRect).empty());
    EXPECT_TRUE(RecordsOf(*image, RecordOp::Ellipse).empty());
    EXPECT_EQ(calls, 0);
    prev.GetMetaImage(1);
    EXPECT_EQ(calls, 1);
}

// With the offset, x = 100 becomes 150 * 2.8347 - 85 = 340.2 pixels. Turned, the offset counts the
// other way: 50 * 2.8347 = 141.7, and adding 5782 + 83 - 5950 = -85 gives 56.7. y is 482.0 in both
// cases.
TEST_F(GeometryTest, PrinterCanvasMapsPageUnitsToPrinterPixels) {
    ProbePrev prev(nullptr);
    prev.SetPrintOffsetX(50);
    for (bool inverse : {false, true}) {
        prev.SetInversePrint(inverse);
        TCanvas& canvas = Printer().Canvas();
        prev.SetCanvasMapping(canvas, true);
        POINT pt{100, 200};
        LPtoDP(canvas.Handle(), &pt, 1);
        const double sx = 5950.0 / 2099.0;
        const double sy = 8417.0 / 2969.0;
        if (!inverse) {
            EXPECT_NEAR(pt.x, (100 + 50) * sx - 85, 1.0);
            EXPECT_NEAR(pt.y, 200 * sy - 85, 1.0);
        } else {
            EXPECT_NEAR(pt.x, (100 - 50) * sx + 5782 + 83 - 5950, 1.0);
            EXPECT_NEAR(pt.y, 200 * sy + 7936 + 396 - 8417, 1.0);
        }
        EXPECT_EQ(canvas.Brush().Style(), bsClear);
    }
}

// Without a printer the sheet falls back to a ratio of 2970 / 2100 and the page width to 0, but
// recording and fetching a page still work.
TEST_F(GeometryTest, NoPrinterKeepsTheEngineUsable) {
    test::UseDescribedPrinters({});
    ProbePrev prev(nullptr);
    EXPECT_TRUE(StateOf(prev).FNoPrinter);
    EXPECT_GT(prev.PaperWidth(), 0);
    EXPECT_DOUBLE_EQ(prev.PaperRatio(), 2970.0 / 2100.0);
    EXPECT_EQ(prev.PageWidth(), 0);
    prev.BeginDoc();
    prev.EndDoc();
    EXPECT_NE(prev.GetMetaImage(1), nullptr);

    // Another component is never linked without a printer; the view is still reset.
    TqvSetPrinter other(nullptr);
    prev.SetViewWidth(1000);
    prev.SetqvSetPrinter(&other);
    EXPECT_EQ(prev.qvSetPrinter(), StateOf(prev).FTempSetPrinter);
    EXPECT_EQ(prev.ViewWidth(), 0);
}

}  // namespace
}  // namespace qv::test
