// The preview window against QPrintPreviewWidget: time from recording to the first page on
// screen for documents of 1, 100, 1,000 and 10,000 pages, and, on a 1,000-page document, a
// page flip and a zoom step at a page of 1240 x 1754 pixels, and resident memory per page,
// each side measured in a process of its own. The ratios (ours / peer) with their spread over
// the repetitions are printed at the end.

#include "bench/common/Main.h"
#include "engine/qvPrev.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/DescribedPrinters.h"
#include "window/qvPrevForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>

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
const char* const ResidentFlag = "--resident-of=";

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

// Shows the document, with the window made wide enough for a page of kPageWidth pixels.
qv::TqvPrevForm& ShowOurs(qv::TqvPrev& p = Ours()) {
    p.SetPageNumber(1);
    p.SetFormWidth(kPageWidth + 60);
    p.SetFormHeight(900);
    p.Show();
    auto& form = *static_cast<qv::TqvPrevForm*>(p.Form());
    const int32_t wider = kPageWidth + 30 - form.ScrollBox1->ClientWidth();
    if (wider != 0) {
        form.SetBounds(form.Left(), form.Top(), form.Width() + wider, form.Height());
        form.PageWidthBtnClick(nullptr);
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
        if (Ours().PageNumber() == kPages) Ours().SetPageNumber(1);
        form.NextPageBtnClick(form.NextPageBtn);
        form.Image1->Widget()->repaint();
    }
    Ours().Close();
    Settle();
}

void BM_OursZoomStep(benchmark::State& state) {
    qv::TqvPrevForm& form = ShowOurs();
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

// ---- peer ----

int peerPages = kPages;

void PaintPeer(QPrinter* printer) {
    QPainter painter(printer);
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    painter.setWindow(0, 0, 2100, 2970);
    painter.setViewport(0, 0, page.width(), page.width() * 297 / 210);
    QFont heading(QStringLiteral("IPAMincho"));
    heading.setPixelSize(71);
    QFont body(QStringLiteral("IPAMincho"));
    body.setPixelSize(37);
    for (int n = 1; n <= peerPages; ++n) {
        if (n > 1) printer->newPage();
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(150, 200, 1800, 2550);
        painter.setFont(heading);
        painter.drawText(200, 320, QStringLiteral("印刷プレビュー 第%1頁").arg(n));
        painter.setFont(body);
        for (int row = 0; row < kRows; ++row) {
            painter.drawLine(150, 400 + row * 55, 1950, 400 + row * 55);
            painter.drawText(200, 447 + row * 55, RowText(n, row));
        }
    }
}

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

// ---- resident memory, each side in a process of its own ----

// The child: resident bytes per page that showing the first page of the document adds, after
// a one-page document of the same side has loaded fonts and caches.
int MeasureResident(const char* side) {
    const bool ours = std::strcmp(side, "ours") == 0;
    double before = 0.0;
    double after = 0.0;
    if (ours) {
        {
            auto warm = RecordOurs(1);
            ShowOurs(*warm);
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
        }
        Settle();
        peerPages = kPages;
        before = ResidentBytes();
        Peer peer;
        peer.ShowFirst();
        after = ResidentBytes();
    }
    std::printf("%.1f\n", (after - before) / kPages);
    return 0;
}

double ResidentOf(const char* side) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(ResidentFlag) + QString::fromLatin1(side)});
    if (!child.waitForFinished(600'000) || child.exitCode() != 0) return 0.0;
    return child.readAllStandardOutput().trimmed().toDouble();
}

void BM_ResidentPerPage_vs_QPrintPreviewWidget(benchmark::State& state) {
    double ours = 0.0;
    double peer = 0.0;
    for (auto _ : state) {
        ours = ResidentOf("ours");
        peer = ResidentOf("peer");
    }
    if (ours <= 0.0 || peer <= 0.0) state.SkipWithError("a measuring process failed");
    state.counters["ours_resident/page"] = ours;
    state.counters["peer_resident/page"] = peer;
    state.counters["ours/peer"] = peer > 0.0 ? ours / peer : 0.0;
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
                                 "FirstPage/10000", "PageFlip/", "ZoomStep/"}) {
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

}  // namespace

BENCHMARK(BM_OursFirstPage)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_PeerFirstPage)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_OursPageFlip)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_PeerPageFlip)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_OursZoomStep)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_PeerZoomStep)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_ResidentPerPage_vs_QPrintPreviewWidget)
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
    RatioReporter reporter;
    return qv::bench::RunBenchmarks(argc, argv, &reporter);
}
