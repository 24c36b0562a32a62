// Files replaced whole, and written through file streams, when the disk fills or the writer
// dies part-way.

#include "platform/core/FileReplace_p.h"
#include "platform/core/Streams.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

TEST(FileReplaceTest, ASaveKilledPartWayLeavesTheOldFileAndTheNextSaveCleansUp) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.qvp"));
    ReplaceFile(path, "old settings");

    // The child dies of the file-size signal in the middle of writing the new file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            ReplaceFile(path, QByteArray(1 << 20, 'n'));
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    EXPECT_EQ(Contents(path), "old settings");
    ASSERT_EQ(Entries(dir).size(), 2) << "the killed save left its temporary file";

    ReplaceFile(path, "new settings");
    EXPECT_EQ(Contents(path), "new settings");
    EXPECT_EQ(Entries(dir), QStringList{"settings.qvp"});
}

TEST(FileReplaceTest, AFullDiskRaisesAWriteErrorFromEveryWriter) {
    QTemporaryDir dir;
    const QByteArray big(1 << 16, 'x');
    test::FileSizeLimit full(1024);
    EXPECT_THROW(ReplaceFile(dir.filePath(QStringLiteral("replaced")), big), EWriteError);
    EXPECT_TRUE(Entries(dir).isEmpty());
    // A file stream writes unbuffered: the failing write is the one that reports it.
    EXPECT_THROW(TMemoryStream(big).SaveToFile(dir.filePath(QStringLiteral("stream"))),
                 EWriteError);
}

// What is replaced gives its permissions: a file its own, a symbolic link none (the link goes,
// its target stays as it was and lends the new file nothing).
TEST(FileReplaceTest, PermissionsComeFromWhatIsReplaced) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0604), 0);
    {
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("target");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0751), 0);
    ASSERT_TRUE(QFile::link(target, link));
    const mode_t mask = ::umask(022);
    ::umask(mask);

    ReplaceFile(file, "new");
    ReplaceFile(link, "through the link");
    const auto mode = [](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mode;
    };
    EXPECT_EQ(mode(file) & 07777, 0604u);
    EXPECT_TRUE(S_ISREG(mode(link)));
    EXPECT_EQ(mode(link) & 07777, 0666u & ~mask);
    EXPECT_EQ(Contents(link), "through the link");
    EXPECT_EQ(Contents(target), "target");
    EXPECT_EQ(mode(target) & 07777, 0751u);
}

}  // namespace
}  // namespace qv
