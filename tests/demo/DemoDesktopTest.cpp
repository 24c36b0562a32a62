// The demonstration on a real X server: started through its main routine, each sample hosted
// in turn and photographed into the build folder, one print through the window's print command
// into the test cupsd, then ended with its button.

#include "demo/Carrier1Unit.h"
#include "demo/DemoProgram.h"
#include "demo/Unit1.h"
#include "demo/Unit2.h"
#include "demo/Unit3.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"
#include "tests/support/CupsJobs.h"
#include "tests/support/ModalAnswer.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace demo::test {
namespace {

// The main window as the X server shows it, saved as Name in the build folder.
QImage Photograph(const QString& Name) {
    QTest::qWait(300);
    const QRect frame = Form1->Widget()->frameGeometry();
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                            .toImage();
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(dir + u'/' + Name);
    return shot;
}

// Pixels of the screenshot's right-hand side (the form panel) that match Test.
template <class Test>
int Count(const QImage& Shot, Test test) {
    int n = 0;
    for (int y = 0; y < Shot.height(); y += 2)
        for (int x = 200; x < Shot.width(); x += 2) n += test(QColor(Shot.pixel(x, y)));
    return n;
}

void Click(qv::TControl& Control) {
    QTest::mouseClick(Control.Widget(), Qt::LeftButton, {},
                      QPoint(Control.Width() / 2, Control.Height() / 2));
    QApplication::processEvents();
}

TEST(DemoDesktop, EverySampleShowsAndOnePrintsOnTheQueue) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs Xvfb";
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "needs the cupsd fixture";
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(QStringLiteral(QV_CHESTCT)).absolutePath()));
    qv::PrintingSystem::Reset();
    const QString title = QStringLiteral("qvdemo-x11-%1").arg(QDateTime::currentMSecsSinceEpoch());

    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1->Widget()));
        const QImage start = Photograph(QStringLiteral("demo-start.png"));
        const auto bannerGrey = [](QColor c) { return c == QColor(110, 110, 110); };
        EXPECT_GT(Count(start, bannerGrey), 1000);

        Click(*Form1->SpeedButton01);
        const QImage one = Photograph(QStringLiteral("demo-sample1.png"));
        EXPECT_LT(Count(one, bannerGrey), 100);
        EXPECT_GT(Count(one, [](QColor c) { return c.blue() > 150 && c.red() < 100; }), 20);

        Click(*Form1->SpeedButton02);
        const QImage two = Photograph(QStringLiteral("demo-sample2.png"));
        EXPECT_GT(Count(two, [](QColor c) { return c.blue() > 150 && c.red() < 100; }), 20);

        qvPrevForm3->qvPrev1->SetTitle(title);
        Click(*Form1->SpeedButton03);
        const QImage three = Photograph(QStringLiteral("demo-sample3.png"));
        // The picture: dark air and mid-grey tissue.
        EXPECT_GT(Count(three, [](QColor c) { return c.value() < 40; }), 500);

        qv::test::WhenModal([](QDialog& dialog) {
            auto* printers = qv::test::Child<QComboBox>(dialog, "printerCombo");
            const int queue =
                printers->findText(QStringLiteral("QV_ColorLaser"), Qt::MatchContains);
            ASSERT_GE(queue, 0);
            printers->setCurrentIndex(queue);
            qv::test::Click(qv::test::Child<QRadioButton>(dialog, "allPagesRadio"));
            qv::test::ClickOk(dialog);
        });
        Click(*qvPrevForm3->PrintBtn);
        EXPECT_EQ(qv::Printer().LastJobPageCount(), 3);

        Click(*Form1->SpeedButton10);
    });
    EXPECT_EQ(RunDemo(), 0);  // the program's own main routine, until the main window closes
    EXPECT_TRUE(ran);

    const std::map<std::string, std::string> job =
        qv::test::CupsJobAttributes(title, CUPS_WHICHJOBS_ALL);
    ASSERT_FALSE(job.empty()) << "no job named " << title.toStdString();
    EXPECT_EQ(job.at("document-format-supplied"), "application/pdf");
    qv::PrintingSystem::Reset();
    QDir::setCurrent(saved);
}

}  // namespace
}  // namespace demo::test
