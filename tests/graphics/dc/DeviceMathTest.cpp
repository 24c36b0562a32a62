// Rounding to device units matches std::round exactly, and holds within int32_t.

#include "platform/graphics/dc/DeviceMath_p.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace qv {
namespace {

// Compares RoundHalfAway with std::round, first on picked edge cases and then on a seeded random
// sweep, and checks RoundToInt against a table in which values beyond the range end at the int32_t
// limits and NaN gives 0. The tests share no state.
TEST(DeviceMath, RoundingIsHalfAwayFromZeroAsTheLibraryRounds) {
    // The largest double below 0.5. Adding 0.5 to it yields exactly 1.0 in double arithmetic, so
    // rounding by floor(v + 0.5) would give 1 where std::round gives 0.
    const double nextBelowHalf = std::nextafter(0.5, 0.0);
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.5,
                            -1.5,
                            2.5,
                            -2.5,
                            -0.3,
                            nextBelowHalf,
                            -nextBelowHalf,
                            4503599627370495.5,
                            -4503599627370495.5,
                            4503599627370497.0,
                            1e300,
                            -1e300};
    for (const double v : cases) {
        // Bit for bit, so that the sign of a zero is kept too.
        EXPECT_EQ(std::bit_cast<uint64_t>(RoundHalfAway(v)), std::bit_cast<uint64_t>(std::round(v)))
            << v;
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> near(-1000, 1000), far(-1e17, 1e17);
    for (int i = 0; i < 200000; ++i) {
        // Of four draws, one is an exact tie such as -2.5, two lie within 1000 of zero, and one
        // spans 1e17 either way, mostly where doubles have no fraction left.
        const double v = i % 4 == 0 ? std::floor(near(random)) + 0.5
                         : i % 2    ? near(random)
                                    : far(random);
        ASSERT_EQ(RoundHalfAway(v), std::round(v)) << v;
    }
}

TEST(DeviceMath, RoundToIntHoldsWithinInt32) {
    struct Case {
        double value;
        int32_t rounded;
    };
    // 2147483647.4 rounds to INT32_MAX by itself; 2147483647.5 would round to 2147483648, one past
    // it, and must be held.
    const Case cases[] = {{2147483647.4, INT32_MAX},
                          {2147483647.5, INT32_MAX},
                          {1e12, INT32_MAX},
                          {-2147483648.4, INT32_MIN},
                          {-2147483648.5, INT32_MIN},
                          {-1e12, INT32_MIN},
                          {std::numeric_limits<double>::quiet_NaN(), 0},
                          {-37.5, -38},
                          {37.49, 37}};
    for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace qv
