// A CUPS queue that goes away before printing, or whose details cannot be read, on a private
// cupsd that the test may stop.

#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "tests/integration/PrintFixture.h"
#include "tests/support/MissingService.h"
#include "tests/support/PrivateCupsd.h"
#include "tests/support/RecordingApplication.h"

#include <cups/cups.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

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
        // Reading the name back proves that the queue was found; otherwise the test would fail
        // later for the wrong reason. A failed ASSERT here leaves this helper, not the test that
        // called it.
        ASSERT_EQ(settings.PrinterName(), queue);
        ASSERT_TRUE(settings.SetPaperNumber(DMPAPER_A3));
        prev.SetqvSetPrinter(&settings);
        RecordPages(prev, 2);
    }

    void ExpectRaisedNaming(TqvPrev& prev, const QString& queue) {
        try {
            prev.Print();
            ADD_FAILURE() << "printed although " << queue.toStdString() << " cannot be had";
        } catch (const EPrinter& e) {
            EXPECT_TRUE(e.Message().contains(queue)) << e.Message().toStdString();
        }
        EXPECT_FALSE(Printer().Printing());
        EXPECT_TRUE(PrintingSystem::LastPdfPrinterFile().isEmpty());
    }

    // What the server's default queue was given: its device file and the server's job list.
    void ExpectNoJobAnywhere() {
        const QString deviceFile =
            QFileInfo(server_->Socket()).dir().filePath(QStringLiteral("out/colorlaser.prn"));
        EXPECT_FALSE(QFileInfo::exists(deviceFile)) << deviceFile.toStdString();
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < n; ++i) ADD_FAILURE() << "job on " << jobs[i].dest;
        cupsFreeJobs(n, jobs);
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

// libcups asks for such a queue's details by an unescaped resource, which the server refuses
// ("Forbidden"); the queue is still listed. It also rejects jobs, as where it was seen.
const QString kUnreadable = QStringLiteral("<h1>Name");

class UnreadableCupsQueue : public VanishingCups {
  protected:
    void SetUp() override {
        VanishingCups::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(Lpadmin({"-p", kUnreadable, "-E", "-v", "file:///dev/null", "-P", kPpd}));
        ASSERT_EQ(QProcess::execute(QStringLiteral("cupsreject"),
                                    {QStringLiteral("-h"), server_->Socket(), kUnreadable}),
                  0);
        PrintingSystem::RefreshPrinters();
        ASSERT_TRUE(Printer().Printers().contains(kUnreadable));
    }
};

TEST_F(UnreadableCupsQueue, ThePrinterObjectRaisesNamingItAndPrintsNowhere) {
    Printer().SetPrinterIndex(static_cast<int>(Printer().Printers().indexOf(kUnreadable)));
    try {
        Printer().BeginDoc();
        Printer().EndDoc();
        ADD_FAILURE() << "printed although the chosen queue cannot be read";
    } catch (const EPrinter& e) {
        EXPECT_TRUE(e.Message().contains(kUnreadable)) << e.Message().toStdString();
    }
    EXPECT_FALSE(Printer().Printing());
    // Still the chosen queue, not the default one copied back.
    EXPECT_EQ(Printer().Printers().value(Printer().PrinterIndex()), kUnreadable);
    ExpectNoJobAnywhere();
}

TEST_F(UnreadableCupsQueue, APreviewPrintRaisesNamingItAndPrintsNowhere) {
    TqvSetPrinter settings(nullptr);
    TqvPrev prev(nullptr);
    SetUpDocument(settings, prev, QStringLiteral("QV_ColorLaser"));
    // Choosing it already says so; the choice stays.
    try {
        settings.SetPrinterName(kUnreadable);
        ADD_FAILURE() << "chose a queue whose details cannot be read without a word";
    } catch (const EPrinter& e) {
        EXPECT_TRUE(e.Message().contains(kUnreadable)) << e.Message().toStdString();
    }
    EXPECT_EQ(settings.PrinterName(), kUnreadable);

    ExpectRaisedNaming(prev, kUnreadable);
    EXPECT_EQ(settings.PrinterName(), kUnreadable);
    ExpectNoJobAnywhere();
}

}  // namespace
}  // namespace qv::test
