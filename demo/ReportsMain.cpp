// qvreports: records four example reports with the print-preview engine, writes a PNG preview of
// every page and prints the document.
//
//   qvreports [--output FOLDER] [PRINTER]
//
// Without PRINTER the pages go to the built-in PDF printer, as FOLDER/qvreports.pdf.
// --list shows the printers that can be named.

#include "demo/PagePreview.h"
#include "demo/SampleReports.h"
#include "engine/qvPrev.h"
#include "platform/core/Exception.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"
#include "printer/qvSetPrinter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

int Run(const QString& folder, const QString& printerName) {
    // The printer-settings component chooses the printer; the engine lays pages out on its
    // paper.
    qv::TqvSetPrinter settings(nullptr);
    const QString name = printerName.isEmpty() ? qv::PrintingSystem::PdfPrinterName() : printerName;
    if (!qv::Printer().Printers().contains(name)) {
        std::fprintf(stderr, "qvreports: no printer named \"%s\" (see --list)\n", qPrintable(name));
        return 2;
    }
    settings.SetPrinterName(name);

    QDir().mkpath(folder);
    const QDir out(folder);
    std::printf("qvreports: writing into %s\n", qPrintable(QDir::toNativeSeparators(folder)));
    const QString pdf = out.filePath(QStringLiteral("qvreports.pdf"));
    QFile::remove(pdf);  // the PDF printer never overwrites a file
    qv::PrintingSystem::SetPdfOutputPath(pdf);

    qv::TqvPrev prev(nullptr);
    prev.SetqvSetPrinter(&settings);
    prev.SetTitle(QStringLiteral("qvreports"));

    // Recording: every drawing call between BeginDoc and EndDoc lands on the current page.
    prev.BeginDoc();
    demo::DrawBusinessLetter(prev);
    prev.NewPage();
    demo::DrawInvoice(prev);
    prev.NewPage();
    demo::DrawProse(prev);
    prev.NewPage();
    demo::DrawPictures(prev);
    prev.EndDoc();

    for (int32_t page = 1; page <= prev.PageCount(); ++page) {
        const QString png = out.filePath(QStringLiteral("page-%1.png").arg(page));
        if (!demo::SavePagePreview(prev, page, png)) {
            std::fprintf(stderr, "qvreports: cannot write %s\n", qPrintable(png));
            return 1;
        }
        std::printf("%s\n", qPrintable(png));
    }

    prev.Print();  // all pages, as one job
    if (name == qv::PrintingSystem::PdfPrinterName()) {
        std::printf("%s\n", qPrintable(qv::PrintingSystem::LastPdfPrinterFile()));
    } else {
        std::printf("qvreports: %d pages sent to %s\n", prev.PageCount(), qPrintable(name));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application, but the program opens no window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvreports"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Records four example reports, writes a PNG preview of every page and "
                       "prints them (to the built-in PDF printer unless PRINTER is named)."));
    parser.addHelpOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Folder for the previews and the PDF."),
                                    QStringLiteral("FOLDER"), QStringLiteral("qvreports-out"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List the printers."));
    parser.addOptions({output, list});
    parser.addPositionalArgument(QStringLiteral("PRINTER"), QStringLiteral("Printer to print on."),
                                 QStringLiteral("[PRINTER]"));
    parser.process(app);

    try {
        if (parser.isSet(list)) {
            for (const QString& name : qv::Printer().Printers())
                std::printf("%s\n", qPrintable(name));
            return 0;
        }
        const QStringList printers = parser.positionalArguments();
        if (printers.size() > 1) parser.showHelp(2);
        return Run(parser.value(output), printers.isEmpty() ? QString() : printers.first());
    } catch (const qv::Exception& e) {
        std::fprintf(stderr, "qvreports: %s\n", e.what());
        return 1;
    }
}
