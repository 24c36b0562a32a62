// Reads arbitrary bytes as a settings file into a settings component (as LoadFromFile does),
// with the sample described printers installed, then puts the settings in force and reads them
// back. Whatever the file held, the component must end up on an installed printer with a live
// block the driver accepts unchanged, its image equal to that block, and settings that survive
// being saved and read again.

#include "fuzz/core/FuzzApplication.h"
#include "fuzz/core/FuzzRequire.h"
#include "fuzz/printing/FuzzPrinters.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/printing/GlobalMemory.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Spooler_p.h"
#include "printer/qvSetPrinter.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace qv;

QByteArray LiveBlock() {
    HGLOBAL handle = 0;
    Printer().GetPrinter(nullptr, nullptr, nullptr, handle);
    const GlobalLockGuard lock(handle);
    return QByteArray(static_cast<const char*>(lock.Data()), static_cast<qsizetype>(lock.Size()));
}

// A movable block freed when the scope ends.
class OwnedBlock {
  public:
    explicit OwnedBlock(std::size_t bytes) : handle_(GlobalAlloc(GHND, bytes)) {}
    ~OwnedBlock() {
        if (handle_ != 0) GlobalFree(handle_);
    }
    OwnedBlock(const OwnedBlock&) = delete;
    OwnedBlock& operator=(const OwnedBlock&) = delete;

    HGLOBAL Handle() const { return handle_; }

  private:
    HGLOBAL handle_;
};

// The driver's validated form of Block for the named printer (empty when it refuses).
QByteArray Validated(const QString& printerName, const QByteArray& block) {
    const std::u16string name(reinterpret_cast<const char16_t*>(printerName.utf16()),
                              static_cast<std::size_t>(printerName.size()));
    const int32_t size = DocumentPropertiesW(0, 0, name.c_str(), nullptr, nullptr, 0);
    if (size <= 0) return {};
    // The driver reads its input only from a movable block.
    const OwnedBlock input(static_cast<std::size_t>(block.size()));
    const GlobalLockGuard lock(input.Handle());
    if (lock.Data() != nullptr) std::memcpy(lock.Data(), block.constData(), lock.Size());
    QByteArray output(size, '\0');
    const int32_t answer = DocumentPropertiesW(
        0, 0, name.c_str(), reinterpret_cast<DEVMODEW*>(output.data()),
        static_cast<const DEVMODEW*>(lock.Data()), DM_IN_BUFFER | DM_OUT_BUFFER);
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
    // Text measuring behind the printer's canvas needs a GUI application.
    qv::fuzz::StartApplication(argc, argv);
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
