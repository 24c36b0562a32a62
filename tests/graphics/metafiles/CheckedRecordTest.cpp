// The checked reading both metafile readers share: what a record may claim, and how a file is
// refused.

#include "platform/graphics/metafiles/CheckedRecord_p.h"
#include "platform/graphics/metafiles/EmfFormat_p.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qv {
namespace {

TEST(CheckedRecord, ItemsFitOnlyWhenWhollyInside) {
    const QByteArray bytes(16, '\0');
    const CheckedRecord r{ByteView(bytes)};
    struct Case {
        size_t at;
        uint64_t count;
        size_t each;
        bool fits;
    };
    const Case cases[] = {
        {0, 4, 4, true},            // exactly the record
        {8, 2, 4, true},            // the tail
        {16, 0, 4, true},           // nothing at the very end
        {17, 0, 4, false},          // beyond the end, even with no items
        {8, 3, 4, false},           // one item too many
        {0, UINT64_MAX, 8, false},  // a count whose byte size wraps around
        {4, 1ull << 62, 4, false},  // likewise, from inside the record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " " << c.count << " " << c.each);
        if (c.fits) {
            EXPECT_NO_THROW(r.NeedItems(c.at, c.count, c.each));
        } else {
            EXPECT_THROW(r.NeedItems(c.at, c.count, c.each), CheckedRecord::Lying);
        }
    }
    EXPECT_NO_THROW(r.Need(12, 4));
    EXPECT_THROW(r.Need(12, 5), CheckedRecord::Lying);
    EXPECT_THROW(r.Need(SIZE_MAX, 2), CheckedRecord::Lying);
    EXPECT_THROW(CheckedRecord::Ensure(false), CheckedRecord::Lying);
}

TEST(CheckedRecord, PlaybackKeepsWhatCameBeforeTheLyingRecord) {
    const QByteArray bytes(8, '\0');
    const CheckedRecord r{ByteView(bytes)};
    std::vector<int> played;
    PlayRecords("metafile", [&] {
        for (int i = 0; i < 4; ++i) {
            r.Need(0, static_cast<size_t>(i) * 4);  // the fourth claims 12 of the 8 bytes
            played.push_back(i);
        }
    });
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2}));
}

TEST(CheckedRecord, RefusedFilesSayWhatTheyAreAndWhy) {
    const QByteArray junk("not a picture at all, but long enough for either header");
    struct Case {
        bool emf;
        const char* message;
    };
    for (const Case& c : {Case{true, "Invalid enhanced metafile: no header"},
                          Case{false, "Invalid metafile: bad header"}}) {
        try {
            c.emf ? ReadEmf(junk) : ReadWmf(junk);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace qv
