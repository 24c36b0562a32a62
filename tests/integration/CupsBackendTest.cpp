// Runs against the private cupsd that the "cupsd" test fixture starts (CUPS_SERVER).

#include "platform/core/Exception.h"
#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/DC.h"
#include "platform/printing/DevMode.h"
#include "platform/printing/DriverOptions.h"
#include "platform/printing/GlobalMemory.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Spooler_p.h"
#include "tests/support/CupsJobs.h"
#include "tests/support/OnTestCupsd.h"
#include "tests/support/PdfInspect.h"
#include "tests/support/PrintingFixture.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <array>
#include <cstring>
#include <map>
#include <set>

namespace qv {
namespace {

using testing::CapabilityList;
using testing::CapabilityNames;
using testing::Wide;

// Drives the spooler calls and the Printer object against real CUPS queues and compares the
// results with what the queues' PPDs declare. Capability queries come first, then the DEVMODE
// block with its private driver text, then whole jobs whose attributes are read back from the
// server. Printer() and the CUPS server name belong to the whole process, so a test that points
// CUPS elsewhere must put it back before it ends. Expected lists depend on order, as numbers and
// names of papers or bins are matched by position.
const std::u16string kLaser = u"QV_ColorLaser";
const std::u16string kDot = u"QV_DotMatrix";

// CUPS_SERVER is the path of the server's socket; the queues' output folder lies in the same
// directory.
QString ServerDir() { return QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath(); }

class Cups : public test::OnTestCupsd<> {};

TEST_F(Cups, EveryQueueInStableOrderWithTheServerDefault) {
    // Queues sorted by name (the ones made from installed Debian PPDs among them), then the
    // PDF printer.
    const QStringList printers = Printer().Printers();
    // Two queues known by name, QV_Raw and the PDF printer make four; queues from installed PPDs
    // come on top.
    ASSERT_GE(printers.size(), 4);
    EXPECT_EQ(printers.mid(0, 2), (QStringList{"QV_ColorLaser", "QV_DotMatrix"}));
    EXPECT_TRUE(printers.contains(QStringLiteral("QV_Raw")));
    EXPECT_EQ(printers.back(), PrintingSystem::PdfPrinterName());
    // Compares neighbours from the pair (1, 2) on and stops before the PDF printer, which stands
    // last whatever its name. With four printers only i = 2 runs. The comparison is strict, so two
    // names differing only in case would fail too.
    for (qsizetype i = 2; i + 1 < printers.size(); ++i) {
        EXPECT_LT(printers.at(i - 1).compare(printers.at(i), Qt::CaseInsensitive), 0);
    }
    EXPECT_EQ(Printer().PrinterIndex(), 0);
    std::array<char16_t, 512> driver{};
    HGLOBAL h = 0;
    Printer().GetPrinter(nullptr, driver.data(), nullptr, h);
    EXPECT_EQ(std::u16string(driver.data()), u"CUPS");
}

TEST_F(Cups, PapersAndBinsWithNumbersAndDriverNames) {
    const std::vector<uint16_t> laserPapers = CapabilityList<uint16_t>(kLaser, DC_PAPERS);
    ASSERT_EQ(laserPapers.size(), 8u);
    // The last paper is left out here because its number is not fixed: it only has to lie above
    // 256, where the driver's own numbers are, and to stay the same after the reset at the end.
    EXPECT_EQ(std::vector<uint16_t>(laserPapers.begin(), laserPapers.end() - 1),
              (std::vector<uint16_t>{9, 8, 11, 13, 1, 5, 43}));
    EXPECT_GE(laserPapers.back(), 257);  // the label has no standard number
    EXPECT_EQ(CapabilityNames(kLaser, DC_PAPERNAMES, CCHPAPERNAME),
              (std::vector<std::u16string>{u"A4", u"A3", u"A5", u"B5 (JIS)", u"US Letter",
                                           u"US Legal", u"Postcard", u"Label 62x100mm"}));
    // Each number belongs to the name at the same place in the list below: 7 is DMBIN_AUTO, 1
    // DMBIN_UPPER, 2 DMBIN_LOWER and 4 DMBIN_MANUAL.
    EXPECT_EQ(CapabilityList<uint16_t>(kLaser, DC_BINS), (std::vector<uint16_t>{7, 1, 2, 4}));
    EXPECT_EQ(CapabilityNames(kLaser, DC_BINNAMES, CCHBINNAME),
              (std::vector<std::u16string>{u"Automatic", u"Tray 1", u"Tray 2", u"Manual Feed"}));

    EXPECT_EQ(CapabilityList<uint16_t>(kDot, DC_PAPERS), (std::vector<uint16_t>{9, 12, 39}));
    EXPECT_EQ(CapabilityNames(kDot, DC_PAPERNAMES, CCHPAPERNAME),
              (std::vector<std::u16string>{u"A4", u"B4 (JIS)", u"連続紙 15x11"}));
    EXPECT_EQ(CapabilityList<uint16_t>(kDot, DC_BINS), (std::vector<uint16_t>{8, 4}));
    EXPECT_EQ(CapabilityNames(kDot, DC_BINNAMES, CCHBINNAME),
              (std::vector<std::u16string>{u"ﾄﾗｸﾀ", u"手差し"}));

    // The same driver numbers in every run.
    PrintingSystem::Reset();
    EXPECT_EQ(CapabilityList<uint16_t>(kLaser, DC_PAPERS), laserPapers);
}

TEST_F(Cups, FieldsDeclareWhatTheQueueSupports) {
    const uint32_t common = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE |
                            DM_COLLATE | DM_PRINTQUALITY | DM_YRESOLUTION;
    EXPECT_EQ(static_cast<uint32_t>(
                  DeviceCapabilitiesW(kLaser.c_str(), nullptr, DC_FIELDS, nullptr, nullptr)),
              common | DM_COLOR | DM_DUPLEX | DM_PAPERLENGTH | DM_PAPERWIDTH);
    // Exact equality matters: a colour, duplex or custom size bit on this queue would offer a
    // setting it does not have.
    EXPECT_EQ(static_cast<uint32_t>(
                  DeviceCapabilitiesW(kDot.c_str(), nullptr, DC_FIELDS, nullptr, nullptr)),
              common);
    // The call returns the number of pairs, not of values, so 2 goes with four integers: 360 x 180
    // and 180 x 180 dpi. The vector has room for exactly these, and a queue with more resolutions
    // would need a larger one.
    std::vector<int32_t> res(4);  // (x, y) pairs
    ASSERT_EQ(DeviceCapabilitiesW(kDot.c_str(), nullptr, DC_ENUMRESOLUTIONS, res.data(), nullptr),
              2);
    EXPECT_EQ(res, (std::vector<int32_t>{360, 180, 180, 180}));
}

TEST_F(Cups, MetricsFromTheQueuesMediaAndResolution) {
    struct Case {
        const char16_t* printer;
        std::array<int, 8> caps;
    };
    // The values follow the order of indices below. The laser's 12 pt margin is 12 * 600 / 72 =
    // 100 dots, which leaves 4958 - 2 * 100 = 4758 across and 7015 - 200 = 6815 down. The dot
    // matrix has different resolutions across and down, so its offsets differ: 2974 - 2 * 45 =
    // 2884 and 2104 - 2 * 22 = 2060.
    const std::array<Case, 2> cases{{
        {u"QV_ColorLaser", {600, 600, 4958, 7015, 100, 100, 4758, 6815}},  // 12 pt margins
        {u"QV_DotMatrix", {360, 180, 2974, 2104, 45, 22, 2884, 2060}},
    }};
    const std::array<int, 8> indices{LOGPIXELSX,     LOGPIXELSY,      PHYSICALWIDTH,
                                     PHYSICALHEIGHT, PHYSICALOFFSETX, PHYSICALOFFSETY,
                                     HORZRES,        VERTRES};
    for (const Case& c : cases) {
        Printer().SetPrinter(c.printer, nullptr, nullptr, 0);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            EXPECT_EQ(GetDeviceCaps(Printer().Handle(), indices[i]), c.caps[i])
                << QString::fromUtf16(c.printer).toStdString() << " index " << indices[i];
        }
    }
}

TEST_F(Cups, PrivatePartKeepsOnlyOptionsTheQueueSupports) {
    // Mode 0 only asks for the size, which covers the public DEVMODEW and the private part behind
    // it.
    std::vector<uint8_t> block(
        static_cast<std::size_t>(DocumentPropertiesW(0, 0, kLaser.c_str(), nullptr, nullptr, 0)));
    auto* dm = reinterpret_cast<DEVMODEW*>(block.data());
    ASSERT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), dm, nullptr, DM_OUT_BUFFER), IDOK);
    // The private part starts at byte 220, after the public fields: four bytes of mark, a 16-bit
    // length with the low byte first at 224, then the text at 226. "Toner=False" with its line end
    // is stored as length 12, 0. The lambda reads the block anew at each call, so it shows the
    // result of the latest merge.
    auto text = [&] {
        const std::size_t length = block[220 + 4] | (block[220 + 5] << 8);
        return QByteArray(reinterpret_cast<const char*>(block.data() + 226),
                          static_cast<qsizetype>(length));
    };
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block.data() + 220), 4), "QVC1");
    EXPECT_EQ(text(), "Toner=False\n");

    // An installed option from a settings file made before it was installed is dropped too.
    const QByteArray edited =
        "Bogus=1\nOptionLowerTray=False\nToner=True\nnumber-up=2\nmedia=iso_a3_297x420mm\n";
    // The text is 76 bytes long, so the low byte holds the whole length; from 256 bytes on the
    // high byte would have to be set too.
    block[224] = static_cast<uint8_t>(edited.size());
    block[225] = 0;
    std::memcpy(block.data() + 226, edited.constData(), static_cast<std::size_t>(edited.size()));
    // The same block is input and output, so the merge happens in place. The unknown Bogus, the
    // installed option and media are dropped; Toner and number-up stay in their order.
    ASSERT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(text(), "Toner=True\nnumber-up=2\n");

    // 0xFFFF claims 65535 bytes of text. The call still succeeds, and Toner returns to False
    // instead of keeping the True merged above.
    block[224] = 0xFF;  // a length beyond the part: the driver's defaults
    block[225] = 0xFF;
    ASSERT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(text(), "Toner=False\n");
}

// Papers of queues made of Debian's PPDs (a row is skipped when its PPD is not installed).
TEST_F(Cups, StandardNumbersAndNamesOfDebianPpds) {
    struct Case {
        const char16_t* queue;
        const char16_t* name;
        uint16_t number;  // 0: not a standard one
    };
    const Case cases[] = {
        {u"QV_Ricoh", u"JIS B5", DMPAPER_B5},
        {u"QV_Ricoh", u"JIS B6", DMPAPER_B6_JIS},
        {u"QV_Ricoh", u"Statement", DMPAPER_STATEMENT},
        {u"QV_Ricoh", u"A4 (Borderless)", 0},
        {u"QV_PwgRaster", u"Envelope #10", DMPAPER_ENV_10},  // its PPD text is "Env10"
        {u"QV_PwgRaster", u"A4", DMPAPER_A4},
        {u"QV_GenericPS", u"JIS B5", DMPAPER_B5},
    };
    for (const Case& c : cases) {
        const std::u16string queue(c.queue);
        // A negative count means the queue does not exist, so this row is passed over and the
        // others still run.
        if (DeviceCapabilitiesW(c.queue, nullptr, DC_PAPERS, nullptr, nullptr) < 0) continue;
        const std::vector<uint16_t> numbers = CapabilityList<uint16_t>(queue, DC_PAPERS);
        const std::vector<std::u16string> names =
            CapabilityNames(queue, DC_PAPERNAMES, CCHPAPERNAME);
        const auto at = std::find(names.begin(), names.end(), std::u16string(c.name));
        ASSERT_NE(at, names.end()) << QString::fromUtf16(c.name).toStdString();
        // The position of the name is also the position of its number, which is why a missing name
        // has to stop the test before this line.
        const uint16_t number = numbers[static_cast<std::size_t>(at - names.begin())];
        if (c.number != 0) {
            EXPECT_EQ(number, c.number) << QString::fromUtf16(c.name).toStdString();
        } else {
            EXPECT_GT(number, 256) << QString::fromUtf16(c.name).toStdString();
        }
        // A set keeps one copy of each name, so a smaller set than list means that two papers
        // could not be told apart by name.
        EXPECT_EQ(std::set<std::u16string>(names.begin(), names.end()).size(), names.size())
            << "duplicate names on " << QString::fromUtf16(c.queue).toStdString();
    }
}

// Custom sizes only where the PPD declares a range, and only within it.
TEST_F(Cups, CustomSizesOnlyWithinTheDeclaredRange) {
    if (DeviceCapabilitiesW(u"QV_FujiXerox", nullptr, DC_FIELDS, nullptr, nullptr) < 0 ||
        DeviceCapabilitiesW(u"QV_PwgRaster", nullptr, DC_FIELDS, nullptr, nullptr) < 0) {
        GTEST_SKIP() << "cups-filters PPDs not installed";
    }
    const uint32_t sizes = DM_PAPERLENGTH | DM_PAPERWIDTH;
    EXPECT_EQ(static_cast<uint32_t>(
                  DeviceCapabilitiesW(u"QV_FujiXerox", nullptr, DC_FIELDS, nullptr, nullptr)) &
                  sizes,
              0u);  // variable sizes, but a range of 0 x 0
    // Only the two size bits are compared, so other fields of the queue may change without
    // touching this test.
    EXPECT_EQ(static_cast<uint32_t>(
                  DeviceCapabilitiesW(u"QV_PwgRaster", nullptr, DC_FIELDS, nullptr, nullptr)) &
                  sizes,
              sizes);
    // 1 x 4 in up to its 9999 pt maximum (cut to what 16 bits hold).
    EXPECT_EQ(DeviceCapabilitiesW(u"QV_PwgRaster", nullptr, DC_MINEXTENT, nullptr, nullptr),
              (254 << 16) | 1016);
    EXPECT_EQ(DeviceCapabilitiesW(u"QV_PwgRaster", nullptr, DC_MAXEXTENT, nullptr, nullptr),
              (32767 << 16) | 32767);
}

TEST_F(Cups, DriverOptionsFromThePpdWithInstalledOptionsReadOnly) {
    const QString laser = QString::fromStdU16String(kLaser);
    std::vector<uint8_t> block(
        static_cast<std::size_t>(DocumentPropertiesW(0, 0, kLaser.c_str(), nullptr, nullptr, 0)));
    auto* dm = reinterpret_cast<DEVMODEW*>(block.data());
    ASSERT_EQ(DocumentPropertiesW(0, 0, kLaser.c_str(), dm, nullptr, DM_OUT_BUFFER), IDOK);
    // Reads the options from the block at every call, so a change made by SetDriverOption shows at
    // the next find. It returns a copy, as the list it searches lasts only for the loop.
    auto find = [&](const QString& keyword) -> std::optional<DriverOption> {
        for (const DriverOption& o : DriverOptions(laser, block.data(), block.size())) {
            if (o.Keyword == keyword) return o;
        }
        return std::nullopt;
    };
    const std::optional<DriverOption> toner = find(QStringLiteral("Toner"));
    ASSERT_TRUE(toner);
    EXPECT_EQ(toner->Text, QStringLiteral("Toner Saving"));
    // Field 0 means that no DM_ bit stands for this option; its value is kept in the private text
    // of the block.
    EXPECT_EQ(toner->Field, 0u);
    EXPECT_EQ(toner->Current, QStringLiteral("False"));
    EXPECT_EQ(toner->Choices, (std::vector<DriverChoice>{{"True", "On"}, {"False", "Off"}}));
    const std::optional<DriverOption> tray = find(QStringLiteral("OptionLowerTray"));
    ASSERT_TRUE(tray);
    EXPECT_TRUE(tray->ReadOnly);
    EXPECT_EQ(tray->Group, QStringLiteral("Installed Options"));
    EXPECT_EQ(tray->Current, QStringLiteral("True"));
    ASSERT_TRUE(find(QStringLiteral("DefaultSource")));

    EXPECT_TRUE(SetDriverOption(laser, block.data(), block.size(), QStringLiteral("Toner"),
                                QStringLiteral("True")));
    EXPECT_EQ(find(QStringLiteral("Toner"))->Current, QStringLiteral("True"));
    // Taken after the accepted change. Both refusals below, a choice the option lacks and a
    // read-only option, must leave every byte as it is here.
    const std::vector<uint8_t> before = block;
    EXPECT_FALSE(SetDriverOption(laser, block.data(), block.size(), QStringLiteral("Toner"),
                                 QStringLiteral("Maybe")));
    EXPECT_FALSE(SetDriverOption(laser, block.data(), block.size(),
                                 QStringLiteral("OptionLowerTray"), QStringLiteral("False")));
    EXPECT_EQ(block, before);
}

TEST_F(Cups, JobArrivesWithTheBlocksAttributes) {
    Printer().SetPrinter(kLaser.c_str(), nullptr, nullptr, 0);
    std::array<char16_t, 512> device{};
    HGLOBAL h = 0;
    Printer().GetPrinter(device.data(), nullptr, nullptr, h);
    {
        // The guard lives in a scope of its own, so the block is unlocked before SetPrinter is
        // given the handle.
        GlobalLockGuard lock(h);
        auto* dm = static_cast<DEVMODEW*>(lock.Data());
        dm->dmPaperSize = DMPAPER_A3;
        dm->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);  // the number, not a custom size
        dm->dmDefaultSource = DMBIN_LOWER;
        dm->dmDuplex = DMDUP_VERTICAL;
        dm->dmCopies = 2;
        dm->dmCollate = DMCOLLATE_TRUE;
        dm->dmColor = DMCOLOR_MONOCHROME;
        dm->dmOrientation = DMORIENT_LANDSCAPE;
    }
    Printer().SetPrinter(device.data(), nullptr, nullptr, h);
    // The job is found again by its title, so the time in milliseconds sets it apart from other
    // jobs on the server.
    const QString title = QStringLiteral("qv-job-%1").arg(QDateTime::currentMSecsSinceEpoch());
    Printer().SetTitle(title);
    Printer().BeginDoc();
    Printer().Canvas().TextOut(100, 100, QStringLiteral("一"));
    Printer().NewPage();
    Printer().Canvas().TextOut(100, 100, QStringLiteral("二"));
    Printer().EndDoc();

    const std::map<std::string, std::string> job = test::CupsJobAttributes(title);
    ASSERT_FALSE(job.empty()) << "job not found";
    EXPECT_EQ(job.at("media"), "iso_a3_297x420mm");
    // A PPD queue takes tray, paper and duplex from its own options.
    EXPECT_EQ(job.at("InputSlot"), "Tray2");
    EXPECT_EQ(job.at("PageSize"), "A3");
    EXPECT_EQ(job.at("Duplex"), "DuplexNoTumble");
    EXPECT_EQ(job.at("ColorModel"), "Gray");
    EXPECT_EQ(job.count("OptionLowerTray"), 0u) << "installed options are the queue's own";
    EXPECT_EQ(job.at("sides"), "two-sided-long-edge");
    EXPECT_EQ(job.at("copies"), "2");
    EXPECT_EQ(job.at("multiple-document-handling"), "separate-documents-collated-copies");
    EXPECT_EQ(job.at("print-color-mode"), "monochrome");
    EXPECT_EQ(job.at("orientation-requested"), "landscape");
    EXPECT_EQ(job.at("document-format-supplied"), "application/pdf");

    // The file: queue wrote the PDF it received.
    QFile out(ServerDir() + QStringLiteral("/out/colorlaser.prn"));
    // The queue writes its file after EndDoc has returned, so this waits up to 100 * 100 ms, ten
    // seconds, for the first bytes.
    for (int i = 0; i < 100 && out.size() == 0; ++i) QThread::msleep(100);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5) == "%PDF-");
}

TEST_F(Cups, JobThatCannotReachTheServerRaisesAPrinterError) {
    // Other suites share this server, so the failure comes from this process's side: the
    // server goes away between BeginDoc and EndDoc.
    Printer().SetPrinter(kDot.c_str(), nullptr, nullptr, 0);
    Printer().BeginDoc();
    cupsSetServer("/nonexistent/qv/cups.sock");
    // BeginDoc and the page succeed without the server; sending the job in EndDoc is what fails.
    EXPECT_THROW(Printer().EndDoc(), EPrinter);
    cupsSetServer(nullptr);
    // A failed job is over all the same: the printer is free for the next one, and the page that
    // BeginDoc opened still counts.
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(Printer().LastJobPageCount(), 1);
}

TEST(CupsUnreachable, GivesAnEmptyListNotAnError) {
    cupsSetServer("/nonexistent/qv/cups.sock");
    // The reset comes after the switch, so the list is built from the unreachable server and not
    // from queues known earlier.
    PrintingSystem::Reset();
    EXPECT_EQ(Printer().Printers(), QStringList{PrintingSystem::PdfPrinterName()});
    EXPECT_EQ(DeviceCapabilitiesW(u"QV_ColorLaser", nullptr, DC_PAPERS, nullptr, nullptr), -1);
    // Drops the empty result, so that later tests in this process ask the real server again.
    PrintingSystem::Reset();
    cupsSetServer(nullptr);
}

}  // namespace
}  // namespace qv
