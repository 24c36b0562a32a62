// The driver's dialog on queues of the private cupsd that the "cupsd" fixture starts: every
// option of the queue's PPD, public ones in the public part, the rest in the private part.
#include "platform/printing/DriverOptions.h"
#include "platform/printing/StandardDialogs.h"
#include "tests/support/CupsJobs.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/OnTestCupsd.h"
#include "tests/support/PdfInspect.h"
#include "tests/support/SetPrinterFixture.h"

#include <QDateTime>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

namespace qv::test {
namespace {

const QString kLaser = QStringLiteral("QV_ColorLaser");
const QString kDot = QStringLiteral("QV_DotMatrix");

// The value the block holds for one of the printer's options.
QString Current(const QString& printer, const QByteArray& block, const QString& keyword) {
    // Reads the options out of the raw block for the named printer. An unknown keyword gives an
    // empty string, so a comparison with an expected value fails plainly.
    for (const DriverOption& o :
         DriverOptions(printer, reinterpret_cast<const uint8_t*>(block.constData()),
                       static_cast<std::size_t>(block.size()))) {
        if (o.Keyword == keyword) return o.Current;
    }
    return {};
}

class CupsDialogs : public test::OnTestCupsd<> {};

TEST_F(CupsDialogs, LaserOffersEveryPpdOptionInItsGroupAndTheJobCarriesTheChoice) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaser);
    // Fixes the starting value, so that "True" after the dialog can only be the result of the
    // choice made in it.
    ASSERT_EQ(Current(kLaser, printer.DevData(), QStringLiteral("Toner")), QStringLiteral("False"));
    // The answer has to be arranged before ShowDialog, which does not return until the dialog
    // closes. The same order holds for each dialog in these tests.
    WhenModal([](QDialog& d) {
        const QStringList names = EditorNames(d);
        for (const char* option :
             {"PaperSize", "DefaultSource", "Orientation", "Duplex", "Color", "Toner"}) {
            EXPECT_TRUE(names.contains(QString::fromLatin1(option))) << option;
        }
        // In a PPD, PageRegion lists the paper sizes a second time, and the PaperSize editor
        // already covers them.
        EXPECT_FALSE(names.contains(QStringLiteral("PageRegion")));
        // What the queue has installed is shown in its own group and cannot be changed.
        auto* tray = Child<QComboBox>(d, "OptionLowerTray");
        EXPECT_FALSE(tray->isEnabled());
        EXPECT_EQ(tray->parentWidget()->objectName(), QStringLiteral("Installed Options"));
        auto* toner = Child<QComboBox>(d, "Toner");
        // The editor shows "On" and "Off" where the block holds "True" and "False", so the dialog
        // is checked with one pair and the block with the other.
        EXPECT_EQ(Entries(toner), QStringList({"On", "Off"}));
        EXPECT_EQ(toner->currentText(), QStringLiteral("Off"));
        Choose(toner, QStringLiteral("On"));
        Choose(Child<QComboBox>(d, "Duplex"), QStringLiteral("Long edge"));
        ClickOk(d);
    });
    ASSERT_TRUE(printer.ShowDialog());
    EXPECT_EQ(Current(kLaser, printer.DevData(), QStringLiteral("Toner")), QStringLiteral("True"));
    // One choice under three names: "Long edge" in the dialog, DMDUP_VERTICAL in the settings and
    // "two-sided-long-edge" in the job.
    EXPECT_EQ(printer.Duplex(), DMDUP_VERTICAL);
    EXPECT_EQ(printer.DevData(), LiveBlock());

    // The job carries the options the dialog chose.
    const QString title = QStringLiteral("qv-dialog-%1").arg(QDateTime::currentMSecsSinceEpoch());
    // Hands the component's settings to the shared Printer before the document begins, so that the
    // job is made with them.
    printer.CallSetting();
    Printer().SetTitle(title);
    Printer().BeginDoc();
    Printer().EndDoc();
    // The time in the title tells this job from those of earlier runs. The map must be known to
    // hold something before at() is used, since at() throws on a missing attribute.
    const std::map<std::string, std::string> job = CupsJobAttributes(title, CUPS_WHICHJOBS_ALL);
    ASSERT_FALSE(job.empty()) << "job not found";
    EXPECT_EQ(job.at("Toner"), "true");  // CUPS sends a Boolean option as one
    EXPECT_EQ(job.at("sides"), "two-sided-long-edge");
}

TEST_F(CupsDialogs, DotMatrixSourcesByTheirPpdNames) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kDot);
    WhenModal([](QDialog& d) {
        // The lists are compared whole, so the order of the sources counts as well as their names.
        EXPECT_EQ(Entries(Child<QComboBox>(d, "DefaultSource")), QStringList({"ﾄﾗｸﾀ", "手差し"}));
        ClickCancel(d);
    });
    // Cancelling is reported as false, where OK gives true in the other tests.
    EXPECT_FALSE(printer.ShowDialog());
}

TEST_F(CupsDialogs, SetupDialogChoosesQueuePaperAndSource) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaser);
    WhenModal([](QDialog& d) {
        // Each queue's description stands beside its name, the chosen one's beside the list.
        auto* printers = Child<QComboBox>(d, "printerCombo");
        auto* comment = Child<QLabel>(d, "printerComment");
        // Checked before anything is chosen: the dialog must open on the component's own printer
        // with its description already shown.
        EXPECT_EQ(comment->text(), QStringLiteral("QV Color Laser"));
        const struct {
            QString name, comment;
        } queues[] = {{kLaser, QStringLiteral("QV Color Laser")},
                      {kDot, QStringLiteral("QV DotMatrix 24")}};
        for (const auto& q : queues) {
            const int row = printers->findText(q.name);
            ASSERT_GE(row, 0) << q.name.toStdString();
            // The list's model has a second column for the description; the name found by findText
            // is in the first.
            EXPECT_EQ(printers->model()->index(row, 1).data().toString(), q.comment);
        }
        // The printer is chosen before the paper and the source, because those are then picked
        // from what the new queue offers.
        Choose(printers, kDot);
        EXPECT_EQ(comment->text(), QStringLiteral("QV DotMatrix 24"));
        Choose(Child<QComboBox>(d, "paperCombo"), QStringLiteral("B4 (JIS)"));
        Choose(Child<QComboBox>(d, "sourceCombo"), QStringLiteral("手差し"));
        Click(Child<QRadioButton>(d, "landscapeRadio"));
        ClickOk(d);
    });
    ASSERT_TRUE(printer.ShowSetupDialog());
    EXPECT_EQ(printer.PrinterName(), kDot);
    EXPECT_EQ(printer.PaperNumber(), DMPAPER_B4);
    EXPECT_EQ(printer.BinName(), QStringLiteral("手差し"));
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_EQ(printer.DevData(), LiveBlock());
}

TEST_F(CupsDialogs, AConstrainedBinMakesThePaperFollow) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(QStringLiteral("QV_LaserJet"));
    // Starts from A4 so that a change of paper can be seen. The test asks only that the paper is
    // no longer A4, not which one replaces it.
    ASSERT_TRUE(printer.SetPaperName(QStringLiteral("A4")));
    WhenModal([](QDialog& d) {
        Choose(Child<QComboBox>(d, "sourceCombo"), QStringLiteral("Envelope Feed"));
        EXPECT_NE(Child<QComboBox>(d, "paperCombo")->currentText(), QStringLiteral("A4"));
        // The source just chosen must win: the conflict is settled by moving the paper, not by
        // putting the source back.
        EXPECT_EQ(Child<QComboBox>(d, "sourceCombo")->currentText(),
                  QStringLiteral("Envelope Feed"));
        ClickOk(d);
    });
    ASSERT_TRUE(printer.ShowSetupDialog());
    EXPECT_EQ(printer.BinName(), QStringLiteral("Envelope Feed"));
    EXPECT_NE(printer.PaperName(), QStringLiteral("A4"));
}

TEST_F(CupsDialogs, AnotherPrinterInThePrintDialogKeepsLandscapeA4) {
    // Declared outside the loop because the folder is deleted with this object, and the PDF
    // printed at the end of the test still has to be written there and read back.
    const QTemporaryDir folder;
    PrintingSystem::SetPdfOutputPath(folder.path());
    // The PDF printer must come last: it is then still the current printer after the loop, where
    // the document is printed without choosing a printer again.
    for (const QString& target :
         {QStringLiteral("QV_GenericPS"), PrintingSystem::PdfPrinterName()}) {
        SCOPED_TRACE(target.toStdString());
        TqvSetPrinter printer(nullptr);
        printer.SetPrinterName(kLaser);
        ASSERT_TRUE(printer.SetPaperNumber(DMPAPER_A4));
        ASSERT_TRUE(printer.SetOrientation(poLandscape));
        // The print dialog is not tied to this component. It starts from the shared printer
        // settings, so the landscape A4 has to be passed on first.
        printer.CallSetting();
        TPrintDialog dialog(nullptr);
        WhenModal([&](QDialog& d) {
            Choose(Child<QComboBox>(d, "printerCombo"), target);
            ClickOk(d);
        });
        ASSERT_TRUE(dialog.Execute());
        // Brings the dialog's result back into the component; the checks that follow read the
        // component, not the dialog.
        printer.GetPrinterInfo(false);
        EXPECT_EQ(printer.PrinterName(), target);
        EXPECT_EQ(printer.PaperNumber(), DMPAPER_A4);
        EXPECT_EQ(printer.Orientation(), poLandscape);
    }
    // And the PDF printer's page is landscape A4.
    Printer().SetTitle(QStringLiteral("landscape"));
    Printer().BeginDoc();
    Printer().EndDoc();
    const std::vector<testing::PdfPage> pages =
        testing::PdfPages(PrintingSystem::LastPdfPrinterFile());
    ASSERT_EQ(pages.size(), 1u);
    // PDF sizes are in points, 72 to the inch: 297 mm is about 841.9 and 210 mm about 595.3, so
    // landscape A4 is 842 wide and 595 high within the tolerance of 1.
    EXPECT_NEAR(pages[0].width, 842, 1);
    EXPECT_NEAR(pages[0].height, 595, 1);
}

}  // namespace
}  // namespace qv::test
