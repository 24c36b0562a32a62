// Our metafile against Qt's own (QPicture) on a dense page: 2,000 short text runs in a
// Japanese face, 500 lines and 100 rectangles, in page units (0.1 mm) on an A4 page; record
// it, copy it, play it into a 1240 x 1754 image.

#include "platform/graphics/Metafile.h"
#include "platform/graphics/Surfaces.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace qv;

constexpr int kPageWidth = 2100, kPageHeight = 2970;    // page units
constexpr int kPixelWidth = 1240, kPixelHeight = 1754;  // 150 dpi
constexpr int kTexts = 2000, kLines = 500, kRects = 100;
constexpr int kRecordsPerPage = kTexts + kLines * 2 + kRects;

const char16_t* Word(int i) {
    static const char16_t* words[] = {u"印刷プレビュー", u"請求書 No.12", u"東京都千代田区",
                                      u"合計 ¥12,345", u"株式会社サンプル"};
    return words[i % 5];
}

QPoint TextAt(int i) { return QPoint(100 + (i % 8) * 240, 100 + (i / 8) * 11); }

DeviceCaps Reference() {
    DeviceCaps caps;
    caps.LogPixelsX = caps.LogPixelsY = 150;
    caps.HorzRes = caps.PhysicalWidth = kPixelWidth;
    caps.VertRes = caps.PhysicalHeight = kPixelHeight;
    return caps;
}

void RecordOurs(TMetafile& metafile, HDC reference) {
    metafile.SetMMWidth(kPageWidth * 10);
    metafile.SetMMHeight(kPageHeight * 10);
    TMetafileCanvas canvas(metafile, reference);
    HDC dc = canvas.Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, kPageWidth, kPageHeight, nullptr);
    SetViewportExtEx(dc, metafile.Width(), metafile.Height(), nullptr);
    LOGFONTW lf;
    lf.lfHeight = -37;
    lf.lfWeight = FW_NORMAL;
    const std::u16string face = u"ＭＳ Ｐゴシック";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);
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
    for (int i = 0; i < kRects; ++i) Rectangle(dc, 100 + i * 18, 2600, 110 + i * 18, 2700);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

void RecordPicture(QPicture& picture) {
    QPainter p(&picture);
    p.setWindow(0, 0, kPageWidth, kPageHeight);
    p.setViewport(0, 0, kPixelWidth, kPixelHeight);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(37);
    p.setFont(font);
    const int ascent = 32;
    for (int i = 0; i < kTexts; ++i) {
        const QPoint at = TextAt(i);
        p.drawText(at.x(), at.y() + ascent, QString::fromUtf16(Word(i)));
    }
    for (int i = 0; i < kLines; ++i) p.drawLine(100, 100 + i * 5, 2000, 100 + i * 5);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < kRects; ++i) p.drawRect(100 + i * 18, 2600, 10, 100);
}

void BM_Record_Ours(benchmark::State& state) {
    auto reference = CreateInformationDC(Reference());
    size_t bytes = 0;
    for (auto _ : state) {
        TMetafile metafile;
        RecordOurs(metafile, reference.get());
        bytes = metafile.ByteSize();
        benchmark::DoNotOptimize(metafile.Handle());
    }
    state.SetItemsProcessed(state.iterations() * kRecordsPerPage);
    state.counters["bytes_per_page"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Record_Ours)->Unit(benchmark::kMillisecond);

void BM_Record_QPicture(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        QPicture picture;
        RecordPicture(picture);
        bytes = picture.size();
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecordsPerPage);
    state.counters["bytes_per_page"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Record_QPicture)->Unit(benchmark::kMillisecond);

void BM_Copy_Ours(benchmark::State& state) {
    auto reference = CreateInformationDC(Reference());
    TMetafile page;
    RecordOurs(page, reference.get());
    for (auto _ : state) {
        TMetafile copy;
        copy.Assign(page);
        benchmark::DoNotOptimize(copy.Handle());
    }
}
BENCHMARK(BM_Copy_Ours);

void BM_Copy_QPicture(benchmark::State& state) {
    QPicture page;
    RecordPicture(page);
    for (auto _ : state) {
        QPicture copy(page);
        benchmark::DoNotOptimize(copy.data());  // shares the data, as our copy does
    }
}
BENCHMARK(BM_Copy_QPicture);

void BM_Play_Ours(benchmark::State& state) {
    auto reference = CreateInformationDC(Reference());
    TMetafile page;
    RecordOurs(page, reference.get());
    QImage image(kPixelWidth, kPixelHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        auto dc = CreateImageDC(image);
        const RECT all{0, 0, kPixelWidth, kPixelHeight};
        PlayEnhMetaFile(dc.get(), page.Handle(), &all);
    }
}
BENCHMARK(BM_Play_Ours)->Unit(benchmark::kMillisecond);

void BM_Play_QPicture(benchmark::State& state) {
    QPicture page;
    RecordPicture(page);
    QImage image(kPixelWidth, kPixelHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.drawPicture(0, 0, page);
    }
}
BENCHMARK(BM_Play_QPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
