/*
 * Gives tests a fixed set of four printers, so expected papers, bins and resolutions are known in
 * advance. DescribedPrinters builds the list, SetUp hands it to UseDescribedPrinters before each
 * test, and TearDown resets PrintingSystem afterwards. Within a test, EditLiveBlock changes the
 * current printer's settings block by fetching its handle, locking it, running a callback on the
 * memory and setting the same handle again. ProbeSetPrinter only widens access to inherited
 * members.
 */
#pragma once

// The printer-settings fixture: described printers and a probe of TqvSetPrinter.

#include "platform/printing/DevMode.h"
#include "platform/printing/GlobalMemory.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/EpsonPrinters.h"
#include "tests/support/LivePrinter.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace qv::test {

// Exposes the internal steps the tests drive directly.
class ProbeSetPrinter : public TqvSetPrinter {
  public:
    using TqvSetPrinter::FindPaper;
    using TqvSetPrinter::FindPrinterIndex;
    using TqvSetPrinter::MatchPrinterName;
    using TqvSetPrinter::TqvSetPrinter;
};

inline const QString kLabel = QStringLiteral("Label Writer");
inline const QString kFax = QStringLiteral("Fax");
// Exactly 64 UTF-16 units, the full width of a DC_PAPERNAMES entry, which has no terminating null
// when the name fills it.
inline const QString kLongPaperName = QString(64, QChar(u'長'));

// Position 0: a hidden fax; 1: a 360 x 180 dpi dot-matrix printer with a tractor; 2: the default,
// a 720 dpi colour duplex printer; 3: a label printer that declares neither paper nor bin.
inline std::vector<PrinterDescription> DescribedPrinters() {
    PrinterDescription fax;
    fax.Name = kFax;
    fax.Hidden = true;
    fax.Papers = {StandardPaper(DMPAPER_A4)};

    PrinterDescription vp;
    vp.Name = kVp880;
    vp.XResolution = 360;
    vp.YResolution = 180;
    // Paper length and width are declared here but not for the default printer below; colour and
    // duplex are the other way round.
    vp.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                DM_DEFAULTSOURCE | DM_COLLATE;
    DescribedPaper longName;
    longName.Number = 300;
    longName.Name = kLongPaperName;
    longName.Width = 2000;
    longName.Height = 3000;
    vp.Papers = {StandardPaper(DMPAPER_A4), StandardPaper(DMPAPER_B4), longName};
    vp.Bins = {{DMBIN_TRACTOR, QStringLiteral("Tractor"), {}},
               {DMBIN_MANUAL, QStringLiteral("Manual"), {}},
               {DMBIN_AUTO, QStringLiteral("Auto"), {}}};
    vp.DefaultPaper = DMPAPER_A4;
    vp.DefaultBin = DMBIN_TRACTOR;
    vp.PrivateSize = 824;

    PrinterDescription pm;
    pm.Name = kPm3300;
    pm.IsDefault = true;
    pm.XResolution = 720;
    pm.YResolution = 720;
    pm.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_COLLATE |
                DM_COLOR | DM_DUPLEX;
    DescribedPaper formNumber;
    // Above 32767, so it does not fit a signed 16-bit dmPaperSize: read as a short, 40000 becomes
    // -25536.
    formNumber.Number = 40000;
    formNumber.Name = QStringLiteral("Driver form");
    formNumber.Width = 1000;
    formNumber.Height = 1000;
    pm.Papers = {StandardPaper(DMPAPER_A4), StandardPaper(DMPAPER_A3), StandardPaper(DMPAPER_B4),
                 StandardPaper(DMPAPER_JAPANESE_POSTCARD), formNumber};
    // Two bins share the name Cassette, so only the number tells them apart.
    pm.Bins = {{DMBIN_AUTO, QStringLiteral("Auto"), {}},
               {DMBIN_CASSETTE, QStringLiteral("Cassette"), {}},
               {DMBIN_LARGECAPACITY, QStringLiteral("Cassette"), {}}};
    pm.DefaultPaper = DMPAPER_A4;
    pm.DefaultBin = DMBIN_AUTO;
    pm.Margins = {60, 90, 70, 120};
    pm.ColorDevice = true;
    pm.DuplexDevice = true;
    pm.BitsPerPixel = 24;
    pm.PrivateSize = 358;

    PrinterDescription label;
    label.Name = kLabel;
    // No DM_PAPERSIZE or DM_DEFAULTSOURCE, although a paper is listed below.
    label.Fields = DM_ORIENTATION | DM_COPIES;
    label.Papers = {StandardPaper(DMPAPER_A6)};

    // Tests address printers by position, so a new one belongs at the end.
    return {fax, vp, pm, label};
}

// What a set-up dialog does: change the live block in place and hand it back.
inline void EditLiveBlock(const std::function<void(uint8_t* Bytes, DEVMODEW& DevMode)>& Edit) {
    char16_t device[PrinterNameBufferSize];
    char16_t driver[PrinterNameBufferSize];
    char16_t port[PrinterNameBufferSize];
    HGLOBAL handle = 0;
    Printer().GetPrinter(device, driver, port, handle);
    {
        // The inner scope ends the lock before SetPrinter receives the handle.
        const GlobalLockGuard lock(handle);
        auto* bytes = static_cast<uint8_t*>(lock.Data());
        // Both arguments point at the same memory: the byte pointer lets an edit reach driver data
        // beyond the public DEVMODEW fields.
        Edit(bytes, *reinterpret_cast<DEVMODEW*>(bytes));
    }
    Printer().SetPrinter(device, driver, port, handle);
}

class SetPrinterTest : public ::testing::Test {
  protected:
    void SetUp() override { test::UseDescribedPrinters(DescribedPrinters()); }
    void TearDown() override { PrintingSystem::Reset(); }
};

}  // namespace qv::test
