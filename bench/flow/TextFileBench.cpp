// One page of a 64 MB text file (empty lines, or one long line) through TextOutFile, against
// QTextStream reading the lines of that page. TextOutFile checks the whole file for UTF-8
// first: without a byte-order mark that decides the encoding.

#include "engine/qvPrev.h"
#include "platform/printing/PrinterDescription.h"
#include "platform/printing/PrintingSystem.h"
#include "tests/support/DescribedPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace qv::bench {
namespace {

constexpr qsizetype FileBytes = qsizetype{64} << 20;
constexpr int32_t Left = 200;
constexpr int32_t Right = 1900;
constexpr int32_t Top = 200;
constexpr int32_t RowHeight = 50;

// The file of one kind: 0 empty lines, 1 a single line of letters.
const QString& File(int64_t kind) {
    static QTemporaryDir dir;
    static QString paths[2];
    QString& path = paths[kind];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("text%1.txt").arg(kind));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        const QByteArray block(1 << 20, kind == 0 ? '\n' : 'a');
        for (qsizetype written = 0; written < FileBytes; written += block.size()) file.write(block);
    }
    return path;
}

void UseA4Printer() {
    PrinterDescription a4;
    a4.Name = "Bench A4";
    a4.Papers = {StandardPaper(DMPAPER_A4)};
    a4.XResolution = 720;
    a4.YResolution = 720;
    a4.Margins = {100, 100, 100, 100};
    test::UseDescribedPrinters({a4});
}

void BM_TextOutFile(benchmark::State& state) {
    UseA4Printer();
    const QString& path = File(state.range(0));
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    int32_t end = 0;
    for (auto _ : state) end = prev.TextOutFile(Top, Left, Right, RowHeight, path);
    prev.EndDoc();
    state.counters["rows"] = (end - Top) / RowHeight;
}

// The peer: the page's rows read with QTextStream, at most a row's worth of a long line each.
void BM_QTextStreamPage(benchmark::State& state) {
    UseA4Printer();
    const QString& path = File(state.range(0));
    const TqvPrev prev(nullptr);  // the same page as TextOutFile fills
    const int rows = (prev.PaperHeight() - prev.BottomMargin() - Top) / RowHeight + 1;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        QTextStream in(&file);
        qsizetype units = 0;
        for (int row = 0; row < rows && !in.atEnd(); ++row) units += in.readLine(64).size();
        benchmark::DoNotOptimize(units);
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_TextOutFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextStreamPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench
