// The compact record and text-run stores give back exactly what was added.

#include "platform/graphics/metafiles/MetafilePools_p.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace qv {
namespace {

// Adds records to a RecordList and text runs to a TextRuns store, reads them back and compares
// them with what went in; Same does this field by field for records. The parameterised test puts
// its run between two others and finds it again by the place that Add returned, with the advances
// read separately through Advances. The last test asks for a place that Add never gave out.
bool Same(const Record& x, const Record& y) {
    return x.op == y.op && x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.ref == y.ref;
}

TEST(MetafilePools, RecordsComeBackExactly) {
    // Repeats of one op, fields back to zero, extremes and wrap-around differences.
    const std::vector<Record> added{
        {RecordOp::MoveTo, 150, 200},
        {RecordOp::Text, 150, 200, 0, 0, 0},
        {RecordOp::MoveTo, 1050, 200},
        {RecordOp::Text, 150, 240, 0, 0, 300},
        {RecordOp::MoveTo, 0, 0},
        {RecordOp::Rectangle, INT32_MIN, INT32_MAX, -1, 1},
        {RecordOp::Rectangle, INT32_MAX, INT32_MIN, 1, -1},
        {RecordOp::SaveDC},
        {RecordOp::SetTextColor, static_cast<int32_t>(0xFFFFFFFFu)},
        {RecordOp::FillRect, 1, 2, 3, 4, UINT32_MAX},
        {RecordOp::PlacedImage, 0, 0, 0, 0, 7},
        {RecordOp::Rectangle, INT32_MAX, INT32_MIN, 1, -1},
    };
    RecordList list;
    for (const Record& r : added) list.Add(r);
    list.Seal();
    ASSERT_EQ(list.size(), added.size());
    size_t i = 0;
    for (const Record& r : list) {
        // Stops before added[i] is read past its end if the list gives too many records; too few
        // show in the count after the loop.
        ASSERT_LT(i, added.size());
        EXPECT_TRUE(Same(r, added[i])) << "record " << i;
        ++i;
    }
    EXPECT_EQ(i, added.size());
    // A jump straight to the fourth record must give the same as walking there.
    EXPECT_EQ((list.begin() + 3)->ref, 300u);
    EXPECT_TRUE(RecordList().begin() == RecordList().end());
}

struct RunCase {
    const char* name;
    std::vector<int32_t> advances;
};

class TextRunAdvances : public ::testing::TestWithParam<RunCase> {};

TEST_P(TextRunAdvances, ComeBackExactlyWithTheRun) {
    const std::vector<int32_t>& advances = GetParam().advances;
    TextRuns runs;
    // The bottom is less than the top and two edges are extremes: the rectangle must come back as
    // given, neither put in order nor clamped.
    const RECT box{-5, 10, INT32_MAX, INT32_MIN};
    // Before and after: a run that stores a palette other runs may share.
    const std::vector<int32_t> before{37, 18, 19, 37};
    const uint32_t first = runs.Add(0, before, 0, nullptr);
    const auto n = static_cast<uint32_t>(advances.size());
    // Text offsets follow on: the first run has 0 to 3, this one n characters from 4. When n is 0,
    // the last run starts at 4 too.
    const uint32_t place = runs.Add(4, advances, 0x10006, &box);
    const uint32_t last = runs.Add(4 + n, before, 0, nullptr);

    const TextRun run = runs[place];
    EXPECT_EQ(run.textOffset, 4u);
    EXPECT_EQ(run.length, n);
    EXPECT_EQ(run.options, 0x10006u);
    EXPECT_TRUE(run.hasRect);
    EXPECT_EQ(run.rect, box);
    const auto got = runs.Advances(place);
    EXPECT_EQ(std::vector<int32_t>(got.begin(), got.end()), advances);
    const auto around = runs.Advances(last);
    EXPECT_EQ(std::vector<int32_t>(around.begin(), around.end()), before);
    EXPECT_FALSE(runs[first].hasRect);
}

// 7 shares no factor with 3, 4, 16 or 17, so each of the values turns up: for 4 they run 100, 103,
// 102, 101 and round again.
std::vector<int32_t> Counting(int values, int length) {
    std::vector<int32_t> out;
    for (int i = 0; i < length; ++i) out.push_back(100 + (i * 7) % values);
    return out;
}

// The cases hold from 0 to 17 different advances; 18, 82 and 146 lie 64 apart.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TextRunAdvances,
    ::testing::Values(RunCase{"Empty", {}}, RunCase{"Uniform", {40, 40, 40, 40, 40}},
                      RunCase{"SharedPalette", {18, 37, 19, 37, 37, 18, 19}},
                      // 82 and 146 fall in the slot of 18.
                      RunCase{"SlotsShared", {18, 82, 18, 146, 82, 37, 146}},
                      RunCase{"LongRun", Counting(3, 700)},
                      RunCase{"TwoValues", {0, -3, 0, -3, -3, 0, 0, 0, -3}},
                      RunCase{"FourValues", Counting(4, 13)},
                      RunCase{"SixteenValues", Counting(16, 33)},
                      RunCase{"ManyValues", Counting(17, 40)},
                      RunCase{"Extremes", {INT32_MIN, INT32_MAX, 0, -1, 1, INT32_MIN}}),
    [](const ::testing::TestParamInfo<RunCase>& p) { return std::string(p.param.name); });

TEST(MetafilePools, ARunIsFoundOnlyAtItsPlace) {
    TextRuns runs;
    const uint32_t place = runs.Add(0, std::vector<int32_t>{1, 2}, 0, nullptr);
    EXPECT_EQ(runs.at(place).length, 2u);
    // For a place without a run, at throws, while Advances gives an empty range.
    EXPECT_THROW(runs.at(1000), std::out_of_range);
    EXPECT_TRUE(runs.Advances(1000).empty());
}

}  // namespace
}  // namespace qv
