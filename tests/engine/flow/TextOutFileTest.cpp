// Text files flowed into rows, in every encoding, and missing files.

#include "tests/engine/flow/FlowFixture.h"
#include "tests/support/TempFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace qv::test {
namespace {

// Each test puts a file in the fixture's temporary directory, flows it between Xl and Xr with
// TextOutFile, and reads back through Rows() what was drawn. The returned value is the y under the
// last row flowed, so it equals the top when the file holds nothing. Rows without characters still
// move that y down but leave no entry in Rows(). Tests that loop over cases call SetUp()
// themselves, so that each case is compared with its own rows alone.
constexpr int32_t Xl = 100;
constexpr int32_t Xr = 300;  // five full-width characters
constexpr int32_t Yt = 400;
constexpr int32_t RowH = 50;

class FlowTextOutFileTest : public FlowTest {
  protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        return WriteTempFile(dir, name, bytes);
    }
    QTemporaryDir dir;
};

TEST_F(FlowTextOutFileTest, ReadsEveryEncodingIntoRows) {
    const QString text = "あいう\r\n「えお」\r\n";
    QByteArray utf16le("\xFF\xFE", 2);
    // QString holds UTF-16 units, so writing each unit low byte first is enough: U+3042 becomes
    // 0x42, 0x30.
    for (QChar c : text)
        utf16le.append(static_cast<char>(c.unicode() & 0xFF))
            .append(static_cast<char>(c.unicode() >> 8));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16 with a byte-order mark", utf16le},
        {"Shift_JIS without one",
         QByteArray("\x82\xA0\x82\xA2\x82\xA4\r\n\x81\x75\x82\xA6\x82\xA8\x81\x76\r\n")},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(prev->TextOutFile(Yt, Xl, Xr, RowH, Write("text.txt", c.bytes)), Yt + 2 * RowH)
            << c.name;
        EXPECT_EQ(Rows(), (std::vector<DrawnRow>{
                              {Xl, Yt, "あいう", {40, 40, 40}, true},
                              {Xl, Yt + RowH, "「えお」", {40, 40, 40, 40}, true},
                          }))
            << c.name;
    }
}

TEST_F(FlowTextOutFileTest, AMissingFileRaisesAndDrawsNothing) {
    EXPECT_THROW(prev->TextOutFile(Yt, Xl, Xr, RowH, dir.filePath("missing.txt")), EFOpenError);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(FlowTextOutFileTest, AnEmptyFileReturnsTheTop) {
    EXPECT_EQ(prev->TextOutFile(Yt, Xl, Xr, RowH, Write("empty.txt", {})), Yt);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(FlowTextOutFileTest, FlowsDownToTheBottomMarginAndDropsTheRest) {
    const int32_t bottom = prev->PaperHeight() - prev->BottomMargin();
    const int32_t top = bottom - 120;  // room for rows at top, top + 50 and top + 100
    QByteArray lines;
    for (int i = 0; i < 10; ++i) lines += "あいう\n";
    // The row at top + 100 starts 20 above the bottom margin and is drawn although it ends 30
    // below it; the next would start at top + 150, past the margin.
    EXPECT_EQ(prev->TextOutFile(top, Xl, Xr, RowH, Write("long.txt", lines)), top + 150);
    const std::vector<DrawnRow> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.back().y, top + 100);
}

// Peak resident memory of the process so far, in bytes.
int64_t PeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in kilobytes. The peak does not fall, so two readings differ only by
    // growth beyond the earlier peak.
    return int64_t{usage.ru_maxrss} * 1024;
}

TEST_F(FlowTextOutFileTest, AHugeFileCostsWhatThePageHolds) {
    constexpr qsizetype kFileBytes = qsizetype{64} << 20;
    const struct {
        const char* name;
        char fill;
    } cases[] = {{"empty lines", '\n'}, {"one line", 'a'}};
    for (const auto& c : cases) {
        SetUp();
        const QString path = dir.filePath(QStringLiteral("huge.txt"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Written in 64 blocks of 1 MiB: building the file in memory at once would raise the
            // peak before the first reading and hide what TextOutFile uses.
            const QByteArray block(1 << 20, c.fill);
            for (qsizetype written = 0; written < kFileBytes; written += block.size())
                ASSERT_EQ(file.write(block), block.size());
        }
        const int32_t bottom = prev->PaperHeight() - prev->BottomMargin();
        const int64_t before = PeakMemory();
        // With a bottom 120 below Yt, 120 / 50 + 1 gives three rows and a result of Yt + 150.
        EXPECT_EQ(prev->TextOutFile(Yt, Xl, Xr, RowH, path), Yt + ((bottom - Yt) / RowH + 1) * RowH)
            << c.name;
        // Loading the whole file took more than ten times the file's size.
        EXPECT_LT(PeakMemory() - before, 48 << 20) << c.name;
        EXPECT_EQ(Rows().size(), c.fill == 'a' ? static_cast<size_t>((bottom - Yt) / RowH + 1) : 0u)
            << c.name;
    }
}

}  // namespace
}  // namespace qv::test
