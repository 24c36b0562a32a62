// A 100-page job of dense pages printed to the built-in PDF printer and to a CUPS file queue,
// against QPdfWriter writing the same pages directly: with drawText, and with glyph runs shaped
// beforehand (its lowest cost). Counters: bytes per page of each side. The CUPS case starts a
// private cupsd through scripts/cupsd-harness.sh and counts a job until its file is written.

#include "bench/common/Main.h"
#include "bench/common/Paired.h"
#include "platform/graphics/dc/Canvas.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

using qv::bench::Paired;
using qv::bench::RunPaired;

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

// The peers write the same pages straight through QPdfWriter into memory.
template <typename DrawPage>
qint64 WritePdf(DrawPage drawPage) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (int page = 0; page < kPages; ++page) {
        if (page > 0) writer.newPage();
        drawPage(painter, page);
    }
    painter.end();
    return buffer.size();
}

// The lowest-cost peer: every line shaped once beforehand into a glyph run of the face, so
// that writing a page only places glyphs and rectangles.
class ShapedPages {
  public:
    ShapedPages() {
        QFont font(kFace);
        font.setPixelSize(kFontPixels);
        const QRawFont raw = QRawFont::fromFont(font);
        for (int page = 0; page < kPages; ++page) {
            for (int line = 0; line < kLines; ++line) {
                const QString text = Line(page, line);
                const QList<quint32> glyphs = raw.glyphIndexesForString(text);
                const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
                QList<QPointF> positions;
                positions.reserve(glyphs.size());
                QPointF at;
                for (const QPointF& advance : advances) {
                    positions.append(at);
                    at += advance;
                }
                QGlyphRun run;
                run.setRawFont(raw);
                run.setGlyphIndexes(glyphs);
                run.setPositions(positions);
                runs_.push_back(run);
            }
        }
    }

    void Draw(QPainter& painter, int page) const {
        for (int line = 0; line < kLines; ++line) {
            const int y = 200 + line * 110;
            painter.drawGlyphRun(QPointF(200, y + kFontPixels),
                                 runs_[static_cast<size_t>(page * kLines + line)]);
            painter.drawRect(150, y, 4500, 100);
        }
    }

  private:
    std::vector<QGlyphRun> runs_;
};

const ShapedPages& Shaped() {
    static const ShapedPages shaped;
    return shaped;
}

qint64 PeerDrawText() {
    return WritePdf([](QPainter& painter, int page) { DensePage(painter, page); });
}

qint64 PeerGlyphRuns() {
    return WritePdf([](QPainter& painter, int page) { Shaped().Draw(painter, page); });
}

// One job on the printer object.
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

void Report(benchmark::State& state, qint64 oursBytes, qint64 peerBytes) {
    state.counters["pages"] = kPages;
    state.counters["ours_bytes/page"] = static_cast<double>(oursBytes) / kPages;
    state.counters["peer_bytes/page"] = static_cast<double>(peerBytes) / kPages;
}

// A job to the built-in PDF printer, counted until its file is written.
template <typename Peer>
void PdfPrinterAgainst(benchmark::State& state, Peer peer) {
    QTemporaryDir dir;
    qv::PrintingSystem::Reset();
    qv::PrintingSystem::SetActiveBackends({qv::PrinterBackendKind::PdfPrinter});
    qv::PrintingSystem::SetPdfOutputPath(dir.path());
    qint64 oursBytes = 0;
    qint64 peerBytes = 0;
    RunPaired(
        state,
        [&] {
            PrintJob();
            const QString file = qv::PrintingSystem::LastPdfPrinterFile();
            oursBytes = QFileInfo(file).size();
            QFile::remove(file);
        },
        [&] { peerBytes = peer(); });
    Report(state, oursBytes, peerBytes);
    qv::PrintingSystem::Reset();
}

void BM_PdfPrinter_vs_QPdfWriterText(benchmark::State& state) {
    PdfPrinterAgainst(state, PeerDrawText);
}

void BM_PdfPrinter_vs_QPdfWriterGlyphRuns(benchmark::State& state) {
    Shaped();
    PdfPrinterAgainst(state, PeerGlyphRuns);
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

// Waits until the queue has no job left and answers the size of the file its device wrote.
qint64 WaitForQueueFile(const char* queue, const QString& file) {
    while (true) {
        cups_job_t* jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        if (active <= 0) break;
        usleep(2000);
    }
    return QFileInfo(file).size();
}

// A job to a CUPS queue with a file device, counted until the queue has written its file;
// the peer writes the same pages itself.
void BM_CupsQueue_vs_QPdfWriterGlyphRuns(benchmark::State& state) {
    static const bool started = StartCups();
    if (!started) {
        state.SkipWithError("cupsd could not be started");
        return;
    }
    Shaped();
    qv::PrintingSystem::Reset();
    qv::PrintingSystem::SetActiveBackends({qv::PrinterBackendKind::Cups});
    qv::Printer().SetPrinter(u"QV_ColorLaser", nullptr, nullptr, 0);
    const QString file = CupsDir() + QStringLiteral("/out/colorlaser.prn");
    qint64 oursBytes = 0;
    qint64 peerBytes = 0;
    RunPaired(
        state,
        [&] {
            QFile::remove(file);
            PrintJob();
            oursBytes = WaitForQueueFile("QV_ColorLaser", file);
        },
        [&] { peerBytes = PeerGlyphRuns(); });
    if (oursBytes <= 0) state.SkipWithError("the queue wrote no file");
    Report(state, oursBytes, peerBytes);
    qv::PrintingSystem::Reset();
}

BENCHMARK(BM_PdfPrinter_vs_QPdfWriterText)->Apply(Paired)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfPrinter_vs_QPdfWriterGlyphRuns)->Apply(Paired)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CupsQueue_vs_QPdfWriterGlyphRuns)
    ->Apply(Paired)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    const int status = qv::bench::Main<QGuiApplication>(argc, argv);
    StopCups();
    return status;
}
