// Documents printed to the built-in PDF printer, read back with the poppler tools and qpdf.

#include "tests/integration/PrintFixture.h"
#include "tests/support/PdfInspect.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/TempFiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// Prints documents to a PDF file in a temporary directory and judges the result by what outside
// tools read from it, not by the engine's own state. Both tests choose the PDF printer and its
// output path before they create the preview, then record, print and ask for the name of the file
// written. One checks page count, paper size and the text of each page, which this helper extracts
// one page at a time. The other checks how a repeated picture is stored.
QString PageText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST_F(PrintJob, ThreePagesToThePdfPrinter) {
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
        // PDF sizes are in points, 72 to the inch: 210 mm is about 595.3 and 297 mm about 841.9,
        // with one point allowed for rounding.
        EXPECT_NEAR(page.width, 210 / 25.4 * 72, 1.0);
        EXPECT_NEAR(page.height, 297 / 25.4 * 72, 1.0);
    }
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(PageText(file, page), QStringLiteral("第%1頁").arg(page));
    }
    EXPECT_EQ(testing::PdfCheckProblems(file), QString());
}

TEST_F(PrintJob, AJpegOnEveryPageIsInTheFileOnceAsItIs) {
    PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
    QTemporaryDir dir;
    PrintingSystem::SetPdfOutputPath(dir.filePath(QStringLiteral("photos.pdf")));
    const QByteArray photo = testing::EncodeImage(testing::SampleImage(400, 300), "JPEG");
    const QString photoFile = WriteTempFile(dir, QStringLiteral("photo.JPG"), photo);
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    for (int page = 1; page <= 3; ++page) {
        // BeginDoc has already opened page 1; another call there would make a fourth page.
        if (page > 1) prev.NewPage();
        prev.StretchDrawPict(100, 1100, 100, 900, true, photoFile);
    }
    prev.EndDoc();
    prev.Print();

    const QString file = PrintingSystem::LastPdfPrinterFile();
    EXPECT_EQ(testing::PdfCheckProblems(file), QString());
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Searching for the JPEG's exact bytes finds them only if they were embedded without being
    // encoded again, and a count of 1 rules out a copy per page.
    EXPECT_EQ(pdf.readAll().count(photo), 1);
    // page, num, type, width, height, color, comp, bpc, enc, interp, object, ...
    const QStringList images =
        testing::ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
            .split(u'\n')
            .mid(2)
            .filter(QRegularExpression(QStringLiteral("\\S")));
    // pdfimages lists a picture once for each page that uses it, so one stored image still gives
    // three rows after the two heading lines are dropped.
    ASSERT_EQ(images.size(), 3);
    for (const QString& line : images) {
        const QStringList f = line.simplified().split(u' ');
        ASSERT_GE(f.size(), 11);
        EXPECT_EQ(f[8], QStringLiteral("jpeg"));
        // Field 10 is the object number; the same number in every row means that the pages share
        // one image object.
        EXPECT_EQ(f[10], images[0].simplified().split(u' ')[10]);
    }
}

}  // namespace
}  // namespace qv::test
