// A CUPS queue that goes away before printing, on a private cupsd that the test may stop.

#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "tests/integration/PrintFixture.h"
#include "tests/support/MissingService.h"
#include "tests/support/PrivateCupsd.h"
#include "tests/support/RecordingApplication.h"

#include <memory>

namespace qv::test {
namespace {

const QString kPpd = QStringLiteral(QV_SOURCE_DIR "/tests/data/printing/qv-colorlaser.ppd");

class VanishingCups : public PrintJob {
  protected:
    void SetUp() override {
        server_ = std::make_unique<PrivateCupsd>(QStringLiteral("flt"));
        if (!server_->Running())
            QV_MISSING_SERVICE("no private cupsd: " + server_->Error().toStdString());
        PrintingSystem::Reset();
        scoped_ = std::make_unique<TScopedApplication>(std::make_unique<TRecordingApplication>());
    }
    void TearDown() override {
        scoped_.reset();
        server_.reset();
        PrintingSystem::Reset();
    }
    void StopServer() { server_->Stop(); }
    bool Lpadmin(const QStringList& args) { return server_->Lpadmin(args); }

    // A3 settings on `queue`, a two-page document recorded with them.
    void SetUpDocument(TqvSetPrinter& settings, TqvPrev& prev, const QString& queue) {
        settings.SetName(QStringLiteral("Report"));
        settings.SetPrinterName(queue);
        ASSERT_EQ(settings.PrinterName(), queue);
        ASSERT_TRUE(settings.SetPaperNumber(DMPAPER_A3));
        prev.SetqvSetPrinter(&settings);
        RecordPages(prev, 2);
    }

    void ExpectRaisedNaming(TqvPrev& prev, const QString& queue) {
        try {
            prev.Print();
            ADD_FAILURE() << "printed although " << queue.toStdString() << " is gone";
        } catch (const EPrinter& e) {
            EXPECT_TRUE(e.Message().contains(queue)) << e.Message().toStdString();
        }
        EXPECT_FALSE(Printer().Printing());
        EXPECT_TRUE(PrintingSystem::LastPdfPrinterFile().isEmpty());
    }

    std::unique_ptr<PrivateCupsd> server_;
};

TEST_F(VanishingCups, ARemovedQueueRaisesNamingItAndKeepsItsSettings) {
    const QString queue = QStringLiteral("QV_Removed");
    ASSERT_TRUE(Lpadmin({"-p", queue, "-E", "-v", "file:///dev/null", "-P", kPpd}));
    TqvSetPrinter settings(nullptr);
    TqvPrev prev(nullptr);
    SetUpDocument(settings, prev, queue);
    const QByteArray image = settings.DevData();

    ASSERT_TRUE(Lpadmin({"-x", queue}));
    ExpectRaisedNaming(prev, queue);
    EXPECT_EQ(settings.DevData(), image);
    EXPECT_EQ(settings.dsPrinterName(), queue);
    // Saved now, the settings keep the user's choice.
    EXPECT_EQ(settings.PrinterName(), queue);
    EXPECT_TRUE(ComponentToText(settings).contains(QStringLiteral("PrinterName = 'QV_Removed'")));

    // The queue is back: its settings are still the component's own.
    ASSERT_TRUE(Lpadmin({"-p", queue, "-E", "-v", "file:///dev/null", "-P", kPpd}));
    EXPECT_EQ(settings.PrinterName(), queue);
    EXPECT_EQ(settings.PaperNumber(), DMPAPER_A3);
}

TEST_F(VanishingCups, AStoppedServerRaisesNamingTheQueueAndKeepsItsSettings) {
    const QString queue = QStringLiteral("QV_ColorLaser");
    TqvSetPrinter settings(nullptr);
    TqvPrev prev(nullptr);
    SetUpDocument(settings, prev, queue);
    const QByteArray image = settings.DevData();

    StopServer();
    ExpectRaisedNaming(prev, queue);
    EXPECT_EQ(settings.DevData(), image);
    EXPECT_EQ(settings.dsPrinterName(), queue);
    EXPECT_EQ(settings.PrinterName(), queue);
}

}  // namespace
}  // namespace qv::test
