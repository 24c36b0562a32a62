// A document printed to a queue of the private cupsd that the "cupsd" test fixture starts.

#include "platform/printing/DevMode.h"
#include "tests/integration/PrintFixture.h"
#include "tests/support/CupsJobs.h"
#include "tests/support/RecordingApplication.h"

#include <cups/cups.h>

#include <QDateTime>
#include <QThread>

#include <map>
#include <string>

namespace qv::test {
namespace {

// Prints a recorded three-page A3 document to a CUPS queue and checks the job as the scheduler
// reports it. Without CUPS_SERVER the fixture skips; otherwise it resets the printing system
// before installing the recording application. It does not call PrintJob::SetUp, so the described
// laser is not put in place here.
class CupsPrintJob : public PrintJob {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "needs the cupsd fixture";
        PrintingSystem::Reset();
        scoped_ = std::make_unique<TScopedApplication>(std::make_unique<TRecordingApplication>());
    }
};

TEST_F(CupsPrintJob, JobArrivesOnTheQueueWithItsMedia) {
    TqvSetPrinter settings(nullptr);
    settings.SetPrinterName(QStringLiteral("QV_ColorLaser"));
    ASSERT_TRUE(settings.SetPaperNumber(DMPAPER_A3));
    TqvPrev prev(nullptr);
    prev.SetqvSetPrinter(&settings);
    // The millisecond time tells this job from earlier ones, because the lookup by title below
    // also covers finished jobs.
    const QString title = QStringLiteral("qv-print-%1").arg(QDateTime::currentMSecsSinceEpoch());
    prev.SetTitle(title);
    RecordPages(prev, 3);
    // Sizes are in tenths of a millimetre: 297 x 420 mm gives 2970 x 4200.
    EXPECT_NEAR(prev.PaperWidth(), 2970, 1);  // the document was laid out on A3
    EXPECT_NEAR(prev.PaperHeight(), 4200, 1);
    prev.Print();
    EXPECT_EQ(Printer().LastJobPageCount(), 3);

    const std::map<std::string, std::string> job = CupsJobAttributes(title, CUPS_WHICHJOBS_ALL);
    ASSERT_FALSE(job.empty()) << "job not found";
    EXPECT_EQ(job.at("media"), "iso_a3_297x420mm");
    EXPECT_EQ(job.at("document-format-supplied"), "application/pdf");
}

}  // namespace
}  // namespace qv::test
