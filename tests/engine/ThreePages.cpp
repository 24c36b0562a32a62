// Records a three-page document on the 720 dpi A4 sample printer and writes each page, as the
// preview shows it, to <folder>/page-N.png at 100 dpi.

#include "engine/qvPrev.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/PageImage.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

// Draws onto whichever page the engine has open, so it has to run after BeginDoc or NewPage and
// before EndDoc. Coordinates are 0.1 mm, so the frame stands 10 mm inside the left and right
// offsets.
void DrawPage(qv::TCustomqvPrev& prev, int32_t page) {
    qv::TCanvas& canvas = *prev.Canvas();
    const int32_t left = prev.LeftOffset() + 100;
    const int32_t right = prev.RightOffset() - 100;
    canvas.Pen().SetWidth(5);
    canvas.Pen().SetColor(qv::clNavy);
    canvas.Rectangle(left, 200, right, 2700);
    canvas.Font().SetHeight(-71);
    canvas.TextOut(left + 50, 250, QStringLiteral("印刷プレビュー %1 / 3").arg(page));
    canvas.Font().SetHeight(-37);
    for (int32_t row = 0; row < 20; ++row) {
        // Rows step by 10 mm: the first rule lies at 450 and the twentieth at 450 + 19 * 100 =
        // 2350, still inside the frame that ends at 2700.
        const int32_t y = 450 + row * 100;
        canvas.MoveTo(left, y);
        canvas.LineTo(right, y);
        canvas.TextOut(left + 50, y + 20, QStringLiteral("行 %1: 0.1 mm 単位の描画").arg(row + 1));
    }
    canvas.Brush().SetStyle(qv::bsDiagCross);
    canvas.Brush().SetColor(qv::clRed);
    // The left edge moves out by 100 a page, making the ellipse 400 wide on page 1 and 600 on page
    // 3, so the images can be told apart.
    canvas.Ellipse(right - 400 - page * 100, 2300, right - 100, 2600);
    // Beyond the printable area: clipped in the preview.
    canvas.MoveTo(0, 2900);
    canvas.LineTo(prev.PaperWidth(), 2960);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    qv::test::UseDescribedPrinters({qv::SamplePrinters::LaserA4()});

    qv::TqvPrev prev(nullptr);
    prev.BeginDoc();
    for (int32_t page = 1; page <= 3; ++page) {
        // BeginDoc already opens page 1. Calling NewPage there too would record a fourth page and
        // fail the final count.
        if (page > 1) prev.NewPage();
        DrawPage(prev, page);
    }
    prev.EndDoc();

    for (int32_t page = 1; page <= prev.PageCount(); ++page) {
        const QImage image = qv::test::PageImage(prev, page, 100, Qt::gray);
        if (image.isNull()) return 1;
        const QString path = QStringLiteral("%1/page-%2.png").arg(folder).arg(page);
        if (!image.save(path)) return 1;
        std::printf("%s\n", qPrintable(path));
    }
    return prev.PageCount() == 3 ? 0 : 1;
}
