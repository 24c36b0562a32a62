// The preview window's arithmetic with the figures the window is built to.
#include "window/qvPrevFormGeometry_p.h"

#include <gtest/gtest.h>

#include <array>

namespace qv::prevform {
namespace {

// Checks plain functions that turn box sizes, page ratios and wheel steps into rectangles and
// offsets, with no window involved. A ratio is height over width, so kA4 is about 1.414 for an
// upright sheet. Fits and zooms cut fractions off, which makes the expected figures exact.
constexpr double kA4 = 2970.0 / 2100.0;

TEST(FitTest, WholePageTakesTheConstrainedSide) {
    const struct {
        int32_t Width, Height;
        double Ratio;
        QRect Expected;
    } cases[] = {
        {878, 441, kA4, {294, 15, 290, 411}},  // taller than the box
        {400, 300, 0.75, {15, 11, 370, 277}},  // equal ratios: the width branch
        {400, 600, kA4, {15, 38, 370, 523}},   // relatively wider than the box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        // First case: 441 less 15 at each end leaves a height of 411, 411 / 1.414 gives a width of
        // 290, and (878 - 290) / 2 gives the left of 294.
        EXPECT_EQ(FitWholePage(c.Width, c.Height, c.Ratio), c.Expected);
    }
    EXPECT_EQ(FitPageWidth(878, kA4), QRect(15, 15, 848, 1199));
}

TEST(ZoomTest, StepsTruncateAndStopAtTheirLimits) {
    const auto out = ZoomOut(QRect(7, 9, 101, 142), 101, kA4);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, QRect(7, 9, 90, 127));
    EXPECT_FALSE(ZoomOut(*out, out->width(), kA4));
    EXPECT_FALSE(ZoomOut(QRect(0, 0, 100, 141), 100, kA4));

    // Back in from the shown place; 500 -> 450 -> 500 and 501 -> 450 -> 500.
    for (int32_t start : {500, 501}) {
        const QRect smaller = *ZoomOut(QRect(15, 15, start, 0), start, 1.0);
        EXPECT_EQ(smaller.width(), 450);
        const auto bigger = ZoomIn(smaller, QRect(40, 60, 450, 450), 1.0, 1920, 1080);
        EXPECT_EQ(bigger, QRect(40, 60, 500, 500));
    }
    // The limits are twice the 1920 width and three times the 1080 height; reaching either stops
    // the zoom, while one pixel less on both still allows it.
    EXPECT_FALSE(ZoomIn(QRect(0, 0, 3840, 10), QRect(0, 0, 3840, 10), 1.0, 1920, 1080));
    EXPECT_FALSE(ZoomIn(QRect(0, 0, 10, 3240), QRect(0, 0, 10, 3240), 1.0, 1920, 1080));
    EXPECT_TRUE(ZoomIn(QRect(0, 0, 3839, 3239), QRect(0, 0, 3839, 3239), 1.0, 1920, 1080));
}

TEST(LayoutTest, ButtonsFollowOneAnotherAndHiddenOnesKeepTheirPlace) {
    std::array<ButtonSlot, 13> buttons{};
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i] = {true, i < 2 ? 80 : 52, 999};
    ArrangeLefts(buttons, 5);
    // Each left is the one before plus its width plus 1: 5 + 80 + 1 = 86, and later 167 + 52 + 1 =
    // 220.
    const std::array<int32_t, 13> all{5, 86, 167, 220, 273, 326, 379, 432, 485, 538, 591, 644, 697};
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i].Left, all[i]) << i;

    // The hidden button keeps its Left of 86, and the next visible one moves 80 + 1 to the left,
    // onto the same place.
    buttons[1] = {false, 80, 86};
    ArrangeLefts(buttons, 5);
    EXPECT_EQ(buttons[1].Left, 86);
    for (size_t i = 2; i < buttons.size(); ++i) EXPECT_EQ(buttons[i].Left, all[i] - 81) << i;
}

TEST(SmallRulesTest, WheelMinimumHardCopyAndStatus) {
    const std::array<std::pair<int32_t, int32_t>, 4> wheel{
        {{-120, -24}, {120, 24}, {7, 1}, {4, 0}}};
    for (const auto& [delta, moved] : wheel) EXPECT_EQ(WheelScroll(delta), moved) << delta;
    EXPECT_EQ(AtLeastMinimum(200), 350);
    EXPECT_EQ(AtLeastMinimum(900), 900);

    // A tenth of 4800 stays free on each side, which leaves 3840; 3840 x 600 / 800 = 2880, and
    // added to the top of 240 that gives 3120.
    EXPECT_EQ(HardCopyRect(4800, 800, 600), (RECT{480, 240, 4320, 3120}));
    // A half goes to the even neighbour: (10 - 2) x 9 / 16 = 4.5.
    EXPECT_EQ(HardCopyRect(10, 16, 9), (RECT{1, 0, 9, 4}));
    EXPECT_EQ(HardCopyRect(4800, 0, 600), RECT{});

    EXPECT_EQ(PageStatus(2, 3, QStringLiteral("A4")), QStringLiteral(" Page  2/3  A4"));
}

}  // namespace
}  // namespace qv::prevform
