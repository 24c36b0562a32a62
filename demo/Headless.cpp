// Runs a sample without a window: its stored engine, its pages and their export.

#include "demo/Headless.h"

#include "demo/PagePreview.h"
#include "demo/SamplePages.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/printing/PrintingSystem.h"
#include "printer/qvSetPrinter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace demo {

// Runs each sample from stored engine text to finished files. WriteSamplesHeadless loads an
// engine, points it at the PDF printer, lets RunSample draw or set up the pages, then saves the
// previews and prints. Loading comes first because it would otherwise bring the stored printer
// back. A failed preview ends the run with 1, while a missing engine resource leaves as an
// exception for the caller.
void LoadSampleEngine(int Sample, qv::TqvPrev& Engine) {
    QFile file(QStringLiteral(":/demo/engines/Sample%1Engine.txt").arg(Sample));
    if (!file.open(QIODevice::ReadOnly))
        throw qv::EFOpenError(QStringLiteral("No stored engine for sample %1").arg(Sample));
    qv::ComponentFromText(QString::fromUtf8(file.readAll()), Engine);
}

void RunSample(int Sample, qv::TCustomqvPrev& Engine) {
    switch (Sample) {
        case 1:
            RecordAnchoredText(Engine);
            break;
        case 2:
            RecordTextInRectangles(Engine);
            break;
        // Every number except 1 and 2 lands here, so the range has to be kept by the caller.
        default:
            // The engine keeps this callback, which refers back to the same engine instead of
            // copying it.
            SetUpPicturePages(Engine, [&Engine] { DrawPicturePage(Engine); });
            break;
    }
}

int WriteSamplesHeadless(const QString& Folder) {
    QDir().mkpath(Folder);
    const QDir out(Folder);
    for (int sample = 1; sample <= kSampleCount; ++sample) {
        // A new engine each round keeps pages and settings of one sample out of the next.
        qv::TqvPrev engine(nullptr);
        LoadSampleEngine(sample, engine);
        // The stored printers are the designer's; here every sample goes to the PDF printer.
        engine.qvSetPrinter()->SetPrinterName(qv::PrintingSystem::PdfPrinterName());
        RunSample(sample, engine);

        // Pages count from 1; sample 3 gives sample3-page1.png to sample3-page3.png.
        for (int32_t page = 1; page <= engine.PageCount(); ++page) {
            const QString png =
                out.filePath(QStringLiteral("sample%1-page%2.png").arg(sample).arg(page));
            if (!SavePagePreview(engine, page, png)) {
                std::fprintf(stderr, "qvdemo: cannot write %s\n", qPrintable(png));
                return 1;
            }
            std::printf("%s\n", qPrintable(png));
        }
        const QString pdf = out.filePath(QStringLiteral("sample%1.pdf").arg(sample));
        QFile::remove(pdf);  // the PDF printer never overwrites a file
        qv::PrintingSystem::SetPdfOutputPath(pdf);
        engine.Print();
        std::printf("%s\n", qPrintable(qv::PrintingSystem::LastPdfPrinterFile()));
    }
    return 0;
}

}  // namespace demo
