// A 1,000-page document (60 text rows and 20 lines per page) through the engine (BeginDoc,
// drawing, NewPage, EndDoc) against the same drawing recorded into QPicture: recording alone,
// and recording plus a replay of every page into a view image (ours through GetMetaImage, as
// the preview window shows a page); replay alone. Memory: each side records once in a process
// of its own; ours also as bytes per character of a 10,000-page document.

#include "bench/common/Main.h"
#include "bench/common/Paired.h"
#include "engine/qvPrev.h"
#include "platform/graphics/dc/DC.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "tests/support/DescribedPrinters.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QProcess>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace qv::bench;

// Records the same page layout through the engine and through QPicture, then times recording,
// replay or both side by side. RecordOurs and RecordPeer build whole documents, and ReplayOurs and
// ReplayPeer paint every page of one into a small image that HasInk checks afterwards. Memory
// takes another path: MemoryOf starts this same program again with MemoryFlag, main() hands that
// child to MeasureMemory, and the child prints two numbers that the parent parses. The two
// recorders must keep drawing the same things at the same places, or the ratios compare different
// work.
constexpr int kPages = 1000;
constexpr int kLongPages = 10'000;
constexpr int kReplayPages = 100;
constexpr int kRows = 60;
constexpr int kLines = 20;
constexpr int kViewWidth = 420, kViewHeight = 594;  // an A4 page at about 50 dpi
const char* const MemoryFlag = "--memory-of=";

const QString& RowText(int row) {
    // Built on the first call and kept, so later recordings on either side fetch ready strings and
    // don't time the formatting.
    static const std::vector<QString> rows = [] {
        std::vector<QString> out;
        for (int i = 0; i < kRows; ++i)
            out.push_back(
                QStringLiteral("%1 行目: 印刷プレビューの記録速度を測る行 ABC 123").arg(i + 1));
        return out;
    }();
    return rows[static_cast<size_t>(row)];
}

// The caller owns the document, and its pages can be replayed only while the returned object
// lives.
std::unique_ptr<qv::TqvPrev> RecordOurs(int pages = kPages) {
    auto prev = std::make_unique<qv::TqvPrev>(nullptr);
    prev->BeginDoc();
    for (int page = 0; page < pages; ++page) {
        // BeginDoc has already opened the first page, so NewPage is called one time fewer than
        // there are pages.
        if (page > 0) prev->NewPage();
        for (int row = 0; row < kRows; ++row) prev->TextOut(150, 200 + row * 40, RowText(row));
        // Line takes both x values before both y values, unlike drawLine in RecordPeer. The last
        // line lies at 200 + 19 * 120 = 2480.
        for (int line = 0; line < kLines; ++line)
            prev->Line(150, 1900, 200 + line * 120, 200 + line * 120);
    }
    prev->EndDoc();
    return prev;
}

std::vector<QPicture> RecordPeer(int count = kPages) {
    std::vector<QPicture> pages(static_cast<size_t>(count));
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(37);
    for (QPicture& picture : pages) {
        // The painter ends with the loop body, which closes this page's recording before the next
        // begins. A new painter starts with default settings, so the font is set again for each
        // page.
        QPainter painter(&picture);
        painter.setFont(font);
        for (int row = 0; row < kRows; ++row) painter.drawText(150, 200 + row * 40, RowText(row));
        for (int line = 0; line < kLines; ++line)
            painter.drawLine(150, 200 + line * 120, 1900, 200 + line * 120);
    }
    return pages;
}

// Pages are numbered from 1 here. The document must hold at least the given number of pages, so a
// shorter one needs its own count passed.
void ReplayOurs(qv::TqvPrev& prev, QImage& view, int pages = kPages) {
    const qv::RECT all{0, 0, kViewWidth, kViewHeight};
    for (int page = 1; page <= pages; ++page) {
        qv::TMetafile* picture = prev.GetMetaImage(page);
        // Each page starts from white, so after the loop the view shows the last page alone.
        view.fill(Qt::white);
        auto dc = qv::CreateImageDC(view);
        qv::PlayEnhMetaFile(dc.get(), picture->Handle(), &all);
    }
}

void ReplayPeer(const std::vector<QPicture>& pages, QImage& view) {
    for (const QPicture& picture : pages) {
        view.fill(Qt::white);
        QPainter painter(&view);
        // Maps page units onto the view: 2100 units across 420 pixels is a factor of 0.2, so text
        // at x = 150 lands at pixel 30. Without it most of the page would fall outside the image.
        painter.setWindow(0, 0, 2100, 2970);
        painter.drawPicture(0, 0, picture);
    }
}

void BM_Record_vs_QPicture(benchmark::State& state) {
    // The recorded documents are temporaries inside the timed calls, so both times include freeing
    // all the pages.
    RunPaired(
        state, [] { benchmark::DoNotOptimize(RecordOurs()); },
        [] { benchmark::DoNotOptimize(RecordPeer()); });
    state.counters["pages"] = kPages;
}
BENCHMARK(BM_Record_vs_QPicture)->Apply(Paired)->Unit(benchmark::kMillisecond)->Iterations(2);

// Characters drawn on one page.
double CharactersPerPage() {
    double characters = 0;
    // Summed row by row because lengths differ: rows 1 to 9 have 30 UTF-16 units and rows 10 to 60
    // have 31, which makes 9 * 30 + 51 * 31 = 1851.
    for (int row = 0; row < kRows; ++row) characters += static_cast<double>(RowText(row).size());
    return characters;
}

// Whether anything but white was drawn.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // Reading pixels as QRgb needs a 32-bit format; the callers pass Format_RGB32. The scan
        // stops at the first pixel darker than mid-grey, so faint smoothing alone does not count
        // as ink.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(row[x]) < 128) return true;
    }
    return false;
}

void BM_RecordAndReplay_vs_QPicture(benchmark::State& state) {
    QImage oursView(kViewWidth, kViewHeight, QImage::Format_RGB32);
    QImage peerView(kViewWidth, kViewHeight, QImage::Format_RGB32);
    RunPaired(
        state, [&] { ReplayOurs(*RecordOurs(), oursView); },
        [&] { ReplayPeer(RecordPeer(), peerView); });
    // Checked outside the timing, and for the last page only, since every replay clears the view
    // first.
    if (!HasInk(oursView) || !HasInk(peerView)) state.SkipWithError("a page was not drawn");
    state.counters["pages"] = kPages;
}
BENCHMARK(BM_RecordAndReplay_vs_QPicture)
    ->Apply(Paired)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_Replay_vs_QPicture(benchmark::State& state) {
    // Recorded once before the timed loop, so only playback is measured.
    const auto ours = RecordOurs(kReplayPages);
    const std::vector<QPicture> peer = RecordPeer(kReplayPages);
    QImage oursView(kViewWidth, kViewHeight, QImage::Format_RGB32);
    QImage peerView(kViewWidth, kViewHeight, QImage::Format_RGB32);
    // ReplayOurs needs the page count because its default is kPages, ten times what this document
    // holds; ReplayPeer goes by the vector's size.
    RunPaired(
        state, [&] { ReplayOurs(*ours, oursView, kReplayPages); },
        [&] { ReplayPeer(peer, peerView); });
    if (!HasInk(oursView) || !HasInk(peerView)) state.SkipWithError("a page was not drawn");
    state.counters["pages"] = kReplayPages;
}
BENCHMARK(BM_Replay_vs_QPicture)->Apply(Paired)->Unit(benchmark::kMillisecond)->Iterations(1);

// Heap in use and resident set, in bytes.
struct Usage {
    double heap = 0;
    double resident = 0;
};

Usage Measure() {
    Usage usage;
    usage.heap = static_cast<double>(mallinfo2().uordblks);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        // The second field of statm is the resident set in memory pages, taken as 4096 bytes each:
        // 1,000 pages give 4,096,000 bytes. If the file can't be read, resident stays 0.
        if (fields.size() > 1) usage.resident = fields[1].toDouble() * 4096.0;
    }
    return usage;
}

// The child: what one recording of the document keeps, per page, printed as "heap resident";
// side "ours-long" records kLongPages pages of ours.
int MeasureMemory(const char* side) {
    // Compares four characters so that "ours-long" counts as ours too; any other text selects the
    // peer.
    const bool ours = std::strncmp(side, "ours", 4) == 0;
    const int pages = std::strcmp(side, "ours-long") == 0 ? kLongPages : kPages;
    // Fonts and caches are warmed by a first page of the side measured.
    if (ours) {
        // The warm-up document is dropped at once, before the first measurement, so only what it
        // leaves cached is in the baseline.
        RecordOurs(1);
    } else {
        RecordPeer(1);
    }
    const Usage before = Measure();
    // Both holders are declared outside the branches so that the recording is still alive at the
    // second measurement. Declared inside, it would be freed first and the difference would miss
    // it.
    std::unique_ptr<qv::TqvPrev> prev;
    std::vector<QPicture> pictures;
    if (ours) {
        prev = RecordOurs(pages);
    } else {
        pictures = RecordPeer();
    }
    const Usage after = Measure();
    // MemoryOf splits this line at the space and expects exactly two fields, so the format must
    // change in both places together.
    std::printf("%.1f %.1f\n", (after.heap - before.heap) / pages,
                (after.resident - before.resident) / pages);
    return 0;
}

// Runs one measurement in a fresh process, so that neither side inherits the other's heap or
// caches. A timeout after ten minutes, a non-zero exit code or unexpected output gives zeros,
// which the callers report as an error.
Usage MemoryOf(const char* side) {
    QProcess child;
    // The flag and the side form a single argument, because ChildMode accepts a child only when it
    // has exactly one.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(MemoryFlag) + QString::fromLatin1(side)});
    Usage usage;
    if (!child.waitForFinished(600'000) || child.exitCode() != 0) return usage;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() == 2) usage = {fields[0].toDouble(), fields[1].toDouble()};
    return usage;
}

void BM_MemoryPerPage_vs_QPicture(benchmark::State& state) {
    Usage ours;
    Usage peer;
    for (auto _ : state) {
        ours = MemoryOf("ours");
        peer = MemoryOf("peer");
    }
    if (ours.heap <= 0 || peer.heap <= 0) state.SkipWithError("a measuring process failed");
    state.counters["ours_heap/page"] = ours.heap;
    state.counters["peer_heap/page"] = peer.heap;
    state.counters["ours_resident/page"] = ours.resident;
    state.counters["peer_resident/page"] = peer.resident;
    // Above 1 when ours keeps less; 0 stands in when there is nothing to divide by.
    state.counters["peer/ours_heap"] = ours.heap > 0 ? peer.heap / ours.heap : 0;
    state.counters["peer/ours_resident"] = ours.resident > 0 ? peer.resident / ours.resident : 0;
}
// Real time is used because the work happens in child processes, whose CPU time is not this
// process's own.
BENCHMARK(BM_MemoryPerPage_vs_QPicture)
    ->Apply(WithSpread)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Ours only: the heap a recorded 10,000-page document keeps, per character drawn.
void BM_BytesPerCharacter_10000Pages(benchmark::State& state) {
    Usage ours;
    for (auto _ : state) ours = MemoryOf("ours-long");
    if (ours.heap <= 0) state.SkipWithError("the measuring process failed");
    state.counters["pages"] = kLongPages;
    state.counters["characters/page"] = CharactersPerPage();
    state.counters["heap/page"] = ours.heap;
    // MeasureMemory has already divided by the page count, so one page's characters are enough
    // here: 18,510 bytes per page would give 10 per character.
    state.counters["heap_bytes/character"] = ours.heap / CharactersPerPage();
}
BENCHMARK(BM_BytesPerCharacter_10000Pages)
    ->Apply(WithSpread)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform when constructed.
    qv::bench::UseOffscreenUnlessSet();
    QGuiApplication app(argc, argv);
    // Set before the mode is chosen, so that the child records with the same printer as the
    // parent.
    qv::test::UseDescribedPrinters({qv::SamplePrinters::LaserA4()});
    // Tested before the library sees the command line, which would reject the flag as unknown and
    // end with 1.
    if (const char* side = qv::bench::ChildMode(argc, argv, MemoryFlag)) return MeasureMemory(side);
    return qv::bench::RunBenchmarks(argc, argv);
}
