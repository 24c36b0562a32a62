// Flowing 1 MB of Japanese prose into A4 columns, page after page, against ICU's line-break
// iterator with cached QFontMetricsF advances fitting the same text into the same width. Rows
// differ where the rules do: ICU keeps marks off a row's start by breaking earlier, the flow
// pulls them up (kinsoku) and FormatLine alone breaks between any two wide characters.

#include "bench/common/Main.h"
#include "bench/common/Paired.h"
#include "bench/flow/IcuRowFitter.h"
#include "bench/flow/JapaneseProse.h"
#include "engine/TextUtils.h"
#include "engine/qvPrev.h"
#include "platform/printing/PrinterDescription.h"
#include "platform/printing/PrintingSystem.h"
#include "tests/support/DescribedPrinters.h"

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
    test::UseDescribedPrinters({a4});
}

// Rows of the whole prose fitted by FormatLine alone, as the flow asks for it (twips in, page
// units out).
int64_t FitWithFormatLine(const TFont& font, TLineBreaking breaking = {}) {
    const double fontHeight = static_cast<double>(FontHeight) * 1440 / Resolution;
    const double width = static_cast<double>(ColumnRight - ColumnLeft) * 1440 / Resolution;
    int64_t rows = 0;
    int32_t offset = 0;
    int32_t count = 0;
    TDXArray dx;
    QString rest;
    for (const QString& paragraph : Prose()) {
        QString s = paragraph;
        while (!s.isEmpty()) {
            FormatLine(s, font.Handle(), Resolution, fontHeight, width, {foJustify}, breaking,
                       offset, count, dx, rest);
            s.swap(rest);
            ++rows;
        }
    }
    return rows;
}

// The whole flow: row fitting, kinsoku, justification and recording every page. Returns rows.
int64_t FlowWithStringListOut(TLineBreakStrictness level = lbKinsokuTables) {
    TqvPrev prev(nullptr);
    prev.SetLineBreakStrictness(level);
    prev.BeginDoc();
    prev.FontName(Face);
    prev.FontHeight(FontHeight);  // carried over to every new page
    TStringList list;
    for (const QString& paragraph : Prose()) list.Add(paragraph);
    const int32_t bottom = prev.PaperHeight() - 200;
    int64_t rows = 0;
    while (true) {
        const int32_t end = prev.StringListOut(list, {foJustify}, ColumnLeft, ColumnRight,
                                               ColumnTop, bottom, RowHeight, 2);
        rows += (end - ColumnTop) / RowHeight;
        if (list.Count() == 0) break;
        prev.NewPage();
    }
    prev.EndDoc();
    return rows;
}

// The peer fits the same column in device pixels at a whole pixel size, its width the same
// number of ems as ours.
class IcuPeer {
  public:
    explicit IcuPeer(const char* locale = "ja")
        : fitter_(PeerFont(),
                  static_cast<double>(ColumnRight - ColumnLeft) * PeerPixels / -FontHeight,
                  locale) {}

    int64_t FitAll() {
        int64_t rows = 0;
        for (const QString& paragraph : Prose()) rows += fitter_.FitParagraph(paragraph, dx_);
        return rows;
    }

  private:
    static constexpr int PeerPixels = (-FontHeight * Resolution + 127) / 254;
    static QFont PeerFont() {
        QFont font(Face);
        font.setPixelSize(PeerPixels);
        return font;
    }
    IcuRowFitter fitter_;
    std::vector<int32_t> dx_;
};

// Characters per second of our side, and the rows each side produced.
void Report(benchmark::State& state, int64_t ours, int64_t peer) {
    state.counters["chars_per_second"] = benchmark::Counter(
        static_cast<double>(Characters()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rows_ours"] = static_cast<double>(ours);
    state.counters["rows_peer"] = static_cast<double>(peer);
}

void BM_FormatLine_vs_Icu(benchmark::State& state) {
    TFont font;
    font.SetName(Face);
    font.SetHeight(FontHeight);
    IcuPeer peer;
    int64_t oursRows = 0;
    int64_t peerRows = 0;
    RunPaired(
        state, [&] { oursRows = FitWithFormatLine(font); }, [&] { peerRows = peer.FitAll(); });
    Report(state, oursRows, peerRows);
}

void BM_StringListOut_vs_Icu(benchmark::State& state) {
    UseA4Printer();
    IcuPeer peer;
    int64_t oursRows = 0;
    int64_t peerRows = 0;
    RunPaired(
        state, [&] { oursRows = FlowWithStringListOut(); }, [&] { peerRows = peer.FitAll(); });
    Report(state, oursRows, peerRows);
}

const char* LocaleOf(TLineBreakStrictness level) {
    const char* const locales[] = {"ja", "ja@lb=loose", "ja@lb=normal", "ja@lb=strict"};
    return locales[level];
}

// Rows fitted under each strictness against ICU's line breaker with the same rules.
void BM_FormatLine_Strictness_vs_Icu(benchmark::State& state) {
    const auto level = static_cast<TLineBreakStrictness>(state.range(0));
    TFont font;
    font.SetName(Face);
    font.SetHeight(FontHeight);
    IcuPeer peer(LocaleOf(level));
    int64_t oursRows = 0;
    int64_t peerRows = 0;
    RunPaired(
        state, [&] { oursRows = FitWithFormatLine(font, {level}); },
        [&] { peerRows = peer.FitAll(); });
    Report(state, oursRows, peerRows);
}

// The whole flow under each strictness, recording every page.
void BM_StringListOut_Strictness_vs_Icu(benchmark::State& state) {
    const auto level = static_cast<TLineBreakStrictness>(state.range(0));
    UseA4Printer();
    IcuPeer peer(LocaleOf(level));
    int64_t oursRows = 0;
    int64_t peerRows = 0;
    RunPaired(
        state, [&] { oursRows = FlowWithStringListOut(level); }, [&] { peerRows = peer.FitAll(); });
    Report(state, oursRows, peerRows);
}

// Each line-breaking level, paired with ICU.
void EveryLevel(benchmark::internal::Benchmark* b) {
    b->ArgName("level")->Arg(lbLoose)->Arg(lbNormal)->Arg(lbStrict)->Apply(Paired);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_StringListOut_Strictness_vs_Icu)->Apply(EveryLevel);
BENCHMARK(BM_FormatLine_Strictness_vs_Icu)->Apply(EveryLevel);
BENCHMARK(BM_FormatLine_vs_Icu)->Apply(Paired)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringListOut_vs_Icu)->Apply(Paired)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) { return qv::bench::Main<QGuiApplication>(argc, argv); }
