// Enhanced-metafile records as other programs write them, one small picture each.

#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/graphics/Pixels.h"
#include "tests/graphics/metafiles/EmfBuilder.h"
#include "tests/graphics/metafiles/Playback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace qv {
namespace {

using namespace emf;
using test::EmfBuilder;
using test::F;
using test::I;

// A solid brush in slot 1 and a null pen selected.
EmfBuilder& Fill(EmfBuilder& b, COLORREF colour) {
    // The null pen keeps outlines out of the picture, so what turns up in it comes from the brush
    // alone. Slot 1 is taken after this call; the builder is returned so that a case can go on
    // chaining its own records.
    return b.Add(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, colour, 0})
        .Add(EMR_SELECTOBJECT, {1})
        .Add(EMR_SELECTOBJECT, {kStockObject | NULL_PEN});
}

// The payload of a font record: a slot number, then the LOGFONTW as it lies in memory. A negative
// height asks for a character height rather than a cell height, width 0 leaves the font's own
// proportions, and escapement is in tenths of a degree, so 900 is a quarter turn. The face name
// has to fit in lfFaceName.
QByteArray Font(int32_t height, int32_t width, int32_t escapement, uint8_t charset,
                const char16_t* face) {
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    std::copy_n(face, std::char_traits<char16_t>::length(face), lf.lfFaceName);
    // Four zero bytes with 3 in the lowest make the little-endian word 3, the slot that the text
    // tests select afterwards.
    QByteArray bytes(4, '\0');
    bytes[0] = 3;  // slot
    bytes.append(reinterpret_cast<const char*>(&lf), sizeof lf);
    return bytes;
}

// An EXTTEXTOUTA or W record's payload: reference, options, box and the characters.
QByteArray TextRecord(int32_t x, int32_t y, uint32_t options, RECT box, const QByteArray& chars,
                      uint32_t count) {
    // The 76 is where the characters begin, counted from the start of the whole record: these 17
    // words are 68 bytes, and the type and size that the builder puts in front add 8. Adding or
    // removing a word here means changing it too. The last 0 says that no array of character
    // spacings follows.
    std::vector<uint32_t> w = {0,           0,          100,          100,           1,  F(1),
                               F(1),        I(x),       I(y),         count,         76, options,
                               I(box.left), I(box.top), I(box.right), I(box.bottom), 0};
    QByteArray bytes(reinterpret_cast<const char*>(w.data()), static_cast<qsizetype>(w.size() * 4));
    // The count passed in is in characters for wide text and in bytes for 8-bit text. The builder
    // pads the end to a whole word, so an odd number of bytes is fine here.
    bytes.append(chars);
    return bytes;
}

// Two bytes for each UTF-16 unit. QString::size() counts the same units, so it can serve as the
// record's character count.
QByteArray Wide(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The built picture is 100 x 100 pixels and is played at 100 x 100, so without a transform one
// unit in a record is one pixel in the checks.
QImage Play(const EmfBuilder& b) {
    TMetafile metafile;
    metafile.LoadFromBytes(b.Bytes());
    return test::Played(metafile, SIZE{100, 100});
}

// The margins allow for rounding and slight edge blending. Red over white passes once it covers a
// little more than three quarters of a pixel: at half cover, green and blue are still about 127,
// and the pixel does not count.
bool Red(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
// A COLORREF has red in its lowest byte, so this is 0x000000FF, while the bitmaps' 32-bit pixels
// and QRgb have red in the third byte, as in 0x00FF0000. The two kinds of value cannot be swapped.
const COLORREF kRed = RGB(255, 0, 0);

// One picture: build adds its records, check looks at the result. The name becomes part of the
// test's name, so it must be unique and made of letters and digits.
struct Case {
    const char* name;
    std::function<void(EmfBuilder&)> build;
    std::function<void(const QImage&)> check;
};

class Records : public ::testing::TestWithParam<Case> {};

// Plays the built bytes directly, so a case failing here points at reading or drawing, and one
// failing just in the test below points at saving.
TEST_P(Records, DrawAsTheFileSays) {
    EmfBuilder b;
    GetParam().build(b);
    GetParam().check(Play(b));
}

// Saved by our writer and read again, the picture still draws as the file said.
TEST_P(Records, DrawTheSameWhenSavedAgain) {
    // The bytes are read, written out and read again before drawing, and the same check is
    // applied. A setting that the writer drops or changes therefore shows up as a wrong pixel,
    // without comparing the two files byte for byte.
    EmfBuilder b;
    GetParam().build(b);
    TMetafile read;
    read.LoadFromBytes(b.Bytes());
    TMetafile saved;
    saved.LoadFromBytes(read.SaveToBytes());
    GetParam().check(test::Played(saved, SIZE{100, 100}));
}

// Two squares one inside the other, both drawn the same way round.
void Squares(EmfBuilder& b, int mode) {
    // The centre lies inside both squares, and both run the same way round. Mode 1 counts two
    // crossings, an even number, and leaves a hole; mode 2 adds the windings up to 2, which is not
    // zero, and fills it.
    Fill(b, kRed).Add(EMR_SETPOLYFILLMODE, {I(mode)});
    // After the bounds come the number of polygons (2), the number of points in all (8) and the
    // points in each (4 and 4). A point is one word with x in the low half and y in the high half.
    b.Add(EMR_POLYPOLYGON16,
          {0, 0, 100, 100, 2, 8, 4, 4, 10 | 10u << 16, 90 | 10u << 16, 90 | 90u << 16,
           10 | 90u << 16, 30 | 30u << 16, 70 | 30u << 16, 70 | 70u << 16, 30 | 70u << 16});
}

// Rectangles drawn with the null pen stop one pixel short of their right and bottom edges. That is
// why the cases use 101 to cover all 100 pixels, and why some expected boxes are 39 wide where the
// coordinates span 40.
INSTANTIATE_TEST_SUITE_P(
    Emf, Records,
    ::testing::Values(
        Case{"AlternateLeavesTheHole", [](EmfBuilder& b) { Squares(b, 1); },
             [](const QImage& i) {
                 EXPECT_TRUE(Red(i.pixel(20, 50)));
                 EXPECT_FALSE(Red(i.pixel(50, 50)));
             }},
        Case{"WindingFillsIt", [](EmfBuilder& b) { Squares(b, 2); },
             [](const QImage& i) { EXPECT_TRUE(Red(i.pixel(50, 50))); }},
        Case{"WorldTransformScalesAndMoves",
             [](EmfBuilder& b) {
                 // Mode 2 puts the new transform before the one already set, so the shift by 5 is
                 // scaled as well: the top edge goes from 10 to 15 to 30. Applied afterwards, it
                 // would end at 25.
                 Fill(b, kRed)
                     .Add(EMR_SETWORLDTRANSFORM, {F(2), 0, 0, F(2), F(10), F(0)})
                     .Add(EMR_MODIFYWORLDTRANSFORM, {F(1), 0, 0, F(1), F(0), F(5), 2})
                     .Add(EMR_RECTANGLE, {10, 10, 30, 30});
             },
             [](const QImage& i) {
                 // (10, 15)-(30, 35) scaled by 2, then moved by 10 across.
                 EXPECT_EQ(test::BoundingBox(i, Red), QRect(30, 30, 39, 39));
             }},
        Case{"MappingModeAndExtents",
             [](EmfBuilder& b) {
                 // The anisotropic mode comes first because it lets the two axes scale on their
                 // own. Across, (200 - 100) / 10 = 10 and (600 - 100) / 10 = 50; down, 200 / 20 =
                 // 10 and 600 / 20 = 30. Less the last pixel, that makes 39 x 19.
                 Fill(b, kRed)
                     .Add(EMR_SETMAPMODE, {MM_ANISOTROPIC})
                     .Add(EMR_SETWINDOWEXTEX, {1000, 1000})
                     .Add(EMR_SETVIEWPORTEXTEX, {100, 50})
                     .Add(EMR_SETWINDOWORGEX, {100, 0})
                     .Add(EMR_RECTANGLE, {200, 200, 600, 600});
             },
             [](const QImage& i) { EXPECT_EQ(test::BoundingBox(i, Red), QRect(10, 10, 39, 19)); }},
        Case{"IntersectExcludeAndRestore",
             [](EmfBuilder& b) {
                 // Brush and pen are selected before the save, so they outlive the restore. The
                 // second rectangle lies wholly outside the clip of (10, 10)-(60, 60), so it can
                 // appear only if restoring -1, the latest saved state, brings the old clip back.
                 Fill(b, kRed)
                     .Add(EMR_SAVEDC, {})
                     .Add(EMR_INTERSECTCLIPRECT, {10, 10, 60, 60})
                     .Add(EMR_EXCLUDECLIPRECT, {20, 20, 30, 30})
                     .Add(EMR_RECTANGLE, {0, 0, 101, 101})
                     .Add(EMR_RESTOREDC, {I(-1)})
                     .Add(EMR_RECTANGLE, {80, 80, 91, 91});
             },
             [](const QImage& i) {
                 EXPECT_TRUE(Red(i.pixel(15, 15)));
                 EXPECT_FALSE(Red(i.pixel(25, 25)));  // excluded
                 EXPECT_FALSE(Red(i.pixel(70, 70)));  // outside the clip
                 EXPECT_TRUE(Red(i.pixel(85, 85)));   // the clip is gone after the restore
             }},
        Case{"ClipPathAndOffset",
             [](EmfBuilder& b) {
                 // Inside the path bracket the ellipse is recorded, not painted. As a clip it is a
                 // circle of radius 30 around (30, 30), and the offset moves its centre to (50,
                 // 50).
                 Fill(b, kRed)
                     .Add(EMR_BEGINPATH, {})
                     .Add(EMR_ELLIPSE, {0, 0, 60, 60})
                     .Add(EMR_ENDPATH, {})
                     .Add(EMR_SELECTCLIPPATH, {5})
                     .Add(EMR_OFFSETCLIPRGN, {20, 20})
                     .Add(EMR_RECTANGLE, {0, 0, 101, 101});
             },
             [](const QImage& i) {
                 EXPECT_TRUE(Red(i.pixel(50, 50)));
                 EXPECT_FALSE(Red(i.pixel(22, 22)));  // outside the circle's corner
                 // This point is 28 pixels from the circle's old centre but 40 from the new one,
                 // so it would be red if the offset were ignored.
                 EXPECT_FALSE(Red(i.pixel(10, 50)));
             }},
        Case{"SelectedClipRegion",
             [](EmfBuilder& b) {
                 // RGNDATA: header (size, type, count, bytes, bounds), then two rectangles.
                 Fill(b, kRed)
                     .Add(EMR_EXTSELECTCLIPRGN,
                          {64, 5, 32, 1, 2, 32, 0, 0, 100, 100, 0, 0, 10, 10, 50, 50, 60, 60})
                     .Add(EMR_RECTANGLE, {0, 0, 101, 101});
             },
             [](const QImage& i) {
                 EXPECT_TRUE(Red(i.pixel(5, 5)));
                 EXPECT_TRUE(Red(i.pixel(55, 55)));
                 // Inside the region's stated bounds of (0, 0)-(100, 100) but in neither
                 // rectangle, so clipping to the bounds alone would fail here.
                 EXPECT_FALSE(Red(i.pixel(30, 30)));
             }},
        Case{"GeometricPenCaps",
             [](EmfBuilder& b) {
                 const uint32_t geometric = PS_GEOMETRIC | PS_SOLID;
                 b.Add(EMR_EXTCREATEPEN,
                       {1, 0, 0, 0, 0, geometric | PS_ENDCAP_FLAT, 10, BS_SOLID, kRed, 0, 0})
                     .Add(EMR_EXTCREATEPEN,
                          {2, 0, 0, 0, 0, geometric | PS_ENDCAP_SQUARE, 10, BS_SOLID, kRed, 0, 0})
                     .Add(EMR_SELECTOBJECT, {1})
                     .Add(EMR_MOVETOEX, {30, 20})
                     .Add(EMR_LINETO, {70, 20})
                     .Add(EMR_SELECTOBJECT, {2})
                     .Add(EMR_MOVETOEX, {30, 60})
                     .Add(EMR_LINETO, {70, 60});
             },
             [](const QImage& i) {
                 // Both lines start at x 30. The flat cap ends there; the square one reaches half
                 // the pen's width further, to 25, and so covers 27.
                 EXPECT_FALSE(Red(i.pixel(27, 20)));
                 EXPECT_TRUE(Red(i.pixel(27, 60)));
                 EXPECT_TRUE(Red(i.pixel(50, 24)));  // ten pixels wide
             }},
        Case{"UserDashes",
             [](EmfBuilder& b) {
                 // Dashes of 10 and gaps of 6 pixels: a thin pen, and one 3 pixels wide.
                 b.Add(EMR_EXTCREATEPEN,
                       {1, 0, 0, 0, 0, PS_USERSTYLE, 1, BS_SOLID, kRed, 0, 2, 10, 6})
                     .Add(EMR_EXTCREATEPEN,
                          {2, 0, 0, 0, 0, PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 3, BS_SOLID,
                           kRed, 0, 2, 10, 6})
                     .Add(EMR_SELECTOBJECT, {1})
                     .Add(EMR_MOVETOEX, {0, 20})
                     .Add(EMR_LINETO, {100, 20})
                     .Add(EMR_SELECTOBJECT, {2})
                     .Add(EMR_MOVETOEX, {0, 60})
                     .Add(EMR_LINETO, {100, 60});
             },
             [](const QImage& i) {
                 // Dash and gap repeat every 16 pixels: 5, 21 and 53 are all 5 into a period and
                 // fall on a dash, 13 and 45 are 13 into it and fall in a gap. The lengths must
                 // not grow with the pen: tripled for the wide one, the first dash would run to 30
                 // and cover 13.
                 for (int y : {20, 60}) {
                     SCOPED_TRACE(y);
                     EXPECT_TRUE(Red(i.pixel(5, y)));
                     EXPECT_FALSE(Red(i.pixel(13, y)));
                     EXPECT_TRUE(Red(i.pixel(21, y)));
                     EXPECT_FALSE(Red(i.pixel(45, y)));
                     EXPECT_TRUE(Red(i.pixel(53, y)));
                 }
             }},
        Case{"HatchOnOpaqueBackground",
             [](EmfBuilder& b) {
                 b.Add(EMR_CREATEBRUSHINDIRECT, {1, BS_HATCHED, kRed, HS_CROSS})
                     .Add(EMR_SELECTOBJECT, {1})
                     .Add(EMR_SELECTOBJECT, {kStockObject | NULL_PEN})
                     .Add(EMR_SETBKMODE, {OPAQUE})
                     .Add(EMR_SETBKCOLOR, {RGB(0, 0, 255)})
                     .Add(EMR_RECTANGLE, {0, 0, 101, 101});
             },
             [](const QImage& i) {
                 // Of 10,000 pixels, the red ones are the hatch lines and the blue ones the gaps.
                 // The loose limits leave room for the spacing and starting point of the hatch.
                 // With a transparent background the gaps would stay white and the blue count
                 // would be 0.
                 const int red = test::CountPixels(i, i.rect(), Red);
                 const int blue = test::CountPixels(i, i.rect(), test::Exactly(qRgb(0, 0, 255)));
                 EXPECT_GT(red, 1000);
                 EXPECT_GT(blue, 4000);
             }},
        Case{"DibPatternBrush",
             [](EmfBuilder& b) {
                 // A 2 x 1 tile, 32 bits: red then green.
                 b.Add(EMR_CREATEDIBPATTERNBRUSHPT, test::RedGreenPattern(1))
                     .Add(EMR_SELECTOBJECT, {1})
                     .Add(EMR_SELECTOBJECT, {kStockObject | NULL_PEN})
                     .Add(EMR_RECTANGLE, {0, 0, 101, 101});
             },
             [](const QImage& i) {
                 // The tile repeats as columns of red and green, about 5,000 pixels of each. Exact
                 // colours are asked for, so a tile smoothed into a mixture would fail.
                 EXPECT_GT(test::CountPixels(i, i.rect(), test::Exactly(qRgb(255, 0, 0))), 4000);
                 EXPECT_GT(test::CountPixels(i, i.rect(), test::Exactly(qRgb(0, 255, 0))), 4000);
             }},
        Case{"MixModes",
             [](EmfBuilder& b) {
                 // R2_NOT inverts what is there and ignores the brush. The area right of x 50 and
                 // above y 50 is touched by the R2_NOP rectangle alone, so it would turn black if
                 // that one painted.
                 Fill(b, RGB(0, 0, 0))
                     .Add(EMR_SETROP2, {R2_NOT})
                     .Add(EMR_RECTANGLE, {0, 0, 51, 101})  // white becomes black
                     .Add(EMR_SETROP2, {R2_NOP})
                     .Add(EMR_RECTANGLE, {50, 0, 101, 101})  // nothing
                     .Add(EMR_SETROP2, {R2_XORPEN})
                     .Add(EMR_RECTANGLE, {0, 50, 101, 101});  // black on white stays white
             },
             [](const QImage& i) {
                 EXPECT_EQ(i.pixel(20, 20), qRgb(0, 0, 0));
                 EXPECT_EQ(i.pixel(80, 20), qRgb(255, 255, 255));
                 EXPECT_EQ(i.pixel(20, 80), qRgb(0, 0, 0));  // black xor black
                 EXPECT_EQ(i.pixel(80, 80), qRgb(255, 255, 255));
             }},
        Case{"BlitsWithoutBitmap",
             [](EmfBuilder& b) {
                 // PATCOPY needs no source, so the record's bitmap offsets and sizes are all 0 and
                 // the selected brush does the filling. The extent is given as width and height,
                 // and the full 30 x 30 is painted, with no pixel lost at the edges.
                 Fill(b, kRed).Add(EMR_BITBLT,
                                   {0, 0, 100,  100, 10, 10, 30, 30, PATCOPY, 0, 0, F(1),
                                    0, 0, F(1), 0,   0,  0,  0,  0,  0,       0, 0});
             },
             [](const QImage& i) { EXPECT_EQ(test::BoundingBox(i, Red), QRect(10, 10, 30, 30)); }},
        Case{"AlphaBlendHalfOpaque",
             [](EmfBuilder& b) {
                 // One red pixel, 32 bits, stretched over 40 x 40 at half opacity.
                 b.Add(EMR_ALPHABLEND, test::OnePixelBlend(0x00800000, 0xFFFF0000));
             },
             [](const QImage& i) {
                 // The blend word 0x00800000 holds a constant opacity of 0x80 and no flag for the
                 // pixel's own alpha. Red over white keeps red at 255 and leaves green at 255 -
                 // 128 = 127.
                 const QRgb c = i.pixel(30, 30);
                 EXPECT_NEAR(qRed(c), 255, 2);
                 EXPECT_NEAR(qGreen(c), 127, 3);
                 EXPECT_EQ(i.pixel(5, 5), qRgb(255, 255, 255));
             }},
        Case{"GradientRectangle",
             [](EmfBuilder& b) {
                 // From black at x 0 to red at x 100, left to right.
                 b.Add(EMR_GRADIENTFILL,
                       {0, 0, 100, 100, 2, 1, 0, 0, 0, 0, 0, 100, 100, 0xFF00, 0, 0, 1});
             },
             [](const QImage& i) {
                 // Colour channels are 16 bits wide, so 0xFF00 is full red, 255 in 8 bits. It
                 // grows by about 2.55 a pixel: near 6 at x 2, 128 in the middle and 249 at x 97.
                 EXPECT_LT(qRed(i.pixel(2, 50)), 20);
                 EXPECT_GT(qRed(i.pixel(97, 50)), 235);
                 EXPECT_NEAR(qRed(i.pixel(50, 50)), 128, 8);
                 EXPECT_EQ(qGreen(i.pixel(50, 50)), 0);
             }},
        Case{"GradientTriangleIgnoresTheMixMode",
             [](EmfBuilder& b) {
                 // Red at every corner, drawn while pens and brushes mix by exclusive or.
                 b.Add(EMR_SETROP2, {R2_XORPEN})
                     .Add(EMR_GRADIENTFILL,
                          {0,   0, 100,    100, 3,  1,   2,      0, 0, 0xFF00, 0,
                           100, 0, 0xFF00, 0,   50, 100, 0xFF00, 0, 0, 1,      2});
             },
             [](const QImage& i) {
                 // Red mixed into white by exclusive or would come out as cyan, (0, 255, 255), so
                 // a red pixel shows that the mode was left out.
                 EXPECT_TRUE(Red(i.pixel(50, 30)));
                 // At y 90 the triangle is only about 10 pixels wide around x 50, so this point
                 // checks that its bounding box is not filled.
                 EXPECT_EQ(i.pixel(5, 90), qRgb(255, 255, 255));
             }},
        Case{"PieOfAQuarter",
             [](EmfBuilder& b) {
                 // From 12 o'clock counter-clockwise to 9 o'clock: the top-left quarter.
                 Fill(b, kRed).Add(EMR_PIE, {10, 10, 90, 90, 50, 0, 0, 50});
             },
             [](const QImage& i) {
                 // Drawn the other way round, the same two radials would enclose the other three
                 // quarters: this pixel would stay white and the one at (65, 35) would be red.
                 EXPECT_TRUE(Red(i.pixel(35, 35)));
                 EXPECT_FALSE(Red(i.pixel(65, 35)));
                 EXPECT_FALSE(Red(i.pixel(35, 65)));
             }},
        Case{"PolyDrawLinesAndBeziers",
             [](EmfBuilder& b) {
                 // Move to (10, 10), line to (90, 10), Bézier down to (10, 90), closed; then
                 // a separate line from (50, 95) to (90, 95).
                 b.Add(EMR_CREATEPEN, {1, PS_SOLID, 3, 0, kRed})
                     .Add(EMR_SELECTOBJECT, {1})
                     .Add(EMR_POLYDRAW16, {0, 0, 100, 100, 7, 10 | 10u << 16, 90 | 10u << 16,
                                           90 | 50u << 16, 50 | 90u << 16, 10 | 90u << 16,
                                           50 | 95u << 16, 90 | 95u << 16, 0x04040206, 0x00020605});
             },
             [](const QImage& i) {
                 // The point types are bytes, lowest first: 6 is a move, 2 a line, 4 a Bézier
                 // point, and 1 added to a type closes the figure. 0x04040206 and 0x00020605 thus
                 // read 6, 2, 4, 4, 5, 6, 2 and one byte of padding, for seven points.
                 EXPECT_TRUE(Red(i.pixel(50, 10)));
                 EXPECT_TRUE(Red(i.pixel(10, 50)));  // the figure closes back to the start
                 EXPECT_TRUE(Red(i.pixel(70, 95)));
                 EXPECT_FALSE(Red(i.pixel(30, 95)));  // a move, not a line
             }},
        Case{"BezierPathFilledAndStroked",
             [](EmfBuilder& b) {
                 Fill(b, kRed)
                     .Add(EMR_BEGINPATH, {})
                     .Add(EMR_MOVETOEX, {10, 90})
                     .Add(EMR_POLYBEZIERTO16,
                          {0, 0, 100, 100, 3, 10 | 10u << 16, 90 | 10u << 16, 90 | 90u << 16})
                     .Add(EMR_CLOSEFIGURE, {})
                     .Add(EMR_ENDPATH, {})
                     .Add(EMR_FILLPATH, {0, 0, 100, 100});
             },
             [](const QImage& i) {
                 // The curve runs from (10, 90) to (90, 90) and rises no higher than y 30, halfway
                 // along. Treating its control points as corners would fill the whole square and
                 // turn (15, 15) red.
                 EXPECT_TRUE(Red(i.pixel(60, 60)));
                 EXPECT_FALSE(Red(i.pixel(15, 15)));  // outside the curve
             }}),
    [](const auto& test) { return std::string(test.param.name); });

// Text with the text's own settings: its code page, alignment, clipping, opaque box, escapement
// and logical width.
class Text : public ::testing::Test {
  protected:
    // Draws one text with its reference point at (50, 50) and returns the box around its ink. The
    // background colour is blue but the mode is transparent, so blue appears just where ETO_OPAQUE
    // asks for the box to be filled.
    QRect Ink(uint32_t align, int32_t width, int32_t escapement, uint32_t options, RECT box,
              const QString& text = QStringLiteral("Hxxxx")) {
        EmfBuilder b;
        b.Raw(EMR_EXTCREATEFONTINDIRECTW,
              Font(-20, width, escapement, ANSI_CHARSET, u"Liberation Sans"))
            .Add(EMR_SELECTOBJECT, {3})
            .Add(EMR_SETTEXTALIGN, {align})
            .Add(EMR_SETBKMODE, {TRANSPARENT})
            .Add(EMR_SETBKCOLOR, {RGB(0, 0, 255)})
            .Raw(EMR_EXTTEXTOUTW,
                 TextRecord(50, 50, options, box, Wide(text), static_cast<uint32_t>(text.size())));
        image_ = Play(b);
        return test::BoundingBox(image_, test::IsInk);
    }
    // The picture from the latest Ink call, for checks that need more than the ink's box. The next
    // call replaces it.
    QImage image_;
};

TEST_F(Text, AlignmentClippingBoxAndTurning) {
    // The plain case, which the later ones are measured against. The default text has no
    // descenders, so its ink ends at the baseline, y 50.
    const QRect left = Ink(TA_LEFT | TA_BASELINE, 0, 0, 0, {});
    EXPECT_GE(left.left(), 50);
    EXPECT_LE(left.bottom(), 50);
    const QRect right = Ink(TA_RIGHT | TA_TOP, 0, 0, 0, {});
    EXPECT_LE(right.right(), 50);
    EXPECT_GE(right.top(), 50);
    EXPECT_NEAR(right.width(), left.width(), 2);
    // The box's right edge is exclusive: with 65, the last column that may hold ink is 64.
    const QRect clipped = Ink(TA_LEFT | TA_BASELINE, 0, 0, ETO_CLIPPED, {0, 0, 65, 100});
    EXPECT_LE(clipped.right(), 64);
    // The returned box is not needed here. The opaque box lies away from the text, which starts at
    // x 50, so no glyph covers the blue, and its 20 x 20 pixels can be compared exactly.
    Ink(TA_LEFT | TA_BASELINE, 0, 0, ETO_OPAQUE, {10, 60, 30, 80});
    EXPECT_EQ(test::BoundingBox(image_, test::Exactly(qRgb(0, 0, 255))), QRect(10, 60, 20, 20));
    const QRect turned = Ink(TA_LEFT | TA_BASELINE, 0, 900, 0, {});
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_LE(turned.bottom(), 50);  // a quarter counter-clockwise: upwards from the point
    // A logical width of 5 squeezes the glyphs sideways only; the height still comes from the
    // font's -20.
    const QRect narrow = Ink(TA_LEFT | TA_BASELINE, 5, 0, 0, {});
    EXPECT_LT(narrow.width(), left.width() * 3 / 4);
    EXPECT_NEAR(narrow.height(), left.height(), 1);
}

// However many images a file carries, a picture keeps 32 Mpixels of them.
TEST(EmfImages, APictureKeepsABoundedNumberOfPixels) {
    // A 2048 x 2048 one-bit DIB (black and white), stretched over the picture, ten times.
    const uint32_t side = 2048, bits = side / 8 * side;
    // Offsets count from the start of the record, with its 8 bytes of type and size: 18 words end
    // at 80, where the bitmap's header starts. Its 40 bytes and two 4-byte colours make 48, so the
    // bits begin at 128. A row of 2048 one-bit pixels is 256 bytes, already whole words, and needs
    // no padding.
    std::vector<uint32_t> record = {0,
                                    0,
                                    100,
                                    100,
                                    0,
                                    0,
                                    0,
                                    0,
                                    side,
                                    side,
                                    80,
                                    48,
                                    128,
                                    bits,
                                    DIB_RGB_COLORS,
                                    SRCCOPY,
                                    100,
                                    100,
                                    40,
                                    side,
                                    side,
                                    1 | 1u << 16,
                                    0,
                                    bits,
                                    0,
                                    0,
                                    2,
                                    0,
                                    0,
                                    0xFFFFFF};
    // The pattern alternates eight black and eight white pixels, so the bitmap is not blank.
    record.resize(record.size() + bits / 4, 0x00FF00FFu);
    EmfBuilder b;
    for (int i = 0; i < 10; ++i) b.Add(EMR_STRETCHDIBITS, record);
    TMetafile metafile;
    metafile.LoadFromBytes(b.Bytes());
    // One image is 2048 x 2048, or 4 Mpixels, so eight reach the limit of 32 and the last two are
    // not kept. The limit counts pixels, not bytes: at one bit a pixel, all ten together are just
    // 5 MB in the file.
    EXPECT_EQ(metafile.Data()->placedImages.size(), 8u);
    EXPECT_FALSE(test::BoundingBox(test::Played(metafile, SIZE{100, 100})).isEmpty());
}

TEST(EmfText, EightBitTextInTheFontsCodePage) {
    EmfBuilder b;
    // The record counts 5 bytes, which the font's character set turns into three characters: two
    // of two bytes and the A. The literal is split before the A because a hex escape takes every
    // hex digit that follows, and A is one.
    b.Raw(EMR_EXTCREATEFONTINDIRECTW, Font(-20, 0, 0, SHIFTJIS_CHARSET, u"IPAGothic"))
        .Add(EMR_SELECTOBJECT, {3})
        .Raw(EMR_EXTTEXTOUTA, TextRecord(10, 10, 0, {},
                                         QByteArray("\x93\xfa\x96\x7b"
                                                    "A"),
                                         5));
    TMetafile metafile;
    metafile.LoadFromBytes(b.Bytes());
    // Checks the text as it was read, not its pixels, so the result does not hang on how the
    // glyphs are drawn.
    const MetafileData& data = *metafile.Data();
    EXPECT_EQ(std::u16string(data.text.begin(), data.text.end()), u"日本A");
}

}  // namespace
}  // namespace qv
