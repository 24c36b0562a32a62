// Our metafile against Qt's own (QPicture) on a dense page: 2,000 short text runs in a
// Japanese face, 500 lines and 100 rectangles, in page units (0.1 mm) on an A4 page; record
// it, measure the heap it keeps, play it into a 1240 x 1754 image.

#include "bench/common/Main.h"
#include "bench/common/Paired.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>

namespace {

using namespace qv;
using qv::bench::Paired;
using qv::bench::RunPaired;
using qv::bench::WithSpread;

// Draws one dense page through the GDI-style calls into a TMetafile and through QPainter into a
// QPicture, then compares recording time, heap kept and playback time. RecordOurs and
// RecordPicture share Word and TextAt and repeat the same line and rectangle positions, so a
// change to one drawing has to be made in the other. The recording and playback benchmarks
// alternate the sides through RunPaired, while the heap one measures them in turn within this
// process.
constexpr int kPageWidth = 2100, kPageHeight = 2970;    // page units
constexpr int kPixelWidth = 1240, kPixelHeight = 1754;  // 150 dpi
constexpr int kTexts = 2000, kLines = 500, kRects = 100;
// A line counts twice, for its MoveToEx and its LineTo: 2000 + 500 * 2 + 100 = 3100. Set-up calls
// such as font selection are not counted.
constexpr int kRecordsPerPage = kTexts + kLines * 2 + kRects;

const char16_t* Word(int i) {
    static const char16_t* words[] = {u"印刷プレビュー", u"請求書 No.12", u"東京都千代田区",
                                      u"合計 ¥12,345", u"株式会社サンプル"};
    return words[i % 5];
}

// Eight columns 240 units apart, with rows 11 units apart: the last text, i = 1999, is in column 7
// of row 249, at (1780, 2839), still on the page.
QPoint TextAt(int i) { return QPoint(100 + (i % 8) * 240, 100 + (i / 8) * 11); }

// Printable and physical sizes are equal, so the reference page has no unprintable border.
DeviceCaps Reference() {
    DeviceCaps caps;
    caps.LogPixelsX = caps.LogPixelsY = 150;
    caps.HorzRes = caps.PhysicalWidth = kPixelWidth;
    caps.VertRes = caps.PhysicalHeight = kPixelHeight;
    return caps;
}

void RecordOurs(TMetafile& metafile, HDC reference) {
    // The size is given in hundredths of a millimetre, ten to a page unit: 2100 * 10 is 210 mm.
    metafile.SetMMWidth(kPageWidth * 10);
    metafile.SetMMHeight(kPageHeight * 10);
    // The canvas lives until this function returns, so callers use the metafile's handle only
    // after it is gone.
    TMetafileCanvas canvas(metafile, reference);
    HDC dc = canvas.Handle();
    // Has to come before the two extent calls, because GDI ignores them in the fixed mapping
    // modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, kPageWidth, kPageHeight, nullptr);
    SetViewportExtEx(dc, metafile.Width(), metafile.Height(), nullptr);
    LOGFONTW lf;
    // A negative height asks for the character height without internal leading, which matches
    // setPixelSize(37) on the peer's side.
    lf.lfHeight = -37;
    lf.lfWeight = FW_NORMAL;
    const std::u16string face = u"ＭＳ Ｐゴシック";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);
    // Rows are closer together than the text is high, so opaque backgrounds would paint over
    // neighbouring rows. QPainter draws text without a background by default.
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < kTexts; ++i) {
        const QPoint p = TextAt(i);
        const std::u16string_view word = Word(i);
        TextOutW(dc, p.x(), p.y(), word.data(), static_cast<int>(word.size()));
    }
    for (int i = 0; i < kLines; ++i) {
        MoveToEx(dc, 100, 100 + i * 5, nullptr);
        LineTo(dc, 2000, 100 + i * 5);
    }
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle takes the right and bottom edges where drawRect takes a width and height: 110 -
    // 100 and 2700 - 2600 are the peer's 10 and 100.
    for (int i = 0; i < kRects; ++i) Rectangle(dc, 100 + i * 18, 2600, 110 + i * 18, 2700);
    // The font must be out of the device context before it is deleted, so a stock font takes its
    // place.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

void RecordPicture(QPicture& picture) {
    QPainter p(&picture);
    // This mapping goes into the picture, 2100 units onto 1240 pixels, so playback sets no window
    // of its own.
    p.setWindow(0, 0, kPageWidth, kPageHeight);
    p.setViewport(0, 0, kPixelWidth, kPixelHeight);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(37);
    p.setFont(font);
    // TextOutW places the top of the text at the given point while drawText takes the baseline, so
    // the peer moves down: a text at y = 100 gets its baseline at 132.
    const int ascent = 32;
    for (int i = 0; i < kTexts; ++i) {
        const QPoint at = TextAt(i);
        p.drawText(at.x(), at.y() + ascent, QString::fromUtf16(Word(i)));
    }
    for (int i = 0; i < kLines; ++i) p.drawLine(100, 100 + i * 5, 2000, 100 + i * 5);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < kRects; ++i) p.drawRect(100 + i * 18, 2600, 10, 100);
}

// Heap in use, in bytes.
double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

void BM_Record_vs_QPicture(benchmark::State& state) {
    // Created once outside the timed calls, so its cost is not part of our recording time.
    auto reference = CreateInformationDC(Reference());
    RunPaired(
        state,
        [&] {
            TMetafile metafile;
            RecordOurs(metafile, reference.get());
            benchmark::DoNotOptimize(metafile.Handle());
        },
        [] {
            QPicture picture;
            RecordPicture(picture);
            benchmark::DoNotOptimize(picture.data());
        });
    state.counters["records"] = kRecordsPerPage;
}
BENCHMARK(BM_Record_vs_QPicture)->Apply(Paired)->Unit(benchmark::kMillisecond);

// What a recorded page keeps on the heap, measured around its recording (after a first page
// has warmed the font caches of each side).
void BM_PageHeap_vs_QPicture(benchmark::State& state) {
    auto reference = CreateInformationDC(Reference());
    double ours = 0;
    double peer = 0;
    for (auto _ : state) {
        {
            // The inner block frees both warm-up pages before the first reading.
            TMetafile warm;
            RecordOurs(warm, reference.get());
            QPicture warmPicture;
            RecordPicture(warmPicture);
        }
        double before = HeapInUse();
        auto metafile = std::make_unique<TMetafile>();
        RecordOurs(*metafile, reference.get());
        ours = HeapInUse() - before;
        // Read again because our page is still held; the peer's figure is then only what its own
        // recording adds.
        before = HeapInUse();
        auto picture = std::make_unique<QPicture>();
        RecordPicture(*picture);
        peer = HeapInUse() - before;
    }
    state.counters["ours_bytes/page"] = ours;
    state.counters["peer_bytes/page"] = peer;
    state.counters["peer/ours"] = ours > 0 ? peer / ours : 0;
}
BENCHMARK(BM_PageHeap_vs_QPicture)->Apply(WithSpread)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Play_vs_QPicture(benchmark::State& state) {
    auto reference = CreateInformationDC(Reference());
    TMetafile page;
    RecordOurs(page, reference.get());
    QPicture picture;
    RecordPicture(picture);
    QImage image(kPixelWidth, kPixelHeight, QImage::Format_RGB32);
    // Both sides clear the same image inside their timed call, so each time includes one fill.
    RunPaired(
        state,
        [&] {
            image.fill(Qt::white);
            auto dc = CreateImageDC(image);
            // The target covers the whole image, so the page is scaled to fill it.
            const RECT all{0, 0, kPixelWidth, kPixelHeight};
            PlayEnhMetaFile(dc.get(), page.Handle(), &all);
        },
        [&] {
            image.fill(Qt::white);
            QPainter p(&image);
            p.drawPicture(0, 0, picture);
        });
}
BENCHMARK(BM_Play_vs_QPicture)->Apply(Paired)->Unit(benchmark::kMillisecond);

}  // namespace

// No child mode is needed, since the heap is measured in this process after a warm-up.
int main(int argc, char** argv) { return qv::bench::Main<QGuiApplication>(argc, argv); }
