// Memory and file streams.

#include "platform/core/Streams.h"

#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

// One stream is carried through all steps, so each expectation depends on the position and size
// left by the one before.
TEST(MemoryStreamTest, ReadsWritesSeeksAndResizes) {
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    EXPECT_EQ(s.Size(), 6);
    EXPECT_EQ(s.Position(), 6);
    // Two bytes back from a size of 6 gives position 4.
    EXPECT_EQ(s.Seek(-2, TSeekOrigin::soEnd), 4);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 2);  // short read at the end
    EXPECT_EQ(QByteArray(buf, 2), "ef");
    s.SetPosition(1);
    // Writing inside the data overwrites it and leaves the size at 6.
    s.WriteBuffer("XY", 2);
    EXPECT_EQ(s.Bytes(), "aXYdef");
    s.SetSize(8);
    EXPECT_EQ(s.Bytes(), QByteArray("aXYdef\0\0", 8));
    // The position was 3 after the last write, beyond the new size, so shrinking pulls it back to
    // 2.
    s.SetSize(2);
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(s.Bytes(), "aX");
    s.SetPosition(0);
    // Unlike Read, ReadBuffer insists on the full count, and only 2 bytes are there.
    EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
    EXPECT_THROW(s.Seek(-1, TSeekOrigin::soBeginning), EReadError);
}

TEST(MemoryStreamTest, WritingPastTheEndZeroFillsTheGap) {
    TMemoryStream shrunk(QByteArray("abcdef"));
    shrunk.SetSize(2);  // "cdef" stays in the buffer, but is no longer data
    // Moving past the end does not grow the stream; the write at 4 does, and bytes 2 and 3 must
    // read as zero.
    shrunk.SetPosition(4);
    shrunk.WriteBuffer("X", 1);
    EXPECT_EQ(shrunk.Bytes(), QByteArray("ab\0\0X", 5));
    TMemoryStream empty;
    empty.SetPosition(3);
    empty.WriteBuffer("Y", 1);
    EXPECT_EQ(empty.Bytes(), QByteArray("\0\0\0Y", 4));
}

TEST(MemoryStreamTest, CopyFromCopiesAllOrACount) {
    TMemoryStream source(QByteArray("0123456789"));
    TMemoryStream dest;
    source.SetPosition(7);
    EXPECT_EQ(dest.CopyFrom(source, 0), 10);  // 0: everything from the start
    EXPECT_EQ(dest.Bytes(), "0123456789");
    source.SetPosition(8);
    // Only 2 bytes remain after position 8, so a count of 5 raises instead of copying less.
    EXPECT_THROW(dest.CopyFrom(source, 5), EReadError);
}

TEST(FileStreamTest, CreatesOpensAndReportsFailures) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.bin");
    {
        // The inner block closes the file before it is opened again for reading.
        TFileStream out(path, fmCreate | fmShareDenyNone);
        out.WriteBuffer("hello", 5);
    }
    {
        TFileStream in(path, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(in.Size(), 5);
        EXPECT_EQ(in.ReadAll(), "hello");
        EXPECT_THROW(in.WriteBuffer("x", 1), EWriteError);
    }
    {
        TFileStream again(path, fmCreate);  // replaces the old contents
        EXPECT_EQ(again.Size(), 0);
    }
    EXPECT_THROW(TFileStream(dir.filePath("missing.bin"), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(dir.filePath("missing.bin"), fmOpenReadWrite), EFOpenError);
    // Opening for reading and writing must not create a file that was missing.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.bin")));
    EXPECT_THROW(TFileStream(dir.filePath("no/such/dir/x.bin"), fmCreate), EFCreateError);
}

}  // namespace
}  // namespace qv
