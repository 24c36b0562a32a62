// The keyboard state keeps all 256 bytes and refuses null buffers.

#include "platform/core/Keyboard.h"

#include <gtest/gtest.h>

#include <array>

namespace qv {
namespace {

TEST(Keyboard, StateRoundTripsAllBytes) {
    std::array<uint8_t, 256> keys{};
    keys[VK_CONTROL] = 0x80;
    keys[255] = 1;
    ASSERT_TRUE(SetKeyboardState(keys.data()));
    std::array<uint8_t, 256> back{};
    ASSERT_TRUE(GetKeyboardState(back.data()));
    EXPECT_EQ(back, keys);
    EXPECT_FALSE(GetKeyboardState(nullptr));
    EXPECT_FALSE(SetKeyboardState(nullptr));
    keys.fill(0);
    SetKeyboardState(keys.data());
}

}  // namespace
}  // namespace qv
