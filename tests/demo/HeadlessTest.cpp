// The program without a display: it says so in one line and writes every sample page as PNG
// and each sample as a PDF.

#include "tests/support/PdfInspect.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts the demonstration as a child process without a display and judges it by exit code, output
// and files written. StartWithoutDisplay gathers the first two into an Outcome. The working folder
// decides the result: the program's own folder holds the picture, an empty temporary folder does
// not.
struct Outcome {
    // Stays -1 when the program does not finish in time, so a timeout cannot pass for success.
    int exitCode = -1;
    QStringList out;
    QString err;
};

// Starts the program as on a machine without any display, in `folder`.
Outcome StartWithoutDisplay(const QString& folder, const QString& output) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child's copy of the environment changes. QT_QPA_PLATFORM goes too, because it would
    // name a platform to Qt outright.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess demo;
    demo.setProcessEnvironment(env);
    demo.setWorkingDirectory(folder);
    demo.start(QStringLiteral(QV_DEMO_PROGRAM), {QStringLiteral("-o"), output});
    Outcome run;
    // Waits up to two minutes; a program still running then is killed when demo is destroyed.
    if (!demo.waitForFinished(120000)) return run;
    run.exitCode = demo.exitCode();
    // Skipping empty parts drops the one after the final line break.
    run.out = QString::fromUtf8(demo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(demo.readAllStandardError());
    return run;
}

TEST(Headless, WritesTheSamplesPagesAsPngAndPdf) {
    QTemporaryDir dir;
    const Outcome run =
        StartWithoutDisplay(QFileInfo(QStringLiteral(QV_DEMO_PROGRAM)).absolutePath(), dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QDir out(dir.path());
    const QStringList expected = {
        QStringLiteral("qvdemo: no display; writing the samples' pages into %1 instead")
            .arg(QDir::toNativeSeparators(dir.path())),
        out.filePath("sample1-page1.png"),
        out.filePath("sample1.pdf"),
        out.filePath("sample2-page1.png"),
        out.filePath("sample2.pdf"),
        out.filePath("sample3-page1.png"),
        out.filePath("sample3-page2.png"),
        out.filePath("sample3-page3.png"),
        out.filePath("sample3.pdf")};
    // Order counts too: the notice first, then each sample's pages followed by its PDF.
    EXPECT_EQ(run.out, expected);

    const struct {
        const char* pdf;
        size_t pages;
        bool landscape;
    } samples[] = {{"sample1.pdf", 1, false}, {"sample2.pdf", 1, true}, {"sample3.pdf", 3, false}};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.pdf);
        const std::vector<qv::testing::PdfPage> pages = qv::testing::PdfPages(out.filePath(s.pdf));
        ASSERT_EQ(pages.size(), s.pages);
        for (const qv::testing::PdfPage& page : pages) {
            // PDF sizes are in points, 72 to the inch: 210 mm is 595.3 and 297 mm is 841.9. A
            // landscape page swaps the two.
            EXPECT_NEAR(s.landscape ? page.height : page.width, 595.3, 1.0);  // A4
            EXPECT_NEAR(s.landscape ? page.width : page.height, 841.9, 1.0);
        }
    }
    const QImage landscape(out.filePath("sample2-page1.png"));
    EXPECT_GT(landscape.width(), landscape.height());
}

TEST(Headless, SaysWhichPictureIsMissing) {
    QTemporaryDir dir;
    // The temporary folder is the working folder here, so the picture cannot be found there.
    const Outcome run = StartWithoutDisplay(dir.path(), dir.filePath("out"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("ChestCT.bmp is missing from %1").arg(dir.path())))
        << run.err.toStdString();
}

}  // namespace
