#pragma once

// Reading back what the private cupsd of the "cupsd" test fixture received.

#include <cups/cups.h>

#include <QString>
#include <QThread>

#include <map>
#include <string>

namespace qv::test {

// The IPP attributes of the job with this title, waiting up to ten seconds for it to appear
// among the jobs `which` selects (empty when it never does).
inline std::map<std::string, std::string> CupsJobAttributes(const QString& title,
                                                            int which = CUPS_WHICHJOBS_COMPLETED) {
    std::map<std::string, std::string> result;
    for (int attempt = 0; attempt < 100 && result.empty(); ++attempt) {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, which);
        int id = 0;
        for (int i = 0; i < n; ++i) {
            if (QString::fromUtf8(jobs[i].title) == title) id = jobs[i].id;
        }
        cupsFreeJobs(n, jobs);
        if (id == 0) {
            QThread::msleep(100);
            continue;
        }
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     "ipp://localhost/");
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            if (ippGetName(a) == nullptr) continue;
            char value[1024];
            ippAttributeString(a, value, sizeof value);
            result[ippGetName(a)] = value;
        }
        ippDelete(response);
    }
    return result;
}

}  // namespace qv::test
