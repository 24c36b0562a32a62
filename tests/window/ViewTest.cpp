// The page view as a user drives it: fits, zoom steps and their limits, paging, the wheel,
// dragging, the keys, and what the status bar and buttons show.
#include "engine/qvPrev_p.h"
#include "tests/window/WindowFixture.h"

#include <QWheelEvent>

namespace qv::test {
namespace {

using View = WindowTest;

// Gathers a control's position and size into one value, so that a single comparison checks all
// four.
QRect Bounds(const TControl& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

TEST_F(View, AFourPageFitsWholeAndIsFramed) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    TqvPrevForm& form = ShowWindow(prev);
    ASSERT_EQ(form.ScrollBox1->Width(), 878);
    ASSERT_EQ(form.ScrollBox1->Height(), 441);
    // 441 less a margin of 15 above and below leaves a height of 411; A4's ratio makes that 290
    // wide, and (878 - 290) / 2 centres it at 294.
    EXPECT_EQ(Bounds(*form.Image1), QRect(294, 15, 290, 411));
    EXPECT_EQ(form.LaidOutBounds(), QRect(294, 15, 290, 411));
    // The frame starts one pixel up and left of the page and ends on the same right and bottom
    // edges, 584 and 426.
    EXPECT_EQ(Bounds(*form.Shape1), QRect(293, 14, 291, 412));
    // The shade starts 2 pixels in from the page's corner and reaches 4 past its right and bottom
    // edges, to 588 and 430.
    EXPECT_EQ(Bounds(*form.Shape2), QRect(296, 17, 292, 413));
    EXPECT_TRUE(form.Shape2->Visible());
    EXPECT_FALSE(form.ScrollBox1->VertScrollBar().Visible());
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  1/3  A4"));
    EXPECT_EQ(form.Caption(), prev.Title());
}

// Paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    // Returning false passes the event on, so the widget still paints while it is being counted.
    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
        paints += Event->type() == QEvent::Paint;
        return false;
    }
};

// The window is shown and its view built in several steps, each letting pending messages run;
// it is painted once, complete, and the page played once, at the size it is shown at.
TEST_F(View, TheFirstViewIsPaintedOnce) {
    for (const TqvPrevZoomType zoom : {ztPageWidth, ztWholePage}) {
        SCOPED_TRACE(int(zoom));
        WindowPrev prev(nullptr);
        RecordSample(prev, 1);
        prev.SetZoomType(zoom);
        PaintCounter image;
        // The window comes into being during Show, so the filter is installed from the first view
        // event that finds it, before the image has played anything. Installing the same filter
        // again does not make it count twice.
        prev.SetOnBeforeView([&](TComponent*, int32_t) {
            auto* form = static_cast<TqvPrevForm*>(prev.Form());
            if (form == nullptr || form->Image1->PlaybackCount() > 0) return;
            form->Image1->Widget()->installEventFilter(&image);
        });
        // Show is called directly, without ShowWindow's Pump, so the counts cover what happens
        // before Show returns.
        prev.Show();
        EXPECT_EQ(image.paints, 1);
        EXPECT_EQ(static_cast<TqvPrevForm*>(prev.Form())->Image1->PlaybackCount(), 1);
        prev.Close();
    }
}

TEST_F(View, PageButtonsFollowThePage) {
    // First and Prior go together, as do Next and Last: a single page has neither pair, and a
    // middle page has both.
    const struct {
        int Pages;
        int Page;
        bool First, Prior, Next, Last;
    } cases[] = {{1, 1, false, false, false, false},
                 {3, 1, false, false, true, true},
                 {3, 2, true, true, true, true},
                 {3, 3, true, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pages << " pages, page " << c.Page);
        WindowPrev prev(nullptr);
        RecordSample(prev, c.Pages);
        prev.SetPageNumber(c.Page);
        TqvPrevForm& form = ShowWindow(prev);
        EXPECT_EQ(form.FirstPageBtn->Enabled(), c.First);
        EXPECT_EQ(form.PriorPageBtn->Enabled(), c.Prior);
        EXPECT_EQ(form.NextPageBtn->Enabled(), c.Next);
        EXPECT_EQ(form.LastPageBtn->Enabled(), c.Last);
        // These do not depend on the page and stay enabled even for a single one.
        for (TSpeedButton* b : {form.PrintBtn, form.ZoomDownBtn, form.ZoomUpBtn, form.PageWholeBtn,
                                form.PageWidthBtn})
            EXPECT_TRUE(b->Enabled()) << b->Name().toStdString();
        EXPECT_FALSE(form.HelpBtn->Enabled());
        prev.Close();
    }
}

TEST_F(View, PagingByButtonsAndKeys) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    prev.SetStatusBarText(QStringLiteral("見本"));
    TqvPrevForm& form = ShowWindow(prev);
    std::vector<int32_t> viewed;
    // Set after the window is up, so the first view of page 1 is not in the list.
    prev.SetOnAfterView([&](TComponent*, int32_t page) { viewed.push_back(page); });
    Click(form.NextPageBtn);
    EXPECT_EQ(prev.PageNumber(), 2);
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  2/3  A4"));
    EXPECT_EQ(form.StatusBar->Panels()[1].Text(), QStringLiteral("見本"));
    Click(form.LastPageBtn);
    EXPECT_EQ(prev.PageNumber(), 3);
    EXPECT_FALSE(form.NextPageBtn->Enabled());
    QWidget* focus = form.ScrollBox1->Widget();
    // Starts from page 3. The second PageUp and the last PageDown press against the first and last
    // page and must change nothing.
    const struct {
        Qt::Key Key;
        int32_t Page;
    } keys[] = {{Qt::Key_PageUp, 2},   {Qt::Key_Home, 1}, {Qt::Key_PageUp, 1},
                {Qt::Key_PageDown, 2}, {Qt::Key_End, 3},  {Qt::Key_PageDown, 3}};
    for (const auto& k : keys) {
        QTest::keyClick(focus, k.Key);
        EXPECT_EQ(prev.PageNumber(), k.Page) << k.Key;
    }
    // Two clicks and six keys give six views: the two keys pressed at the ends show nothing anew.
    EXPECT_EQ(viewed, (std::vector<int32_t>{2, 3, 2, 1, 2, 3}));
}

TEST_F(View, ZoomStepsStopAtTheirLimits) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    TqvPrevForm& form = ShowWindow(prev);
    // Zooming plays the page's vectors again at the new size; the engine is not asked again.
    int renders = 0;
    // Counting starts after the first view, so anything counted would come from zooming.
    prev.SetOnBeforeView([&](TComponent*, int32_t) { ++renders; });
    const int playbacks = form.Image1->PlaybackCount();
    Click(form.ZoomDownBtn);
    // repaint paints at once, so the playback is counted before the next line reads it.
    form.Image1->Widget()->repaint();
    EXPECT_EQ(form.Image1->PlaybackCount(), playbacks + 1);
    int32_t last = form.Image1->Width();
    while (form.ZoomDownBtn->Enabled()) {
        Click(form.ZoomDownBtn);
        // The click that meets the limit only disables the button, so the size is compared just
        // for steps that were taken. Widths are cut to integers: 261 becomes 234, then 210.
        if (form.ZoomDownBtn->Enabled()) {
            EXPECT_EQ(form.Image1->Width(), last * 90 / 100);
            last = form.Image1->Width();
        }
    }
    // The page stops at the first width of 100 or less: from 110 it goes to 99, and 99 * 100 / 90
    // is 110, still above the limit.
    EXPECT_LE(form.Image1->Width(), 100);
    EXPECT_GT(form.Image1->Width() * 100 / 90, 100);
    EXPECT_EQ(form.Image1->Width(), last) << "the refused step leaves the image";
    EXPECT_TRUE(form.ZoomUpBtn->Enabled());
    EXPECT_EQ(prev.ZoomType(), ztOther);
    // Visible is true even for so small a page; under the whole-page fit it was false.
    EXPECT_TRUE(form.ScrollBox1->VertScrollBar().Visible());

    const int32_t screen = app_->ScreenWidth();
    while (form.ZoomUpBtn->Enabled()) QTest::keyClick(form.ScrollBox1->Widget(), Qt::Key_Plus);
    // Zooming in ends once the page is two screens wide or three screens high, whichever comes
    // first.
    EXPECT_TRUE(form.Image1->Width() >= 2 * screen ||
                form.Image1->Height() >= 3 * app_->ScreenHeight());
    // One step back would be under the width limit, so the page went no further than the first
    // step to reach it.
    EXPECT_LT(form.Image1->Width() * 90 / 100, 2 * screen);
    EXPECT_TRUE(form.ZoomDownBtn->Enabled());
    EXPECT_EQ(form.Image1->Height(),
              static_cast<int32_t>(prev.ViewPaperRatio() * form.Image1->Width()));
    // Zooming all the way down and up asked the engine for nothing.
    EXPECT_EQ(renders, 0);
}

TEST_F(View, PageWidthFitScrollsAndTheWheelMovesByAFifth) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    prev.SetZoomType(ztPageWidth);
    TqvPrevForm& form = ShowWindow(prev);
    const int32_t client = form.ScrollBox1->ClientWidth();
    EXPECT_LT(client, 878) << "the vertical bar takes its room";
    // The page takes the client width less 15 on either side, and its height is the ratio times
    // that width, cut to an integer.
    EXPECT_EQ(
        Bounds(*form.Image1),
        QRect(15, 15, client - 30, static_cast<int32_t>(prev.ViewPaperRatio() * (client - 30))));
    TControlScrollBar& bar = form.ScrollBox1->VertScrollBar();
    // The bar moves by a fifth of the delta, against its sign and cut toward zero: 7 / 5 gives 1
    // and 4 / 5 gives 0. The order counts: the first row takes the bar from 0 to 24, which leaves
    // the second room to move back.
    const struct {
        int Delta;
        int32_t Moved;
    } wheel[] = {{-120, 24}, {7, -1}, {4, 0}, {-600, 120}};
    for (const auto& w : wheel) {
        const int32_t before = bar.Position();
        QWidget* viewport = form.ScrollBox1->ClientOriginWidget();
        const QPointF at(100, 100);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, w.Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        EXPECT_EQ(bar.Position() - before, w.Moved) << w.Delta;
    }
    // Resizing re-fits while the fit is on.
    form.SetBounds(form.Left(), form.Top(), 700, 600);
    Pump();
    EXPECT_EQ(form.Image1->Width(), form.ScrollBox1->ClientWidth() - 30);
}

TEST_F(View, DraggingMovesThePageAndZoomOutReturnsToTheLayout) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    TqvPrevForm& form = ShowWindow(prev);
    QWidget* image = form.Image1->Widget();
    // The pointer moves by (30, 20) and is let go where it is, over the moved page.
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(form.ImageDragging());
    QTest::mouseMove(image, QPoint(80, 70));
    // Positions are relative to the image, which has moved with the pointer by now, so the pointer
    // is over (50, 50) again. Releasing at (80, 70) would mean a further move.
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(50, 50));
    Pump();
    EXPECT_FALSE(form.ImageDragging());
    EXPECT_EQ(form.Image1->Left(), 294 + 30);
    EXPECT_EQ(form.Image1->Top(), 15 + 20);
    EXPECT_EQ(form.Shape1->Left(), form.Image1->Left() - 1);
    EXPECT_EQ(form.LaidOutBounds().topLeft(), QPoint(294, 15)) << "a drag lays nothing out";

    Click(form.ZoomUpBtn);
    EXPECT_EQ(form.Image1->Left(), 294 + 30) << "zoom-in grows from where the page is";
    // 290 * 100 / 90 is 322 in integers.
    EXPECT_EQ(form.Image1->Width(), 290 * 100 / 90);
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(50, 50));
    // Moves the page by (-10, -10), from (324, 35) to (314, 25).
    QTest::mouseMove(image, QPoint(40, 40));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(form.Image1->Left(), 314);
    Click(form.ZoomDownBtn);
    // Zooming in laid the page out at (324, 35), and zooming out goes back there, dropping the
    // drag made since.
    EXPECT_EQ(Bounds(*form.Image1).topLeft(), QPoint(324, 35)) << "back to the last layout";

    // With dragging off, a press on the image must not start one.
    prev.SetImageDrag(false);
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(form.ImageDragging());
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(50, 50));
}

TEST_F(View, HiddenImageOnlyCountsPages) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    TqvPrevForm& form = ShowWindow(prev);
    prev.SetImageVisible(false);
    EXPECT_FALSE(form.Image1->Visible());
    EXPECT_FALSE(form.Shape1->Visible());
    Click(form.NextPageBtn);
    EXPECT_EQ(prev.PageNumber(), 2);
    // The page number moves on while the image is hidden, but nothing is viewed, so the status bar
    // keeps its old text until the image is shown again.
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  1/3  A4"));
    // Turned off while hidden, so that showing the image again must not bring the shade back with
    // it.
    prev.SetImageShade(false);
    prev.SetImageVisible(true);
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  2/3  A4"));
    EXPECT_FALSE(form.Shape2->Visible());
}

TEST_F(View, NothingRecordedShowsAnEmptyBox) {
    WindowPrev prev(nullptr);
    ASSERT_EQ(StateOf(prev).FDrawType, dtNone);
    TqvPrevForm& form = ShowWindow(prev);
    // The view counts as started even with nothing to show; the image stays hidden and CloseBtn
    // still works.
    EXPECT_TRUE(form.ViewStarted());
    EXPECT_FALSE(form.Image1->Visible());
    EXPECT_FALSE(form.PrintBtn->Enabled());
    EXPECT_FALSE(form.NextPageBtn->Enabled());
    EXPECT_TRUE(form.CloseBtn->Enabled());
}

}  // namespace
}  // namespace qv::test
