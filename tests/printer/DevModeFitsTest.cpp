// A device-mode block is only trusted as far as its allocation reaches.
#include "printer/LockedDevMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qv {
namespace {

std::vector<uint8_t> Block(std::size_t allocated, uint16_t size, uint16_t extra) {
    std::vector<uint8_t> bytes(allocated, 0);
    DEVMODEW header{};
    header.dmSize = size;
    header.dmDriverExtra = extra;
    std::memcpy(bytes.data(), &header, std::min(allocated, sizeof header));
    return bytes;
}

TEST(DevModeFitsTest, HeaderMustNotClaimMoreThanTheAllocation) {
    struct Case {
        std::size_t Allocated;
        uint16_t Size;
        uint16_t Extra;
        bool Fits;
    };
    const Case cases[] = {
        {220 + 824, 220, 824, true},   // exact
        {220 + 900, 220, 824, true},   // room to spare
        {220 + 823, 220, 824, false},  // private part one byte short
        {220, 220, 5000, false},
        {156, 156, 0, true},   // older, shorter public part still holds every field
        {220, 100, 0, false},  // public part ends before the fields we use
        {60, 60, 0, false},    // allocation too small to hold the fields
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = Block(c.Allocated, c.Size, c.Extra);
        EXPECT_EQ(DevModeFits(bytes.data(), bytes.size()), c.Fits)
            << c.Allocated << " " << c.Size << "+" << c.Extra;
    }
    EXPECT_FALSE(DevModeFits(nullptr, 220));
}

}  // namespace
}  // namespace qv
