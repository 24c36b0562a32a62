// Spooler calls: enumeration, opening, device-mode blocks and capabilities.

#include "platform/printing/Spooler_p.h"

#include "platform/printing/GlobalMemory.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/PrintingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace qv {
namespace {

using testing::CapabilityList;
using testing::CapabilityNames;
using testing::DescribedPrinters;
using testing::Wide;

// Calls the spooler functions directly on sample printers and checks results, error codes and
// untouched buffers. Results of varying size take two calls: the first reports the bytes needed,
// the second fills the buffer the caller allocated. Device-mode blocks start as a printer's
// default, are edited in memory and go through DocumentPropertiesW, which validates them against
// that printer. The three names cover a printer with private driver data and a form list, one with
// unequal axes and neither of these, and one with a single paper and no bins.
const std::u16string kLaser = u"QV Laser A4 720";
const std::u16string kDot = u"QV DotMatrix 24";
const std::u16string kPlain = u"QV Plain";

// Asks for the size first, then has the block filled. The lower bound of 220 keeps a negative
// error result from turning into a huge allocation. The checks are the non-fatal kind because
// GoogleTest's fatal ones cannot be used in a function that returns a value.
std::vector<uint8_t> DefaultBlock(const std::u16string& printer) {
    const int32_t size = DocumentPropertiesW(0, 0, printer.c_str(), nullptr, nullptr, 0);
    EXPECT_GE(size, 220);
    std::vector<uint8_t> block(static_cast<std::size_t>(std::max(size, 220)));
    EXPECT_EQ(DocumentPropertiesW(0, 0, printer.c_str(), reinterpret_cast<DEVMODEW*>(block.data()),
                                  nullptr, DM_OUT_BUFFER),
              IDOK);
    return block;
}

// The reference points into the vector's storage: edits through it and through the vector hit the
// same bytes, and it dies when the vector reallocates.
DEVMODEW& Dm(std::vector<uint8_t>& block) { return *reinterpret_cast<DEVMODEW*>(block.data()); }

using SpoolerEnum = DescribedPrinters;

TEST_F(SpoolerEnum, TwoCallsGiveRecordsThenStringsInOrder) {
    PrintingSystem::SetDefaultPrinter(QStringLiteral("QV DotMatrix 24"));
    uint32_t needed = 0;
    // A marker value: a call that fails for lack of space must still set the count to 0.
    uint32_t count = 99;
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr,
                               0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Name lengths in enumeration order, each with a terminator, at 2 bytes per character: (16 +
    // 10 + 16 + 9) * 2 = 102 bytes behind the four records.
    const std::size_t strings = (15 + 1 + 9 + 1 + 15 + 1 + 8 + 1) * 2;
    EXPECT_EQ(needed, 4 * sizeof(PRINTER_INFO_4W) + strings);
    EXPECT_EQ(count, 0u);

    // One byte too few must fail just like no buffer at all, and needed then holds the full size
    // again for the resize. The literal 6 is the two flags from above, 2 for local and 4 for
    // connections.
    std::vector<uint8_t> buffer(needed - 1);
    EXPECT_FALSE(EnumPrintersW(6, nullptr, 4, buffer.data(), needed - 1, &needed, &count));
    buffer.resize(needed);
    ASSERT_TRUE(EnumPrintersW(6, nullptr, 4, buffer.data(), needed, &needed, &count));
    ASSERT_EQ(count, 4u);
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    const std::array<std::u16string, 4> names{kLaser, u"QV Hidden", kDot, kPlain};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::u16string(info[i].pPrinterName), names[i]);
        EXPECT_EQ(info[i].pServerName, nullptr);
        // The names are pointers into the caller's own buffer, behind the records, so they are
        // valid only as long as that buffer.
        const auto* at = reinterpret_cast<const uint8_t*>(info[i].pPrinterName);
        EXPECT_GE(at, buffer.data() + 4 * sizeof(PRINTER_INFO_4W));
        EXPECT_LT(at, buffer.data() + buffer.size());
    }
    EXPECT_EQ(info[0].Attributes & PRINTER_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(info[1].Attributes & PRINTER_ATTRIBUTE_HIDDEN, PRINTER_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(info[2].Attributes & PRINTER_ATTRIBUTE_DEFAULT, PRINTER_ATTRIBUTE_DEFAULT);
    EXPECT_EQ(info[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
}

TEST_F(SpoolerEnum, NoPrintersAndBadArguments) {
    test::UseDescribedPrinters({});
    uint32_t needed = 7;
    uint32_t count = 7;
    // With nothing to list, no buffer is needed and the first call already succeeds. The sevens
    // prove that both outputs are written.
    EXPECT_TRUE(EnumPrintersW(6, nullptr, 4, nullptr, 0, &needed, &count));
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(count, 0u);
    // An unsupported level is an error even when there is nothing to list.
    EXPECT_FALSE(EnumPrintersW(6, nullptr, 2, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    EXPECT_FALSE(EnumPrintersW(6, nullptr, 4, nullptr, 0, nullptr, &count));
}

using SpoolerOpen = DescribedPrinters;

TEST_F(SpoolerOpen, OpenAndCloseByNameAndHandle) {
    HANDLE h = 0;
    ASSERT_TRUE(OpenPrinterW(kLaser.c_str(), &h, nullptr));
    EXPECT_NE(h, 0u);
    EXPECT_TRUE(ClosePrinter(h));
    EXPECT_FALSE(ClosePrinter(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(OpenPrinterW(u"No Such Printer", &h, nullptr));
    // The variable still held the closed handle; a failed open sets it to 0, so the old value
    // cannot be used by mistake.
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_FALSE(OpenPrinterW(nullptr, &h, nullptr));
}

using DocumentProperties = DescribedPrinters;

TEST_F(DocumentProperties, SizeAndDefaultBlock) {
    // With mode 0 and no buffers the return value is the block's size, private part included. The
    // dot-matrix driver has none, hence the bare 220.
    EXPECT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), nullptr, nullptr, 0), 220 + 64);
    EXPECT_EQ(DocumentPropertiesW(0, 0, kDot.c_str(), nullptr, nullptr, 0), 220);
    // Failures come back negative, so a caller must check the sign before allocating.
    EXPECT_LT(DocumentPropertiesW(0, 0, u"nobody", nullptr, nullptr, 0), 0);
    EXPECT_LT(DocumentPropertiesW(0, 424242, nullptr, nullptr, nullptr, 0), 0);

    std::vector<uint8_t> block = DefaultBlock(kLaser);
    const DEVMODEW& dm = Dm(block);
    EXPECT_EQ(std::u16string(dm.dmDeviceName), kLaser);
    EXPECT_EQ(dm.dmSize, 220);
    EXPECT_EQ(dm.dmDriverExtra, 64);
    EXPECT_EQ(dm.dmDriverVersion, 0x0302);
    EXPECT_EQ(dm.dmFields, SamplePrinters::LaserA4().Fields);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm.dmPaperWidth, 2100);
    EXPECT_EQ(dm.dmPaperLength, 2970);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_AUTO);
    EXPECT_EQ(dm.dmColor, DMCOLOR_COLOR);
    EXPECT_EQ(dm.dmDuplex, DMDUP_SIMPLEX);
    EXPECT_EQ(dm.dmCopies, 1);
    EXPECT_EQ(dm.dmCollate, DMCOLLATE_FALSE);
    EXPECT_EQ(std::u16string(dm.dmFormName), u"A4");

    std::vector<uint8_t> dot = DefaultBlock(kDot);
    // This printer's default bin is the tractor, not automatic selection. Its axes differ, so the
    // resolution takes two fields: dmPrintQuality across and dmYResolution down.
    EXPECT_EQ(Dm(dot).dmDefaultSource, DMBIN_TRACTOR);
    EXPECT_EQ(Dm(dot).dmPrintQuality, 360);
    EXPECT_EQ(Dm(dot).dmYResolution, 180);
}

TEST_F(DocumentProperties, MergeValidatesDeclaredFieldsAndLeavesTheRest) {
    HANDLE h = 0;
    ASSERT_TRUE(OpenPrinterW(kDot.c_str(), &h, nullptr));
    std::vector<uint8_t> block = DefaultBlock(kDot);
    DEVMODEW& dm = Dm(block);
    dm.dmPaperSize = 999;               // not listed: replaced by the default paper
    dm.dmDefaultSource = DMBIN_MANUAL;  // listed: kept
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmCopies = 5000;       // above the maximum
    dm.dmColor = 77;          // not declared: left alone
    dm.dmDuplex = 3;          // not declared: left alone
    dm.dmPrintQuality = 180;  // listed resolution 180 x 180
    dm.dmYResolution = 180;
    // The driver name stands in the name argument; the handle names the printer.
    EXPECT_EQ(DocumentPropertiesW(0, h, u"Described", &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_MANUAL);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmCopies, 999);
    EXPECT_EQ(dm.dmColor, 77);
    EXPECT_EQ(dm.dmDuplex, 3);
    EXPECT_EQ(dm.dmPrintQuality, 180);
    EXPECT_EQ(dm.dmYResolution, 180);

    // Rejected values give way to the printer's default, not to the last valid setting: the bin
    // goes to tractor although manual was accepted before. Resolution counts as a pair: 720 x 180
    // is not listed, so 360 x 180 comes back.
    dm.dmDefaultSource = 99;  // no such bin
    dm.dmPrintQuality = 720;  // no such resolution
    EXPECT_EQ(DocumentPropertiesW(0, h, nullptr, &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_TRACTOR);
    EXPECT_EQ(dm.dmPrintQuality, 360);
    EXPECT_EQ(dm.dmYResolution, 180);
    ClosePrinter(h);
}

TEST_F(DocumentProperties, ExplicitSizeStaysOffOnceRemovedAndPrivatePartSurvives) {
    std::vector<uint8_t> block = DefaultBlock(kLaser);
    DEVMODEW& dm = Dm(block);
    // Offset 220 is the first byte behind the public part.
    block[220] = 0x5A;  // private byte
    dm.dmPaperSize = DMPAPER_A3;
    // Clearing both flags lets the A3 number decide instead of the explicit A4 dimensions;
    // validation must not switch them on again.
    dm.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    ASSERT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A3);
    EXPECT_EQ(dm.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH), 0u);
    // The form name said A4 in the default block and is rewritten to match the paper.
    EXPECT_EQ(std::u16string(dm.dmFormName), u"A3");
    EXPECT_EQ(block[220], 0x5A);

    // A block of another driver version loses its private part, not its public fields.
    dm.dmDriverVersion = 0x0100;
    ASSERT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    // Private bytes have a meaning only for the driver version that wrote them, so they are reset
    // and the block is stamped with the current version.
    EXPECT_EQ(block[220], 0);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A3);
    EXPECT_EQ(dm.dmDriverVersion, 0x0302);
}

TEST_F(DocumentProperties, ValidationOfAValidBlockChangesNoByte) {
    for (const std::u16string& printer : {kLaser, kDot, kPlain}) {
        SCOPED_TRACE(QString::fromStdU16String(printer).toStdString());
        std::vector<uint8_t> block = DefaultBlock(printer);
        const std::vector<uint8_t> defaults = block;
        DEVMODEW& dm = Dm(block);
        ASSERT_EQ(
            DocumentPropertiesW(0, 0, printer.c_str(), &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER),
            IDOK);
        // The whole vectors are compared, so private bytes and the unused tails of names count
        // too.
        EXPECT_EQ(block, defaults);

        dm.dmOrientation = DMORIENT_LANDSCAPE;
        dm.dmPaperSize = 4242;
        dm.dmCopies = 3;
        DocumentPropertiesW(0, 0, printer.c_str(), &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER);
        // A corrected block must itself be valid: validating it again may change nothing, or a
        // block passed back and forth would drift.
        const std::vector<uint8_t> once = block;
        DocumentPropertiesW(0, 0, printer.c_str(), &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER);
        EXPECT_EQ(block, once);
    }
}

TEST_F(DocumentProperties, MalformedInputIsRefusedWithoutTouchingTheOutput) {
    std::vector<uint8_t> block = DefaultBlock(kLaser);
    // The fill is a marker: a refused call must leave it standing in the output.
    std::vector<uint8_t> out(block.size(), 0xEE);
    Dm(block).dmSize = 10;
    EXPECT_LT(DocumentPropertiesW(0, 0, kLaser.c_str(), reinterpret_cast<DEVMODEW*>(out.data()),
                                  &Dm(block), DM_IN_BUFFER | DM_OUT_BUFFER),
              0);
    EXPECT_EQ(out[0], 0xEE);

    // A block claiming a huge private part inside a smaller movable block reads no further.
    const HGLOBAL h = GlobalAlloc(GHND, 220);
    auto* live = static_cast<DEVMODEW*>(GlobalLock(h));
    std::memcpy(live, block.data(), 220);
    // The copy brought the broken dmSize of 10 along. It is put right so that the private size is
    // the one false claim left.
    live->dmSize = 220;
    // Taken at its word, the block would be 220 + 60000 bytes long, far beyond the 220 allocated.
    live->dmDriverExtra = 60000;
    EXPECT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), reinterpret_cast<DEVMODEW*>(out.data()),
                                  live, DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    // The output states the driver's own private size, not the one claimed by the input.
    EXPECT_EQ(reinterpret_cast<DEVMODEW*>(out.data())->dmDriverExtra, 64);
    GlobalUnlock(h);
    GlobalFree(h);
}

// Too short to hold its own dmSize and dmDriverExtra: refused before they are read.
TEST_F(DocumentProperties, MovableBlockTooShortForItsSizesIsRefused) {
    // In DEVMODEW the 64-byte device name and two version fields come first, then dmSize at offset
    // 68 and dmDriverExtra at 70. Both can be read only from 72 bytes on, so 71 is the longest
    // block that must be refused.
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{16}, std::size_t{71}}) {
        SCOPED_TRACE(bytes);
        const HGLOBAL h = GlobalAlloc(GHND, bytes);
        auto* in = static_cast<uint8_t*>(GlobalLock(h));
        std::memset(in, 0x7F, bytes);
        std::vector<uint8_t> out(220 + 64, 0xEE);
        EXPECT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), reinterpret_cast<DEVMODEW*>(out.data()),
                                      reinterpret_cast<const DEVMODEW*>(in),
                                      DM_IN_BUFFER | DM_OUT_BUFFER),
                  -1);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(out[0], 0xEE);
        GlobalUnlock(h);
        GlobalFree(h);
    }
}

TEST_F(DocumentProperties, RandomBlocksComeOutValid) {
    // A fixed seed and a generator defined by the C++ standard give the same blocks in each run,
    // so a failure can be repeated.
    std::mt19937 random(20261221);
    const std::vector<int16_t> laserPapers{9, 8, 13, 1, 300};
    for (int round = 0; round < 500; ++round) {
        std::vector<uint8_t> block(220 + 64);
        for (uint8_t& b : block) b = static_cast<uint8_t>(random());
        DEVMODEW& dm = Dm(block);
        // The sizes are put right because a block with a bad dmSize would be refused outright, and
        // the field checks would never run. The private part varies from 0 to 64 bytes, yet the
        // output must always have 64.
        dm.dmSize = 220;
        dm.dmDriverExtra = static_cast<uint16_t>(random() % 65);
        std::vector<uint8_t> out(220 + 64);
        ASSERT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), reinterpret_cast<DEVMODEW*>(out.data()),
                                      &dm, DM_IN_BUFFER | DM_OUT_BUFFER),
                  IDOK);
        const DEVMODEW& v = Dm(out);
        EXPECT_EQ(v.dmSize, 220);
        EXPECT_EQ(v.dmDriverExtra, 64);
        EXPECT_TRUE(v.dmOrientation == 1 || v.dmOrientation == 2);
        // The random flags decide which rule applies: explicit dimensions have to lie within
        // limits, otherwise the paper number must be one the printer lists.
        const bool custom = (v.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0;
        if (custom) {
            EXPECT_GE(v.dmPaperWidth, 100);
            EXPECT_LE(v.dmPaperLength, 4800);
        } else {
            EXPECT_NE(std::find(laserPapers.begin(), laserPapers.end(), v.dmPaperSize),
                      laserPapers.end());
        }
        EXPECT_GE(v.dmCopies, 1);
        EXPECT_LE(v.dmCopies, 999);
        EXPECT_TRUE(v.dmDuplex >= 1 && v.dmDuplex <= 3);
        EXPECT_TRUE(v.dmCollate == 0 || v.dmCollate == 1);
        // The last of the 32 characters has to be a terminator, or reading the form name as a
        // string would run on into the fields behind it.
        EXPECT_EQ(v.dmFormName[31], 0);
        // One bad block is enough; the remaining rounds would only repeat the failure.
        if (::testing::Test::HasFailure()) break;
    }
}

TEST_F(DocumentProperties, PromptGoesThroughTheDialogHook) {
    std::vector<uint8_t> block = DefaultBlock(kLaser);
    DEVMODEW& dm = Dm(block);
    // No dialog hook is set yet, so the prompt counts as cancelled and the block keeps its values.
    EXPECT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), &dm, &dm,
                                  DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              IDCANCEL);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);

    QString seen;
    // The hook refers to the local string by reference, so it must not be called once this test
    // has ended; the hook set further down replaces it and captures nothing.
    PrintingSystem::SetDriverDialogHook([&](uintptr_t, const QString& printer, DEVMODEW& edit) {
        seen = printer;
        edit.dmOrientation = DMORIENT_LANDSCAPE;
        edit.dmPaperSize = 4242;  // validated after the dialog
        return IDOK;
    });
    EXPECT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), &dm, &dm,
                                  DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(seen, QStringLiteral("QV Laser A4 720"));
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);

    // A dialog that answers OK over a block it broke does not report its edit as done.
    PrintingSystem::SetDriverDialogHook([](uintptr_t, const QString&, DEVMODEW& edit) {
        // A valid change beside the broken size: portrait in the output would show that part of
        // the refused edit got through.
        edit.dmOrientation = DMORIENT_PORTRAIT;
        edit.dmSize = 0;
        return IDOK;
    });
    // Clears the thread's error code, so the value read below must come from the call under test.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), &dm, &dm,
                                  DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE) << "the output block is left as it was";
}

using DeviceCapabilities = DescribedPrinters;

TEST_F(DeviceCapabilities, PaperAndBinListsWithNumbers) {
    // Numbers and names are parallel lists: entry i of one belongs to entry i of the other, so
    // their order is part of what is checked.
    struct Case {
        std::u16string printer;
        std::vector<uint16_t> papers;
        std::vector<std::u16string> paperNames;
        std::vector<uint16_t> bins;
        std::vector<std::u16string> binNames;
    };
    // The fifth laser name has exactly 64 characters, the full width of an entry, so no terminator
    // fits and a reader must stop at the width. The plain printer has no bins and is expected to
    // give empty lists.
    const std::vector<Case> cases{
        {kLaser,
         {9, 8, 13, 1, 300},
         {u"A4", u"A3", u"B5 (JIS)", u"Letter", std::u16string(64, u'W')},
         {7, 1, 2, 4},
         {u"Automatically Select", u"Tray 1", u"Tray 2", u"Manual Feed"}},
        {kDot, {9, 12, 39}, {u"A4", u"B4 (JIS)", u"US Std Fanfold"}, {8, 4}, {u"ﾄﾗｸﾀ", u"手差し"}},
        {kPlain, {9}, {u"A4"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.printer).toStdString());
        EXPECT_EQ(CapabilityList<uint16_t>(c.printer, DC_PAPERS), c.papers);
        EXPECT_EQ(CapabilityNames(c.printer, DC_PAPERNAMES, CCHPAPERNAME), c.paperNames);
        EXPECT_EQ(CapabilityList<uint16_t>(c.printer, DC_BINS), c.bins);
        EXPECT_EQ(CapabilityNames(c.printer, DC_BINNAMES, CCHBINNAME), c.binNames);
    }
}

// A name longer than its entry is cut before a surrogate pair, never inside it.
TEST_F(DeviceCapabilities, LongNamesAreCutBeforeASurrogatePair) {
    PrinterDescription d = SamplePrinters::Plain();
    d.Name = QStringLiteral("QV Long Names");
    // 63 characters and a pair make 65 units for an entry of 64. A plain cut would keep half of
    // the pair, so the name ends at 63.
    d.Papers.front().Name = QString(63, u'W') + QStringLiteral("𠮷");
    // The same for bins, whose entries hold 24 units: 23 and a pair make 25, and 23 remain.
    d.Bins = {{static_cast<uint16_t>(DMBIN_AUTO), QString(23, u'B') + QStringLiteral("𠮷"), {}}};
    PrintingSystem::AddDescribedPrinter(d);
    EXPECT_EQ(CapabilityNames(u"QV Long Names", DC_PAPERNAMES, CCHPAPERNAME),
              std::vector<std::u16string>{std::u16string(63, u'W')});
    EXPECT_EQ(CapabilityNames(u"QV Long Names", DC_BINNAMES, CCHBINNAME),
              std::vector<std::u16string>{std::u16string(23, u'B')});
}

TEST_F(DeviceCapabilities, SizesResolutionsAndFlags) {
    // Sizes come as pairs of width and height, so five papers fill ten numbers while the call
    // returns 5, the count of papers.
    std::vector<int32_t> sizes(10);
    ASSERT_EQ(DeviceCapabilitiesW(kLaser.c_str(), nullptr, DC_PAPERSIZE, sizes.data(), nullptr), 5);
    EXPECT_EQ(sizes[0], 2100);
    EXPECT_EQ(sizes[1], 2970);
    EXPECT_EQ(sizes[2], 2970);
    EXPECT_EQ(sizes[3], 4200);
    std::vector<int32_t> res(4);
    ASSERT_EQ(DeviceCapabilitiesW(kDot.c_str(), nullptr, DC_ENUMRESOLUTIONS, res.data(), nullptr),
              2);
    // Pairs again, across before down: 360 x 180 and 180 x 180.
    EXPECT_EQ(res, (std::vector<int32_t>{360, 180, 180, 180}));
    EXPECT_EQ(DeviceCapabilitiesW(kLaser.c_str(), nullptr, DC_DUPLEX, nullptr, nullptr), 1);
    EXPECT_EQ(DeviceCapabilitiesW(kDot.c_str(), nullptr, DC_DUPLEX, nullptr, nullptr), 0);
    EXPECT_EQ(DeviceCapabilitiesW(kLaser.c_str(), nullptr, DC_COLORDEVICE, nullptr, nullptr), 1);
    EXPECT_EQ(DeviceCapabilitiesW(kLaser.c_str(), nullptr, DC_EXTRA, nullptr, nullptr), 64);
    // An unknown printer and an unknown capability both give -1, which keeps them apart from the 0
    // of a printer that lacks a feature such as duplex.
    EXPECT_EQ(DeviceCapabilitiesW(u"nobody", nullptr, DC_PAPERS, nullptr, nullptr), -1);
    EXPECT_EQ(DeviceCapabilitiesW(kLaser.c_str(), nullptr, 999, nullptr, nullptr), -1);
}

using Forms = DescribedPrinters;

// Builds a user form whose printable area is the whole sheet, with sizes in thousandths of a
// millimetre. The record keeps the name's pointer, so the caller's array must outlive it.
FORM_INFO_1W Form(char16_t* name, int32_t w, int32_t h) {
    return FORM_INFO_1W{FORM_USER, name, {w, h}, {0, 0, w, h}};
}

TEST_F(Forms, AddSetDeleteOnAPrinterWithAFormList) {
    // Changing forms takes a handle opened with full access; one opened without these defaults is
    // refused with ERROR_ACCESS_DENIED.
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = 0;
    ASSERT_TRUE(OpenPrinterW(kLaser.c_str(), &h, &all));
    char16_t label[] = u"Label";
    FORM_INFO_1W form = Form(label, 100000, 150000);
    ASSERT_TRUE(AddFormW(h, 1, &form));
    EXPECT_FALSE(AddFormW(h, 1, &form));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // The form joins the end of the paper list under a number of its own, so the built-in papers
    // keep their positions.
    EXPECT_EQ(CapabilityList<uint16_t>(kLaser, DC_PAPERS).back(), 257);
    EXPECT_EQ(CapabilityNames(kLaser, DC_PAPERNAMES, CCHPAPERNAME).back(), u"Label");

    form.Size = {120000, 150000};
    EXPECT_TRUE(SetFormW(h, u"Label", 1, &form));
    uint32_t needed = 0;
    // The first call fails on purpose and leaves the size in needed, which covers the record and
    // its name.
    EXPECT_FALSE(GetFormW(h, u"Label", 1, nullptr, 0, &needed));
    std::vector<uint8_t> buffer(needed);
    ASSERT_TRUE(GetFormW(h, u"Label", 1, buffer.data(), needed, &needed));
    const auto* got = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
    EXPECT_EQ(std::u16string(got->pName), u"Label");
    EXPECT_EQ(got->Flags, FORM_USER);
    EXPECT_EQ(got->Size.cx, 120000);
    std::vector<int32_t> sizes(12);
    DeviceCapabilitiesW(kLaser.c_str(), nullptr, DC_PAPERSIZE, sizes.data(), nullptr);
    // Five built-in papers and the new form make six pairs, so the last pair sits at 10 and 11.
    // Forms count thousandths of a millimetre, papers tenths: 120000 / 100 = 1200.
    EXPECT_EQ(sizes[10], 1200);
    EXPECT_EQ(sizes[11], 1500);

    uint32_t count = 0;
    EnumFormsW(h, 1, nullptr, 0, &needed, &count);
    buffer.assign(needed, 0);
    ASSERT_TRUE(EnumFormsW(h, 1, buffer.data(), needed, &needed, &count));
    // Built-in papers are enumerated as forms as well: five of them and the label.
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(reinterpret_cast<const FORM_INFO_1W*>(buffer.data())[0].Flags, FORM_BUILTIN);

    EXPECT_TRUE(DeleteFormW(h, u"Label"));
    EXPECT_FALSE(DeleteFormW(h, u"Label"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FORM_NAME);
    EXPECT_FALSE(DeleteFormW(h, u"A4"));  // built-in papers are not user forms
    // Deleting the form also takes it out of the paper list, which is back to its five entries.
    EXPECT_EQ(CapabilityList<uint16_t>(kLaser, DC_PAPERS).size(), 5u);
    ClosePrinter(h);
}

TEST_F(Forms, RefusedWithoutRightsListOrValidForm) {
    char16_t label[] = u"Label";
    FORM_INFO_1W form = Form(label, 100000, 150000);
    HANDLE use = 0;
    ASSERT_TRUE(OpenPrinterW(kLaser.c_str(), &use, nullptr));
    EXPECT_FALSE(AddFormW(use, 1, &form));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ClosePrinter(use);

    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE dot = 0;
    ASSERT_TRUE(OpenPrinterW(kDot.c_str(), &dot, &all));
    // Full access does not help on a printer without a form list; adding and enumerating are
    // refused alike.
    EXPECT_FALSE(AddFormW(dot, 1, &form));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    uint32_t needed = 0;
    uint32_t count = 0;
    EXPECT_FALSE(EnumFormsW(dot, 1, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    ClosePrinter(dot);

    HANDLE laser = 0;
    ASSERT_TRUE(OpenPrinterW(kLaser.c_str(), &laser, &all));
    // A form name may have 31 characters, as its field in the device-mode block holds 32 with the
    // terminator. This one is a single character too long.
    std::u16string tooLong(32, u'x');
    FORM_INFO_1W longForm = Form(tooLong.data(), 1000, 1000);
    EXPECT_FALSE(AddFormW(laser, 1, &longForm));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FORM_NAME);
    // One side of zero is enough to make the size invalid, even with a good name.
    FORM_INFO_1W empty = Form(label, 0, 1000);
    EXPECT_FALSE(AddFormW(laser, 1, &empty));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FORM_SIZE);
    EXPECT_FALSE(AddFormW(424242, 1, &form));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    ClosePrinter(laser);
}

}  // namespace
}  // namespace qv
