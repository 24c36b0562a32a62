// The window's view options as a user drives them: the page field, the zoom box and its keys,
// scrolling on past a page's end, the continuous and facing views, thumbnails, export through
// the save dialog, mnemonics and full screen.
#include "engine/qvPrevQt.h"
#include "engine/qvPrev_p.h"
#include "platform/core/Filer.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/PdfInspect.h"
#include "tests/window/WindowFixture.h"
#include "window/PageThumbnails_p.h"
#include "window/PageView_p.h"
#include "window/qvPrevFormGeometry_p.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace qv::test {
namespace {

// Drives the preview window through the controls and keys that its view options add. Show sets the
// options and has WindowTest bring the window up at a known size, Find reaches the added widgets
// by object name, and Wheel delivers wheel turns. UnitWidth, WholeFit and ZoomText supply what the
// tests compare with: the 100 % width, the whole-page rectangle and the zoom box's text. WholeFit
// measures the live window, so it is called after Show.
class ViewOptions : public WindowTest {
  protected:
    // The options go in before the window is shown, so its first layout already makes room for
    // them.
    TqvPrevForm& Show(WindowPrev& prev, TqvPrevViewOptions options) {
        prev.SetViewOptions(options);
        return ShowWindow(prev);
    }
    // By name, and cast by C++'s type: the page view and thumbnails declare no meta-object.
    template <class W>
    static W& Find(TqvPrevForm& form, const char* name) {
        // The search goes by object name alone; the cast then gives null for a widget of the wrong
        // type as well as for no widget. Both end in the exception below, which carries the name,
        // so a test does not go on with a null reference.
        W* w = dynamic_cast<W*>(form.Widget()->findChild<QWidget*>(QString::fromLatin1(name)));
        if (w == nullptr) throw std::runtime_error(name);
        return *w;
    }
    // A delta of 120 is one notch of a common wheel, positive when turned away from the user. The
    // point is in the target's own coordinates. sendEvent delivers at once, and Pump then runs
    // whatever the turn has posted.
    static void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers keys = Qt::NoModifier,
                      QPointF at = QPointF(100, 100)) {
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        Pump();
    }
    // Width of the paper at the screen's logical resolution.
    static int UnitWidth(const WindowPrev& prev, const TqvPrevForm& form) {
        // Dividing by 254 turns tenths of a millimetre into inches: a ViewWidth of 2100 at 96 dpi
        // gives 793.7, rounded to 794. Zoom percentages are measured against this width.
        return static_cast<int>(
            std::lround(prev.ViewWidth() / 254.0 * form.Widget()->logicalDpiX()));
    }
    // The whole-page fit of the scroll box as it is now.
    static QRect WholeFit(WindowPrev& prev, TqvPrevForm& form) {
        // Reads the box's size at the time of the call, so a tool row must already have taken its
        // room.
        return prevform::FitWholePage(form.ScrollBox1->Width(), form.ScrollBox1->Height(),
                                      prev.ViewPaperRatio());
    }
    static QString ZoomText(TqvPrevForm& form) {
        return Find<QComboBox>(form, "ZoomBox").currentText();
    }
};

TEST_F(ViewOptions, NoneByDefaultAndStreamedWhenSet) {
    TComponent root(nullptr);
    auto* prev = new TqvPrev(&root);  // owned by root
    prev->SetName(QStringLiteral("qvPrev1"));
    EXPECT_TRUE(prev->ViewOptions().Empty());
    // An empty set is the default and leaves no trace in the streamed text.
    EXPECT_FALSE(ComponentToText(*prev).contains(QStringLiteral("ViewOptions")));
    prev->SetViewOptions({voPageBox, voThumbnails});
    const QString text = ComponentToText(*prev);
    EXPECT_TRUE(text.contains(QStringLiteral("ViewOptions = [voPageBox, voThumbnails]")))
        << text.toStdString();
    // Reading the text into a second component shows that the option names are parsed back, not
    // just written.
    TqvPrev copy(nullptr);
    ComponentFromText(text, copy);
    EXPECT_EQ(copy.ViewOptions(), TqvPrevViewOptions({voPageBox, voThumbnails}));

    WindowPrev plain(nullptr);
    RecordSample(plain, 1);
    TqvPrevForm& form = ShowWindow(plain);
    EXPECT_EQ(form.Widget()->findChild<QWidget*>(QStringLiteral("ViewToolRow")), nullptr);
    // With no options the box keeps all of its 441 pixels; the tool row would bring it down to
    // 411.
    EXPECT_EQ(form.ScrollBox1->Height(), 441);
}

TEST_F(ViewOptions, TypingAPageNumberShowsThatPage) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    TqvPrevForm& form = Show(prev, {voPageBox});
    auto& box = Find<QLineEdit>(form, "PageNumberBox");
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    EXPECT_EQ(Find<QLabel>(form, "PageCountLabel").text(), QStringLiteral("/ 3"));
    // Without the selection the typed 3 would be added to the 1 already in the field instead of
    // replacing it.
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("3"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(prev.PageNumber(), 3);
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  3/3  A4"));
    EXPECT_FALSE(form.NextPageBtn->Enabled());
    Click(form.PriorPageBtn);
    EXPECT_EQ(box.text(), QStringLiteral("2")) << "the field follows the buttons";

    // Below the range, above it, not a number, and empty: each is refused with one message, and
    // the field goes back to the page still shown, 2.
    for (const char* bad : {"0", "4", "x", ""}) {
        SCOPED_TRACE(bad);
        // The fixture's message box answerer appends to this list, so it is emptied for the count
        // of one below to belong to this input alone.
        boxes_.clear();
        // Setting the text directly gets the value in whatever the field would accept from the
        // keyboard.
        box.setText(QString::fromLatin1(bad));
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(prev.PageNumber(), 2);
        EXPECT_EQ(box.text(), QStringLiteral("2"));
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].Text, QStringLiteral("頁番号は 1 から 3 までです．"));
    }
}

TEST_F(ViewOptions, EachZoomEntrySizesThePageAndTheBoxShowsTheZoom) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    TqvPrevForm& form = Show(prev, {voZoomBox});
    auto& zoom = Find<QComboBox>(form, "ZoomBox");
    const int unit = UnitWidth(prev, form);
    // The box shows a whole percentage of the 100 % width: 397 pixels against a unit of 794 reads
    // "50 %".
    const auto percent = [&](int width) {
        return QStringLiteral("%1 %").arg(std::lround(100.0 * width / unit));
    };
    const QRect whole = WholeFit(prev, form);
    EXPECT_EQ(form.ScrollBox1->Height(), 441 - 30) << "the tool row takes its room";
    EXPECT_EQ(form.LaidOutBounds(), whole);
    EXPECT_EQ(ZoomText(form), percent(whole.width()));
    // Physical over logical resolution turns the 100 % width into true paper size. Where the
    // screen reports the same value for both, 実寸 comes out equal to 100 %.
    const double actual = form.Widget()->physicalDpiX() / double(form.Widget()->logicalDpiX());
    // The order matters at the end: 全体 is last, so the ZoomUpBtn step after the loop starts from
    // the whole-page width.
    const struct {
        const char* Entry;
        int Width;
        TqvPrevZoomType Type;
    } entries[] = {
        {"頁幅", form.ScrollBox1->ClientWidth() - 30, ztPageWidth},
        {"50 %", int(std::lround(unit * 0.5)), ztOther},
        {"75 %", int(std::lround(unit * 0.75)), ztOther},
        {"100 %", unit, ztOther},
        {"150 %", int(std::lround(unit * 1.5)), ztOther},
        {"200 %", unit * 2, ztOther},
        {"400 %", unit * 4, ztOther},
        {"実寸", int(std::lround(unit * actual)), ztOther},
        {"全体", whole.width(), ztWholePage},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.Entry);
        const int index = zoom.findText(QString::fromUtf8(e.Entry));
        ASSERT_GE(index, 0);
        zoom.setCurrentIndex(index);
        // setCurrentIndex only changes the selection. Qt sends activated for a choice made by the
        // user, so the test has to emit it for the zoom to be applied.
        emit zoom.activated(index);
        Pump();
        // The width in the table was taken while the whole page was shown, before a vertical bar
        // narrowed the client area, so this entry is checked against the client width as it is
        // now.
        if (e.Type == ztPageWidth) {
            // The bar the taller page brings takes its room.
            EXPECT_EQ(form.Image1->Width(), form.ScrollBox1->ClientWidth() - 30);
        } else {
            EXPECT_EQ(form.Image1->Width(), e.Width);
        }
        // The whole-page fit is left out because its width is itself rounded down. A 411 pixel
        // high A4 page is 290 wide, and 290 times the ratio truncates to 410, not 411.
        if (e.Type != ztWholePage) {
            EXPECT_EQ(form.Image1->Height(), int32_t(prev.ViewPaperRatio() * form.Image1->Width()));
        }
        EXPECT_EQ(prev.ZoomType(), e.Type);
        // After a choice the box shows the resulting percentage, even for the entries that are
        // words.
        EXPECT_EQ(ZoomText(form), percent(form.Image1->Width()));
    }
    // The window's own zoom buttons and a typed zoom show in the box too.
    Click(form.ZoomUpBtn);
    // The button divides the width by 0.9 in integers, so a width of 290 would become 322.
    EXPECT_EQ(ZoomText(form), percent(whole.width() * 100 / 90));
    // Typed without the percent sign, which the box adds itself once the zoom is applied.
    zoom.setEditText(QStringLiteral("120"));
    QTest::keyClick(zoom.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.Image1->Width(), int(std::lround(unit * 1.2)));
    EXPECT_EQ(ZoomText(form), QStringLiteral("120 %"));
}

TEST_F(ViewOptions, CtrlWheelZoomsAboutThePointerAndKeysZoom) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    TqvPrevForm& form = Show(prev, {voZoomBox});
    const int unit = UnitWidth(prev, form);
    QWidget* viewport = form.ScrollBox1->ClientOriginWidget();
    auto& area = *qobject_cast<QAbstractScrollArea*>(form.ScrollBox1->Widget());
    const QRect whole = WholeFit(prev, form);
    const QPointF at(400, 200);
    // One notch with Ctrl held multiplies the present width by 1.25, and the zoom type leaves the
    // whole-page fit.
    Wheel(viewport, 120, Qt::ControlModifier, at);
    EXPECT_EQ(form.Image1->Width(), int(std::lround(whole.width() * 1.25)));
    EXPECT_EQ(prev.ZoomType(), ztOther);
    EXPECT_EQ(ZoomText(form),
              QStringLiteral("%1 %").arg(std::lround(100.0 * form.Image1->Width() / unit)));
    // Once the page is larger than the view, the point under the pointer stays there.
    while (form.Image1->Width() <= 878) Wheel(viewport, 120, Qt::ControlModifier, at);
    // Gives the pointer's place as a fraction of the page, so that it can be compared across
    // sizes: pointer plus scroll offset, less the page's laid-out corner, divided by the image
    // size.
    const auto under = [&] {
        const QPoint scrolled(area.horizontalScrollBar()->value(),
                              area.verticalScrollBar()->value());
        const QPointF inImage = at + scrolled - form.LaidOutBounds().topLeft();
        return QPointF(inImage.x() / form.Image1->Width(), inImage.y() / form.Image1->Height());
    };
    // 878 is the full width of the scroll box. A narrower page could not be scrolled sideways to
    // hold the point in place.
    ASSERT_GT(form.Image1->Width(), 878);
    const QPointF before = under();
    Wheel(viewport, 120, Qt::ControlModifier, at);
    // Scroll positions are whole pixels, so the fraction can shift slightly; 0.003 allows about 3
    // pixels on a page 1000 wide.
    EXPECT_NEAR(under().x(), before.x(), 0.003);
    EXPECT_NEAR(under().y(), before.y(), 0.003);
    const int large = form.Image1->Width();
    Wheel(viewport, -120, Qt::ControlModifier, at);
    EXPECT_EQ(form.Image1->Width(), int(std::lround(large / 1.25)));

    QWidget* focus = form.ScrollBox1->Widget();
    // Ctrl with the equals key zooms in, so plus needs no Shift on keyboards where the two share a
    // key.
    QTest::keyClick(focus, Qt::Key_Equal, Qt::ControlModifier);
    // The key zoom lays the page out anew, so image and layout agree on the width.
    EXPECT_EQ(form.Image1->Width(), form.LaidOutBounds().width());
    const int stepped = form.Image1->Width();
    QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(form.Image1->Width(), stepped);
    // Ctrl+0 restores the whole-page fit. The rectangle taken at the start still holds, since the
    // window has not been resized.
    QTest::keyClick(focus, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(form.LaidOutBounds(), whole);
    EXPECT_EQ(prev.ZoomType(), ztWholePage);
}

TEST_F(ViewOptions, TheWheelAndArrowsGoOnPastAPagesEnd) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 2);
    // Fitted to its width the page is taller than the view, which gives the bar a range. A page
    // shown whole would have no end to scroll to.
    prev.SetZoomType(ztPageWidth);
    TqvPrevForm& form = Show(prev, {voScrollPages});
    QWidget* viewport = form.ScrollBox1->ClientOriginWidget();
    QScrollBar& bar =
        *qobject_cast<QAbstractScrollArea*>(form.ScrollBox1->Widget())->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    // Caps the loop at under 100 notches, so a bar that stops moving fails the test instead of
    // hanging it.
    int guard = 0;
    while (bar.value() < bar.maximum() && ++guard < 100) Wheel(viewport, -120);
    EXPECT_EQ(prev.PageNumber(), 1) << "the end of the page is reached first";
    Wheel(viewport, -120);
    EXPECT_EQ(prev.PageNumber(), 2);
    // Going forward opens the next page at its top; going back, below, lands at the end of the
    // previous one, so reading carries on in either direction.
    EXPECT_EQ(bar.value(), 0);
    Wheel(viewport, 120);
    EXPECT_EQ(prev.PageNumber(), 1);
    EXPECT_EQ(bar.value(), bar.maximum());
    // The bar stands at its maximum after the step back, so one Down turns the page at once. That
    // leaves it at the top of page 2, where one Up returns.
    QTest::keyClick(form.ScrollBox1->Widget(), Qt::Key_Down);
    EXPECT_EQ(prev.PageNumber(), 2);
    QTest::keyClick(form.ScrollBox1->Widget(), Qt::Key_Up);
    EXPECT_EQ(prev.PageNumber(), 1);
}

TEST_F(ViewOptions, ContinuousPagesFollowTheScroll) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    TqvPrevForm& form = Show(prev, {voContinuous, voPageBox, voZoomBox});
    auto& view = Find<prevform::PageView>(form, "PageView");
    // The page view takes over from the scroll box, which stays hidden in this mode.
    EXPECT_FALSE(form.ScrollBox1->Widget()->isVisible());
    EXPECT_EQ(view.Layout(), prevform::PageLayout::Continuous);
    const QRect first = view.PageRect(1);
    const QRect second = view.PageRect(2);
    EXPECT_EQ(second.left(), first.left());
    // QRect's bottom is the last row inside the rectangle, so 1 reaches the edge and 15 is the gap
    // between pages.
    EXPECT_EQ(second.top(), first.bottom() + 1 + 15);
    // The 30 is a margin of 15 above and 15 below.
    EXPECT_EQ(first.height() + 30, view.viewport()->height()) << "fitted whole";
    EXPECT_EQ(ZoomText(form), QStringLiteral("%1 %").arg(std::lround(view.Zoom() * 100)));

    // Scrolling across the boundary: the page in view becomes the page shown.
    QScrollBar& bar = *view.verticalScrollBar();
    // Scrolling by the distance between the two tops puts page 2 where page 1 was, 15 below the
    // viewport's upper edge. PageRect is relative to the viewport and moves with the scroll.
    bar.setValue(second.top() - first.top());
    Pump();
    EXPECT_EQ(prev.PageNumber(), 2);
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  2/3  A4"));
    EXPECT_EQ(Find<QLineEdit>(form, "PageNumberBox").text(), QStringLiteral("2"));
    EXPECT_EQ(view.PageRect(2).top(), 15);
    const int top = bar.value();
    Wheel(view.viewport(), -120);
    EXPECT_GT(bar.value(), top) << "the wheel scrolls through the document";
    Click(form.NextPageBtn);
    EXPECT_EQ(prev.PageNumber(), 3);
    // Page 3 lies two such distances down, unless the bar's maximum stops it sooner.
    EXPECT_EQ(bar.value(), std::min(bar.maximum(), 2 * (second.top() - first.top())));
    Click(form.FirstPageBtn);
    EXPECT_EQ(bar.value(), 0);
    Click(form.ZoomUpBtn);
    // In this view ZoomUpBtn steps by 1.25, where the single-page view divides by 0.9. One pixel
    // is allowed for rounding.
    EXPECT_NEAR(view.PageRect(1).width(), first.width() * 1.25, 1);
    EXPECT_EQ(ZoomText(form), QStringLiteral("%1 %").arg(std::lround(view.Zoom() * 100)));
}

TEST_F(ViewOptions, FacingPagesSitSideBySide) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    TqvPrevForm& form = Show(prev, {voContinuous, voFacing});
    auto& view = Find<prevform::PageView>(form, "PageView");
    EXPECT_EQ(view.Layout(), prevform::PageLayout::Facing);
    const QRect one = view.PageRect(1);
    const QRect two = view.PageRect(2);
    const QRect three = view.PageRect(3);
    EXPECT_EQ(two.top(), one.top());
    // Page 2 stands to the right of page 1 after a gap of 15, and page 3 starts the next row under
    // page 1.
    EXPECT_EQ(two.left(), one.right() + 1 + 15);
    EXPECT_EQ(three.left(), one.left());
    EXPECT_EQ(three.top(), one.bottom() + 1 + 15);
    Click(form.PageWidthBtn);
    // The 45 is three gaps of 15: left, middle and right. Halving the rest may lose a pixel: a
    // viewport of 864 leaves 819, so 409 a page and 863 in all.
    EXPECT_LE(view.PageRect(1).width() * 2 + 45, view.viewport()->width());
    EXPECT_GE(view.PageRect(1).width() * 2 + 45, view.viewport()->width() - 2);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    Pump();
    EXPECT_EQ(prev.PageNumber(), 3);
}

TEST_F(ViewOptions, TenThousandPagesRenderOnlyWhatIsSeen) {
    WindowPrev prev(nullptr);
    int drawn = 0;
    prev.SetPageCount(10'000);
    // Pages are drawn on request here instead of being recorded beforehand, so the counter shows
    // how many the window really asked for.
    prev.SetProcName([&] {
        ++drawn;
        DrawSamplePage(prev, prev.PageNumber());
    });
    TqvPrevForm& form = Show(prev, {voContinuous, voThumbnails});
    auto& view = Find<prevform::PageView>(form, "PageView");
    auto& thumbnails = Find<prevform::PageThumbnails>(form, "Thumbnails");
    // A few screens' worth at most (the list may lay out at a passing size first), never the
    // document.
    EXPECT_LE(drawn, 50) << "pages in view and thumbnails in view only";
    EXPECT_LE(thumbnails.RenderCount(), 30);
    // Jumps to the end in one step; the pages passed over must not be drawn.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    Pump();
    EXPECT_EQ(prev.PageNumber(), 10'000);
    // Rows count from 0 and pages from 1, so page 10,000 is row 9,999.
    EXPECT_EQ(thumbnails.currentIndex().row(), 9'999);
    EXPECT_LE(view.CachedCount(), 12) << "memory stays bounded";
    // The counter is not reset after the first check, so this covers opening the window and the
    // jump together.
    EXPECT_LE(drawn, 100);
}

TEST_F(ViewOptions, ClickingAThumbnailShowsItsPage) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    TqvPrevForm& form = Show(prev, {voThumbnails});
    auto& thumbnails = Find<prevform::PageThumbnails>(form, "Thumbnails");
    EXPECT_EQ(thumbnails.width(), 140);
    EXPECT_EQ(form.ScrollBox1->Width(), 878 - 140) << "the panel takes its room from the view";
    EXPECT_EQ(thumbnails.currentIndex().row(), 0);
    // Row 2 is page 3.
    const QModelIndex third = thumbnails.model()->index(2, 0);
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // itself.
    QTest::mouseClick(thumbnails.viewport(), Qt::LeftButton, {},
                      thumbnails.visualRect(third).center());
    EXPECT_EQ(prev.PageNumber(), 3);
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  3/3  A4"));
    Click(form.FirstPageBtn);
    EXPECT_EQ(thumbnails.currentIndex().row(), 0) << "the mark follows the page";
}

TEST_F(ViewOptions, ExportWritesTheFileNamedInTheSaveDialog) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    TqvPrevForm& form = Show(prev, {voExport});
    // Moving to page 2 lets the PNG check tell the page shown from the first page.
    Click(form.NextPageBtn);
    QTemporaryDir dir;
    // The timer has to run before the click, because the dialog holds up the click until it
    // closes. Its ticks arrive in the dialog's own event loop and fill in the name there. The
    // timer ends with the lambda.
    const auto save = [&](const char* button, const QString& name) {
        // Answered again until it closes: the dialog may still be settling when first seen.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (files == nullptr || !files->isVisible()) return;
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            // Typed as a user does: the name field, then Save.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(dir.filePath(name));
            // accept is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(files)->accept();
        });
        answer.start(10);
        Find<QToolButton>(form, button).click();
        Pump();
    };
    save("ExportPdfBtn", QStringLiteral("doc"));
    QFile pdf(dir.filePath(QStringLiteral("doc.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "the suffix is added";
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
    // The PDF holds the whole document, while the PNG below holds a single page.
    EXPECT_EQ(testing::PdfPages(pdf.fileName()).size(), 3u);

    save("ExportPngBtn", QStringLiteral("page.png"));
    const QImage png(dir.filePath(QStringLiteral("page.png")));
    // A4 is 210 mm wide: 210 / 25.4 * 150 is 1240.2.
    EXPECT_EQ(png.width(), 1240) << "A4 at 150 dpi";
    // QImage's comparison takes the format into account, so the loaded file is first converted to
    // RGB32.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), RenderPage(prev, 2, 150.0))
        << "the page shown";
    EXPECT_EQ(prev.PageNumber(), 2);

    save("ExportEmfBtn", QStringLiteral("page.emf"));
    QFile emf(dir.filePath(QStringLiteral("page.emf")));
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    // 44 bytes reach just past the signature of an EMF header: the first record's type, 1 in
    // little-endian order, comes first, and " EMF" stands at offset 40.
    const QByteArray head = emf.read(44);
    EXPECT_EQ(head.mid(0, 4), QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_EQ(head.mid(40, 4), QByteArray(" EMF"));

    // A cancelled dialog writes nothing.
    WhenModal([](QDialog& dialog) { dialog.reject(); });
    Find<QToolButton>(form, "ExportPngBtn").click();
    Pump();
    // The three files are those saved above.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(ViewOptions, AltAndTheUnderlinedLetterPressTheButton) {
    for (const bool mnemonics : {false, true}) {
        SCOPED_TRACE(mnemonics);
        WindowPrev prev(nullptr);
        RecordSample(prev, 1);
        // The other case sets voFullScreen and not an empty set, so the difference comes from
        // voMnemonics and not from having options at all.
        TqvPrevForm& form = Show(
            prev, mnemonics ? TqvPrevViewOptions{voMnemonics} : TqvPrevViewOptions{voFullScreen});
        bool asked = false;
        // The handler notes that the button was pressed and refuses the job, so nothing is
        // printed.
        prev.SetOnPrintButtonClick([&](TComponent*, bool& canPrint) {
            asked = true;
            canPrint = false;
        });
        QTest::keyClick(form.ScrollBox1->Widget(), Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(asked, mnemonics);
        prev.Close();
        Pump();
    }
}

TEST_F(ViewOptions, AWindowOutlivesItsEngineWithTheAdditionsShown) {
    // The test owns both window and engine here, so that it can destroy the engine first.
    std::unique_ptr<TqvPrevForm> form(TForm::Create<TqvPrevForm>(nullptr));
    auto prev = std::make_unique<WindowPrev>(nullptr);
    RecordSample(*prev, 3);
    prev->SetViewOptions({voContinuous, voThumbnails, voPageBox, voZoomBox});
    form->SetqvPrev(prev.get());
    form->Show();
    Pump();
    auto& view = Find<prevform::PageView>(*form, "PageView");
    auto& thumbnails = Find<prevform::PageThumbnails>(*form, "Thumbnails");
    // Pages must have been rendered from the engine beforehand, or losing it would prove nothing.
    ASSERT_GT(view.RenderCount(), 0);
    prev.reset();
    EXPECT_EQ(form->qvPrev(), nullptr);
    // Nothing reaches the gone engine: the views show no pages.
    view.viewport()->repaint();
    thumbnails.viewport()->repaint();
    Pump();
    EXPECT_EQ(view.PageRect(1), QRect());
    EXPECT_EQ(thumbnails.model()->rowCount(), 0);
    // The window is destroyed with its engine already gone, which must work as well.
    form.reset();
}

TEST_F(ViewOptions, ButtonsShowTheirHintsAsTooltips) {
    for (const bool tips : {false, true}) {
        SCOPED_TRACE(tips);
        WindowPrev prev(nullptr);
        RecordSample(prev, 1);
        TqvPrevForm& form =
            Show(prev, tips ? TqvPrevViewOptions{voToolTips} : TqvPrevViewOptions{voFullScreen});
        // Without voToolTips the hint is not passed on and the tooltip stays empty.
        EXPECT_EQ(form.PrintBtn->Widget()->toolTip(), tips ? QStringLiteral("印刷") : QString());
        EXPECT_EQ(form.PageWidthBtn->Widget()->toolTip(),
                  tips ? QStringLiteral("横幅基準表示") : QString());
        prev.Close();
        Pump();
    }
}

TEST_F(ViewOptions, F11TogglesFullScreen) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    TqvPrevForm& form = Show(prev, {voFullScreen});
    QTest::keyClick(form.ScrollBox1->Widget(), Qt::Key_F11);
    // Tests the one flag, since windowState may carry others beside it.
    EXPECT_TRUE(form.Widget()->windowState().testFlag(Qt::WindowFullScreen));
    QTest::keyClick(form.ScrollBox1->Widget(), Qt::Key_F11);
    EXPECT_FALSE(form.Widget()->windowState().testFlag(Qt::WindowFullScreen));
}

}  // namespace
}  // namespace qv::test
