// Recording a 1,000-page document through the engine (BeginDoc, 60 text rows and 20 lines per
// page, NewPage, EndDoc) and rendering every stored page with GetMetaImage, against the same
// drawing recorded into QPicture and replayed into another QPicture.

#include "engine/qvPrev.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kPages = 1000;
constexpr int kRows = 60;
constexpr int kLines = 20;

const QString& RowText(int row) {
    static const std::vector<QString> rows = [] {
        std::vector<QString> out;
        for (int i = 0; i < kRows; ++i)
            out.push_back(
                QStringLiteral("%1 行目: 印刷プレビューの記録速度を測る行 ABC 123").arg(i + 1));
        return out;
    }();
    return rows[static_cast<size_t>(row)];
}

// Exposes the page store to count its bytes.
class CountingPrev : public qv::TqvPrev {
  public:
    using qv::TqvPrev::TqvPrev;
    double StoredBytes() const {
        double bytes = 0.0;
        for (const auto& page : MetaImageList) bytes += static_cast<double>(page->ByteSize());
        return bytes;
    }
};

// Resident set size in bytes.
double ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 : 0.0;
}

void BM_EngineRecordAndRender(benchmark::State& state) {
    double residentPerPage = 0.0;
    double storedPerPage = 0.0;
    for (auto _ : state) {
        const double before = ResidentBytes();
        auto prev = std::make_unique<CountingPrev>(nullptr);
        prev->BeginDoc();
        for (int page = 0; page < kPages; ++page) {
            if (page > 0) prev->NewPage();
            for (int row = 0; row < kRows; ++row) prev->TextOut(150, 200 + row * 40, RowText(row));
            for (int line = 0; line < kLines; ++line)
                prev->Line(150, 1900, 200 + line * 120, 200 + line * 120);
        }
        prev->EndDoc();
        // Later rounds reuse memory the allocator kept; the first one shows the growth.
        residentPerPage = std::max(residentPerPage, (ResidentBytes() - before) / kPages);
        storedPerPage = prev->StoredBytes() / kPages;
        for (int page = 1; page <= kPages; ++page)
            benchmark::DoNotOptimize(prev->GetMetaImage(page));
        state.PauseTiming();
        prev.reset();
        state.ResumeTiming();
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(kPages),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["resident/page"] = residentPerPage;
    state.counters["stored/page"] = storedPerPage;
}
BENCHMARK(BM_EngineRecordAndRender)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QPictureRecordAndReplay(benchmark::State& state) {
    double residentPerPage = 0.0;
    double storedPerPage = 0.0;
    for (auto _ : state) {
        const double before = ResidentBytes();
        std::vector<QPicture> pages(kPages);
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(37);
        for (QPicture& picture : pages) {
            QPainter painter(&picture);
            painter.setFont(font);
            for (int row = 0; row < kRows; ++row)
                painter.drawText(150, 200 + row * 40, RowText(row));
            for (int line = 0; line < kLines; ++line)
                painter.drawLine(150, 200 + line * 120, 1900, 200 + line * 120);
        }
        residentPerPage = std::max(residentPerPage, (ResidentBytes() - before) / kPages);
        storedPerPage = 0.0;
        for (const QPicture& picture : pages) storedPerPage += picture.size();
        storedPerPage /= kPages;
        for (const QPicture& picture : pages) {
            QPicture view;
            QPainter painter(&view);
            painter.fillRect(0, 0, 2099, 2969, Qt::white);
            painter.drawPicture(0, 0, picture);
            painter.end();
            benchmark::DoNotOptimize(view.size());
        }
        state.PauseTiming();
        pages.clear();
        state.ResumeTiming();
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(kPages),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["resident/page"] = residentPerPage;
    state.counters["stored/page"] = storedPerPage;
}
BENCHMARK(BM_QPictureRecordAndReplay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qv::PrintingSystem::UseDescribedPrinters({qv::SamplePrinters::LaserA4()});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
