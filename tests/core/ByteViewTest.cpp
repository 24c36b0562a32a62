// The byte view reads both byte orders and answers zero for any read not wholly inside it.

#include "platform/core/ByteView_p.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace qv {
namespace {

const QByteArray kBytes("\x01\x02\x03\x04\xFF\xFE", 6);

TEST(ByteView, ReadsLittleAndBigEndian) {
    const ByteView v(kBytes);
    EXPECT_EQ(v.U16(0), 0x0201);
    EXPECT_EQ(v.U16BE(0), 0x0102);
    EXPECT_EQ(v.U32(0), 0x04030201u);
    EXPECT_EQ(v.U32BE(0), 0x01020304u);
    EXPECT_EQ(v.I16(4), -257);  // 0xFEFF
    EXPECT_EQ(v.I16BE(4), -2);  // 0xFFFE
    EXPECT_EQ(v.U8(5), 0xFE);
}

TEST(ByteView, ReadsOutsideAnswerZero) {
    const ByteView v(kBytes);
    constexpr size_t kHuge = std::numeric_limits<size_t>::max();
    struct Case {
        size_t at;
        uint32_t expected;
    };
    // Partly inside, just past the end, far past it, and an offset that would wrap around.
    for (const Case c : {Case{3, 0}, Case{6, 0}, Case{1000, 0}, Case{kHuge - 1, 0}}) {
        EXPECT_EQ(v.U32(c.at), c.expected) << c.at;
        EXPECT_EQ(v.U32BE(c.at), c.expected) << c.at;
    }
    EXPECT_EQ(v.U16(5), 0);
    EXPECT_EQ(v.U16(4), 0xFEFF);
    EXPECT_TRUE(v.Has(6, 0));
    EXPECT_FALSE(v.Has(kHuge, 2));
    EXPECT_TRUE(v.Bytes(5, 2).isEmpty());
    EXPECT_EQ(v.Sub(4, 3).Size(), 0u);
    EXPECT_EQ(v.Sub(4, 2).U16(0), 0xFEFF);
    EXPECT_EQ(ByteView().U8(0), 0);
}

#pragma pack(push, 1)
struct Pair {
    uint16_t a = 7;
    uint32_t b = 7;
};
#pragma pack(pop)

TEST(ByteView, StructsWholeOrZeroAndGrownHeadersZeroFilled) {
    const ByteView v(kBytes);
    const Pair whole = v.Fixed<Pair>(0);
    EXPECT_EQ(uint16_t(whole.a), 0x0201);
    EXPECT_EQ(uint32_t(whole.b), 0xFEFF0403u);
    const Pair cut = v.Fixed<Pair>(1);
    EXPECT_EQ(uint16_t(cut.a), 0);
    EXPECT_EQ(uint32_t(cut.b), 0u);
    const Pair grown = v.Sub(0, 3).Grown<Pair>(0);  // an older, shorter header
    EXPECT_EQ(uint16_t(grown.a), 0x0201);
    EXPECT_EQ(uint32_t(grown.b), 0x03u);
    EXPECT_EQ(uint16_t(v.Grown<Pair>(6).a), 0);
}

}  // namespace
}  // namespace qv
