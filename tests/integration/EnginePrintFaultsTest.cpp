// Print when something goes wrong: a full disk, a printer gone, a document still open.

#include "platform/core/Exception.h"
#include "tests/integration/PrintFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qv::test {
namespace {

QStringList FilesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

// Twenty pages with some text each: far more than the 4 KiB the disk holds below.
void RecordLongDocument(TCustomqvPrev& prev) {
    prev.BeginDoc();
    for (int page = 1; page <= 20; ++page) {
        if (page > 1) prev.NewPage();
        for (int row = 0; row < 20; ++row)
            prev.TextOut(200, 200 + row * 100,
                         QStringLiteral("第%1頁 %2行 印刷").arg(page).arg(row));
    }
    prev.EndDoc();
}

class PrintToPdf : public PrintJob {
  protected:
    void SetUp() override {
        PrintJob::SetUp();
        PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
        PrintingSystem::SetPdfOutputPath(out.filePath(QStringLiteral("report.pdf")));
    }
    QTemporaryDir out;
};

TEST_F(PrintToPdf, AJobThatCannotBeSpooledRaisesAndLeavesNoFile) {
    TqvPrev prev(nullptr);
    RecordLongDocument(prev);
    {
        FileSizeLimit full(4 * 1024);
        EXPECT_THROW(prev.Print(), EPrinter);
    }
    EXPECT_TRUE(FilesIn(out).isEmpty()) << FilesIn(out).join(u' ').toStdString();
    EXPECT_FALSE(Printer().Printing());
    EXPECT_FALSE(prev.Printing());

    prev.Print();  // room again: the same document prints
    EXPECT_EQ(FilesIn(out), QStringList{"report.pdf"});
}

TEST_F(PrintToPdf, APdfFileThatCannotBeWrittenIsRemoved) {
    TqvPrev prev(nullptr);
    RecordLongDocument(prev);
    prev.Print();
    const qint64 spooled = QFileInfo(out.filePath(QStringLiteral("report.pdf"))).size();
    ASSERT_GT(spooled, 4 * 1024);

    // Two copies add a print preference to the file: it no longer fits.
    prev.qvSetPrinter()->SetCopies(2);
    {
        FileSizeLimit full(static_cast<rlim_t>(spooled));
        EXPECT_THROW(prev.Print(), EPrinter);
    }
    EXPECT_EQ(FilesIn(out), QStringList{"report.pdf"});
}

TEST_F(PrintJob, PrintWhileTheDocumentIsRecordedIsRefused) {
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    prev.TextOut(300, 300, QStringLiteral("第1頁"));
    EXPECT_TRUE(prev.Recording());
    try {
        prev.Print();
        ADD_FAILURE() << "printed while recording";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Print needs a finished document: call EndDoc before Print"));
    }
    EXPECT_TRUE(app_->Boxes.empty());
    EXPECT_FALSE(PrintingSystem::LastDescribedJob());
    EXPECT_FALSE(Printer().Printing());
    // The recording goes on as if nothing had happened.
    prev.EndDoc();
    EXPECT_FALSE(prev.Recording());
    prev.Print();
    EXPECT_EQ(Printer().LastJobPageCount(), 1);
}

TEST_F(PrintJob, APrinterThatWentAwayRaisesNamingItAndKeepsTheSettings) {
    UsePrinters({SamplePrinters::LaserA4(), SamplePrinters::DotMatrix()});
    const QString dotMatrix = SamplePrinters::DotMatrix().Name;
    TqvSetPrinter settings(nullptr);
    settings.SetName(QStringLiteral("Report"));
    settings.SetPrinterName(dotMatrix);
    settings.SetOrientation(poLandscape);
    TqvPrev prev(nullptr);
    prev.SetqvSetPrinter(&settings);
    RecordPages(prev, 2);
    const QByteArray image = settings.DevData();

    ASSERT_TRUE(PrintingSystem::RemoveDescribedPrinter(dotMatrix));
    try {
        prev.Print();
        ADD_FAILURE() << "printed without its printer";
    } catch (const EPrinter& e) {
        EXPECT_TRUE(e.Message().contains(dotMatrix)) << e.Message().toStdString();
    }
    EXPECT_FALSE(PrintingSystem::LastDescribedJob());
    EXPECT_EQ(settings.DevData(), image);
    EXPECT_EQ(settings.dsPrinterName(), dotMatrix);
    EXPECT_EQ(app_->ScreenCursor(), crIBeam);

    // Back again: the job goes to it, with its own settings.
    PrintingSystem::AddDescribedPrinter(SamplePrinters::DotMatrix());
    prev.Print();
    ASSERT_TRUE(PrintingSystem::LastDescribedJob());
    EXPECT_EQ(PrintingSystem::LastDescribedJob()->Printer, dotMatrix);
    EXPECT_EQ(settings.Orientation(), poLandscape);
}

TEST_F(PrintJob, AFailedBeginDocPutsTheCursorBack) {
    TqvSetPrinter settings(nullptr);
    settings.SetName(QStringLiteral("Report"));
    TqvPrev prev(nullptr);
    prev.SetqvSetPrinter(&settings);
    Printer().BeginDoc();  // the printer object is busy: the settings cannot be put in force
    EXPECT_THROW(prev.BeginDoc(), EPrinter);
    Printer().Abort();
    EXPECT_EQ(app_->ScreenCursor(), crIBeam);
}

}  // namespace
}  // namespace qv::test
