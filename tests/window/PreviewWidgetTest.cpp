// The embeddable preview and Qt's own preview fed with an engine's pages: in a host window's
// layout, driven by its slots and the wheel, with its signals, printing, and destroyed in
// either order with its engine.
#include "engine/qvPrev_p.h"
#include "platform/printing/Printer.h"
#include "tests/window/WindowFixture.h"
#include "window/PageView_p.h"
#include "window/PreviewWidget.h"
#include "window/PrintPreviewFeed.h"

#include <QMainWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace qv::test {
namespace {

using Embedded = WindowTest;

// A host window with the preview in its central layout.
struct Host {
    // Shows the window and runs the event loop before returning, so the layout has given the
    // preview its real size when a test reads page rectangles.
    explicit Host(TCustomqvPrev* engine) {
        auto* central = new QWidget;  // owned by the window
        auto* box = new QVBoxLayout(central);
        preview = new PreviewWidget(engine);
        box->addWidget(preview);
        window->setCentralWidget(central);
        window->resize(500, 700);
        window->show();
        Pump();
    }
    static void Pump() {
        // Several passes, since handling one event can post others.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // Found by name and C++'s type: the view declares no meta-object of its own.
    prevform::PageView& View() const {
        // A cast to a reference: a widget of another type throws std::bad_cast instead of giving a
        // null pointer.
        return dynamic_cast<prevform::PageView&>(
            *preview->findChild<QWidget*>(QStringLiteral("PageView")));
    }
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    PreviewWidget* preview = nullptr;  // owned by the window
};

// A delta of -120 is one notch downwards. The pixel delta is left empty, so the view has to work
// from the angle delta. sendEvent() delivers before it returns; the Pump() is for what follows
// from it.
void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPointF at(100, 100);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    Host::Pump();
}

TEST_F(Embedded, PagesZoomAndSignalsInAHostLayout) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    Host host(&prev);
    PreviewWidget& preview = *host.preview;
    QSignalSpy pages(&preview, &PreviewWidget::pageChanged);
    QSignalSpy zooms(&preview, &PreviewWidget::zoomChanged);
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.currentPage(), 1);
    const QRect whole = host.View().PageRect(1);
    // Fitting keeps the page's proportions, so only the tighter direction reaches the 15 pixel
    // margin; the other may have more room.
    EXPECT_TRUE(host.View().viewport()->rect().contains(whole)) << "fitted whole";
    EXPECT_TRUE(whole.left() == 15 || whole.top() == 15) << "at the margin that limits it";

    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_EQ(prev.PageNumber(), 2);
    preview.setCurrentPage(9);
    EXPECT_EQ(preview.currentPage(), 3) << "clamped to the document";
    preview.previousPage();
    // Three moves, three signals: 1 to 2, 2 to 3 (9 clamped), and 3 back to 2.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[2][0].toInt(), 2);

    preview.fitWidth();
    const double width = preview.zoom();
    preview.zoomIn();
    EXPECT_DOUBLE_EQ(preview.zoom(), width * prevform::kZoomStep);
    // With Ctrl the wheel zooms. One notch down undoes one zoomIn(), so the factor returns to the
    // fitted width.
    Wheel(host.View().viewport(), -120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(preview.zoom(), width);
    ASSERT_GE(zooms.size(), 2);
    EXPECT_DOUBLE_EQ(zooms.last()[0].toDouble(), width);

    // Past the page's end the wheel goes on to the next page.
    preview.setZoom(2);
    QScrollBar& bar = *host.View().verticalScrollBar();
    // Without a scroll range the loop below would not run and would prove nothing about scrolling.
    ASSERT_GT(bar.maximum(), 0);
    while (bar.value() < bar.maximum()) Wheel(host.View().viewport(), -120);
    // Reaching the end only scrolls; it takes one more notch to turn the page, which then starts
    // at its top.
    EXPECT_EQ(preview.currentPage(), 2);
    Wheel(host.View().viewport(), -120);
    EXPECT_EQ(preview.currentPage(), 3);
    EXPECT_EQ(bar.value(), 0);

    preview.setLayout(PreviewWidget::Layout::Continuous);
    preview.fitWidth();
    preview.setCurrentPage(1);
    // The distance between the two page tops. Scrolled by that much from page 1, page 2 stands
    // where page 1 stood, and scrolling alone must change the current page and signal it.
    bar.setValue(host.View().PageRect(2).top() - host.View().PageRect(1).top());
    Host::Pump();
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_EQ(pages.last()[0].toInt(), 2);
}

TEST_F(Embedded, EitherMayBeDestroyedFirst) {
    for (const bool engineFirst : {false, true}) {
        SCOPED_TRACE(engineFirst ? "engine first" : "host first");
        // Both sides are held by pointer so that each round can choose which one goes first.
        auto prev = std::make_unique<WindowPrev>(nullptr);
        RecordSample(*prev, 2);
        auto host = std::make_unique<Host>(prev.get());
        if (engineFirst) {
            prev.reset();
            EXPECT_EQ(host->preview->engine(), nullptr);
            EXPECT_EQ(host->preview->pageCount(), 0);
            // Painting must cope with the engine being gone.
            host->preview->repaint();
            QSignalSpy errors(host->preview, &PreviewWidget::error);
            // With no engine, print() reports through its result and one error signal.
            EXPECT_FALSE(host->preview->print());
            EXPECT_EQ(errors.size(), 1);
            host.reset();
        } else {
            host.reset();
            // Destroying the host leaves the engine and its recorded pages alone.
            EXPECT_EQ(prev->PageCount(), 2);
            prev.reset();
        }
    }
}

TEST_F(Embedded, PrintingSignalsItsOutcome) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    Host host(&prev);
    std::vector<int32_t> printed;
    prev.SetOnPrint([&](TComponent*, int32_t page) { printed.push_back(page); });
    QSignalSpy done(host.preview, &PreviewWidget::printed);
    QSignalSpy errors(host.preview, &PreviewWidget::error);
    EXPECT_TRUE(host.preview->print());
    EXPECT_EQ(printed, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Printer().LastJobPageCount(), 3);
    EXPECT_EQ(done.size(), 1);

    // Thrown from inside the job. print() must catch it and pass its text on in the error signal,
    // not let it reach the caller.
    prev.SetOnPrint([](TComponent*, int32_t) { throw EPrinter(QStringLiteral("用紙切れ")); });
    EXPECT_FALSE(host.preview->print());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("用紙切れ"));

    // Removed so that the next failure can come only from the open recording.
    prev.SetOnPrint(nullptr);
    prev.BeginDoc();
    EXPECT_FALSE(host.preview->print());
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1][0].toString(), QStringLiteral("The document is still being recorded."));
    prev.EndDoc();
    // Still the one signal from the first print; neither failure sent `printed`.
    EXPECT_EQ(done.size(), 1);
}

TEST_F(Embedded, QtsPreviewShowsTheEnginesPages) {
    // Held by pointer so that it can be destroyed while Qt's preview is still up.
    auto prev = std::make_unique<WindowPrev>(nullptr);
    RecordSample(*prev, 3);
    QPrintPreviewWidget qtPreview;
    FeedPrintPreview(qtPreview, *prev);
    qtPreview.resize(400, 500);
    qtPreview.show();
    qtPreview.updatePreview();
    Host::Pump();
    EXPECT_EQ(qtPreview.pageCount(), 3);
    prev.reset();
    // Asks for the pages again with the engine gone, so the feed must not reach for it.
    qtPreview.updatePreview();
    Host::Pump();
    EXPECT_EQ(qtPreview.pageCount(), 1) << "Qt's preview keeps one blank sheet";
}

}  // namespace
}  // namespace qv::test
