// Streaming a text file gives the lines that loading the whole file into a list gives.

#include "platform/core/Strings.h"
#include "platform/core/TextFileReader_p.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

constexpr qsizetype kBlock = 64 * 1024;  // the reader's block: boundaries are worth a case

QByteArray Utf16Le(const QString& text) {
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
        std::vector<qsizetype> ends{line.size()};
        while (reader.MoreOfLine(line)) ends.push_back(line.size());
        qsizetype start = 0;
        for (std::size_t i = 0; i < ends.size(); ++i) {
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
        TStringList whole;
        whole.LoadFromFile(path);
        QStringList expected;
        for (int i = 0; i < whole.Count(); ++i) expected << whole[i];

        const Read read = ReadAll(path);
        EXPECT_EQ(read.lines, expected);
        EXPECT_TRUE(read.piecesSound);
    }
}

TEST(TextFileReaderTest, AMissingFileIsAFileError) {
    EXPECT_THROW(TTextFileReader(QStringLiteral("/nonexistent/text.txt")), EFOpenError);
}

}  // namespace
}  // namespace qv
