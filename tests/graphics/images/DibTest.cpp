// The device-independent form of a bitmap: header, palette and bottom-up padded rows.

#include "platform/graphics/images/Bitmap.h"
#include "platform/graphics/images/Dib_p.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace qv {
namespace {

// Turns bitmaps into DIB bytes with GetDIBSizes and GetDIB, then goes the other way and feeds
// hand-built bit-field DIBs to ImageFromDIB. For the images with pixels, DibOf fills a Dib, whose
// info holds the header and palette and whose bits holds the rows, and the tests compare sizes,
// header fields and bytes. The reverse direction is a parameterised test in which an info block
// too short for its masks must give a null image.
struct Dib {
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    // Copies the header out of the byte vector instead of casting a pointer into it. info must
    // hold at least 40 bytes, so the tests assert its size before calling this.
    BITMAPINFOHEADER header() const {
        BITMAPINFOHEADER h;
        std::memcpy(&h, info.data(), sizeof h);
        return h;
    }
};

// GetDIBSizes has to run first, because its results size the buffers that GetDIB fills. The check
// is an EXPECT because an ASSERT returns without a value and would not compile in a function that
// returns a Dib.
Dib DibOf(const QImage& image) {
    TBitmap bitmap;
    bitmap.SetImage(image);
    uint32_t infoSize = 0;
    uint32_t imageSize = 0;
    GetDIBSizes(bitmap, infoSize, imageSize);
    Dib dib{std::vector<uint8_t>(infoSize), std::vector<uint8_t>(imageSize)};
    EXPECT_TRUE(GetDIB(bitmap, dib.info.data(), dib.bits.data()));
    return dib;
}

TEST(BitmapDib, TrueColourRowsAreBottomUpBgra) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    image.setPixel(0, 0, qRgb(0x11, 0x22, 0x33));  // top-left
    image.setPixel(2, 1, qRgb(0x44, 0x55, 0x66));  // bottom-right
    const Dib dib = DibOf(image);
    ASSERT_EQ(dib.info.size(), 40u);
    ASSERT_EQ(dib.bits.size(), 24u);  // 3 pixels x 4 bytes, two rows
    const BITMAPINFOHEADER h = dib.header();
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 32);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biSizeImage, 24u);
    EXPECT_EQ(h.biClrUsed, 0u);
    // The first row in the buffer is the bottom row of the picture.
    EXPECT_EQ(dib.bits[8], 0x66);
    EXPECT_EQ(dib.bits[9], 0x55);
    EXPECT_EQ(dib.bits[10], 0x44);
    // Byte 12 (3 pixels x 4 bytes) starts the second buffer row, the picture's top one. The
    // bottom-right pixel above stood at 2 x 4 = 8, the third pixel of the first buffer row.
    EXPECT_EQ(dib.bits[12], 0x33);
    EXPECT_EQ(dib.bits[13], 0x22);
    EXPECT_EQ(dib.bits[14], 0x11);
}

TEST(BitmapDib, PalettedImageKeepsItsPaletteAndPadsRows) {
    QImage image(5, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(0x10, 0x20, 0x30), qRgb(0xFF, 0x80, 0x01)});
    image.fill(0);
    image.setPixel(4, 0, 2);
    image.setPixel(0, 1, 1);
    const Dib dib = DibOf(image);
    ASSERT_EQ(dib.info.size(), 40u + 3 * 4);
    ASSERT_EQ(dib.bits.size(), 16u);  // rows of 5 bytes padded to 8
    const BITMAPINFOHEADER h = dib.header();
    EXPECT_EQ(h.biBitCount, 8);
    // The count is that of the colours set, 3 and not the 256 that 8 bits allow, which also gives
    // the 12 palette bytes in the size above.
    EXPECT_EQ(h.biClrUsed, 3u);
    // Palette entries are stored as blue, green, red and a zero byte, so (0x10, 0x20, 0x30)
    // appears as 30 20 10 00.
    const std::vector<uint8_t> palette(dib.info.begin() + 40, dib.info.end());
    EXPECT_EQ(palette,
              (std::vector<uint8_t>{0, 0, 0, 0, 0x30, 0x20, 0x10, 0, 0x01, 0x80, 0xFF, 0}));
    // Pixel (0, 1) is in the bottom row and so leads the buffer with index 1; pixel (4, 0) lands
    // at 8 + 4 = 12 with index 2. The last three bytes of each row are padding.
    EXPECT_EQ(dib.bits, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0,  //
                                              0, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(BitmapDib, EmptyBitmapHasNoPixels) {
    TBitmap bitmap;
    uint32_t infoSize = 0;
    // Starts at 1 so that the zero checked below must have been written by GetDIBSizes.
    uint32_t imageSize = 1;
    GetDIBSizes(bitmap, infoSize, imageSize);
    EXPECT_EQ(imageSize, 0u);
    std::vector<uint8_t> info(infoSize);
    EXPECT_FALSE(GetDIB(bitmap, info.data(), nullptr));
}

// A 1 x 1 32-bit bit-field DIB whose header is headerSize bytes; the masks (blue in the top
// byte, green, red in the low byte) follow a plain header or sit inside a longer one.
struct BitFieldsCase {
    const char* name;
    uint32_t headerSize;
    // The length of the info block handed over, which may be less than the header and masks need.
    size_t infoSize;
    bool decodes;
};

class BitFieldsDib : public ::testing::TestWithParam<BitFieldsCase> {};

TEST_P(BitFieldsDib, ReadsTheMasksWhereTheHeaderSizePutsThem) {
    const BitFieldsCase c = GetParam();
    std::vector<uint8_t> info(c.infoSize);  // exactly as long as claimed
    BITMAPINFOHEADER h;
    h.biSize = c.headerSize;
    h.biWidth = 1;
    h.biHeight = 1;
    h.biBitCount = 32;
    h.biCompression = BI_BITFIELDS;
    std::memcpy(info.data(), &h, sizeof h);
    const uint32_t masks[] = {0x000000FF, 0x0000FF00, 0xFF000000};
    // The masks take 12 bytes in the order red, green, blue and start at byte 40 both after a
    // plain header and inside a V4 header, so one copy serves both. With 44 bytes there is no
    // room, and the block ends 4 bytes into where they would be.
    if (c.infoSize >= sizeof h + sizeof masks)
        std::memcpy(info.data() + sizeof h, masks, sizeof masks);
    const uint32_t pixel = 0x30001020;  // red 0x20, green 0x10, blue 0x30
    const QImage image = ImageFromDIB(reinterpret_cast<const BITMAPINFO*>(info.data()), info.size(),
                                      &pixel, sizeof pixel);
    if (!c.decodes) {
        EXPECT_TRUE(image.isNull());
        return;
    }
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x20, 0x10, 0x30));
}

INSTANTIATE_TEST_SUITE_P(Headers, BitFieldsDib,
                         ::testing::Values(BitFieldsCase{"MasksAfterPlainHeader", 40, 52, true},
                                           BitFieldsCase{"MasksInsideV4Header", 108, 108, true},
                                           BitFieldsCase{"MasksCutShort", 40, 44, false},
                                           BitFieldsCase{"HeaderTooShortForV4", 44, 44, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace qv
