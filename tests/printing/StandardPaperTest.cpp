// Standard paper numbers of sheet sizes.

#include "platform/printing/PrinterDescription.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(StandardPaper, NumberOfASizeWithinOneMillimetreOfTheSameShapeFirst) {
    struct Case {
        int32_t width;
        int32_t height;
        int16_t number;  // 0: none
    };
    const Case cases[] = {
        {1820, 2570, DMPAPER_B5},          // JIS B5
        {1830, 2580, DMPAPER_B5},          // 1 mm off on both sides
        {1831, 2570, 0},                   // more than 1 mm
        {1280, 1820, DMPAPER_B6_JIS},      //
        {1397, 2159, DMPAPER_STATEMENT},   //
        {2099, 2970, DMPAPER_A4},          // 595 x 842 pt
        {2970, 2100, 77},                  // landscape A4: the rotated number
        {3778, 2794, DMPAPER_FANFOLD_US},  // landscape-shaped itself
        {2794, 3778, DMPAPER_FANFOLD_US},  // turned: no portrait entry of that size
        {1000, 1480, DMPAPER_JAPANESE_POSTCARD},
        {1048, 2413, DMPAPER_ENV_10},
        {4580, 3240, 118},  // the last number
        {1234, 1234, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StandardPaperForSize(c.width, c.height).Number, static_cast<uint16_t>(c.number))
            << c.width << " x " << c.height;
    }
    EXPECT_EQ(StandardPaper(DMPAPER_B5).Name, QStringLiteral("B5 (JIS)"));
    EXPECT_EQ(StandardPaper(48).Number, 0);  // a number the table leaves out
}

}  // namespace
}  // namespace qv
