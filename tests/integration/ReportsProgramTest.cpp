// The example program end to end: its PDF printout matches its previews page by page.

#include "tests/support/PdfInspect.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace {

// Mean grey of every cell x cell block of the image's top-left width x height pixels.
std::vector<int> Cells(const QImage& image, int width, int height, int cell) {
    std::vector<int> cells;
    // Blocks that would cross the edge are left out: with a width of 826 and a cell of 16, 51
    // blocks cover 816 pixels and the last 10 are ignored. Going row by row puts the same spot at
    // the same index for any two images measured with equal sizes.
    for (int y0 = 0; y0 + cell <= height; y0 += cell) {
        for (int x0 = 0; x0 + cell <= width; x0 += cell) {
            int sum = 0;
            for (int y = y0; y < y0 + cell; ++y)
                for (int x = x0; x < x0 + cell; ++x) sum += qGray(image.pixel(x, y));
            cells.push_back(sum / (cell * cell));
        }
    }
    return cells;
}

// Renders one page at 100 dpi. With -singlefile pdftoppm adds no page number to the name, so the
// result is exactly stem.png. If the tool fails there is no file and the returned image is null,
// which the caller checks.
QImage PdfPage(const QString& pdf, int page, const QString& folder) {
    const QString stem = QStringLiteral("%1/printed-%2").arg(folder).arg(page);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                       QString::number(page), QStringLiteral("-l"), QString::number(page),
                       QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

TEST(Demo, PrintedPdfMatchesThePreviews) {
    QTemporaryDir dir;
    QProcess demo;
    demo.start(QStringLiteral(QV_DEMO_PROGRAM), {QStringLiteral("-o"), dir.path()});
    ASSERT_TRUE(demo.waitForFinished(120000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(demo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QString pdf = dir.filePath(QStringLiteral("qvreports.pdf"));
    ASSERT_EQ(lines.size(), 6);  // the folder, four previews, the PDF
    EXPECT_EQ(QFileInfo(lines.last()).absoluteFilePath(), QFileInfo(pdf).absoluteFilePath());

    const std::vector<qv::testing::PdfPage> pages = qv::testing::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 4u);
    for (int page = 1; page <= 4; ++page) {
        EXPECT_NEAR(pages[page - 1].width, 595.3, 1.0);  // A4
        EXPECT_NEAR(pages[page - 1].height, 841.9, 1.0);
        const QImage preview(dir.filePath(QStringLiteral("page-%1.png").arg(page)));
        const QImage printed = PdfPage(pdf, page, dir.path());
        ASSERT_FALSE(preview.isNull());
        ASSERT_FALSE(printed.isNull());
        // At 100 dpi both are 826 or 827 pixels wide; compare the ink of 4 mm squares.
        const int width = std::min(preview.width(), printed.width());
        const int height = std::min(preview.height(), printed.height());
        // Both images are measured over the common width and height, so a and b have the same
        // length and the loop below can index them together.
        const std::vector<int> a = Cells(preview, width, height, 16);
        const std::vector<int> b = Cells(printed, width, height, 16);
        int worst = 0;
        // Takes the worst block, not an average, so that a small missing item is not evened out by
        // the blank paper around it. Less than 40 of 255 grey levels leaves room for different
        // edge smoothing.
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        EXPECT_LT(worst, 40) << "page " << page;
    }
}

TEST(Demo, UnknownPrinterIsRefusedBeforeAnythingIsWritten) {
    QTemporaryDir dir;
    // This only builds the path; the folder is not created here, so finding it afterwards would
    // mean that the program made it.
    const QString folder = dir.filePath(QStringLiteral("out"));
    QProcess demo;
    demo.start(QStringLiteral(QV_DEMO_PROGRAM),
               {QStringLiteral("-o"), folder, QStringLiteral("No Such Printer")});
    ASSERT_TRUE(demo.waitForFinished(60000));
    EXPECT_EQ(demo.exitCode(), 2);
    EXPECT_TRUE(demo.readAllStandardError().contains("no printer named \"No Such Printer\""));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
