// Flowing 1 MB of Japanese prose into A4 columns, page after page, against ICU's line-break
// iterator with QFontMetricsF advances fitting the same rows.

#include "bench/flow/IcuRowFitter.h"
#include "bench/flow/JapaneseProse.h"
#include "engine/TextUtils.h"
#include "engine/qvPrev.h"
#include "platform/printing/PrinterDescription.h"
#include "platform/printing/PrintingSystem.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace qv::bench {
namespace {

constexpr size_t ProseBytes = 1'000'000;
// A 170 mm column from 20 mm to 190 mm, rows of 5 mm from 20 mm down to the bottom margin.
constexpr int32_t ColumnLeft = 200;
constexpr int32_t ColumnRight = 1900;
constexpr int32_t ColumnTop = 200;
constexpr int32_t RowHeight = 50;
constexpr int32_t FontHeight = -37;  // 10.5 point
constexpr int32_t Resolution = 720;
const char* const Face = "IPAMincho";

const QStringList& Prose() {
    static const QStringList prose = GenerateJapaneseProse(ProseBytes);
    return prose;
}

int64_t Characters() {
    int64_t total = 0;
    for (const QString& paragraph : Prose()) total += paragraph.size();
    return total;
}

void UseA4Printer() {
    PrinterDescription a4;
    a4.Name = "Bench A4";
    a4.Papers = {StandardPaper(DMPAPER_A4)};
    a4.XResolution = Resolution;
    a4.YResolution = Resolution;
    a4.Margins = {100, 100, 100, 100};
    PrintingSystem::UseDescribedPrinters({a4});
}

// Characters per second, and the rows of one run so that both sides show the same fitting.
void Report(benchmark::State& state, int64_t rows) {
    state.counters["chars_per_second"] = benchmark::Counter(
        static_cast<double>(Characters()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rows"] = static_cast<double>(rows);
}

// The whole flow: row fitting, kinsoku, justification and recording every page.
void BM_StringListOut(benchmark::State& state) {
    UseA4Printer();
    int64_t rows = 0;
    for (auto _ : state) {
        TqvPrev prev(nullptr);
        prev.BeginDoc();
        prev.FontName(Face);
        prev.FontHeight(FontHeight);  // carried over to every new page
        TStringList list;
        for (const QString& paragraph : Prose()) list.Add(paragraph);
        const int32_t bottom = prev.PaperHeight() - 200;
        rows = 0;
        while (true) {
            const int32_t end = prev.StringListOut(list, {foJustify}, ColumnLeft, ColumnRight,
                                                   ColumnTop, bottom, RowHeight, 2);
            rows += (end - ColumnTop) / RowHeight;
            if (list.Count() == 0) break;
            prev.NewPage();
        }
        prev.EndDoc();
    }
    Report(state, rows);
}

// Row fitting alone, as the flow asks for it (twips in, page units out).
void BM_FormatLine(benchmark::State& state) {
    TFont font;
    font.SetName(Face);
    font.SetHeight(FontHeight);
    const double fontHeight = static_cast<double>(FontHeight) * 1440 / Resolution;
    const double width = static_cast<double>(ColumnRight - ColumnLeft) * 1440 / Resolution;
    int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        int32_t offset = 0;
        int32_t count = 0;
        TDXArray dx;
        QString rest;
        for (const QString& paragraph : Prose()) {
            QString s = paragraph;
            while (!s.isEmpty()) {
                FormatLine(s, font.Handle(), Resolution, fontHeight, width, {foJustify}, offset,
                           count, dx, rest);
                s.swap(rest);
                ++rows;
            }
        }
        benchmark::DoNotOptimize(rows);
    }
    Report(state, rows);
}

// The peer: the same column at the same size in device pixels of the 720 dpi page.
void BM_IcuQFontMetrics(benchmark::State& state) {
    QFont font(Face);
    font.setPixelSize(-FontHeight * Resolution / 254);
    IcuRowFitter fitter(font, static_cast<double>(ColumnRight - ColumnLeft) * Resolution / 254);
    int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        std::vector<int32_t> dx;
        for (const QString& paragraph : Prose()) rows += fitter.FitParagraph(paragraph, dx);
        benchmark::DoNotOptimize(rows);
    }
    Report(state, rows);
}

BENCHMARK(BM_StringListOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcuQFontMetrics)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
