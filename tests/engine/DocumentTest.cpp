// Documents of the engine: page numbering, on-demand pages and failing callbacks.

#include "engine/qvPrev_p.h"
#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "tests/support/EngineFixture.h"

namespace qv::test {
namespace {

using DocumentTest = EngineTest;

// A document's numbering taken at one moment, together with the number of pages stored. Tests take
// it right after EndDoc, so later calls on the engine do not change the values being checked.
struct Numbering {
    int32_t pageNumber, pageCount, from, to;
    size_t stored;
};

Numbering NumberingOf(const ProbePrev& prev) {
    return {prev.PageNumber(), prev.PageCount(), prev.PrintFromPage(), prev.PrintToPage(),
            StateOf(prev).MetaImageList.size()};
}

TEST_F(DocumentTest, PageNumberingThroughADocument) {
    ProbePrev prev(nullptr);
    // Forgets cursor changes made before this point, so the last entry checked below comes from
    // BeginDoc.
    app_->CursorChanges.clear();
    prev.BeginDoc();
    EXPECT_EQ(StateOf(prev).FDrawType, dtCont);
    EXPECT_EQ(app_->CursorChanges.back(), crHourGlass);
    prev.EndDoc();
    Numbering one = NumberingOf(prev);
    EXPECT_EQ(one.pageNumber, 1);
    EXPECT_EQ(one.pageCount, 1);
    EXPECT_EQ(one.from, 1);
    EXPECT_EQ(one.to, 1);
    EXPECT_EQ(one.stored, 1u);
    EXPECT_EQ(app_->ScreenCursor(), crIBeam) << "the cursor of construction time";
    EXPECT_EQ(prev.Canvas(), nullptr);
    EXPECT_NE(StateOf(prev).FMetaImage, nullptr) << "the last page stays in the working metafile";

    prev.BeginDoc();
    prev.NewPage();
    EXPECT_EQ(prev.PageNumber(), 2);
    // The page count is settled by EndDoc; until then the current page is known from PageNumber
    // alone.
    EXPECT_EQ(prev.PageCount(), 1) << "stays 1 while recording";
    prev.NewPage();
    prev.EndDoc();
    Numbering three = NumberingOf(prev);
    // EndDoc moves the current page back to 1 and sets the print range to the whole document, here
    // 1 to 3.
    EXPECT_EQ(three.pageNumber, 1);
    EXPECT_EQ(three.pageCount, 3);
    EXPECT_EQ(three.to, 3);
    EXPECT_EQ(three.stored, 3u);
    prev.SetPageCount(7);
    EXPECT_EQ(prev.PageCount(), 3) << "ignored in recording mode";
}

TEST_F(DocumentTest, GetMetaImageClampsItsPage) {
    ProbePrev prev(nullptr);
    std::vector<int32_t> viewed;
    // Notes the page number the engine passes on, which is the clamped one and not the one
    // requested.
    prev.SetOnBeforeView([&viewed](TComponent*, int32_t page) { viewed.push_back(page); });
    prev.BeginDoc();
    prev.NewPage();
    prev.NewPage();
    prev.EndDoc();
    // With three pages, 0 and -5 become 1, 99 becomes 3, and 2 stays as it is.
    for (int32_t page : {0, -5, 99, 2}) {
        const TMetafile* image = prev.GetMetaImage(page);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image, StateOf(prev).FMetaImage.get());
        // The working metafile does not repeat the page's drawing records. It holds a single Play
        // record whose ref is the index of a nested picture.
        const auto played = RecordsOf(*image, RecordOp::Play);
        ASSERT_EQ(played.size(), 1u);
        // Compares pointers, so the nested picture has to be the very data of the stored page.
        // Page numbers start at 1 and the list at 0, so page 3 is entry 2.
        EXPECT_EQ(image->Data()->nested.at(played[0].ref),
                  StateOf(prev).MetaImageList.at(viewed.back() - 1)->Data());
    }
    EXPECT_EQ(viewed, (std::vector<int32_t>{1, 1, 3, 2}));
    // The last page requested was 2, yet PageNumber is still 1; the on-demand mode tested next
    // behaves differently.
    EXPECT_EQ(prev.PageNumber(), 1) << "recording mode leaves the page number alone";
    EXPECT_EQ(prev.Canvas(), nullptr);
}

TEST_F(DocumentTest, OnDemandPagesSetThePageNumber) {
    ProbePrev prev(nullptr);
    std::vector<int32_t> drawn;
    prev.SetPageCount(3);
    EXPECT_EQ(prev.PageCount(), 3) << "accepted before any set-up";
    int pumpsBefore = 0;
    prev.SetProcName([&] {
        // The callback learns which page to draw from PageNumber, so the engine has to set it
        // before the call.
        drawn.push_back(prev.PageNumber());
        // Messages ran after the canvas was opened and once more just before the call.
        EXPECT_EQ(app_->PumpCount, pumpsBefore + 2);
        EXPECT_EQ(app_->ScreenCursor(), crHourGlass);
    });
    // Setting a callback is what switches to on-demand mode; no BeginDoc is needed.
    EXPECT_EQ(StateOf(prev).FDrawType, dtStat);
    EXPECT_NE(prev.Canvas(), nullptr) << "open until the first page request";
    for (int32_t page : {0, -5, 99}) {
        // The pump counter is read again before each request, so the callback's check covers that
        // request alone.
        pumpsBefore = app_->PumpCount;
        ASSERT_NE(prev.GetMetaImage(page), nullptr);
    }
    // Requests are clamped to the count of 3 before the callback runs, so it never sees 0, -5 or
    // 99.
    EXPECT_EQ(drawn, (std::vector<int32_t>{1, 1, 3}));
    EXPECT_EQ(prev.PageNumber(), 3);
    EXPECT_EQ(prev.Canvas(), nullptr);
    EXPECT_EQ(app_->ScreenCursor(), crIBeam);

    // Recording calls change nothing on demand.
    prev.NewPage();
    prev.EndDoc();
    EXPECT_EQ(prev.PageCount(), 3);
    EXPECT_EQ(prev.PageNumber(), 3);
    // On-demand pages are drawn again for each request and are not kept in the list.
    EXPECT_TRUE(StateOf(prev).MetaImageList.empty());
}

TEST_F(DocumentTest, CallbackRemovedLeavesBlankPaper) {
    ProbePrev prev(nullptr);
    int calls = 0;
    prev.SetProcName([&calls] { ++calls; });
    prev.GetMetaImage(1);
    prev.SetProcName(nullptr);
    // Removing the callback does not leave on-demand mode, which is why a page can still be
    // requested.
    EXPECT_EQ(StateOf(prev).FDrawType, dtStat);
    const TMetafile* image = prev.GetMetaImage(1);
    ASSERT_NE(image, nullptr);
    // The single call dates from before the removal, so the second page was made without the old
    // callback.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(RecordsOf(*image, RecordOp::FillRect).size(), 1u) << "paper only";
}

TEST_F(DocumentTest, AFailingCallbackClosesTheCanvasAndRestoresTheCursor) {
    ProbePrev prev(nullptr);
    prev.SetProcName([] { throw EInvalidGraphic(QStringLiteral("bad picture")); });
    // The exception has to reach the caller unchanged, and the engine has to tidy up on the way
    // out: an open canvas or an hourglass would otherwise remain after the failure.
    EXPECT_THROW(prev.GetMetaImage(1), EInvalidGraphic);
    EXPECT_EQ(prev.Canvas(), nullptr);
    EXPECT_EQ(app_->ScreenCursor(), crIBeam);
}

TEST_F(DocumentTest, SecondBeginDocDiscardsTheFirstDocument) {
    ProbePrev prev(nullptr);
    TqvPrevBtnOptions options = prev.BtnOptions();
    // The button is switched on first so that its removal by BeginDoc can be seen.
    options.Include(boPrinterSetBtn);
    prev.SetBtnOptions(options);
    prev.BeginDoc();
    EXPECT_FALSE(prev.BtnOptions().Contains(boPrinterSetBtn));
    prev.NewPage();
    prev.EndDoc();
    prev.BeginDoc();
    // Checked while the second document is being recorded: the two pages of the first are dropped
    // at BeginDoc, not at EndDoc.
    EXPECT_TRUE(StateOf(prev).MetaImageList.empty());
    prev.EndDoc();
    EXPECT_EQ(prev.PageCount(), 1);
    prev.SetProcName([] {});
    EXPECT_FALSE(prev.BtnOptions().Contains(boPrinterSetBtn));
    // Setting a callback also discards recorded pages; one was stored just before.
    EXPECT_TRUE(StateOf(prev).MetaImageList.empty());
}

TEST_F(DocumentTest, CallsOutOfOrderDoNotFail) {
    ProbePrev prev(nullptr);
    EXPECT_EQ(prev.GetMetaImage(1), nullptr) << "nothing set up";
    prev.NewPage();
    prev.EndDoc();
    // NewPage and EndDoc without a BeginDoc are ignored, so no drawing mode is entered and no page
    // is stored.
    EXPECT_EQ(StateOf(prev).FDrawType, dtNone);
    EXPECT_TRUE(StateOf(prev).MetaImageList.empty());
    EXPECT_EQ(prev.PageCount(), 1);

    // While page 2 is recorded, pages are not handed out and the recording goes on.
    prev.BeginDoc();
    prev.NewPage();
    // Handing out a page re-records the working metafile, which at this moment holds the
    // unfinished page 2, so the request is refused even for the finished page 1.
    EXPECT_EQ(prev.GetMetaImage(1), nullptr);
    EXPECT_EQ(prev.GetMetaImage(2), nullptr);
    EXPECT_NE(prev.Canvas(), nullptr);
    prev.EndDoc();
    // A second EndDoc does not overwrite page 1 with the last page.
    const auto page1 = StateOf(prev).MetaImageList.at(0)->Data();
    prev.EndDoc();
    // PageNumber is back at 1 after the first EndDoc, so a repeated one that still stored its page
    // would put page 2 in the place of page 1. Comparing the data pointers reveals that.
    EXPECT_EQ(StateOf(prev).MetaImageList.at(0)->Data(), page1);
    EXPECT_EQ(prev.PageCount(), 2);

    // Report code may move PageNumber on; the pages skipped have no picture.
    prev.BeginDoc();
    // The page being recorded is now stored as number 4. The count grows to 4, and a skipped page
    // such as 2 answers null, so callers must be ready for that.
    prev.SetPageNumber(4);
    prev.EndDoc();
    EXPECT_EQ(prev.PageCount(), 4);
    EXPECT_EQ(prev.GetMetaImage(2), nullptr);
    EXPECT_NE(prev.GetMetaImage(4), nullptr);
    prev.BeginDoc();
    prev.SetPageNumber(-3);
    prev.EndDoc();
    EXPECT_EQ(prev.PageCount(), 1) << "a page number below 1 stores page 1";
    EXPECT_NE(prev.GetMetaImage(1), nullptr);
}

TEST_F(DocumentTest, StoredPagesAreIndependentCopies) {
    ProbePrev prev(nullptr);
    prev.BeginDoc();
    prev.Canvas()->MoveTo(10, 20);
    prev.Canvas()->LineTo(30, 40);
    prev.NewPage();
    prev.EndDoc();
    ASSERT_EQ(StateOf(prev).MetaImageList.size(), 2u);
    const auto first = RecordsOf(*StateOf(prev).MetaImageList[0], RecordOp::LineTo);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].a, 30);
    // Page 2 starts empty; the line drawn before NewPage must not be carried into it.
    EXPECT_TRUE(RecordsOf(*StateOf(prev).MetaImageList[1], RecordOp::LineTo).empty());
    // Showing page 2 overwrites the working metafile, which would also change page 1 if the stored
    // pages shared their records with it.
    prev.GetMetaImage(2);  // re-records the working metafile
    EXPECT_EQ(RecordsOf(*StateOf(prev).MetaImageList[0], RecordOp::LineTo).size(), 1u);
}

TEST_F(DocumentTest, DefaultFontGetsAnExplicitWidth) {
    ProbePrev prev(nullptr);
    prev.BeginDoc();
    TCanvas& canvas = *prev.Canvas();
    EXPECT_EQ(canvas.Font().Height(), -37);
    EXPECT_EQ(canvas.Font().PixelsPerInch(), 720);
    LOGFONTW lf{};
    GetObjectW(canvas.Font().Handle(), sizeof(lf), &lf);
    // Measure the same font without a width to know its metrics.
    LOGFONTW plain = lf;
    // A width of 0 lets GDI choose the font's natural width, so the metrics read below are not
    // distorted by the width under test.
    plain.lfWidth = 0;
    HFONT probe = CreateFontIndirectW(&plain);
    HGDIOBJ old = SelectObject(canvas.Handle(), probe);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.Handle(), &tm));
    // The old font goes back in first, because a font must not be deleted while it is selected
    // into a device context.
    SelectObject(canvas.Handle(), old);
    DeleteObject(probe);
    ASSERT_GT(tm.tmHeight, 0);
    // The width scales the average character width to the font height of 37. It multiplies before
    // dividing: with an average of 18 and a height of 36 the result is 18, whereas dividing first
    // would give 0 in integers.
    EXPECT_EQ(lf.lfWidth, 37 * tm.tmAveCharWidth / tm.tmHeight);
    EXPECT_NE(lf.lfWidth, 0);

    // A font that has a width keeps it.
    prev.FixFontWidth(canvas);
    LOGFONTW again{};
    GetObjectW(canvas.Font().Handle(), sizeof(again), &again);
    EXPECT_EQ(again.lfWidth, lf.lfWidth);
    prev.EndDoc();
}

TEST_F(DocumentTest, FontPenAndBrushCarryOverToTheNextPage) {
    ProbePrev prev(nullptr);
    prev.BeginDoc();
    TCanvas* page1 = prev.Canvas();
    // These values differ from those of a new document, so a page 2 that started from the defaults
    // would fail the checks.
    page1->Font().SetHeight(-71);
    page1->Font().SetName(QStringLiteral("IPAGothic"));
    page1->Pen().SetColor(clRed);
    page1->Pen().SetWidth(3);
    page1->Brush().SetStyle(bsCross);
    page1->Brush().SetColor(clBlue);
    page1->SetCopyMode(0x00EE0086);
    page1->SetTextFlags(4);
    prev.NewPage();
    // The canvas is fetched again after NewPage; the pointer for page 1 is not used any further.
    TCanvas* page2 = prev.Canvas();
    EXPECT_EQ(page2->Font().Height(), -71);
    EXPECT_EQ(page2->Font().Name(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(page2->Pen().Color(), clRed);
    EXPECT_EQ(page2->Pen().Width(), 3);
    EXPECT_EQ(page2->Brush().Color(), clBlue);
    // The brush is the exception to the carry-over: its colour survives, but the bsCross style set
    // on page 1 does not.
    EXPECT_EQ(page2->Brush().Style(), bsClear) << "mapping leaves the brush clear";
    EXPECT_EQ(page2->CopyMode(), 0x00EE0086u);
    EXPECT_EQ(page2->TextFlags(), 4);
    prev.EndDoc();

    prev.BeginDoc();
    // The carry-over ends with the document: the height is back at -37 and not at the -71 used
    // before.
    EXPECT_EQ(prev.Canvas()->Font().Height(), -37) << "a new document starts afresh";
    prev.EndDoc();
}

}  // namespace
}  // namespace qv::test
