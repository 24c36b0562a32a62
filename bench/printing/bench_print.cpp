// A 100-page job of dense pages printed to the built-in PDF printer and to a CUPS file queue,
// against QPdfWriter drawing the same pages directly. Counters: pages per second and PDF bytes
// per page. The CUPS case starts a private cupsd through scripts/cupsd-harness.sh.

#include "platform/graphics/Canvas.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <unistd.h>
#include <cstdlib>

namespace {

constexpr int kPages = 100;
constexpr int kLines = 60;
constexpr int kResolution = 600;  // the PDF printer's
constexpr int kFontPixels = 83;   // 10 pt at 600 dpi
const QString kFace = QStringLiteral("IPAGothic");

QString Line(int page, int line) {
    return QStringLiteral(
               "%1-%2 印刷プレビューの密なページ: 行の本文 ABCDEFGHIJ 0123456789 かなカナ漢字")
        .arg(page)
        .arg(line);
}

void DensePage(QPainter& painter, int page) {
    QFont font(kFace);
    font.setPixelSize(kFontPixels);
    painter.setFont(font);
    for (int line = 0; line < kLines; ++line) {
        const int y = 200 + line * 110;
        painter.drawText(200, y + kFontPixels, Line(page, line));
        painter.drawRect(150, y, 4500, 100);
    }
}

void DensePage(qv::TCanvas& canvas, int page) {
    canvas.Font().SetName(kFace);
    canvas.Font().SetHeight(-kFontPixels);
    canvas.Brush().SetStyle(qv::bsClear);
    for (int line = 0; line < kLines; ++line) {
        const int y = 200 + line * 110;
        canvas.TextOut(200, y, Line(page, line));
        canvas.Rectangle(150, y, 4650, y + 100);
    }
}

void BM_QPdfWriterDirect(benchmark::State& state) {
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (int page = 0; page < kPages; ++page) {
            if (page > 0) writer.newPage();
            DensePage(painter, page);
        }
        painter.end();
        bytes = buffer.size();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
    state.counters["pages_per_s"] = benchmark::Counter(
        static_cast<double>(kPages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_page"] = static_cast<double>(bytes) / kPages;
}

// One job on the printer object; answers the size of what the job produced when known.
void PrintJob() {
    qv::TPrinter& printer = qv::Printer();
    printer.SetTitle(QStringLiteral("bench"));
    printer.BeginDoc();
    for (int page = 0; page < kPages; ++page) {
        if (page > 0) printer.NewPage();
        DensePage(printer.Canvas(), page);
    }
    printer.EndDoc();
}

void BM_PdfPrinter(benchmark::State& state) {
    QTemporaryDir dir;
    qv::PrintingSystem::Reset();
    qv::PrintingSystem::SetActiveBackends({qv::PrinterBackendKind::PdfPrinter});
    qv::PrintingSystem::SetPdfOutputPath(dir.path());
    qint64 bytes = 0;
    for (auto _ : state) {
        PrintJob();
        state.PauseTiming();
        const QString file = qv::PrintingSystem::LastPdfPrinterFile();
        bytes = QFileInfo(file).size();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
    state.counters["pages_per_s"] = benchmark::Counter(
        static_cast<double>(kPages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_page"] = static_cast<double>(bytes) / kPages;
    qv::PrintingSystem::Reset();
}

QString CupsDir() { return QDir::tempPath() + QStringLiteral("/qv-bench-cupsd-%1").arg(getpid()); }

bool StartCups() {
    const QString cmd = QStringLiteral("%1/scripts/cupsd-harness.sh start %2 >/dev/null")
                            .arg(QStringLiteral(QV_SOURCE_DIR), CupsDir());
    if (std::system(cmd.toLocal8Bit().constData()) != 0) return false;
    qputenv("CUPS_SERVER", (CupsDir() + QStringLiteral("/cups.sock")).toLocal8Bit());
    return true;
}

void StopCups() {
    const QString cmd = QStringLiteral("%1/scripts/cupsd-harness.sh stop %2")
                            .arg(QStringLiteral(QV_SOURCE_DIR), CupsDir());
    [[maybe_unused]] const int rc = std::system(cmd.toLocal8Bit().constData());
}

void BM_CupsFileQueue(benchmark::State& state) {
    static const bool started = StartCups();
    if (!started) {
        state.SkipWithError("cupsd could not be started");
        return;
    }
    qv::PrintingSystem::Reset();
    qv::PrintingSystem::SetActiveBackends({qv::PrinterBackendKind::Cups});
    qv::Printer().SetPrinter(u"QV_ColorLaser", nullptr, nullptr, 0);
    for (auto _ : state) PrintJob();
    state.SetItemsProcessed(state.iterations() * kPages);
    state.counters["pages_per_s"] = benchmark::Counter(
        static_cast<double>(kPages), benchmark::Counter::kIsIterationInvariantRate);
    qv::PrintingSystem::Reset();
}

BENCHMARK(BM_QPdfWriterDirect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfPrinter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CupsFileQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopCups();
    return 0;
}
