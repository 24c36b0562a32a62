// One print of a hosted sample through its window's print command, answered in the standard
// print dialog as a user would, into a queue of the private cupsd.

#include "tests/demo/DemoFixture.h"

#include "platform/printing/Printer.h"
#include "platform/ui/dialogs/DialogDriver.h"
#include "tests/support/CupsJobs.h"
#include "tests/support/ModalAnswer.h"

#include <QComboBox>
#include <QDateTime>
#include <QRadioButton>

namespace demo::test {
namespace {

class DemoPrint : public DemoTest {
  protected:
    void UsePrinters() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "needs the cupsd fixture";
        qv::PrintingSystem::Reset();  // the queues of the server and the PDF printer
        qv::InstallStandardDialogs();
    }
    void TearDown() override {
        qv::RemoveStandardDialogs();
        DemoTest::TearDown();
    }
};

TEST_F(DemoPrint, PrintCommandOfTheHostedSampleSendsItsPagesToTheQueue) {
    ShowMainWindow();
    const QString title = QStringLiteral("qvdemo-%1").arg(QDateTime::currentMSecsSinceEpoch());
    qvPrevForm3->qvPrev1->SetTitle(title);  // the job's name on the server
    Click(*Form1->SpeedButton03);
    ASSERT_EQ(Form1->Carrier1->Form(), qvPrevForm3);

    qv::test::WhenModal([](QDialog& dialog) {
        auto* printers = qv::test::Child<QComboBox>(dialog, "printerCombo");
        const int queue = printers->findText(QStringLiteral("QV_ColorLaser"), Qt::MatchContains);
        ASSERT_GE(queue, 0);
        printers->setCurrentIndex(queue);
        qv::test::Click(qv::test::Child<QRadioButton>(dialog, "allPagesRadio"));
        qv::test::ClickOk(dialog);
    });
    Click(*qvPrevForm3->PrintBtn);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();

    const std::map<std::string, std::string> job =
        qv::test::CupsJobAttributes(title, CUPS_WHICHJOBS_ALL);
    ASSERT_FALSE(job.empty()) << "no job named " << title.toStdString();
    EXPECT_EQ(job.at("document-format-supplied"), "application/pdf");
    EXPECT_EQ(job.at("media"), "iso_a4_210x297mm");
    EXPECT_EQ(qv::Printer().LastJobPageCount(), 3);
    // The window is back on the page it showed, with its printer settings as before.
    EXPECT_TRUE(
        qvPrevForm3->StatusBar->Panels()[0].Text().startsWith(QStringLiteral(" Page  1/3")));
}

}  // namespace
}  // namespace demo::test
