// A three-page document printed to the built-in PDF printer, read back with the poppler tools.

#include "tests/integration/PrintFixture.h"
#include "tests/support/PdfInspect.h"

#include <QProcess>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// Prints a recorded three-page document to the built-in PDF printer, then checks the file's path,
// page count, A4 size and text. PageText limits pdftotext to one page and has it write to standard
// output; trimming also drops the form feed that ends the page.
QString PageText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST_F(PrintJob, ThreePagesToThePdfPrinter) {
    // The backend is chosen before the preview is built, because the new preview is expected to
    // have picked the PDF printer already.
    PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
    QTemporaryDir dir;
    PrintingSystem::SetPdfOutputPath(dir.filePath(QStringLiteral("report.pdf")));
    TqvPrev prev(nullptr);
    ASSERT_EQ(prev.qvSetPrinter()->PrinterName(), PrintingSystem::PdfPrinterName());
    RecordPages(prev, 3);
    prev.Print();

    const QString file = PrintingSystem::LastPdfPrinterFile();
    EXPECT_EQ(file, dir.filePath(QStringLiteral("report.pdf")));
    const std::vector<testing::PdfPage> pages = testing::PdfPages(file);
    ASSERT_EQ(pages.size(), 3u);
    for (const testing::PdfPage& page : pages) {  // A4: 210 x 297 mm
        // In points A4 is 595.3 x 841.9.
        EXPECT_NEAR(page.width, 210 / 25.4 * 72, 1.0);
        EXPECT_NEAR(page.height, 297 / 25.4 * 72, 1.0);
    }
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(PageText(file, page), QStringLiteral("第%1頁").arg(page));
    }
}

}  // namespace
}  // namespace qv::test
