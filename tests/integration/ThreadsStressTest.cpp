// Independent engines on worker threads at once: each records, exports and prints its own
// documents, and every file holds exactly the pages and text of the thread that made it.

#include "engine/qvPrev.h"
#include "engine/qvPrevQt.h"
#include "platform/printing/PrintingSystem.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/PdfInspect.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace qv {
namespace {

// Eight workers each build a fresh engine per cycle, record two pages, export them and print them,
// while the main thread waits and then checks the files. A worker writes only to the ThreadResult
// of its own number, so the results need no lock. Page labels carry thread, cycle and page, so
// text that strayed from one thread's document into another's shows in the final comparison. The
// printing system is set up before the workers start and reset after they have ended.
constexpr int kThreads = 8;
constexpr int kCycles = 50;
const QString kParagraph =
    QStringLiteral("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。");

int PageCount(const QString& pdf) {
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(testing::PdfInfo({pdf}));
    // Without a Pages row in the output the answer is -1, which never equals the expected count.
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString Text(const QString& pdf) {
    // Justified rows come out letter by letter; the letters in order are what counts.
    return testing::ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

QString Label(int thread, int cycle, int page) {
    // Thread 3, cycle 49, page 2 gives T3C49P2.
    return QStringLiteral("T%1C%2P%3").arg(thread).arg(cycle).arg(page);
}

// Filled by one worker and read after it has been joined. An empty error means that no cycle threw
// and each PNG export gave two files.
struct ThreadResult {
    QStringList printed;
    QStringList exported;
    QString error;
};

void Cycles(int thread, const QString& folder, ThreadResult& result) {
    // An exception that leaves a thread's function ends the whole process, so it is kept as text
    // for the main thread to report.
    try {
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            TqvPrev prev(nullptr);
            prev.qvSetPrinter()->SelectInstalledPrinter(PrintingSystem::PdfPrinterName());
            prev.BeginDoc();
            prev.TextOut(200, 200, Label(thread, cycle, 1));
            prev.NewPage();
            prev.TextOut(200, 200, Label(thread, cycle, 2));
            prev.Rectangle(100, 600, 100, 400);
            // Flowed text: the measuring cache is shared by every thread's engines.
            QStringList flow{kParagraph};
            // The top edge differs per thread, from 800 for thread 0 to 1500 for thread 7, while
            // the text and width are the same.
            prev.StringListOut(flow, {foJustify}, 200, 800 + 100 * thread, 1000, 2000, 60, 2);
            prev.EndDoc();
            const QString exported =
                QStringLiteral("%1/export-%2-%3.pdf").arg(folder).arg(thread).arg(cycle);
            ExportPdf(prev, exported);
            result.exported << exported;
            // Cycles 0, 10, 20, 30 and 40 only.
            if (cycle % 10 == 0) {
                // The last arg leaves a literal %1 in the name for ExportPng, as in t2c10-%1.png.
                // It has to come last, since a further arg would fill it in.
                const QStringList pngs = ExportPng(prev,
                                                   QStringLiteral("%1/t%2c%3-%4.png")
                                                       .arg(folder)
                                                       .arg(thread)
                                                       .arg(cycle)
                                                       .arg(QStringLiteral("%1")),
                                                   20);
                if (pngs.size() != 2)
                    result.error = QStringLiteral("PNG export gave %1 files").arg(pngs.size());
            }
            prev.Print();
            // Asked on the printing thread right after Print; the checks below hold only if the
            // answer is this thread's file and not the latest of another.
            result.printed << PrintingSystem::LastPdfPrinterFile();
        }
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
}

TEST(Threads, EightThreadsRecordExportAndPrintFiftyTimesEach) {
    PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
    QTemporaryDir dir;
    PrintingSystem::SetPdfOutputPath(dir.path());
    std::array<ThreadResult, kThreads> results;
    {
        // The jthreads join when this block closes, so the results are complete, and no longer
        // written to, before they are read.
        std::vector<std::jthread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([&, t] { Cycles(t, dir.path(), results[t]); });
    }
    QSet<QString> printed;
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        const ThreadResult& r = results[t];
        // Checked first, because a cycle cut short by an exception also leaves the lists short;
        // the size check then makes last() valid.
        ASSERT_EQ(r.error, QString());
        ASSERT_EQ(r.printed.size(), kCycles);
        for (const QString& file : r.printed + r.exported)
            EXPECT_EQ(PageCount(file), 2) << file.toStdString();
        printed.unite(QSet<QString>(r.printed.begin(), r.printed.end()));
        // The last cycle's files hold this thread's pages, in order.
        const QString expected = Label(t, kCycles - 1, 1) + Label(t, kCycles - 1, 2) + kParagraph;
        // Text() drops all whitespace, so the two labels and the paragraph follow one another
        // directly: T0C49P1T0C49P2 and then the paragraph for thread 0.
        EXPECT_EQ(Text(r.printed.last()), expected);
        EXPECT_EQ(Text(r.exported.last()), expected);
    }
    // The set merges equal paths, so 8 x 50 = 400 entries mean that each job had a file of its
    // own.
    EXPECT_EQ(printed.size(), kThreads * kCycles);  // no job wrote over another
    PrintingSystem::Reset();
}

}  // namespace
}  // namespace qv
