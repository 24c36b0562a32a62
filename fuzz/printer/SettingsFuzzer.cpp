// Reads arbitrary bytes as a settings file into a settings component (as LoadFromFile does),
// with the sample described printers installed, then puts the settings in force and reads them
// back. Whatever the file held, the component must end up on an installed printer with a live
// block the driver accepts unchanged, its image equal to that block, and settings that survive
// being saved and read again.

#include "fuzz/printing/FuzzPrinters.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/printing/GlobalMemory.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Spooler.h"
#include "printer/qvSetPrinter.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace qv;

// A broken expectation stops the run and names the line that failed.
[[noreturn]] void Fail(int line) {
    std::fprintf(stderr, "expectation failed at line %d\n", line);
    std::abort();
}
#define REQUIRE(condition) ((condition) ? void(0) : Fail(__LINE__))

QByteArray LiveBlock() {
    HGLOBAL handle = 0;
    Printer().GetPrinter(nullptr, nullptr, nullptr, handle);
    const GlobalLockGuard lock(handle);
    return QByteArray(static_cast<const char*>(lock.Data()), static_cast<qsizetype>(lock.Size()));
}

// The driver's validated form of Block for the named printer (empty when it refuses).
QByteArray Validated(const QString& printerName, const QByteArray& block) {
    const std::u16string name(reinterpret_cast<const char16_t*>(printerName.utf16()),
                              static_cast<std::size_t>(printerName.size()));
    const int32_t size = DocumentPropertiesW(0, 0, name.c_str(), nullptr, nullptr, 0);
    if (size <= 0) return {};
    const HGLOBAL input = GlobalAlloc(GHND, static_cast<std::size_t>(block.size()));
    QByteArray output(size, '\0');
    int32_t answer = -1;
    {
        const GlobalLockGuard lock(input);
        if (lock.Data() != nullptr) std::memcpy(lock.Data(), block.constData(), lock.Size());
        answer = DocumentPropertiesW(0, 0, name.c_str(), reinterpret_cast<DEVMODEW*>(output.data()),
                                     static_cast<const DEVMODEW*>(lock.Data()),
                                     DM_IN_BUFFER | DM_OUT_BUFFER);
    }
    GlobalFree(input);
    return answer == IDOK ? output : QByteArray();
}

// The settings in force: an installed printer, selected on the shared printer object, whose
// live block is valid and is the component's image.
void CheckInForce(TqvSetPrinter& settings) {
    const QString name = settings.PrinterName();
    REQUIRE(!name.isEmpty());
    REQUIRE(Printer().Printers().contains(name));
    REQUIRE(Printer().Printers().at(Printer().PrinterIndex()) == name);
    const QByteArray live = LiveBlock();
    REQUIRE(Validated(name, live) == live);
    REQUIRE(settings.DevData() == live && settings.DevDataSize() == live.size());
}

// Every reader answers, on a page that makes sense.
void ReadEverything(TqvSetPrinter& settings) {
    (void)settings.PaperNumber();
    (void)settings.PaperName();
    (void)settings.Orientation();
    (void)settings.BinNumber();
    (void)settings.BinName();
    (void)settings.Color();
    (void)settings.ColorBit();
    (void)settings.Collate();
    (void)settings.Copies();
    (void)settings.Duplex();
    (void)settings.PaperList();
    (void)settings.BinList();
    (void)settings.PrinterList();
    REQUIRE(settings.XResolution() > 0 && settings.YResolution() > 0);
    REQUIRE(settings.PageWidth() > 0 && settings.PageHeight() > 0);
    REQUIRE(settings.LeftOffset() >= 0 && settings.RightOffset() <= settings.PaperWidth());
    REQUIRE(settings.TopOffset() >= 0 && settings.BottomOffset() <= settings.PaperHeight());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv::fuzz::StartGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::InstallSamplePrinters();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TqvSetPrinter settings(nullptr);
    {
        TMemoryStream file(bytes);
        try {
            ReadComponent(file, settings);
        } catch (const Exception&) {
            // a refused file leaves the component as it was, still usable
        }
    }
    settings.Loaded();
    settings.CallSetting();
    CheckInForce(settings);
    ReadEverything(settings);
    CheckInForce(settings);

    // Saved and read into another component, the same settings come back in force.
    const QString printerName = settings.PrinterName();
    const QByteArray image = settings.DevData();
    TMemoryStream saved;
    WriteComponent(saved, settings);
    saved.SetPosition(0);
    TqvSetPrinter reloaded(nullptr);
    ReadComponent(saved, reloaded);
    REQUIRE(reloaded.PrinterName() == printerName);
    REQUIRE(reloaded.DevData() == image);
    REQUIRE(LiveBlock() == image);
    return 0;
}
