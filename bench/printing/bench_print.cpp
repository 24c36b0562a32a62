// A 100-page job of dense pages printed to the built-in PDF printer and to a CUPS file queue,
// against QPdfWriter writing the same pages directly: with drawText, and with glyph runs shaped
// beforehand and placed at whole pixels as ours are (its lowest cost); and a 100-page job with
// the same JPEG picture on every page. The PDF printer's cases time each side in a process of
// its own, both writing a file, after a one-page job of the same side has loaded fonts and
// caches. Counters: bytes per page of each side, and ours/peer of time and bytes. The CUPS case
// starts a private cupsd through scripts/cupsd-harness.sh and counts a job until its file is
// written.

#include "bench/common/Main.h"
#include "bench/common/Paired.h"
#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/images/Jpeg.h"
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
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using qv::bench::Paired;
using qv::bench::RunPaired;

constexpr int kPages = 100;
constexpr int kLines = 60;
constexpr int kResolution = 600;  // the PDF printer's
constexpr int kFontPixels = 83;   // 10 pt at 600 dpi
const QString kFace = QStringLiteral("IPAMincho");
constexpr const char* kChildFlag = "--child=";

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

// The peers write the same pages straight through QPdfWriter into a file, as ours does.
template <typename DrawPage>
qint64 WritePdf(DrawPage drawPage, int pages = kPages) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("peer.pdf")));
    if (!file.open(QIODevice::WriteOnly)) return 0;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0) writer.newPage();
            drawPage(painter, page);
        }
        painter.end();
    }
    file.close();
    return file.size();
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
                // Whole device pixels, as ours places them.
                double at = 0;
                for (const QPointF& advance : advances) {
                    positions.append(QPointF(at, 0));
                    at += std::round(advance.x());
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

qint64 PeerGlyphRuns() {
    return WritePdf([](QPainter& painter, int page) { Shaped().Draw(painter, page); });
}

// One job on the printer object.
template <typename DrawPage>
void PrintJob(DrawPage drawPage, int pages = kPages) {
    qv::TPrinter& printer = qv::Printer();
    printer.SetTitle(QStringLiteral("bench"));
    printer.BeginDoc();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) printer.NewPage();
        drawPage(printer.Canvas(), page);
    }
    printer.EndDoc();
}

void PrintDenseJob() {
    PrintJob([](qv::TCanvas& canvas, int page) { DensePage(canvas, page); });
}

// A photograph-like picture of 1200 x 900 pixels as a JPEG file (quality 75).
const QByteArray& PictureFile() {
    static const QByteArray file = [] {
        QImage image(1200, 900, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int noise = static_cast<int>(
                    (static_cast<unsigned>(x) * 7919u + static_cast<unsigned>(y) * 104729u) % 23);
                image.setPixel(x, y,
                               qRgb((x / 5 + noise) % 256, (y / 4 + 2 * noise) % 256,
                                    static_cast<int>(128 + 100 * std::sin(x / 60.0 + y / 90.0))));
            }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 75);
        return bytes;
    }();
    return file;
}

const QRect kPictureBox(300, 300, 4200, 3150);  // device pixels at 600 dpi

void PicturePage(qv::TCanvas& canvas, const qv::TJPEGImage& picture) {
    canvas.StretchDraw(qv::Rect(kPictureBox.left(), kPictureBox.top(), kPictureBox.right() + 1,
                                kPictureBox.bottom() + 1),
                       picture);
}

// ---- each side of the PDF printer's cases in a process of its own ----

struct Measured {
    double seconds = 0;
    qint64 bytes = 0;
};

// Our side of a case: a job to the built-in PDF printer, counted until its file is written.
Measured MeasureOurs(const QString& kind) {
    QTemporaryDir dir;
    qv::PrintingSystem::SetActiveBackends({qv::PrinterBackendKind::PdfPrinter});
    qv::PrintingSystem::SetPdfOutputPath(dir.path());
    qv::TJPEGImage picture;
    picture.LoadFromBytes(PictureFile());
    auto draw = [&](qv::TCanvas& canvas, int page) {
        if (kind == QLatin1String("picture")) {
            PicturePage(canvas, picture);
        } else {
            DensePage(canvas, page);
        }
    };
    PrintJob(draw, 1);
    Measured m;
    m.seconds = qv::bench::Seconds([&] { PrintJob(draw); });
    m.bytes = QFileInfo(qv::PrintingSystem::LastPdfPrinterFile()).size();
    return m;
}

// The peer of a case: QPdfWriter drawing the same pages, as a competent user would.
Measured MeasurePeer(const QString& kind) {
    QImage picture;
    picture.loadFromData(PictureFile(), "JPG");
    auto draw = [&](QPainter& painter, int page) {
        if (kind == QLatin1String("picture")) {
            painter.drawImage(kPictureBox, picture);
        } else if (kind == QLatin1String("text")) {
            DensePage(painter, page);
        } else {
            Shaped().Draw(painter, page);
        }
    };
    WritePdf(draw, 1);
    Measured m;
    m.seconds = qv::bench::Seconds([&] { m.bytes = WritePdf(draw); });
    return m;
}

// The child's entry: "--child=KIND:SIDE" prints "seconds bytes"; mode is "KIND:SIDE".
int RunChild(const char* mode) {
    const QStringList parts = QString::fromLatin1(mode).split(u':');
    if (parts.size() != 2) return 2;
    const Measured m =
        parts[1] == QLatin1String("ours") ? MeasureOurs(parts[0]) : MeasurePeer(parts[0]);
    std::printf("%.6f %lld\n", m.seconds, static_cast<long long>(m.bytes));
    return m.bytes > 0 ? 0 : 1;
}

Measured InChild(const QString& kind, const char* side) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildFlag) + kind + u':' + QLatin1String(side)});
    if (!child.waitForFinished(600'000) || child.exitCode() != 0) return {};
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2) return {};
    return {fields[0].toDouble(), fields[1].toLongLong()};
}

// Each iteration runs our side, then the peer, each in a fresh process.
void InChildren(benchmark::State& state, const QString& kind) {
    double oursTotal = 0, peerTotal = 0;
    Measured ours, peer;
    for (auto _ : state) {
        ours = InChild(kind, "ours");
        peer = InChild(kind, "peer");
        if (ours.bytes <= 0 || peer.bytes <= 0) {
            state.SkipWithError("a measuring process failed");
            return;
        }
        oursTotal += ours.seconds;
        peerTotal += peer.seconds;
        state.SetIterationTime(ours.seconds);
    }
    using benchmark::Counter;
    state.counters["ours_ms"] = Counter(oursTotal * 1e3, Counter::kAvgIterations);
    state.counters["peer_ms"] = Counter(peerTotal * 1e3, Counter::kAvgIterations);
    state.counters["ours/peer_time"] = peerTotal > 0 ? oursTotal / peerTotal : 0;
    state.counters["ours/peer_bytes"] =
        static_cast<double>(ours.bytes) / static_cast<double>(peer.bytes);
    state.counters["pages"] = kPages;
    state.counters["ours_bytes/page"] = static_cast<double>(ours.bytes) / kPages;
    state.counters["peer_bytes/page"] = static_cast<double>(peer.bytes) / kPages;
}

void Report(benchmark::State& state, qint64 oursBytes, qint64 peerBytes) {
    state.counters["pages"] = kPages;
    state.counters["ours_bytes/page"] = static_cast<double>(oursBytes) / kPages;
    state.counters["peer_bytes/page"] = static_cast<double>(peerBytes) / kPages;
}

void BM_PdfPrinter_vs_QPdfWriterText(benchmark::State& state) {
    InChildren(state, QStringLiteral("text"));
}

void BM_PdfPrinter_vs_QPdfWriterGlyphRuns(benchmark::State& state) {
    InChildren(state, QStringLiteral("glyphruns"));
}

void BM_PdfPrinterPicture_vs_QPdfWriterImage(benchmark::State& state) {
    InChildren(state, QStringLiteral("picture"));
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
            PrintDenseJob();
            oursBytes = WaitForQueueFile("QV_ColorLaser", file);
        },
        [&] { peerBytes = PeerGlyphRuns(); });
    if (oursBytes <= 0) state.SkipWithError("the queue wrote no file");
    Report(state, oursBytes, peerBytes);
    qv::PrintingSystem::Reset();
}

BENCHMARK(BM_PdfPrinter_vs_QPdfWriterText)
    ->Apply(Paired)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_PdfPrinter_vs_QPdfWriterGlyphRuns)
    ->Apply(Paired)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_PdfPrinterPicture_vs_QPdfWriterImage)
    ->Apply(Paired)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_CupsQueue_vs_QPdfWriterGlyphRuns)
    ->Apply(Paired)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qv::bench::UseOffscreenUnlessSet();
    QGuiApplication app(argc, argv);
    if (const char* mode = qv::bench::ChildMode(argc, argv, kChildFlag)) return RunChild(mode);
    const int status = qv::bench::RunBenchmarks(argc, argv);
    StopCups();
    return status;
}
