// Picking another printer in a dialog keeps the paper, orientation, copies and duplex chosen
// where the new printer offers them, and says so when it lacks the paper.
#include "platform/printing/StandardDialogs.h"
#include "platform/ui/OwnTexts.h"
#include "platform/ui/dialogs/CarriedSettings_p.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/PdfInspect.h"
#include "tests/support/SetPrinterFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstring>

namespace qv::test {
namespace {

// Changes the printer inside an open dialog and checks which settings reach the new printer's
// block. The tests write their starting values into the live block with EditLiveBlock, pick the
// other printer through the combo box, and read the live block again once Execute has returned.
// One test calls CarryOver directly with made-up papers to pin down the matching order without a
// dialog. The expected notice names both the missing paper and its substitute, so it also depends
// on which paper counts as nearest.
const QString kNoA3 =
    QStringLiteral("このプリンタには用紙「A3」がありません。近い用紙「B4 (JIS)」で印刷します。");

class PrinterSwitch : public SetPrinterTest {};

TEST_F(PrinterSwitch, PrintDialogKeepsPaperOrientationAndCopies) {
    // The edits go into the live block before the dialog runs, because that block is what the
    // dialog starts from.
    EditLiveBlock([](uint8_t*, DEVMODEW& dm) {
        dm.dmPaperSize = DMPAPER_A4;
        dm.dmOrientation = DMORIENT_LANDSCAPE;
        dm.dmCopies = 3;
    });
    TPrintDialog dialog(nullptr);
    WhenModal([](QDialog& d) {
        Choose(Child<QComboBox>(d, "printerCombo"), kVp880);
        // The new printer also has A4, so there is nothing to report and the notice stays hidden.
        EXPECT_FALSE(Child<QLabel>(d, "paperNotice")->isVisibleTo(&d));
        ClickOk(d);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(SelectedPrinter(), kVp880);
    const DEVMODEW dm = LiveDevMode();
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmCopies, 3);
}

TEST_F(PrinterSwitch, SetupDialogNamesAMissingPaperAndTakesTheNearest) {
    EditLiveBlock([](uint8_t*, DEVMODEW& dm) {
        dm.dmPaperSize = DMPAPER_A3;
        dm.dmOrientation = DMORIENT_LANDSCAPE;
    });
    TPrinterSetupDialog dialog(nullptr);
    // The same dialog runs twice, cancelled first and confirmed second. The second pass expects
    // the A3 notice again, so it also proves that the cancelled pass changed neither the printer
    // nor its paper.
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered);
        WhenModal([answered](QDialog& d) {
            Choose(Child<QComboBox>(d, "printerCombo"), kVp880);
            auto* notice = Child<QLabel>(d, "paperNotice");
            EXPECT_TRUE(notice->isVisibleTo(&d));
            EXPECT_EQ(notice->text(), kNoA3);
            EXPECT_EQ(Child<QComboBox>(d, "paperCombo")->currentText(), QStringLiteral("B4 (JIS)"));
            EXPECT_TRUE(Child<QRadioButton>(d, "landscapeRadio")->isChecked());
            if (!answered) {
                // Choosing a paper answers the notice.
                Choose(Child<QComboBox>(d, "paperCombo"), QStringLiteral("A4"));
                EXPECT_FALSE(notice->isVisibleTo(&d));
                ClickCancel(d);
                // Leaves the lambda, not the test; the dialog has been cancelled by then and must
                // not be confirmed as well.
                return;
            }
            ClickOk(d);
        });
        EXPECT_EQ(dialog.Execute(), answered);
    }
    const DEVMODEW dm = LiveDevMode();
    EXPECT_EQ(SelectedPrinter(), kVp880);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_B4);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);

    // It prints on that paper: B4 (257 x 364 mm) lying.
    Printer().BeginDoc();
    Printer().EndDoc();
    const auto job = PrintingSystem::LastDescribedJob();
    // The checks below dereference the job, so the test has to stop here if none was recorded.
    ASSERT_TRUE(job.has_value());
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("job.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(job->Pdf);
    // Closing flushes what QFile still buffers; the file is reopened by name below and could
    // otherwise be read incomplete.
    file.close();
    const std::vector<testing::PdfPage> pages = testing::PdfPages(file.fileName());
    ASSERT_EQ(pages.size(), 1u);
    // PDF sizes are in points, 72 to the inch: 364 mm is about 1031.8 and 257 mm about 728.5. The
    // long side is the width because the page is landscape, and the tolerance of 2 points is about
    // 0.7 mm.
    EXPECT_NEAR(pages[0].width, 364 / 25.4 * 72, 2);
    EXPECT_NEAR(pages[0].height, 257 / 25.4 * 72, 2);
}

// Papers are matched by size first and by name next, since numbers differ between printers.
TEST(CarriedPaper, BySizeThenByNameElseTheNearest) {
    // Widths and heights are in tenths of a millimetre, as in DEVMODE, so 1000 by 1480 is 100 x
    // 148 mm.
    auto paper = [](uint16_t number, const char* name, int32_t w, int32_t h) {
        DescribedPaper p;
        p.Number = number;
        p.Name = QString::fromUtf8(name);
        p.Width = w;
        p.Height = h;
        return p;
    };
    PrinterDescription from;
    from.Name = QStringLiteral("From");
    from.Papers = {paper(300, "Card", 1000, 1480), paper(301, "Report", 2000, 2500),
                   paper(302, "Wide", 3000, 2000)};
    PrinterDescription to;
    to.Name = QStringLiteral("To");
    to.Papers = {paper(400, "Hagaki", 1005, 1475), paper(401, "REPORT", 2100, 2600),
                 paper(402, "Sheet", 2900, 2100)};
    UseDescribedPrinters({from, to});
    // Paper 300 matches 400 by size, being 5 units off on each side, although the names differ.
    // Paper 301 is 100 units off on each side and matches 401 by name, ignoring case. Paper 302
    // matches neither way, so it gets 402 as the nearest and is reported as missing.
    const struct {
        int16_t from;
        uint16_t to;
        const char* missing;
    } cases[] = {{300, 400, ""}, {301, 401, ""}, {302, 402, "Wide"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        dialogs::WorkingBlock start = dialogs::WorkingBlock::Defaults({0, from.Name, {}});
        auto* dm = reinterpret_cast<DEVMODEW*>(start.Bytes().data());
        // The paper number goes straight into the default block, as if it had been chosen on the
        // first printer.
        dm->dmPaperSize = c.from;
        const dialogs::CarriedSettings carried = dialogs::CarryOver(start, {1, to.Name, {}});
        DEVMODEW result;
        // Copies the public DEVMODEW from the front of the block; any driver data behind it is
        // left out.
        std::memcpy(&result, carried.Block.Bytes().data(), sizeof result);
        EXPECT_EQ(result.dmPaperSize, c.to);
        EXPECT_EQ(carried.MissingPaper, QString::fromUtf8(c.missing));
    }
    // This is a plain TEST without a fixture to clean up after it, so the two made-up printers
    // have to be removed here.
    PrintingSystem::Reset();
}

// Last in the file: it leaves the English texts installed.
TEST_F(PrinterSwitch, TheNoticeReadsEnglishUnderAnotherLocale) {
    // The texts are switched before the dialog is built, so its labels and the notice come from
    // the same language.
    UseOwnTexts(QLocale(QLocale::English));
    EditLiveBlock([](uint8_t*, DEVMODEW& dm) { dm.dmPaperSize = DMPAPER_A3; });
    TPrinterSetupDialog dialog(nullptr);
    WhenModal([](QDialog& d) {
        Choose(Child<QComboBox>(d, "printerCombo"), kVp880);
        EXPECT_EQ(Child<QLabel>(d, "paperNotice")->text(),
                  QStringLiteral("This printer has no \u201cA3\u201d paper. It prints on the "
                                 "nearest, \u201cB4 (JIS)\u201d."));
        ClickCancel(d);
    });
    EXPECT_FALSE(dialog.Execute());
}

}  // namespace
}  // namespace qv::test
