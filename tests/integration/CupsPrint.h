#pragma once

// Printing one page on the component's queue of the private cupsd, reading back its job and
// the data the queue wrote.

#include "platform/graphics/dc/Canvas.h"
#include "platform/printing/Printer.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/CupsJobs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cups/raster.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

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

// The first page header of a raster file (CUPS, PWG or Apple raster), and its page count.
inline std::map<QString, QString> RasterHeader(const QString& file) {
    std::map<QString, QString> fields;
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0) return fields;
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    cups_page_header2_t h{};
    int pages = 0;
    while (raster != nullptr && cupsRasterReadHeader2(raster, &h) != 0) {
        if (pages++ == 0) {
            fields["PageSize"] = QStringLiteral("%1x%2").arg(h.PageSize[0]).arg(h.PageSize[1]);
            fields["HWResolution"] =
                QStringLiteral("%1x%2").arg(h.HWResolution[0]).arg(h.HWResolution[1]);
            fields["MediaPosition"] = QString::number(h.MediaPosition);
            fields["Duplex"] = QString::number(h.Duplex);
            fields["Tumble"] = QString::number(h.Tumble);
            fields["cupsColorSpace"] = QString::number(h.cupsColorSpace);
            fields["cupsBitsPerColor"] = QString::number(h.cupsBitsPerColor);
        }
        std::vector<unsigned char> line(h.cupsBytesPerLine);
        bool complete = true;
        for (unsigned y = 0; y < h.cupsHeight && complete; ++y)
            complete = cupsRasterReadPixels(raster, line.data(), h.cupsBytesPerLine) != 0;
        if (!complete) break;
    }
    fields["Pages"] = QString::number(pages);
    if (raster != nullptr) cupsRasterClose(raster);
    ::close(fd);
    return fields;
}

// Where the driverless printer of the test cupsd keeps what it receives; a file "unavailable"
// there says why the harness could not start it.
inline QString EverywhereSpool() {
    return QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath() +
           QStringLiteral("/ipp/spool");
}

inline QString EverywhereUnavailable() {
    QFile reason(QFileInfo(EverywhereSpool()).absolutePath() + QStringLiteral("/unavailable"));
    return reason.open(QIODevice::ReadOnly) ? QString::fromUtf8(reason.readAll()).trimmed()
                                            : QString();
}

// The document the driverless printer received for a job with this title, waiting up to ten
// seconds for the printer to finish with it (empty when it never does).
inline QString EverywhereDocument(const QString& title) {
    const QDir spool(EverywhereSpool());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QStringList found =
            spool.entryList({QStringLiteral("*-%1.*.ipp").arg(title)}, QDir::Files);
        if (!found.isEmpty()) return spool.filePath(found.front().chopped(4));
        QThread::msleep(100);
    }
    return {};
}

// The job's IPP attributes as the driverless printer saw them, by their IPP names.
inline std::map<QString, QString> EverywhereJobAttributes(const QString& document) {
    std::map<QString, QString> attributes;
    QFile file(document + QStringLiteral(".ipp"));
    if (!file.open(QIODevice::ReadOnly)) return attributes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (!line.startsWith("IPP_") || eq < 0) continue;
        const QString name = QString::fromLatin1(line.mid(4, eq - 4)).toLower().replace(u'_', u'-');
        attributes[name] = QString::fromUtf8(line.mid(eq + 1));
    }
    return attributes;
}

// A job title no other job of the test cupsd has.
inline QString NewJobTitle() {
    return QStringLiteral("qv-page-%1").arg(QDateTime::currentMSecsSinceEpoch());
}

// Prints one page with the component's settings and answers the finished job's attributes
// (empty when the job never finished).
inline std::map<std::string, std::string> PrintOnePage(TqvSetPrinter& printer,
                                                       const QString& title = NewJobTitle()) {
    printer.CallSetting();
    Printer().SetTitle(title);
    Printer().BeginDoc();
    Printer().Canvas().TextOut(100, 100, QStringLiteral("page"));
    Printer().EndDoc();
    return CupsJobAttributes(title);
}

}  // namespace qv::test
