// The preview window against QPrintPreviewWidget: time from recording to the first page on
// screen for documents of 1, 100, 1,000 and 10,000 pages, and, on a 1,000-page document, a
// page flip, a zoom step and a wheel's scroll step at a page of 1240 x 1754 pixels, and
// resident memory with a one-page document shown and per page of the large one, each side
// measured in a process of its own. The ratios (ours / peer) with their spread over
// the repetitions are printed at the end.

#include "bench/common/Main.h"
#include "engine/qvPrev.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/DescribedPrinters.h"
#include "window/qvPrevForm.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kPages = 1000;
constexpr int kRows = 40;
constexpr int kPageWidth = 1240;  // pixels of the shown page
constexpr int kWheelNotch = 120;
constexpr int kScrollStep = kWheelNotch / 5;  // pixels our window scrolls a page per notch
const char* const ResidentFlag = "--resident-of=";

// The second field of statm is the resident size in pages, taken here as 4096 bytes each. A result
// of 0 means that it could not be read.
double ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 : 0.0;
}

QString RowText(int page, int row) {
    return QStringLiteral("第%1頁 %2行目：印刷プレビューの表示速度を測る行 ABC 123")
        .arg(page)
        .arg(row);
}

// The second round picks up events that handling the first ones has queued.
void Settle() {
    for (int i = 0; i < 2; ++i) QApplication::processEvents();
}

// ---- ours ----

std::unique_ptr<qv::TqvPrev> RecordOurs(int pages) {
    auto prev = std::make_unique<qv::TqvPrev>(nullptr);
    qv::TqvPrev& p = *prev;
    p.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) p.NewPage();
        // The arguments run left, right, top, bottom, and those of Line x1, x2, y1, y2, unlike
        // QPainter's: this is the peer's drawRect(150, 200, 1800, 2550).
        p.Rectangle(150, 1950, 200, 2750);
        p.FontHeight(-71);
        p.TextOut(200, 250, QStringLiteral("印刷プレビュー 第%1頁").arg(page));
        p.FontHeight(-37);
        for (int row = 0; row < kRows; ++row) {
            p.Line(150, 1950, 400 + row * 55, 400 + row * 55);
            p.TextOut(200, 410 + row * 55, RowText(page, row));
        }
    }
    p.EndDoc();
    p.SetZoomType(qv::ztPageWidth);
    return prev;
}

// The recorded document of Pages pages, recorded once.
qv::TqvPrev& Ours(int pages = kPages) {
    static std::map<int, std::unique_ptr<qv::TqvPrev>> recorded;
    std::unique_ptr<qv::TqvPrev>& prev = recorded[pages];
    if (!prev) prev = RecordOurs(pages);
    return *prev;
}

// Shows the document, with the window made wide enough for a page of kPageWidth pixels. The
// width that takes is learnt once, so that later windows open at it, as the peer's does.
qv::TqvPrevForm& ShowOurs(qv::TqvPrev& p = Ours()) {
    static int32_t formWidth = kPageWidth + 60;
    p.SetPageNumber(1);
    p.SetZoomType(qv::ztPageWidth);
    p.SetFormWidth(formWidth);
    p.SetFormHeight(900);
    p.Show();
    auto& form = *static_cast<qv::TqvPrevForm*>(p.Form());
    const int32_t wider = kPageWidth + 30 - form.ScrollBox1->ClientWidth();
    if (wider != 0) {
        form.SetBounds(form.Left(), form.Top(), form.Width() + wider, form.Height());
        form.PageWidthBtnClick(nullptr);
        formWidth = form.Width();
    }
    form.Image1->Widget()->repaint();
    return form;
}

// The first page on screen of a document of range(0) pages; recording is measured too, as
// the peer's side lays every page out before its first one shows.
void BM_OursFirstPage(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<qv::TqvPrev> prev = RecordOurs(pages);
        qv::TqvPrevForm& form = ShowOurs(*prev);
        benchmark::DoNotOptimize(form.Image1->PlaybackCount());
        state.PauseTiming();
        prev->Close();
        prev.reset();
        Settle();
        state.ResumeTiming();
    }
}

void BM_OursPageFlip(benchmark::State& state) {
    qv::TqvPrevForm& form = ShowOurs();
    state.counters["image width"] = form.Image1->Width();
    for (auto _ : state) {
        // After the last page the flip starts over from page 1 and lands on page 2. A run of 50
        // iterations starts at page 1 and ends at page 51, so it does not get that far.
        if (Ours().PageNumber() == kPages) Ours().SetPageNumber(1);
        form.NextPageBtnClick(form.NextPageBtn);
        form.Image1->Widget()->repaint();
    }
    Ours().Close();
    Settle();
}

void BM_OursZoomStep(benchmark::State& state) {
    qv::TqvPrevForm& form = ShowOurs();
    // Stepping in and out by turns keeps the zoom near where it started, however many iterations
    // run.
    bool in = true;
    for (auto _ : state) {
        if (in)
            form.ZoomUpBtnClick(form.ZoomUpBtn);
        else
            form.ZoomDownBtnClick(form.ZoomDownBtn);
        in = !in;
        form.Image1->Widget()->repaint();
    }
    Ours().Close();
    Settle();
}

// One wheel notch down, then one up, on the page shown at its width.
void BM_OursScrollStep(benchmark::State& state) {
    qv::TqvPrevForm& form = ShowOurs();
    form.ScrollBox1->VertScrollBar().SetPosition(form.Image1->Height() / 2);
    const int32_t start = form.ScrollBox1->VertScrollBar().Position();
    int delta = -kWheelNotch;
    for (auto _ : state) {
        bool handled = false;
        form.ScrollBox1MouseWheel(form.ScrollBox1, {}, delta, {}, handled);
        delta = -delta;
        form.ScrollBox1->Widget()->repaint();
    }
    bool handled = false;
    form.ScrollBox1MouseWheel(form.ScrollBox1, {}, -kWheelNotch, {}, handled);
    if (form.ScrollBox1->VertScrollBar().Position() == start)
        state.SkipWithError("the page did not scroll");
    Ours().Close();
    Settle();
}

// ---- peer ----

int peerPages = kPages;

// Runs each time the preview asks for its pages and paints all peerPages of them, not just the
// visible one.
void PaintPeer(QPrinter* printer) {
    QPainter painter(printer);
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    painter.setWindow(0, 0, 2100, 2970);
    // The height comes from the width by A4's proportions rather than from the printable area, so
    // that units stay square.
    painter.setViewport(0, 0, page.width(), page.width() * 297 / 210);
    QFont heading(QStringLiteral("IPAMincho"));
    heading.setPixelSize(71);
    QFont body(QStringLiteral("IPAMincho"));
    body.setPixelSize(37);
    for (int n = 1; n <= peerPages; ++n) {
        if (n > 1) printer->newPage();
        // A pen of width 0 is cosmetic: one device pixel wide at any scale.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(150, 200, 1800, 2550);
        painter.setFont(heading);
        painter.drawText(200, 320, QStringLiteral("印刷プレビュー 第%1頁").arg(n));
        painter.setFont(body);
        for (int row = 0; row < kRows; ++row) {
            painter.drawLine(150, 400 + row * 55, 1950, 400 + row * 55);
            // The baseline is 37 units, the font's pixel size, below the top that our side passes:
            // 410 + 37 = 447.
            painter.drawText(200, 447 + row * 55, RowText(n, row));
        }
    }
}

// The widget keeps a pointer to the printer, so the printer is declared first and destroyed last.
struct Peer {
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<QPrintPreviewWidget> widget;
    Peer() {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        widget = std::make_unique<QPrintPreviewWidget>(&printer);
        QObject::connect(widget.get(), &QPrintPreviewWidget::paintRequested, PaintPeer);
        widget->resize(kPageWidth + 60, 900);
        widget->fitToWidth();
    }
    void ShowFirst() {
        widget->show();
        // This is what makes the widget emit paintRequested, so PaintPeer must be connected by
        // now.
        widget->updatePreview();
        widget->repaint();
        Settle();
    }
};

void BM_PeerFirstPage(benchmark::State& state) {
    peerPages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Peer peer;
        peer.ShowFirst();
        state.PauseTiming();
        peer.widget.reset();
        Settle();
        state.ResumeTiming();
    }
    peerPages = kPages;
}

void BM_PeerPageFlip(benchmark::State& state) {
    Peer peer;
    peer.ShowFirst();
    int page = 1;
    for (auto _ : state) {
        page = page == kPages ? 1 : page + 1;
        peer.widget->setCurrentPage(page);
        peer.widget->repaint();
        // Settling is part of the timed step, so paint events queued by the page change are
        // counted.
        Settle();
    }
}

void BM_PeerZoomStep(benchmark::State& state) {
    Peer peer;
    peer.ShowFirst();
    bool in = true;
    for (auto _ : state) {
        if (in)
            peer.widget->zoomIn(100.0 / 90.0);
        else
            peer.widget->zoomOut(100.0 / 90.0);
        in = !in;
        peer.widget->repaint();
        Settle();
    }
}

void BM_PeerScrollStep(benchmark::State& state) {
    Peer peer;
    peer.ShowFirst();
    auto* view = peer.widget->findChild<QAbstractScrollArea*>();
    if (view == nullptr) {
        state.SkipWithError("no scrolling view in the peer");
        return;
    }
    QScrollBar& bar = *view->verticalScrollBar();
    bar.setValue(bar.maximum() / (2 * kPages));
    int step = kScrollStep;
    for (auto _ : state) {
        bar.setValue(bar.value() + step);
        step = -step;
        view->viewport()->repaint();
        Settle();
    }
}

// Shows a one-page document on each side once, untimed: the font database, the fonts and the
// window's size are then ready for both alike, whichever side runs first.
void WarmUp() {
    {
        std::unique_ptr<qv::TqvPrev> prev = RecordOurs(1);
        ShowOurs(*prev);
        prev->Close();
    }
    peerPages = 1;
    {
        Peer peer;
        peer.ShowFirst();
    }
    peerPages = kPages;
    Settle();
}

// ---- resident memory, each side in a process of its own ----

// The child: the process's resident bytes with a one-page document shown, then the resident
// bytes per page that showing the first page of the large document adds after that.
int MeasureResident(const char* side) {
    const bool ours = std::strcmp(side, "ours") == 0;
    double onePage = 0.0;
    double before = 0.0;
    double after = 0.0;
    if (ours) {
        {
            auto warm = RecordOurs(1);
            ShowOurs(*warm);
            Settle();
            onePage = ResidentBytes();
            warm->Close();
            Settle();
        }
        before = ResidentBytes();
        ShowOurs();
        Settle();
        after = ResidentBytes();
        Ours().Close();
        Settle();
    } else {
        peerPages = 1;
        {
            Peer warm;
            warm.ShowFirst();
            onePage = ResidentBytes();
        }
        Settle();
        peerPages = kPages;
        before = ResidentBytes();
        Peer peer;
        peer.ShowFirst();
        after = ResidentBytes();
    }
    std::printf("%.0f %.1f\n", onePage, (after - before) / kPages);
    return 0;
}

struct Resident {
    double onePage = 0.0;
    double perPage = 0.0;
};

Resident ResidentOf(const char* side) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(ResidentFlag) + QString::fromLatin1(side)});
    if (!child.waitForFinished(600'000) || child.exitCode() != 0) return {};
    const QList<QByteArray> figures = child.readAllStandardOutput().simplified().split(' ');
    if (figures.size() != 2) return {};
    return {figures[0].toDouble(), figures[1].toDouble()};
}

void BM_Resident_vs_QPrintPreviewWidget(benchmark::State& state) {
    Resident ours;
    Resident peer;
    for (auto _ : state) {
        ours = ResidentOf("ours");
        peer = ResidentOf("peer");
    }
    if (ours.onePage <= 0.0 || peer.onePage <= 0.0 || peer.perPage <= 0.0) {
        state.SkipWithError("a measuring process failed");
        return;
    }
    state.counters["ours_MB_at_1_page"] = ours.onePage / 1e6;
    state.counters["peer_MB_at_1_page"] = peer.onePage / 1e6;
    state.counters["1_page_ours/peer"] = ours.onePage / peer.onePage;
    state.counters["ours_resident/page"] = ours.perPage;
    state.counters["peer_resident/page"] = peer.perPage;
    state.counters["per_page_ours/peer"] = ours.perPage / peer.perPage;
}

// Collects every repetition's time to report ours / peer with its spread.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times_[run.run_name.function_name + "/" + run.run_name.args].push_back(
                    run.GetAdjustedRealTime());
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* what : {"FirstPage/1", "FirstPage/100", "FirstPage/1000",
                                 "FirstPage/10000", "PageFlip/", "ZoomStep/", "ScrollStep/"}) {
            const auto& ours = times_["BM_Ours" + std::string(what)];
            const auto& peer = times_["BM_Peer" + std::string(what)];
            if (ours.empty() || peer.empty()) continue;
            std::vector<double> ratios;
            for (size_t i = 0; i < std::min(ours.size(), peer.size()); ++i)
                ratios.push_back(ours[i] / peer[i]);
            double mean = 0.0;
            for (double r : ratios) mean += r;
            mean /= static_cast<double>(ratios.size());
            double spread = 0.0;
            for (double r : ratios) spread += (r - mean) * (r - mean);
            spread = ratios.size() > 1 ? std::sqrt(spread / static_cast<double>(ratios.size() - 1))
                                       : 0.0;
            std::printf("ratio ours/peer %-15s %.4f +- %.4f over %zu repetitions\n", what, mean,
                        spread, ratios.size());
        }
    }

  private:
    std::map<std::string, std::vector<double>> times_;
};

// A one-page document opens in a few milliseconds: each repetition times twenty of them.
void OnePage(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Arg(1)->Iterations(20)->Repetitions(5);
}
void LargeDocuments(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Iterations(1)
        ->Repetitions(3);
}

}  // namespace

BENCHMARK(BM_OursFirstPage)->Apply(OnePage);
BENCHMARK(BM_OursFirstPage)->Apply(LargeDocuments);
BENCHMARK(BM_PeerFirstPage)->Apply(OnePage);
BENCHMARK(BM_PeerFirstPage)->Apply(LargeDocuments);
BENCHMARK(BM_OursPageFlip)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_PeerPageFlip)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_OursZoomStep)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_PeerZoomStep)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_OursScrollStep)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_PeerScrollStep)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_Resident_vs_QPrintPreviewWidget)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

int main(int argc, char** argv) {
    qv::bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    qv::test::UseDescribedPrinters({qv::SamplePrinters::LaserA4()});
    qv::TScopedApplication services(std::make_unique<qv::TGuiApplication>());
    qv::RegisterqvPrevForm();
    if (const char* side = qv::bench::ChildMode(argc, argv, ResidentFlag))
        return MeasureResident(side);
    WarmUp();
    RatioReporter reporter;
    return qv::bench::RunBenchmarks(argc, argv, &reporter);
}
