#pragma once

// Printing one page on the component's queue of the private cupsd and reading back its job.

#include "platform/graphics/Canvas.h"
#include "platform/printing/Printer.h"
#include "printer/qvSetPrinter.h"
#include "tests/printing/CupsJobs.h"

#include <QDateTime>

#include <map>
#include <string>

namespace qv::test {

// Prints one page with the component's settings and answers the finished job's attributes
// (empty when the job never finished).
inline std::map<std::string, std::string> PrintOnePage(TqvSetPrinter& printer) {
    printer.CallSetting();
    const QString title = QStringLiteral("qv-page-%1").arg(QDateTime::currentMSecsSinceEpoch());
    Printer().SetTitle(title);
    Printer().BeginDoc();
    Printer().Canvas().TextOut(100, 100, QStringLiteral("page"));
    Printer().EndDoc();
    return CupsJobAttributes(title);
}

}  // namespace qv::test
