#pragma once

// A cupsd of one test's own, started through the project's harness: the queues it adds,
// removes or loses are seen by no other suite. libcups talks to it while it runs.

#include <cups/cups.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qv::test {

class PrivateCupsd {
  public:
    // `tag` names the server folder, qv-TAG-PID in the temporary folder (short: the socket path
    // is limited).
    explicit PrivateCupsd(const QString& tag)
        : dir_(QDir::temp().filePath(
              QStringLiteral("qv-%1-%2").arg(tag).arg(QCoreApplication::applicationPid()))) {
        QProcess harness;
        harness.start(QStringLiteral("bash"), {Harness(), QStringLiteral("start"), dir_});
        if (!harness.waitForFinished(60000) || harness.exitCode() != 0) {
            error_ = QString::fromLocal8Bit(harness.readAllStandardError());
            return;
        }
        saved_ = qgetenv("CUPS_SERVER");
        const QByteArray socket = Socket().toLocal8Bit();
        qputenv("CUPS_SERVER", socket);
        cupsSetServer(socket.constData());
        running_ = true;
    }
    ~PrivateCupsd() {
        if (!running_) return;
        Stop();
        qputenv("CUPS_SERVER", saved_);
        cupsSetServer(saved_.isEmpty() ? nullptr : saved_.constData());
    }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    bool Running() const { return running_; }
    // Why it did not start.
    const QString& Error() const { return error_; }
    QString Socket() const { return dir_ + QStringLiteral("/cups.sock"); }
    // The server goes away; libcups still points at its socket.
    void Stop() const {
        QProcess::execute(QStringLiteral("bash"), {Harness(), QStringLiteral("stop"), dir_});
    }
    bool Lpadmin(QStringList args) const {
        args.prepend(Socket());
        args.prepend(QStringLiteral("-h"));
        return QProcess::execute(QStringLiteral("lpadmin"), args) == 0;
    }

  private:
    static QString Harness() { return QStringLiteral(QV_SOURCE_DIR "/scripts/cupsd-harness.sh"); }

    QString dir_;
    QString error_;
    QByteArray saved_;
    bool running_ = false;
};

}  // namespace qv::test
