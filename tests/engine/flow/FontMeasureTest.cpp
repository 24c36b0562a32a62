// Font measuring for text flow: reference em height, kerning pairs and shared data.

#include "engine/TextMeasure_p.h"
#include "engine/TextUtils.h"
#include "platform/graphics/fonts/Font.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(FlowFontMeasureTest, MeasuresAtTheReferenceEmHeight) {
    TFont font;
    font.SetName("IPAGothic");
    font.SetHeight(-37);
    const auto measure = MeasuredFont(font.Handle());
    EXPECT_EQ(measure->Advance(U'あ'), 4096);
    EXPECT_EQ(measure->Advance(U'a'), 2048);
    EXPECT_EQ(measure->Advance(U'\u3000'), 4096);
    EXPECT_EQ(measure->Overhang(), 0);
}

// Liberation Sans (2048 units an em) kerns A-V and A-T by -152 units and T-o by -227 in its
// 'kern' table; at the reference em of 4096 that is twice as much.
TEST(FlowFontMeasureTest, KerningPairsOfARealFaceAtTheReferenceEmHeight) {
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-37);
    const auto measure = MeasuredFont(font.Handle());
    EXPECT_EQ(measure->Kerning(u'A', u'V'), -304);
    EXPECT_EQ(measure->Kerning(u'A', u'T'), -304);
    EXPECT_EQ(measure->Kerning(u'T', u'o'), -454);
    EXPECT_EQ(measure->Kerning(u'V', u'V'), 0);
    EXPECT_EQ(measure->Kerning(u'A', u'\u00C0'), 0);  // outside 33..127
}

TEST(FlowFontMeasureTest, FontsDifferingOnlyInSizeShareTheirData) {
    TFont small;
    small.SetName("IPAGothic");
    small.SetHeight(-20);
    TFont large;
    large.SetName("IPAGothic");
    large.SetHeight(-90);
    TFont bold;
    bold.SetName("IPAGothic");
    bold.SetHeight(-20);
    bold.SetStyle({fsBold});
    EXPECT_EQ(MeasuredFont(small.Handle()), MeasuredFont(large.Handle()));
    EXPECT_NE(MeasuredFont(small.Handle()), MeasuredFont(bold.Handle()));
}

TEST(FlowFontMeasureTest, AnUnknownHandleMeasuresWithTheDefaultFont) {
    int32_t offset = 0;
    int32_t count = 0;
    TDXArray dx;
    QString rest;
    FormatLine("abc", nullptr, 720, 80, 100000, {}, offset, count, dx, rest);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(rest, "");
}

}  // namespace
}  // namespace qv
