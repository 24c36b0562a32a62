// Hands an arbitrary device-mode block, in a movable block of its own length, to the driver
// (DocumentPropertiesW with DM_IN_BUFFER | DM_OUT_BUFFER) and then to the printer object
// (SetPrinter), and checks what comes out: a valid block that the driver takes back unchanged,
// and device metrics that follow the validated block, whatever the input held.
// Input: byte 0 picks the printer (bits 0-6) and whether it is opened (bit 7); the rest is the
// block.

#include "fuzz/core/FuzzApplication.h"
#include "fuzz/printing/FuzzPrinters.h"
#include "platform/core/Exception.h"
#include "platform/graphics/dc/DC.h"
#include "platform/printing/DevMode.h"
#include "platform/printing/GlobalMemory.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Spooler_p.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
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

std::u16string Wide(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}

struct Metrics {
    std::array<int, 8> Caps{};
    bool operator==(const Metrics&) const = default;
};

// What the printer object's device context reports now, checked for a sane page.
Metrics CurrentMetrics() {
    HDC dc = Printer().Handle();
    Metrics m;
    m.Caps = {GetDeviceCaps(dc, LOGPIXELSX),      GetDeviceCaps(dc, LOGPIXELSY),
              GetDeviceCaps(dc, PHYSICALWIDTH),   GetDeviceCaps(dc, PHYSICALHEIGHT),
              GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY),
              GetDeviceCaps(dc, HORZRES),         GetDeviceCaps(dc, VERTRES)};
    const auto& [dpiX, dpiY, sheetW, sheetH, offX, offY, pageW, pageH] = m.Caps;
    REQUIRE(dpiX > 0 && dpiY > 0 && pageW > 0 && pageH > 0 && offX >= 0 && offY >= 0);
    REQUIRE(offX + pageW <= sheetW && offY + pageH <= sheetH);
    REQUIRE(Printer().PageWidth() == pageW && Printer().PageHeight() == pageH);
    return m;
}

// The driver's answer for Input (a block in a movable block), or nothing when it refuses.
std::optional<std::vector<uint8_t>> Validate(HANDLE opened, const std::u16string& name,
                                             const DEVMODEW* input, std::size_t blockSize) {
    std::vector<uint8_t> output(blockSize + 64, 0xA5);
    const int32_t answer =
        DocumentPropertiesW(0, opened, name.c_str(), reinterpret_cast<DEVMODEW*>(output.data()),
                            input, DM_IN_BUFFER | DM_OUT_BUFFER);
    // The driver writes exactly one block, never past it.
    for (std::size_t i = blockSize; i < output.size(); ++i) REQUIRE(output[i] == 0xA5);
    if (answer < 0) return std::nullopt;
    REQUIRE(answer == IDOK);
    output.resize(blockSize);
    return output;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Text measuring behind the printer's canvas needs a GUI application.
    qv::fuzz::StartApplication(argc, argv);
    qv::fuzz::InstallSamplePrinters();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& names = qv::fuzz::PrinterNames();
    const QString& printerName = names[(data[0] & 0x7F) % names.size()];
    const bool useHandle = (data[0] & 0x80) != 0;
    const std::u16string name = Wide(printerName);
    const bool known = printerName != names.back();

    HANDLE opened = 0;
    if (useHandle && !OpenPrinterW(name.c_str(), &opened, nullptr)) REQUIRE(!known);
    const int32_t blockSize = DocumentPropertiesW(0, opened, name.c_str(), nullptr, nullptr, 0);
    REQUIRE(known == (blockSize > 0));

    const std::size_t inputSize = size - 1;
    const HGLOBAL input = GlobalAlloc(GHND, inputSize);
    if (input != 0) {
        const GlobalLockGuard lock(input);
        std::memcpy(lock.Data(), data + 1, inputSize);
    }

    std::optional<std::vector<uint8_t>> validated;
    if (known) {
        const GlobalLockGuard lock(input);
        validated = Validate(opened, name, static_cast<const DEVMODEW*>(lock.Data()),
                             static_cast<std::size_t>(blockSize));
        // A block that comes out of the driver is whole and is its own validated form.
        if (validated) {
            DEVMODEW dm{};
            std::memcpy(&dm, validated->data(), sizeof dm);
            REQUIRE(dm.dmSize == sizeof(DEVMODEW));
            REQUIRE(std::size_t{dm.dmSize} + dm.dmDriverExtra ==
                    static_cast<std::size_t>(blockSize));
            const HGLOBAL again = GlobalAlloc(GHND, validated->size());
            {
                const GlobalLockGuard againLock(again);
                std::memcpy(againLock.Data(), validated->data(), validated->size());
                const auto twice =
                    Validate(opened, name, static_cast<const DEVMODEW*>(againLock.Data()),
                             static_cast<std::size_t>(blockSize));
                REQUIRE(twice && *twice == *validated);
            }
            GlobalFree(again);
        }
    }
    REQUIRE(GlobalLockCount(input) == 0);
    if (opened != 0) ClosePrinter(opened);

    // The printer object adopts the raw block; its metrics follow the driver's reading of it.
    try {
        Printer().SetPrinter(name.c_str(), nullptr, nullptr, input);
        REQUIRE(known);
    } catch (const EPrinter&) {
        REQUIRE(!known);
    }
    HGLOBAL live = 0;
    Printer().GetPrinter(nullptr, nullptr, nullptr, live);
    if (live != input) GlobalFree(input);
    if (known) {
        const Metrics adopted = CurrentMetrics();
        // Adopted (a whole public part at least): as the driver validated it; else defaults.
        HGLOBAL expected = 0;
        if (live == input && validated) {
            expected = GlobalAlloc(GHND, validated->size());
            const GlobalLockGuard lock(expected);
            std::memcpy(lock.Data(), validated->data(), validated->size());
        }
        Printer().SetPrinter(name.c_str(), nullptr, nullptr, expected);
        REQUIRE(CurrentMetrics() == adopted);
        (void)Printer().Orientation();
        (void)Printer().Copies();
    }
    Printer().Reset();
    return 0;
}
