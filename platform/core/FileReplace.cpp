// Replacing a file through a locked temporary file beside it.

#include "platform/core/FileReplace_p.h"

#include "platform/core/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

// Temporary files are named "<name>.qvtmp-<random>" and locked while a save writes them.
QString TemporaryPrefix(const QFileInfo& target) {
    return target.fileName() + QStringLiteral(".qvtmp-");
}

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

// A temporary file that nobody holds locked belongs to a save that was interrupted.
void RemoveStaleTemporaries(const QFileInfo& target) {
    const QDir dir = target.absoluteDir();
    const QString prefix = TemporaryPrefix(target);
    // Compared by prefix, not by a wildcard pattern: the file's own name may hold '*' or '['.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix)) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        Descriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        ::unlink(path.constData());
    }
}

bool SameFile(int fd, const QByteArray& path) {
    struct stat byFd {};
    struct stat byPath {};
    return ::fstat(fd, &byFd) == 0 && ::stat(path.constData(), &byPath) == 0 &&
           byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

void ReplaceFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    const auto cannotCreate = [&](int error) {
        return EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, SystemError(error)));
    };
    if (target.isDir()) throw cannotCreate(EISDIR);
    RemoveStaleTemporaries(target);

    QByteArray temporary;
    int fd = -1;
    // A cleaner of another process may take a new file before it is locked: start again then.
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = QFile::encodeName(target.absoluteDir().filePath(
            TemporaryPrefix(target) +
            QString::number(QRandomGenerator::global()->generate64(), 36)));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            throw cannotCreate(errno);
        }
        if (::flock(fd, LOCK_EX) != 0 || !SameFile(fd, temporary)) {
            ::close(fd);
            fd = -1;
            if (attempt >= 100) throw cannotCreate(EAGAIN);
        }
    }
    Descriptor file(fd);
    struct Remover {
        const QByteArray& path;
        bool keep = false;
        ~Remover() {
            if (!keep) ::unlink(path.constData());
        }
    } remover{temporary};

    // The new file keeps the permissions of the file it replaces. A symbolic link is replaced
    // itself, not its target, so the target's permissions do not pass to the new file.
    struct stat old {};
    if (::lstat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file.Get(), old.st_mode & 07777);
    if (!WriteAll(file.Get(), bytes.constData(), bytes.size()) || ::fsync(file.Get()) != 0) {
        throw EWriteError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(path, SystemError(errno)));
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        throw cannotCreate(errno);
    }
    remover.keep = true;
}

}  // namespace qv
