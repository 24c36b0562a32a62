// Writes a few settings files into a folder, as the settings fuzzer's first corpus:
// fuzz_printer_settings_seeds FOLDER.

#include "fuzz/core/FuzzApplication.h"
#include "fuzz/printing/FuzzPrinters.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/printing/DevMode.h"
#include "printer/qvSetPrinter.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using namespace qv;

// A seed that could not be written stops the run rather than leaving a gap in the corpus.
void SaveSettings(const QDir& folder, const QString& file,
                  const std::function<void(TqvSetPrinter&)>& setUp) {
    TqvSetPrinter settings(nullptr);
    settings.SetName(QStringLiteral("Default"));
    setUp(settings);
    if (!settings.SaveToFile(folder.filePath(file))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        std::exit(1);
    }
}

// Settings the driver would not have written: a stored image that disagrees with its size,
// a missing printer and an orientation out of range.
void SaveText(const QDir& folder, const QString& file, const QString& text) {
    TStringStream in(text);
    TMemoryStream out;
    ObjectTextToBinary(in, out);
    out.SaveToFile(folder.filePath(file));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_printer_settings_seeds FOLDER\n");
        return 2;
    }
    qv::fuzz::StartApplication(&argc, &argv);
    qv::fuzz::InstallSamplePrinters();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const auto& names = qv::fuzz::PrinterNames();
    SaveSettings(folder, QStringLiteral("laser-default.qvp"),
                 [&](TqvSetPrinter& s) { s.SetPrinterName(names[0]); });
    SaveSettings(folder, QStringLiteral("laser-a3-duplex.qvp"), [&](TqvSetPrinter& s) {
        s.SetPrinterName(names[0]);
        s.SetOrientation(poLandscape);
        s.SetPaperNumber(DMPAPER_A3);
        s.SetBinNumber(DMBIN_MANUAL);
        s.SetDuplex(DMDUP_VERTICAL);
        s.SetColor(DMCOLOR_MONOCHROME);
        s.SetCopies(5);
    });
    SaveSettings(folder, QStringLiteral("dotmatrix-b4.qvp"), [&](TqvSetPrinter& s) {
        s.SetPrinterName(names[2]);
        s.SetPaperNumber(DMPAPER_B4);
        s.SetCopies(3);
    });
    SaveSettings(folder, QStringLiteral("plain.qvp"),
                 [&](TqvSetPrinter& s) { s.SetPrinterName(names[3]); });
    SaveText(folder, QStringLiteral("missing-printer.qvp"),
             QStringLiteral("object Default: TqvSetPrinter\n"
                            "  DevDataSize = 8\n"
                            "  ADevData = {0000000000000000}\n"
                            "  DesignValue = ('QV Missing', 1, 'A3', 8, 4, 0)\n"
                            "end\n"));
    SaveText(folder, QStringLiteral("bad-orientation.qvp"),
             QStringLiteral("object Default: TqvSetPrinter\n"
                            "  DevDataSize = 300\n"
                            "  ADevData = {00}\n"
                            "  DesignValue = ('QV DotMatrix 24', 7, '', 39, 8, 1)\n"
                            "end\n"));
    return 0;
}
