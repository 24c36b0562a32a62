// A document printed to a queue of the private cupsd that the "cupsd" test fixture starts.

#include "PrintFixture.h"
#include "platform/printing/DevMode.h"

#include <cups/cups.h>

#include <QDateTime>
#include <QThread>

#include <map>
#include <string>

namespace qv::test {
namespace {

// The attributes of the completed job with this title (empty when it never arrives).
std::map<std::string, std::string> JobAttributes(const QString& title) {
    std::map<std::string, std::string> result;
    // Up to 100 tries with a pause of 100 ms after each one that finds no such title, about 10 s
    // in all.
    for (int attempt = 0; attempt < 100 && result.empty(); ++attempt) {
        cups_job_t* jobs = nullptr;
        // Asks for finished jobs too, since a short job may be done before the first try.
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        int id = 0;
        for (int i = 0; i < n; ++i) {
            // The id is copied because the titles are freed with the list below. If several jobs
            // share the title, the last one listed counts.
            if (QString::fromUtf8(jobs[i].title) == title) id = jobs[i].id;
        }
        cupsFreeJobs(n, jobs);
        if (id == 0) {
            QThread::msleep(100);
            continue;
        }
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        // A job-id has to be accompanied by a printer-uri; this one names the server and no
        // particular queue.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     "ipp://localhost/");
        // Frees the request itself, so only the response is deleted below. Without a response the
        // loop has nothing to read and the next try follows.
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            // Attributes without a name only separate groups.
            if (ippGetName(a) == nullptr) continue;
            char value[1024];
            ippAttributeString(a, value, sizeof value);
            result[ippGetName(a)] = value;
        }
        ippDelete(response);
    }
    return result;
}

class CupsPrintJob : public PrintJob {
  protected:
    // Leaves out the base set-up, which would put described printers in place of the CUPS queues.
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
    // The milliseconds keep the title apart from those of earlier jobs, as the job is looked up by
    // title alone.
    const QString title = QStringLiteral("qv-print-%1").arg(QDateTime::currentMSecsSinceEpoch());
    prev.SetTitle(title);
    RecordPages(prev, 3);
    // In tenths of a millimetre; the tolerance of 1 allows for rounding to whole dots.
    EXPECT_NEAR(prev.PaperWidth(), 2970, 1);  // the document was laid out on A3
    EXPECT_NEAR(prev.PaperHeight(), 4200, 1);
    prev.Print();
    EXPECT_EQ(Printer().LastJobPageCount(), 3);

    const std::map<std::string, std::string> job = JobAttributes(title);
    ASSERT_FALSE(job.empty()) << "job not found";
    EXPECT_EQ(job.at("media"), "iso_a3_297x420mm");
    EXPECT_EQ(job.at("document-format-supplied"), "application/pdf");
}

}  // namespace
}  // namespace qv::test
