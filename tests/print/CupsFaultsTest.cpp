// A CUPS queue that goes away before printing, on a private cupsd that the test may stop.

#include "PrintFixture.h"
#include "platform/core/Exception.h"
#include "tests/support/RecordingApplication.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdlib>

namespace qv::test {
namespace {

// Records a two-page A3 document for a queue, takes away the queue or its whole server, and
// expects Print to raise an EPrinter that names the queue. Each test starts a server of its own
// through the harness script, since it removes queues or stops the server. After each such change
// it sleeps for kPastTheCache, so that the backend asks the server again and does not answer from
// what it remembers. The component's settings are compared before and after the failure, which
// must leave them alone.
const QString kHarness = QStringLiteral(QV_SOURCE_DIR "/scripts/cupsd-harness.sh");
const QString kPpd = QStringLiteral(QV_SOURCE_DIR "/tests/data/printing/qv-colorlaser.ppd");
// Longer than the CUPS backend keeps what it learnt about the server.
constexpr unsigned long kPastTheCache = 2200;

class VanishingCups : public PrintJob {
  protected:
    // Takes the place of the base class's set-up without calling it, so no described printers are
    // installed and app_ stays null.
    void SetUp() override {
        // The process id gives each running test process its own folder and socket.
        dir_ = QStringLiteral("/tmp/qv-flt-%1").arg(QCoreApplication::applicationPid());
        QProcess harness;
        harness.start(QStringLiteral("bash"), {kHarness, QStringLiteral("start"), dir_});
        // Covers bash not starting, a run longer than 60 s and a failing script; each of them
        // skips the test.
        if (!harness.waitForFinished(60000) || harness.exitCode() != 0) {
            GTEST_SKIP() << "no private cupsd: " << harness.readAllStandardError().toStdString();
        }
        saved_ = qEnvironmentVariable("CUPS_SERVER");
        const QByteArray socket = (dir_ + QStringLiteral("/cups.sock")).toLocal8Bit();
        setenv("CUPS_SERVER", socket.constData(), 1);
        // The environment variable alone may come too late, because libcups keeps a server name it
        // has already looked up. The reset then drops what PrintingSystem learnt from the server
        // before.
        cupsSetServer(socket.constData());
        PrintingSystem::Reset();
        scoped_ = std::make_unique<TScopedApplication>(std::make_unique<TRecordingApplication>());
    }
    void TearDown() override {
        scoped_.reset();
        StopServer();
        const QByteArray saved = saved_.toLocal8Bit();
        setenv("CUPS_SERVER", saved.constData(), 1);
        // A null pointer, unlike an empty string, sends libcups back to looking up its default.
        cupsSetServer(saved.isEmpty() ? nullptr : saved.constData());
        PrintingSystem::Reset();
    }
    // Also runs from TearDown after a test has already stopped its server, so the script's result
    // is ignored.
    void StopServer() {
        if (!dir_.isEmpty())
            QProcess::execute(QStringLiteral("bash"), {kHarness, QStringLiteral("stop"), dir_});
    }
    bool Lpadmin(QStringList args) {
        // Prepended in reverse order: the arguments end up as -h, the socket, then the caller's
        // own. A program that cannot be started or crashes gives a negative result and so counts
        // as failure.
        args.prepend(dir_ + QStringLiteral("/cups.sock"));
        args.prepend(QStringLiteral("-h"));
        return QProcess::execute(QStringLiteral("lpadmin"), args) == 0;
    }

    // A3 settings on `queue`, a two-page document recorded with them.
    void SetUpDocument(TqvSetPrinter& settings, TqvPrev& prev, const QString& queue) {
        settings.SetName(QStringLiteral("Report"));
        settings.SetPrinterName(queue);
        ASSERT_EQ(settings.PrinterName(), queue);
        ASSERT_TRUE(settings.SetPaperNumber(DMPAPER_A3));
        // Attached before the pages are recorded, because the document takes its sheet size from
        // these settings.
        prev.SetqvSetPrinter(&settings);
        RecordPages(prev, 2);
    }

    void ExpectRaisedNaming(TqvPrev& prev, const QString& queue) {
        try {
            // Must not return. An exception of another type is not caught here and fails the test
            // as well.
            prev.Print();
            ADD_FAILURE() << "printed although " << queue.toStdString() << " is gone";
        } catch (const EPrinter& e) {
            EXPECT_TRUE(e.Message().contains(queue)) << e.Message().toStdString();
        }
        // The failed job may not leave the printer in its printing state, nor may the document
        // have gone to the PDF printer in place of the lost queue.
        EXPECT_FALSE(Printer().Printing());
        EXPECT_TRUE(PrintingSystem::LastPdfPrinterFile().isEmpty());
    }

    QString dir_;
    QString saved_;
};

TEST_F(VanishingCups, ARemovedQueueRaisesNamingItAndKeepsItsSettings) {
    const QString queue = QStringLiteral("QV_Removed");
    ASSERT_TRUE(Lpadmin({"-p", queue, "-E", "-v", "file:///dev/null", "-P", kPpd}));
    QThread::msleep(kPastTheCache);
    TqvSetPrinter settings(nullptr);
    TqvPrev prev(nullptr);
    SetUpDocument(settings, prev, queue);
    // Taken while the queue still exists, as the reference for the settings after the failure.
    const QByteArray image = settings.DevData();

    ASSERT_TRUE(Lpadmin({"-x", queue}));
    QThread::msleep(kPastTheCache);
    ExpectRaisedNaming(prev, queue);
    EXPECT_EQ(settings.DevData(), image);
    EXPECT_EQ(settings.dsPrinterName(), queue);

    // The queue is back: its settings are still the component's own.
    ASSERT_TRUE(Lpadmin({"-p", queue, "-E", "-v", "file:///dev/null", "-P", kPpd}));
    QThread::msleep(kPastTheCache);
    // No setter was called since the queue vanished, so name and paper come from what the
    // component kept.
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
    QThread::msleep(kPastTheCache);
    ExpectRaisedNaming(prev, queue);
    EXPECT_EQ(settings.DevData(), image);
    EXPECT_EQ(settings.dsPrinterName(), queue);
}

}  // namespace
}  // namespace qv::test
