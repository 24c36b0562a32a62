// An application of the installed toolkit, written from its public headers alone: a Qt
// program with its own QApplication and main window. It records three pages of a Japanese
// report, previews them in a preview window and in a widget of its own layout, destroys preview
// and host in both orders, prints them to the built-in PDF printer, exports them and uses every
// Qt helper. Exit code 0 when every step gave what it should.
#include <qvpreview/engine/qvPrev.h>
#include <qvpreview/engine/qvPrevQt.h>
#include <qvpreview/platform/printing/PrintingSystem.h>
#include <qvpreview/printer/qvSetPrinter.h>
#include <qvpreview/window/PreviewWidget.h>
#include <qvpreview/window/qvPrevForm.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

// Failed checks so far. A failure does not end the run, so one run reports every broken step, and
// main turns the count into the exit code.
int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++failures;
}

// Any pixel that is not exactly opaque white counts, so the scan stops at the first one. A null
// image has no pixels and gives false, which makes a failed rendering fail the checks that ask for
// ink.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

void Record(qv::TqvPrev& prev) {
    prev.BeginDoc();
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) prev.NewPage();
        prev.TextOut(200, 200, QStringLiteral("第%1頁 Page %1").arg(page));
        prev.Rectangle(100, 1000, 100, 400);
    }
    prev.EndDoc();
}

// The preview window next to the program's own main window, both destroyed in either order.
void CheckPreviewBesideHost(bool hostFirst) {
    auto host = std::make_unique<QMainWindow>();
    host->show();
    auto prev = std::make_unique<qv::TqvPrev>(nullptr);
    Record(*prev);
    prev->Show();
    const auto* form = dynamic_cast<const qv::TqvPrevForm*>(prev->Form());
    Check(form != nullptr && form->Visible(), hostFirst ? "preview shown, host destroyed first"
                                                        : "preview shown, engine destroyed first");
    QApplication::processEvents();
    if (hostFirst) host.reset();
    prev.reset();
    host.reset();
    QApplication::processEvents();
}

// The preview widget in a layout of the program's own window, both destroyed in either order.
void CheckWidgetInLayout(bool hostFirst) {
    auto host = std::make_unique<QMainWindow>();
    auto prev = std::make_unique<qv::TqvPrev>(nullptr);
    Record(*prev);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* preview = new qv::PreviewWidget(prev.get());
    layout->addWidget(preview);
    host->setCentralWidget(central);
    int shownPage = 0;
    QObject::connect(preview, &qv::PreviewWidget::pageChanged, [&](int page) { shownPage = page; });
    host->show();
    preview->setCurrentPage(2);
    QApplication::processEvents();
    Check(preview->pageCount() == 3 && shownPage == 2,
          hostFirst ? "widget in a layout pages, host destroyed first"
                    : "widget in a layout pages, engine destroyed first");
    if (hostFirst) host.reset();
    prev.reset();
    QApplication::processEvents();
    host.reset();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CheckPreviewBesideHost(true);
    CheckPreviewBesideHost(false);
    CheckWidgetInLayout(true);
    CheckWidgetInLayout(false);

    QTemporaryDir work;
    qv::TqvSetPrinter settings(nullptr);
    settings.SelectInstalledPrinter(qv::PrintingSystem::PdfPrinterName());
    qv::TqvPrev prev(nullptr);
    prev.SetqvSetPrinter(&settings);
    Record(prev);
    Check(prev.PageCount() == 3, "three pages recorded");

    const QString printed = work.filePath(QStringLiteral("printed.pdf"));
    qv::PrintingSystem::SetPdfOutputPath(printed);
    prev.Print();
    Check(QFile::exists(printed), "printed to the PDF printer");

    const QImage at100 = qv::RenderPage(prev, 2, 100.0);
    Check(at100.width() == qRound(prev.ViewWidth() * 100 / 254.0) && HasInk(at100),
          "page 2 rendered at 100 dpi");
    const QImage sized = qv::RenderPage(prev, 2, QSize(300, 424));
    Check(sized.size() == QSize(300, 424) && HasInk(sized), "page 2 rendered at a size");
    Check(qv::RenderPage(prev, 4, 100.0).isNull(), "no page 4");

    QImage canvas(400, 600, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        Check(qv::PaintPage(prev, 2, painter, QRectF(50, 50, 300, 424)), "page 2 painted");
    }
    Check(HasInk(canvas.copy(50, 50, 300, 424)) && !HasInk(canvas.copy(0, 0, 50, 600)),
          "ink inside the target rectangle only");

    const QString pdf = work.filePath(QStringLiteral("export.pdf"));
    qv::ExportPdf(prev, pdf);
    QFile exported(pdf);
    const QByteArray bytes = exported.open(QIODevice::ReadOnly) ? exported.readAll() : QByteArray();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    const bool threePages = QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))
                                .match(QString::fromLatin1(info.readAllStandardOutput()))
                                .hasMatch();
    Check(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF") && threePages,
          "exported a three-page PDF");
    const QStringList pngs = qv::ExportPng(prev, work.filePath(QStringLiteral("p-%1.png")), 50);
    Check(pngs.size() == 3 && QImage(pngs.value(2)).width() > 0, "exported three PNG files");
    const QStringList emfs = qv::ExportEmf(prev, work.filePath(QStringLiteral("p-%1.emf")));
    QFile emf(emfs.value(0));
    Check(emfs.size() == 3 && emf.open(QIODevice::ReadOnly) &&
              emf.read(4) == QByteArray("\x01\0\0\0", 4),
          "exported three EMF files");
    return failures == 0 ? 0 : 1;
}
