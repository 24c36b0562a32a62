#pragma once

// Printing one page on the component's queue of the private cupsd, reading back its job and
// the data the queue wrote.

#include "platform/graphics/dc/Canvas.h"
#include "platform/printing/Printer.h"
#include "printer/qvSetPrinter.h"
#include "tests/printing/CupsJobs.h"

#include <QDateTime>
#include <QFileInfo>

#include <cups/raster.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <string>

namespace qv::test {

// What a queue of the test cupsd wrote for its device (after its filters).
inline QString OutputFile(const QString& queue) {
    return QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath() +
           QStringLiteral("/out/%1.prn").arg(queue);
}

// Tests printing to the same queue run in other processes at the same time; the queue's one
// output file is theirs one after another.
class QueueLock {
  public:
    explicit QueueLock(const QString& queue)
        : fd_(::open((OutputFile(queue) + QStringLiteral(".lock")).toLocal8Bit().constData(),
                     O_CREAT | O_RDWR, 0600)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~QueueLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

  private:
    int fd_;
};

// The first page header of a raster file.
inline std::map<QString, QString> RasterHeader(const QString& file) {
    std::map<QString, QString> fields;
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0) return fields;
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    cups_page_header2_t h{};
    if (raster != nullptr && cupsRasterReadHeader2(raster, &h) != 0) {
        fields["PageSize"] = QStringLiteral("%1x%2").arg(h.PageSize[0]).arg(h.PageSize[1]);
        fields["MediaPosition"] = QString::number(h.MediaPosition);
        fields["Duplex"] = QString::number(h.Duplex);
        fields["Tumble"] = QString::number(h.Tumble);
        fields["cupsColorSpace"] = QString::number(h.cupsColorSpace);
    }
    if (raster != nullptr) cupsRasterClose(raster);
    ::close(fd);
    return fields;
}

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
