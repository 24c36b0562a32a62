// A real window under Xvfb: a recorded three-page Japanese document fitted to the width on
// page 2. The screenshot goes into the build folder, and the page area on screen must show the
// engine's own rendering of page 2 at that size.
#include "tests/window/WindowFixture.h"

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/printing/Spooler_p.h"
#include "platform/printing/StandardDialogs.h"
#include "platform/ui/dialogs/DialogDriver.h"
#include "tests/support/ModalAnswer.h"
#include "window/PageThumbnails_p.h"
#include "window/PageView_p.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>

namespace qv::test {
namespace {

using Screen = WindowTest;

bool Differ(QRgb a, QRgb b) {
    constexpr int kTolerance = 24;
    return std::abs(qRed(a) - qRed(b)) > kTolerance ||
           std::abs(qGreen(a) - qGreen(b)) > kTolerance ||
           std::abs(qBlue(a) - qBlue(b)) > kTolerance;
}

TEST_F(Screen, PageTwoFittedToTheWidthShowsTheEnginesRendering) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    prev.SetZoomType(ztPageWidth);
    prev.SetPageNumber(2);
    TqvPrevForm& form = ShowWindow(prev);
    QWidget* image = form.Image1->Widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    QTest::qWait(300);
    Pump();
    ASSERT_EQ(prev.PageNumber(), 2);
    ASSERT_EQ(form.Image1->Width(), form.ScrollBox1->ClientWidth() - 30);

    const QImage shot =
        image->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = qEnvironmentVariable("QV_SCREENSHOT_DIR", QDir::currentPath());
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/window-page2.png")));

    // The engine's picture of page 2 played at the image's size.
    const qreal ratio = image->devicePixelRatioF();
    QImage expected(QSize(form.Image1->Width(), form.Image1->Height()) * ratio,
                    QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        TCanvas canvas(CreateImageDC(expected));
        prev.GetMetaImage(2)->Draw(canvas, RECT{0, 0, expected.width(), expected.height()});
    }
    expected = expected.convertToFormat(QImage::Format_RGB32);

    // Only the part of the page the scroll box shows.
    const QRect visible = image->visibleRegion().boundingRect();
    ASSERT_GT(visible.width() * visible.height(), 100 * 100);
    const QPoint origin = image->mapToGlobal(QPoint(0, 0)) - image->screen()->geometry().topLeft();
    int64_t differing = 0;
    for (int y = visible.top(); y <= visible.bottom(); ++y)
        for (int x = visible.left(); x <= visible.right(); ++x)
            if (Differ(shot.pixel((origin + QPoint(x, y)) * ratio),
                       expected.pixel(QPoint(x, y) * ratio)))
                ++differing;
    const int64_t total = int64_t{visible.width()} * visible.height();
    EXPECT_LE(differing * 100, total) << differing << " of " << total << " pixels differ";
    prev.Close();
}

// The window with its view options, one screenshot per mode for the record; each must show
// white paper where the mode lays out its first page.
TEST_F(Screen, EachViewModeIsShotForTheRecord) {
    const struct {
        const char* File;
        TqvPrevViewOptions Options;
    } modes[] = {
        {"window-toolrow.png", {voPageBox, voZoomBox, voExport, voToolTips}},
        {"window-continuous.png", {voContinuous, voPageBox, voZoomBox}},
        {"window-facing.png", {voFacing, voPageBox, voZoomBox}},
        {"window-thumbnails.png", {voThumbnails, voPageBox}},
    };
    const QString folder = qEnvironmentVariable("QV_SCREENSHOT_DIR", QDir::currentPath());
    for (const auto& m : modes) {
        SCOPED_TRACE(m.File);
        WindowPrev prev(nullptr);
        RecordSample(prev, 3);
        prev.SetViewOptions(m.Options);
        TqvPrevForm& form = ShowWindow(prev);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
        QTest::qWait(300);
        Pump();
        QScreen& screen = *form.Widget()->screen();
        const QImage shot = screen.grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + QString::fromLatin1(m.File)));
        // A point inside the first page's frame, away from the drawing.
        // Found by name and C++'s type: the view declares no meta-object of its own.
        auto* view = dynamic_cast<prevform::PageView*>(
            form.Widget()->findChild<QWidget*>(QStringLiteral("PageView")));
        QPoint paper;
        if (view != nullptr) {
            paper = view->viewport()->mapToGlobal(view->PageRect(1).topLeft() + QPoint(3, 3));
        } else {
            paper = form.Image1->Widget()->mapToGlobal(QPoint(3, 3));
        }
        const qreal ratio = form.Widget()->devicePixelRatioF();
        EXPECT_EQ(QColor(shot.pixel((paper - screen.geometry().topLeft()) * ratio)),
                  QColor(Qt::white));
        prev.Close();
        Pump();
    }
}

// The print dialog and the driver's dialog as a Japanese desktop shows them.
class JapaneseScreen : public Screen {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Japanese));
        Screen::SetUp();
        InstallStandardDialogs();
    }
    void TearDown() override {
        RemoveStandardDialogs();
        Screen::TearDown();
        QLocale::setDefault(before_);
    }
    // Shoots the dialog once it is up, checks that it speaks Japanese in the proportional
    // face, and cancels it.
    static void ShootAndCancel(const char* file, std::function<void(QDialog&)> check = {}) {
        WhenModal([file, check](QDialog& d) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            QTest::qWait(200);
            const QImage shot = d.screen()->grabWindow(0).toImage();
            const QString folder = qEnvironmentVariable("QV_SCREENSHOT_DIR", QDir::currentPath());
            EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + QString::fromLatin1(file)));
            QPushButton* cancel = DialogButton(d, QDialogButtonBox::Cancel);
            EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル"));
            EXPECT_EQ(QFontInfo(cancel->font()).family(), QStringLiteral("IPAPGothic"));
            if (check) check(d);
            Click(cancel);
        });
    }

  private:
    QLocale before_;
};

TEST_F(JapaneseScreen, PrintAndDriverDialogsAreShotForTheRecord) {
    TPrintDialog print(nullptr);
    print.SetOptions({poPageNums});
    print.SetMinPage(1);
    print.SetMaxPage(3);
    ShootAndCancel("dialog-print.png");
    EXPECT_FALSE(print.Execute());

    const QString printer = SamplePrinters::LaserA4().Name;
    const auto* name = reinterpret_cast<const char16_t*>(printer.utf16());
    std::vector<uint8_t> block(
        static_cast<std::size_t>(DocumentPropertiesW(0, 0, name, nullptr, nullptr, 0)));
    auto* dm = reinterpret_cast<DEVMODEW*>(block.data());
    ASSERT_EQ(DocumentPropertiesW(0, 0, name, dm, nullptr, DM_OUT_BUFFER), IDOK);
    ShootAndCancel("dialog-driver.png", [](QDialog& d) {
        auto* scroll = d.findChild<QScrollArea*>();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "it opens showing its content";
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    });
    EXPECT_EQ(DocumentPropertiesW(0, 0, name, dm, dm, DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
              IDCANCEL);
}

}  // namespace
}  // namespace qv::test
