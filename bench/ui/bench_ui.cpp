// Repainting a dense recorded page shown at 1240 x 1754: our picture control (metafile played
// once per size, then blitted) against a QLabel holding a QPixmap of the page and a
// QGraphicsView with a QGraphicsPixmapItem, each repainted without and after a size change.
// Run with --benchmark_repetitions=N for the spread.

#include "bench/common/Main.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qv;

constexpr int kWidth = 1240, kHeight = 1754;  // the page as shown, pixels
constexpr int kTexts = 2000, kLines = 500, kRects = 100;

const char16_t* Word(int i) {
    static const char16_t* words[] = {u"印刷プレビュー", u"請求書 No.12", u"東京都千代田区",
                                      u"合計 ¥12,345", u"株式会社サンプル"};
    return words[i % 5];
}

// The page as the engine renders it: paper colour, then texts, rules and boxes (in units of a
// 794 x 1123 reference).
void RecordPage(TMetafile& page) {
    page.SetMMWidth(21000);
    page.SetMMHeight(29700);
    TMetafileCanvas canvas(page, nullptr);
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 794, 1123));
    canvas.Font().SetName(QStringLiteral("ＭＳ Ｐゴシック"));
    canvas.Font().SetHeight(-14);
    canvas.Brush().SetStyle(bsClear);
    for (int i = 0; i < kTexts; ++i)
        canvas.TextOut(40 + (i % 8) * 90, 40 + (i / 8) * 4, QString::fromUtf16(Word(i)));
    for (int i = 0; i < kLines; ++i) {
        canvas.MoveTo(40, 40 + i * 2);
        canvas.LineTo(760, 40 + i * 2);
    }
    for (int i = 0; i < kRects; ++i) canvas.Rectangle(40 + i * 7, 1000, 44 + i * 7, 1040);
}

// The same page drawn by QPainter into a pixmap of the given size.
QPixmap PaintPage(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.scale(size.width() / 794.0, size.height() / 1123.0);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(14);
    p.setFont(font);
    for (int i = 0; i < kTexts; ++i)
        p.drawText(40 + (i % 8) * 90, 52 + (i / 8) * 4, QString::fromUtf16(Word(i)));
    for (int i = 0; i < kLines; ++i) p.drawLine(40, 40 + i * 2, 760, 40 + i * 2);
    for (int i = 0; i < kRects; ++i) p.drawRect(40 + i * 7, 1000, 4, 40);
    return pixmap;
}

// Shows a window and waits until the platform exposes it, so that repaints really paint.
void Expose(QWidget* window) {
    window->show();
    while (window->windowHandle() == nullptr || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

QSize SizeAt(int64_t i) {
    return i % 2 == 0 ? QSize(kWidth, kHeight) : QSize(kWidth - 1, kHeight - 1);
}

struct ImageForm {
    TForm form{nullptr};
    TImage* image = new TImage(&form);
    TMetafile page;
    ImageForm() {
        RecordPage(page);
        form.SetClientSize(kWidth, kHeight);
        image->SetParent(&form);
        image->SetBounds(0, 0, kWidth, kHeight);
        image->SetStretch(true);
        image->SetGraphic(&page);
        form.Show();
        Expose(form.Widget());
        image->Repaint();
    }
};

void BM_TImage_Repaint(benchmark::State& state) {
    ImageForm f;
    const int playbacks = f.image->PlaybackCount();
    for (auto _ : state) f.image->Repaint();
    if (f.image->PlaybackCount() != playbacks) state.SkipWithError("played again without a change");
}
BENCHMARK(BM_TImage_Repaint)->Unit(benchmark::kMicrosecond);

void BM_TImage_RepaintAfterResize(benchmark::State& state) {
    ImageForm f;
    int64_t i = 0;
    for (auto _ : state) {
        const QSize s = SizeAt(++i);
        f.image->SetBounds(0, 0, s.width(), s.height());
        f.image->Repaint();
    }
    if (f.image->PlaybackCount() < state.iterations())
        state.SkipWithError("size change not played");
}
BENCHMARK(BM_TImage_RepaintAfterResize)->Unit(benchmark::kMillisecond);

void BM_QLabel_Repaint(benchmark::State& state) {
    QLabel label;
    label.resize(kWidth, kHeight);
    label.setPixmap(PaintPage(label.size()));
    Expose(&label);
    for (auto _ : state) label.repaint();
}
BENCHMARK(BM_QLabel_Repaint)->Unit(benchmark::kMicrosecond);

void BM_QLabel_RepaintAfterResize(benchmark::State& state) {
    QLabel label;
    Expose(&label);
    int64_t i = 0;
    for (auto _ : state) {
        const QSize s = SizeAt(++i);
        label.resize(s);
        label.setPixmap(PaintPage(s));  // a QPixmap is redrawn for its new size
        label.repaint();
    }
}
BENCHMARK(BM_QLabel_RepaintAfterResize)->Unit(benchmark::kMillisecond);

struct GraphicsView {
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    QGraphicsPixmapItem* item = scene.addPixmap(QPixmap());
    GraphicsView() {
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Expose(&view);
    }
    void Show(QSize s) {
        view.resize(s);
        item->setPixmap(PaintPage(s));
        scene.setSceneRect(0, 0, s.width(), s.height());
    }
};

void BM_QGraphicsView_Repaint(benchmark::State& state) {
    GraphicsView g;
    g.Show(QSize(kWidth, kHeight));
    for (auto _ : state) g.view.viewport()->repaint();
}
BENCHMARK(BM_QGraphicsView_Repaint)->Unit(benchmark::kMicrosecond);

void BM_QGraphicsView_RepaintAfterResize(benchmark::State& state) {
    GraphicsView g;
    int64_t i = 0;
    for (auto _ : state) {
        g.Show(SizeAt(++i));
        g.view.viewport()->repaint();
    }
}
BENCHMARK(BM_QGraphicsView_RepaintAfterResize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qv::bench::Main<QApplication>(argc, argv); }
