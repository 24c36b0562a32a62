// Streaming a text file gives the lines that loading the whole file into a list gives.

#include "platform/core/Strings.h"
#include "platform/core/TextFileReader_p.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

// Writes files with awkward line breaks and encodings, reads each through TTextFileReader and
// through TStringList, and expects the same lines. ReadAll joins the pieces in which long lines
// arrive and notes whether they were cut properly. Further tests cover which bytes settle the
// encoding when there is no mark, the cost of the first line in a large file, and a missing file.
// Many cases are sized from kBlock, so it has to follow the reader's block size or they no longer
// meet a boundary.
constexpr qsizetype kBlock = 64 * 1024;  // the reader's block: boundaries are worth a case

QByteArray Utf16Le(const QString& text) {
    // The byte order mark comes first, then each unit with its low byte ahead: あ, U+3042, becomes
    // 42 30. The loop goes over units, so a surrogate pair is written as two of them.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text)
        bytes.append(static_cast<char>(c.unicode() & 0xFF))
            .append(static_cast<char>(c.unicode() >> 8));
    return bytes;
}

struct Read {
    QStringList lines;
    bool piecesSound = true;  // bounded, and no piece of an unfinished line ends inside a pair
};

Read ReadAll(const QString& path) {
    Read read;
    TTextFileReader reader(path);
    QString piece;
    while (reader.NextLine(piece)) {
        QString line = piece;
        // MoreOfLine appends to line, so each entry is the total length after a piece. Totals of
        // 10, 20 and 23 stand for pieces of 10, 10 and 3 units.
        std::vector<qsizetype> ends{line.size()};
        while (reader.MoreOfLine(line)) ends.push_back(line.size());
        qsizetype start = 0;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            // The last piece may end in a high surrogate, since the file itself can hold an
            // unpaired one at the end of a line.
            const bool last = i + 1 == ends.size();
            if (ends[i] - start > TTextFileReader::PieceUnits ||
                (!last && line[ends[i] - 1].isHighSurrogate()))
                read.piecesSound = false;
            start = ends[i];
        }
        read.lines << line;
    }
    return read;
}

TEST(TextFileReaderTest, GivesTheLinesOfAWholeFileLoad) {
    const QString pair = QString::fromUcs4(U"\U00020B9F");  // 𠮟, a surrogate pair
    // The lengths place the critical bytes exactly. kBlock - 1 letters put CR in the last byte of
    // the first block and LF in the next block. In the UTF-16 pair case the mark and the letters
    // take 65534 bytes, so the pair's first half ends the block. In the case of the window cut in
    // a sequence, 65536 bytes hold 21845 characters of three bytes and one byte of the next.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"every line break", "a\r\nb\rc\nd"},
        {"empty lines", "\n\n\r\n\r"},
        {"no break at the end", "one\ntwo"},
        {"CR and LF in two blocks", QByteArray(kBlock - 1, 'x') + "\r\ny\r\n"},
        {"UTF-8 sequence across blocks", QByteArray(kBlock - 1, 'a') + "あいう\n"},
        {"Shift_JIS across blocks", QByteArray(kBlock - 1, 'a') + "\x82\xA0\x82\xA2\n"},
        {"Shift_JIS at the very end", QByteArray(3 * kBlock, 'a') + "\x82\xA0"},
        {"UTF-8 first met in a later block", QByteArray(kBlock + 10, 'a') + "\nあ\n"},
        {"UTF-8 window then a stray byte",
         QString("あ\n").toUtf8() + QByteArray(2 * kBlock, 'a') + "\xFF\nい"},
        {"UTF-8 window cut in a sequence",
         "a" + QString(kBlock / 3 + 1, QChar(u'あ')).toUtf8() + "\n\x82\xA0"},
        {"Shift_JIS after a long ASCII start", QByteArray(2 * kBlock, 'a') + "\n\x82\xA0\x82\xA2"},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF") + QString("あ\nい").toUtf8()},
        {"UTF-8 mark, sequence cut off at the end",
         QByteArray("\xEF\xBB\xBF") + QString("あ\nい").toUtf8() + "\xE3\x81"},
        {"UTF-8 mark, sequence cut off at a block's end",
         QByteArray("\xEF\xBB\xBF") + QByteArray(kBlock - 2, 'a') + "\xE3\x81"},
        {"UTF-8 mark, bad sequence across blocks",
         QByteArray("\xEF\xBB\xBF") + QByteArray(kBlock - 1, 'a') + "\xE3\x81" + "b\xFF\n"},
        {"UTF-8 mark, marks inside",
         QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + QByteArray(kBlock - 3, 'a') + "\xEF\xBB\xBFz"},
        {"UTF-16 pair across blocks", Utf16Le(QString(kBlock / 2 - 2, u'a') + pair + u'\n')},
        {"UTF-16 cut-off unit", Utf16Le(QStringLiteral("ab")) + "c"},
        {"UTF-16 lone byte", QByteArray("\xFF\xFE\xD8")},
        {"UTF-16 unpaired surrogates", Utf16Le(QString(QChar(0xD800)) + u'a' + QChar(0xDC00))},
        {"long line", QByteArray(5 * TTextFileReader::PieceUnits + 7, 'z') + "\nend"},
        {"long line of pairs",
         Utf16Le(
             QString(5 * TTextFileReader::PieceUnits, u'a').replace(QStringLiteral("aa"), pair))},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("text.txt"));
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        // The expected lines come from the whole-file loader and not from literals, so this test
        // proves that the two agree, not that either decodes correctly.
        TStringList whole;
        whole.LoadFromFile(path);
        QStringList expected;
        for (int i = 0; i < whole.Count(); ++i) expected << whole[i];

        const Read read = ReadAll(path);
        EXPECT_EQ(read.lines, expected);
        EXPECT_TRUE(read.piecesSound);
    }
}

// Without a mark the encoding is decided by the 64 KiB from the first byte beyond ASCII, the
// same for a whole load and a streamed one: bytes far behind them do not change it.
TEST(TextFileReaderTest, EncodingDecidedFromTheFirstBytesBeyondAscii) {
    // In the first case the window covers あ and 65533 letters, so the later FF cannot undo the
    // choice of UTF-8 and becomes one replacement character. In the last case the choice is
    // Shift_JIS: E3 81 reads as 縺, and the expected text has nothing for the 84 left over.
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8, a stray byte later", QString("あ").toUtf8() + QByteArray(kBlock, 'a') + "\xFF",
         QString("あ") + QString(kBlock, u'a') + QChar::ReplacementCharacter},
        {"Shift_JIS after ASCII", QByteArray(2 * kBlock, 'a') + "\x82\xA0",
         QString(2 * kBlock, u'a') + QString("あ")},
        {"Shift_JIS, valid UTF-8 later",
         "\x82\xA0" + QByteArray(kBlock, 'a') + QString("い").toUtf8(),
         QString("あ") + QString(kBlock, u'a') + QString("縺")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only both ends and the size are compared, which keeps a failure message short for texts
        // of more than 65536 characters.
        EXPECT_EQ(DecodeText(c.bytes).left(8), c.text.left(8));
        EXPECT_EQ(DecodeText(c.bytes).right(1), c.text.right(1));
        EXPECT_EQ(DecodeText(c.bytes).size(), c.text.size());
    }
}

// The first line of a large file costs what its own bytes cost, not a scan of the file.
TEST(TextFileReaderTest, TheFirstLineOfALargeFileIsReadWithoutTheRest) {
    QTemporaryDir dir;
    const QByteArray start = QString("一行目\n").toUtf8() + QByteArray(2 * kBlock, 'x');
    // The size must not be below that of start, or the filler length turns negative. The checks
    // inside are EXPECT because ASSERT cannot be used in a function that returns a value. Timing
    // begins after the file is written and includes opening it.
    const auto firstLine = [&](qsizetype size) {
        const QString path = dir.filePath(QStringLiteral("file%1.txt").arg(size));
        EXPECT_TRUE(WriteBytes(path, start + QByteArray(size - start.size(), 'y')));
        QElapsedTimer timer;
        timer.start();
        TTextFileReader reader(path);
        QString line;
        EXPECT_TRUE(reader.NextLine(line));
        EXPECT_EQ(line, QString("一行目"));
        return timer.nsecsElapsed();
    };
    const qint64 small = firstLine(4 * kBlock);
    const qint64 large = firstLine(qsizetype{64} << 20);
    // The large file is 256 times the small one, so a scan of it all would go far beyond a factor
    // of 20. The fixed 5 ms absorb noise: a small time of 0.1 ms allows 7 ms.
    EXPECT_LT(large, 20 * small + 5'000'000) << small << " ns for 256 KiB";
}

TEST(TextFileReaderTest, AMissingFileIsAFileError) {
    // The constructor opens the file, so the error comes before a line is asked for.
    EXPECT_THROW(TTextFileReader(QStringLiteral("/nonexistent/text.txt")), EFOpenError);
}

}  // namespace
}  // namespace qv
