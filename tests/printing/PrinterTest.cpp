// The printer object: selecting printers and following their metrics.

#include "platform/printing/Printer.h"

#include "platform/core/Exception.h"
#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/DC.h"
#include "platform/printing/DevMode.h"
#include "platform/printing/GlobalMemory.h"
#include "platform/printing/Spooler_p.h"
#include "tests/support/PrintingFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace qv {
namespace {

using testing::DescribedPrinters;

// Checks that the shared printer object keeps its selection, its device-mode block and its device
// context in step. Tests pick a printer, read the current block handle, edit the block's memory
// directly and hand it back through SetPrinter, after which metrics and orientation must follow.
// The printer owns the block it hands out, so a handle read earlier goes dead once another block
// replaces it. Taking names and handle together in one snapshot lets a test compare the state
// before and after a call.
struct Names {
    std::array<char16_t, PrinterNameBufferSize> device{};
    std::array<char16_t, PrinterNameBufferSize> driver{};
    std::array<char16_t, PrinterNameBufferSize> port{};
    HGLOBAL handle = 0;
};

// The handle names the printer's live block, not a copy: callers may edit its memory but must not
// free it.
Names Get() {
    Names n;
    Printer().GetPrinter(n.device.data(), n.driver.data(), n.port.data(), n.handle);
    return n;
}

// Changes the block's memory and nothing else; handing the same handle to SetPrinter makes the
// printer read it again.
void SetLandscape(HGLOBAL h) {
    GlobalLockGuard lock(h);
    static_cast<DEVMODEW*>(lock.Data())->dmOrientation = DMORIENT_LANDSCAPE;
}

int16_t OrientationIn(HGLOBAL h) {
    GlobalLockGuard lock(h);
    return static_cast<DEVMODEW*>(lock.Data())->dmOrientation;
}

using PrinterSelection = DescribedPrinters;

TEST_F(PrinterSelection, PrintersInEnumerationOrderAndTheDefault) {
    EXPECT_EQ(Printer().Printers(),
              (QStringList{"QV Laser A4 720", "QV Hidden", "QV DotMatrix 24", "QV Plain"}));
    EXPECT_EQ(Printer().PrinterIndex(), 0);  // no default declared: the first printer
    PrintingSystem::SetDefaultPrinter(QStringLiteral("QV DotMatrix 24"));
    EXPECT_EQ(Printer().PrinterIndex(), 2);
    const Names n = Get();
    // Building a string from the pointer stops at the terminator and leaves the unused tail of the
    // buffer out of the comparison.
    EXPECT_EQ(std::u16string(n.device.data()), u"QV DotMatrix 24");
    EXPECT_EQ(std::u16string(n.driver.data()), u"Described");
    EXPECT_EQ(std::u16string(n.port.data()), u"");
}

TEST_F(PrinterSelection, PrinterIndexWrites) {
    Printer().SetPrinterIndex(2);
    const Names first = Get();
    // The edit marks the block: if reselecting the same printer rebuilt it, landscape would be
    // lost.
    SetLandscape(first.handle);

    Printer().SetPrinterIndex(2);  // the selected printer: nothing changes
    EXPECT_EQ(Get().handle, first.handle);
    EXPECT_EQ(OrientationIn(first.handle), DMORIENT_LANDSCAPE);

    Printer().SetPrinterIndex(3);  // another printer: a fresh default block
    const Names plain = Get();
    EXPECT_EQ(std::u16string(plain.device.data()), u"QV Plain");
    EXPECT_EQ(GlobalSize(first.handle), 0u);  // the old block was freed
    SetLandscape(plain.handle);

    PrintingSystem::SetDefaultPrinter(QStringLiteral("QV Plain"));
    Printer().SetPrinterIndex(-1);  // the default printer, even if selected: fresh block
    const Names def = Get();
    EXPECT_EQ(std::u16string(def.device.data()), u"QV Plain");
    EXPECT_NE(def.handle, plain.handle);
    EXPECT_EQ(OrientationIn(def.handle), DMORIENT_PORTRAIT);
    EXPECT_EQ(Printer().PrinterIndex(), 3);

    // Four printers make 0 to 3 valid, and -1 means the default. A refused index leaves the
    // selection and its block as they were.
    EXPECT_THROW(Printer().SetPrinterIndex(4), EPrinter);
    EXPECT_THROW(Printer().SetPrinterIndex(-2), EPrinter);
    EXPECT_EQ(Get().handle, def.handle);
}

TEST_F(PrinterSelection, SetPrinterHandleSemantics) {
    Names n = Get();
    // Both axes have 720 dpi, so the turned sheet's height must equal this width exactly.
    const int32_t portraitWidth = GetDeviceCaps(Printer().Handle(), PHYSICALWIDTH);

    // Same block: re-read, so the device context follows the edit.
    SetLandscape(n.handle);
    Printer().SetPrinter(n.device.data(), n.driver.data(), n.port.data(), n.handle);
    EXPECT_EQ(Get().handle, n.handle);
    EXPECT_EQ(GetDeviceCaps(Printer().Handle(), PHYSICALHEIGHT), portraitWidth);
    EXPECT_EQ(Printer().Orientation(), poLandscape);

    // Another block: adopted, the old one freed.
    const HGLOBAL other = GlobalAlloc(GHND, 220 + 64);
    {
        // The inner scope drops both guards before SetPrinter frees the old block. The copy
        // becomes portrait while the source stays landscape, so the orientation read later tells
        // which block is in use.
        GlobalLockGuard src(n.handle);
        GlobalLockGuard dst(other);
        std::memcpy(dst.Data(), src.Data(), 220 + 64);
        static_cast<DEVMODEW*>(dst.Data())->dmOrientation = DMORIENT_PORTRAIT;
    }
    Printer().SetPrinter(n.device.data(), n.driver.data(), n.port.data(), other);
    // The printer now owns this block; freeing it here would leave the printer with a dead handle.
    EXPECT_EQ(Get().handle, other);
    EXPECT_EQ(GlobalSize(n.handle), 0u);
    EXPECT_EQ(Printer().Orientation(), poPortrait);

    // 0: the driver's defaults in a new block.
    SetLandscape(other);
    Printer().SetPrinter(u"QV DotMatrix 24", nullptr, nullptr, 0);
    n = Get();
    EXPECT_EQ(std::u16string(n.device.data()), u"QV DotMatrix 24");
    EXPECT_NE(n.handle, other);
    EXPECT_EQ(GlobalSize(other), 0u);
    EXPECT_EQ(OrientationIn(n.handle), DMORIENT_PORTRAIT);
    EXPECT_EQ(Printer().PrinterIndex(), 2);

    // An unknown printer: refused, and the caller keeps its block.
    const HGLOBAL mine = GlobalAlloc(GHND, 220);
    // Ownership passes only when the call succeeds, so the caller still has to free this block
    // itself.
    EXPECT_THROW(Printer().SetPrinter(u"Nobody", nullptr, nullptr, mine), EPrinter);
    EXPECT_EQ(GlobalSize(mine), 220u);
    EXPECT_EQ(Get().handle, n.handle);
    GlobalFree(mine);
}

// One printer in one orientation with its expected metrics. The values are matched by position
// with the index list in the test, so both must keep the same order.
struct MetricsCase {
    const char* printer;
    bool landscape;
    std::array<int, 8> caps;  // LOGPIXELSX, LOGPIXELSY, PHYSICALWIDTH, PHYSICALHEIGHT,
                              // PHYSICALOFFSETX, PHYSICALOFFSETY, HORZRES, VERTRES
};

using PrinterMetrics = DescribedPrinters;

TEST_F(PrinterMetrics, FollowPrinterAndOrientation) {
    // Turning swaps resolutions and sheet sides, but margins move with the paper: the left offset
    // in landscape is the bottom margin in portrait. For the laser that is 8417 - 85 - 7936 = 396,
    // while the top offset becomes the former left one, 85.
    const std::array<MetricsCase, 6> cases{{
        {"QV Laser A4 720", false, {720, 720, 5950, 8417, 85, 85, 5782, 7936}},
        {"QV Laser A4 720", true, {720, 720, 8417, 5950, 396, 85, 7936, 5782}},
        {"QV DotMatrix 24", false, {360, 180, 2976, 2104, 36, 18, 2904, 2068}},
        {"QV DotMatrix 24", true, {180, 360, 2104, 2976, 18, 36, 2068, 2904}},
        {"QV Plain", false, {300, 300, 2480, 3507, 0, 0, 2480, 3507}},
        {"QV Plain", true, {300, 300, 3507, 2480, 0, 0, 3507, 2480}},
    }};
    const std::array<int, 8> indices{LOGPIXELSX,     LOGPIXELSY,      PHYSICALWIDTH,
                                     PHYSICALHEIGHT, PHYSICALOFFSETX, PHYSICALOFFSETY,
                                     HORZRES,        VERTRES};
    for (const MetricsCase& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + (c.landscape ? " landscape" : " portrait"));
        // The temporary QString lives until the whole call has finished, so its UTF-16 pointer
        // stays valid. Passing 0 asks for a default block, which keeps the previous case's
        // orientation out.
        Printer().SetPrinter(reinterpret_cast<const char16_t*>(QString(c.printer).utf16()), nullptr,
                             nullptr, 0);
        Printer().SetOrientation(c.landscape ? poLandscape : poPortrait);
        HDC dc = Printer().Handle();
        for (std::size_t i = 0; i < indices.size(); ++i) {
            EXPECT_EQ(GetDeviceCaps(dc, indices[i]), c.caps[i]) << "index " << indices[i];
        }
    }
}

TEST_F(PrinterMetrics, FollowThePaperWhenTheDriverDeclaresIt) {
    Printer().SetPrinterIndex(0);
    Names n = Get();
    {
        GlobalLockGuard lock(n.handle);
        auto* dm = static_cast<DEVMODEW*>(lock.Data());
        dm->dmPaperSize = DMPAPER_A3;
        // With length and width no longer declared, the paper number decides the sheet, although
        // the old A4 dimensions still stand in the block.
        dm->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    }
    Printer().SetPrinter(n.device.data(), n.driver.data(), n.port.data(), n.handle);
    HDC dc = Printer().Handle();
    // A3 is 2970 by 4200 tenths of a millimetre: 2970 * 720 / 254 gives 8418 and 4200 * 720 / 254
    // gives 11905, both rounded down. The printable width is less by twice the 85-pixel offset.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 8418);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 11905);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 8418 - 170);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);

    // A printer that declares no paper size keeps its sheet whatever the block says.
    Printer().SetPrinter(u"QV Plain", nullptr, nullptr, 0);
    n = Get();
    {
        GlobalLockGuard lock(n.handle);
        static_cast<DEVMODEW*>(lock.Data())->dmPaperSize = DMPAPER_A3;
    }
    Printer().SetPrinter(n.device.data(), n.driver.data(), n.port.data(), n.handle);
    EXPECT_EQ(GetDeviceCaps(Printer().Handle(), PHYSICALWIDTH), 2480);
    EXPECT_EQ(GetDeviceCaps(Printer().Handle(), BITSPIXEL), 1);
}

TEST_F(PrinterMetrics, GarbageInTheLiveBlockFallsBackToValidValues) {
    Names n = Get();
    {
        GlobalLockGuard lock(n.handle);
        auto* dm = static_cast<DEVMODEW*>(lock.Data());
        // None of these values is usable, and dmSize is too small even for the structure itself.
        // SetPrinter must still succeed, with sheet and orientation reading as A4 portrait.
        dm->dmPaperSize = -5;
        dm->dmOrientation = 17;
        dm->dmSize = 3;
    }
    Printer().SetPrinter(n.device.data(), n.driver.data(), n.port.data(), n.handle);
    EXPECT_EQ(GetDeviceCaps(Printer().Handle(), PHYSICALWIDTH), 5950);
    EXPECT_EQ(Printer().Orientation(), poPortrait);
}

}  // namespace
}  // namespace qv
