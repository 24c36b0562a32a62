// When the CUPS backend asks the server again: on a refresh and on a change of server, never
// because time passed.

#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/Spooler_p.h"
#include "tests/support/MissingService.h"
#include "tests/support/PrintingFixture.h"
#include "tests/support/PrivateCupsd.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

// Asks CUPS for printers and paper counts, changes the server or its queues in between, and checks
// which calls make the answers change. The first test needs CUPS_SERVER and switches away from it
// and back with cupsSetServer. The fixture tests add and remove queues, so they start a server of
// their own. PrintingSystem is state of the whole process, so it is reset before and after each
// test to keep one test's lookups out of the next.
const QString kPpd = QStringLiteral(QV_SOURCE_DIR "/tests/data/printing/qv-colorlaser.ppd");

// With a null output buffer DC_PAPERS gives just the number of papers, or -1 when the printer is
// not known.
int32_t PaperCount(const char16_t* printer) {
    return DeviceCapabilitiesW(printer, nullptr, DC_PAPERS, nullptr, nullptr);
}

// The printer names one spooler enumeration gives.
QStringList Enumerated() {
    // The first call has no room for anything and only reports the bytes needed, so its result is
    // not checked.
    uint32_t needed = 0;
    uint32_t count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed,
                  &count);
    std::vector<uint8_t> buffer(needed);
    EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4,
                              buffer.data(), needed, &needed, &count));
    QStringList names;
    for (uint32_t i = 0; i < count; ++i) {
        const auto& info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())[i];
        // The name pointers lead into buffer, so each name is copied before the buffer goes.
        names << QString::fromUtf16(info.pPrinterName);
    }
    return names;
}

TEST(CupsServerChange, TheQueuesOfTheOldServerAreForgotten) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "needs the cupsd fixture";
    PrintingSystem::Reset();
    ASSERT_EQ(PaperCount(u"QV_ColorLaser"), 8);
    // No reset or refresh follows: the change of server alone has to drop the eight papers known
    // from before.
    cupsSetServer("/nonexistent/qv/cups.sock");
    EXPECT_EQ(PaperCount(u"QV_ColorLaser"), -1);
    cupsSetServer(nullptr);  // CUPS_SERVER again
    EXPECT_EQ(PaperCount(u"QV_ColorLaser"), 8);
    PrintingSystem::Reset();
}

class CupsQueueChanges : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server_.Running())
            QV_MISSING_SERVICE("no private cupsd: " + server_.Error().toStdString());
        PrintingSystem::Reset();
    }
    void TearDown() override { PrintingSystem::Reset(); }
    bool Lpadmin(const QStringList& args) const { return server_.Lpadmin(args); }

    test::PrivateCupsd server_{QStringLiteral("rfr")};
};

TEST_F(CupsQueueChanges, AnAddedQueueShowsAfterARefreshAndARemovedOneGoes) {
    EXPECT_EQ(PaperCount(u"QV_Added"), -1);
    ASSERT_TRUE(Lpadmin({"-p", "QV_Added", "-E", "-v", "file:///dev/null", "-P", kPpd}));
    PrintingSystem::RefreshPrinters();
    EXPECT_EQ(PaperCount(u"QV_Added"), 8);

    ASSERT_TRUE(Lpadmin({"-x", "QV_Added"}));
    // No RefreshPrinters after the removal: enumerating is itself a refresh, and the lookup of the
    // single printer below must then agree with it.
    EXPECT_FALSE(Enumerated().contains(QStringLiteral("QV_Added")));
    EXPECT_EQ(PaperCount(u"QV_Added"), -1);

    // The printer object's list is a lookup too.
    ASSERT_TRUE(Lpadmin({"-p", "QV_Added", "-E", "-v", "file:///dev/null", "-P", kPpd}));
    EXPECT_TRUE(Printer().Printers().contains(QStringLiteral("QV_Added")));
    EXPECT_EQ(PaperCount(u"QV_Added"), 8);
}

}  // namespace
}  // namespace qv
