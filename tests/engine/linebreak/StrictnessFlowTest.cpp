// The engine's line-breaking strictness in flowed columns: rows of StringListOut and
// TextOutFile, their justification, and the bounded moves under the level's own marks.

#include "tests/engine/flow/FlowFixture.h"
#include "tests/support/TempFiles.h"

#include <QTemporaryDir>

namespace qv::test {
namespace {

constexpr int32_t Xl = 100;
constexpr int32_t Yt = 500;
constexpr int32_t RowH = 50;
constexpr int32_t Tall = 2000;

// Columns hold this many full-width characters (40 page units each).
constexpr int32_t Columns(double characters) { return Xl + static_cast<int32_t>(characters * 40); }

QStringList Texts(const std::vector<DrawnRow>& rows) {
    QStringList texts;
    for (const DrawnRow& row : rows) texts << row.text;
    return texts;
}

// A row that would begin with a small kana: the kinsoku tables let it, Strict gives the
// character before it to the next row and spreads the shorter row at its own opportunities.
TEST_F(FlowTest, StrictnessDecidesWhereJustifiedRowsBreak) {
    struct Case {
        TLineBreakStrictness level;
        std::vector<DrawnRow> rows;
    };
    const Case cases[] = {
        {lbKinsokuTables,
         {{Xl, Yt, "あいうえ", {47, 46, 47, 40}, true},
          {Xl, Yt + RowH, "ャおかき", {47, 46, 47, 40}, true},
          {Xl, Yt + 2 * RowH, "く", {40}, true}}},
        {lbNormal,
         {{Xl, Yt, "あいうえ", {47, 46, 47, 40}, true},
          {Xl, Yt + RowH, "ャおかき", {47, 46, 47, 40}, true},
          {Xl, Yt + 2 * RowH, "く", {40}, true}}},
        {lbStrict,
         {{Xl, Yt, "あいう", {70, 70, 40}, true},
          {Xl, Yt + RowH, "えャおか", {40, 50, 50, 40}, true},
          {Xl, Yt + 2 * RowH, "きく", {40, 40}, true}}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        prev->SetLineBreakStrictness(c.level);
        TStringList list = Lines({"あいうえャおかきく"});
        EXPECT_EQ(prev->StringListOut(list, {foJustify}, Xl, Columns(4.5), Yt, Tall, RowH, 2),
                  Yt + static_cast<int32_t>(c.rows.size()) * RowH);
        EXPECT_EQ(Rows(), c.rows) << int(c.level);
    }
}

// A row cut inside a word: the bounded moves take the marks the level keeps off a row start,
// so under Strict the prolonged sound mark comes up and the row's own gaps shrink by its width.
TEST_F(FlowTest, BoundedMovesFollowTheLevelsMarks) {
    struct Case {
        TLineBreakStrictness level;
        int32_t kinsokuCnt;
        QStringList rows;
    };
    const Case cases[] = {
        {lbKinsokuTables, 2, {"abcd", "ーef"}},
        {lbNormal, 2, {"abcd", "ーef"}},
        {lbStrict, 2, {"abcdー", "ef"}},
        {lbStrict, 0, {"abcd", "ーef"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        prev->SetLineBreakStrictness(c.level);
        TStringList list = Lines({"abcdーef"});
        prev->StringListOut(list, {foJustify}, Xl, Columns(2), Yt, Tall, RowH, c.kinsokuCnt);
        const std::vector<DrawnRow> rows = Rows();
        EXPECT_EQ(Texts(rows), c.rows) << int(c.level);
        if (c.rows.front() == "abcdー") {
            EXPECT_EQ(rows.front().dx, (std::vector<int32_t>{6, 7, 7, 20, 0}));
        }
    }
}

TEST_F(FlowTest, TextOutFileFollowsTheStrictness) {
    QTemporaryDir dir;
    const QString file =
        WriteTempFile(dir, "strict.txt", "\xEF\xBB\xBF" + QString("あいうえおャかき").toUtf8());
    for (const auto& [level, rows] :
         {std::pair{lbKinsokuTables, QStringList{"あいうえお", "ャかき"}},
          std::pair{lbStrict, QStringList{"あいうえ", "おャかき"}}}) {
        TearDown();
        SetUp();
        prev->SetLineBreakStrictness(level);
        EXPECT_EQ(prev->TextOutFile(Yt, Xl, Columns(5), RowH, file), Yt + 2 * RowH);
        EXPECT_EQ(Texts(Rows()), rows) << int(level);
    }
}

}  // namespace
}  // namespace qv::test
