// Old-style metafile import, from files built here record by record.

#include "platform/core/Exception.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/graphics/Pixels.h"
#include "tests/graphics/Scene.h"
#include "tests/graphics/metafiles/Playback.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace qv {
namespace {

// Builds a placeable metafile of 16-bit words.
class WmfBuilder {
  public:
    WmfBuilder& Record(uint16_t function, std::initializer_list<uint16_t> params) {
        records_.push_back(static_cast<uint16_t>((3 + params.size()) & 0xFFFF));
        records_.push_back(static_cast<uint16_t>((3 + params.size()) >> 16));
        records_.push_back(function);
        records_.insert(records_.end(), params);
        return *this;
    }
    QByteArray Bytes(int16_t width, int16_t height, uint16_t inch) const {
        std::vector<uint16_t> words = {
            0xCDD7, 0x9AC6, 0, 0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
            inch,   0,      0, 0};
        uint16_t sum = 0;
        for (uint16_t w : words) sum ^= w;
        words[10] = sum;
        const size_t total = 9 + records_.size() + 3;
        const std::vector<uint16_t> header = {1,
                                              9,
                                              0x300,
                                              static_cast<uint16_t>(total & 0xFFFF),
                                              static_cast<uint16_t>(total >> 16),
                                              2,
                                              6,
                                              0,
                                              0};
        words.insert(words.end(), header.begin(), header.end());
        words.insert(words.end(), records_.begin(), records_.end());
        words.insert(words.end(), {3, 0, 0});  // end of file
        return QByteArray(reinterpret_cast<const char*>(words.data()),
                          static_cast<qsizetype>(words.size() * 2));
    }

  private:
    std::vector<uint16_t> records_;
};

QByteArray Drawing() {
    WmfBuilder b;
    b.Record(0x02FA, {0 /* PS_SOLID */, 0, 0, 0x0000, 0x0000})  // pen, black: object 0
        .Record(0x012D, {0})
        .Record(0x02FC, {0 /* BS_SOLID */, 0x00FF, 0x0000, 0})  // brush, red: object 1
        .Record(0x012D, {1})
        .Record(0x041B, {60, 120, 10, 20})  // Rectangle(20, 10, 120, 60)
        .Record(0x01F0, {1})
        .Record(0x0213, {90, 190})  // LineTo(190, 90) from (0, 0)
        // Arial, height -20: object 1 again
        .Record(0x02FB,
                {static_cast<uint16_t>(-20), 0, 0, 0, 400, 0, 0, 0, 0, 0x7241, 0x6169, 0x006C})
        .Record(0x012D, {1})
        .Record(0x0521, {2, 0x6948, 70, 130});  // TextOut(130, 70, "Hi")
    return b.Bytes(200, 100, 96);
}

TEST(Wmf, PlaceableFileImportsWithItsFrameAndObjects) {
    TMetafile metafile;
    metafile.LoadFromBytes(Drawing());
    EXPECT_FALSE(metafile.Enhanced());
    EXPECT_EQ(metafile.Width(), 200);
    EXPECT_EQ(metafile.Height(), 100);
    EXPECT_EQ(metafile.MMWidth(), 5291);  // 200 / 96 inch
    const QImage image = test::Played(metafile);
    EXPECT_EQ(test::BoundingBox(image, test::Exactly(qRgb(255, 0, 0))), QRect(21, 11, 98, 48));
    EXPECT_EQ(image.pixel(20, 30), qRgb(0, 0, 0));  // the pen's outline
    // On the line to (190, 90): y = 80.5 at x = 170.
    EXPECT_GT(test::CountPixels(image, QRect(170, 79, 1, 4), test::Exactly(qRgb(0, 0, 0))), 0);
    const QRect text = test::BoundingBox(image, test::IsInk) & QRect(125, 60, 75, 40);
    EXPECT_FALSE(text.isEmpty());
    const MetafileData& data = *metafile.Data();
    EXPECT_EQ(std::u16string(data.text.begin(), data.text.end()), u"Hi");

    // Exported as EMF it stays the same picture.
    TMetafile emf;
    emf.LoadFromBytes(metafile.SaveToBytes());
    EXPECT_EQ(test::Played(emf), image);
}

// A placeable file counts in units of its own per inch; its pixels are those of its physical
// size on a 96 dpi screen, whatever the units.
TEST(Wmf, PlaceableFileHasTheScreenPixelsOfItsPhysicalSize) {
    const struct {
        const char* what;
        uint16_t inch;
        int16_t width, height;  // logical units
        int32_t mmWidth, mmHeight, pixelWidth, pixelHeight;
    } cases[] = {
        {"hundredths of a millimetre", 2540, 16000, 12000, 16000, 12000, 605, 454},
        {"twips", 1440, 2880, 720, 5080, 1270, 192, 48},
        {"576 per inch", 576, 864, 1440, 3810, 6350, 144, 240},
        {"screen pixels", 96, 200, 100, 5291, 2645, 200, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMetafile metafile;
        metafile.LoadFromBytes(WmfBuilder().Bytes(c.width, c.height, c.inch));
        EXPECT_EQ(metafile.MMWidth(), c.mmWidth);
        EXPECT_EQ(metafile.MMHeight(), c.mmHeight);
        EXPECT_EQ(metafile.Width(), c.pixelWidth);
        EXPECT_EQ(metafile.Height(), c.pixelHeight);
        EXPECT_EQ(metafile.ReferenceDevice(), DeviceCaps{});
    }
}

struct BadWmf {
    const char* name;
    std::function<void(QByteArray&)> edit;
};

class BadWmfFile : public ::testing::TestWithParam<BadWmf> {};

TEST_P(BadWmfFile, IsRefused) {
    QByteArray bytes = Drawing();
    GetParam().edit(bytes);
    TMetafile metafile;
    EXPECT_THROW(metafile.LoadFromBytes(bytes), EInvalidGraphic);
    EXPECT_TRUE(metafile.Empty());
}

void PutU16(QByteArray& b, qsizetype at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

INSTANTIATE_TEST_SUITE_P(
    Wmf, BadWmfFile,
    ::testing::Values(BadWmf{"Empty", [](QByteArray& b) { b.clear(); }},
                      BadWmf{"NoUnitsPerInch", [](QByteArray& b) { PutU16(b, 14, 0); }},
                      BadWmf{"HugeBounds",
                             [](QByteArray& b) {
                                 PutU16(b, 10, 0x7FFF);
                                 PutU16(b, 14, 1);
                             }},
                      BadWmf{"BadHeader", [](QByteArray& b) { PutU16(b, 24, 7); }}),
    [](const auto& test) { return std::string(test.param.name); });

// A header that claims more than the file holds (one widely used program counts the placeable
// header in it) or a record that runs past the end: the file loads up to there.
TEST(Wmf, CutFilesLoadWhatTheyHold) {
    const struct {
        const char* name;
        std::function<void(QByteArray&)> edit;
        bool rectangle, text;
    } cases[] = {
        {"HeaderCountsThePlaceableHeader",
         [](QByteArray& b) { PutU16(b, 22 + 6, static_cast<uint16_t>((b.size() - 22) / 2 + 11)); },
         true, true},
        {"LastRecordCut", [](QByteArray& b) { b.truncate(b.size() - 10); }, true, false},
        {"FirstRecordSizeLies", [](QByteArray& b) { PutU16(b, 22 + 18 + 2, 0x7FFF); }, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = Drawing();
        c.edit(bytes);
        TMetafile metafile;
        metafile.LoadFromBytes(bytes);
        const QImage image = test::Played(metafile);
        EXPECT_EQ(test::CountPixels(image, image.rect(), test::Exactly(qRgb(255, 0, 0))) > 0,
                  c.rectangle);
        // "Hi" below the line to (190, 90).
        EXPECT_EQ(test::CountPixels(image, QRect(130, 76, 20, 12), test::IsInk) > 0, c.text);
    }
}

// Text is in the code page of its font's character set; advances come per byte and add up per
// character.
TEST(Wmf, ShiftJisTextWithByteAdvances) {
    WmfBuilder b;
    // IPAGothic, height -20, SHIFTJIS_CHARSET.
    b.Record(0x02FB, {static_cast<uint16_t>(-20), 0, 0, 0, 400, 0, 0x8000, 0, 0, 0x5049, 0x4741,
                      0x746F, 0x6968, 0x0063})
        .Record(0x012D, {0})
        // ExtTextOut(10, 40, "日本", advances 10, 12, 9, 11 per byte).
        .Record(0x0A32, {40, 10, 4, 0, 0xFA93, 0x7B96, 10, 12, 9, 11});
    TMetafile metafile;
    metafile.LoadFromBytes(b.Bytes(100, 60, 96));
    const MetafileData& data = *metafile.Data();
    EXPECT_EQ(std::u16string(data.text.begin(), data.text.end()), u"日本");
    ASSERT_EQ(data.placedTexts.size(), 1u);
    const auto advances = data.runs.Advances(data.placedTexts[0].run);
    EXPECT_EQ(std::vector<int32_t>(advances.begin(), advances.end()),
              (std::vector<int32_t>{22, 20}));
    EXPECT_FALSE(test::BoundingBox(test::Played(metafile)).isEmpty());
}

// Under the mapping a file sets, a font's height is in logical units of the y axis (negative:
// the em, positive: the cell) and its width in those of the x axis: the text is drawn as the
// same font given in device pixels. Window 1000 x 1000 units; the viewport's origin at (20, 20).
struct FontUnits {
    const char* name;
    uint16_t mode;
    int16_t viewportWidth, viewportHeight;  // device pixels; fixed modes keep their own
    int16_t height, width;                  // logical
    int32_t deviceHeight, deviceWidth;
};

void PrintTo(const FontUnits& u, std::ostream* os) { *os << u.name; }

class WmfFontUnits : public ::testing::TestWithParam<FontUnits> {};

TEST_P(WmfFontUnits, AreThoseOfTheMapping) {
    const FontUnits& u = GetParam();
    WmfBuilder b;
    b.Record(0x0103, {u.mode})
        .Record(0x020C, {1000, 1000})
        .Record(0x020E,
                {static_cast<uint16_t>(u.viewportHeight), static_cast<uint16_t>(u.viewportWidth)})
        .Record(0x020D, {20, 20})
        // Arial
        .Record(0x02FB, {static_cast<uint16_t>(u.height), static_cast<uint16_t>(u.width), 0, 0, 400,
                         0, 0, 0, 0, 0x7241, 0x6169, 0x006C})
        .Record(0x012D, {0})
        .Record(0x0521, {2, 0x6748, 0, 0});  // TextOut(0, 0, "Hg")
    TMetafile metafile;
    metafile.LoadFromBytes(b.Bytes(200, 200, 96));

    QImage direct = test::WhiteImage(200, 200);
    {
        auto dc = CreateImageDC(direct);
        LOGFONTW lf = test::SceneFont(u"Arial", u.deviceHeight);
        lf.lfWidth = u.deviceWidth;
        SelectObject(dc.get(), CreateFontIndirectW(&lf));
        TextOutW(dc.get(), 20, 20, u"Hg", 2);
        DeleteObject(SelectObject(dc.get(), GetStockObject(SYSTEM_FONT)));
    }
    const QRect expected = test::BoundingBox(direct);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(test::BoundingBox(test::Played(metafile)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, WmfFontUnits,
    ::testing::Values(
        FontUnits{"anisotropic_height_from_y", MM_ANISOTROPIC, 200, 100, -200, 0, -20, 0},
        FontUnits{"anisotropic_width_from_x", MM_ANISOTROPIC, 200, 100, -200, 100, -20, 20},
        FontUnits{"anisotropic_positive_height_is_the_cell", MM_ANISOTROPIC, 200, 100, 200, 0, 20,
                  0},
        FontUnits{"isotropic_takes_the_smaller_scale", MM_ISOTROPIC, 200, 100, -200, 100, -20, 10},
        FontUnits{"lometric_y_up", MM_LOMETRIC, 0, 0, -100, 0, -38, 0}),  // 10 mm at 96 dpi
    [](const auto& test) { return std::string(test.param.name); });

// A region object (header, then scans of left-right pairs) selected as the clip.
TEST(Wmf, SelectedRegionClips) {
    WmfBuilder b;
    b.Record(0x02FC, {0, 0x00FF, 0, 0})  // red brush: object 0
        .Record(0x012D, {0})
        .Record(0x02FA, {5 /* PS_NULL */, 0, 0, 0, 0})  // object 1
        .Record(0x012D, {1})
        // Region, object 2: one scan from y 10 to 30 with x 10-20 and 30-40.
        .Record(0x06FF, {0, 6, 0, 0, 0, 1, 0, 10, 10, 40, 30, 4, 10, 30, 10, 20, 30, 40, 4})
        .Record(0x012C, {2})
        .Record(0x041B, {50, 50, 0, 0});  // Rectangle(0, 0, 50, 50)
    TMetafile metafile;
    metafile.LoadFromBytes(b.Bytes(50, 50, 96));
    const QImage image = test::Played(metafile);
    const auto red = test::Exactly(qRgb(255, 0, 0));
    EXPECT_EQ(test::CountPixels(image, QRect(12, 12, 6, 16), red), 6 * 16);
    EXPECT_EQ(test::CountPixels(image, QRect(32, 12, 6, 16), red), 6 * 16);
    EXPECT_EQ(test::CountPixels(image, QRect(22, 12, 6, 16), red), 0);  // between the pairs
    EXPECT_EQ(test::CountPixels(image, QRect(12, 35, 6, 10), red), 0);  // below the scan
}

TEST(Wmf, UnknownRecordsAreSkippedAndOtherObjectsKeepTheirSlot) {
    WmfBuilder b;
    b.Record(0x00F7, {0x300, 0})            // a palette takes object 0
        .Record(0x0BEE, {1, 2, 3})          // unknown
        .Record(0x02FC, {0, 0x00FF, 0, 0})  // red brush: object 1
        .Record(0x012D, {1})
        .Record(0x02FA, {5 /* PS_NULL */, 0, 0, 0, 0})
        .Record(0x012D, {2})
        .Record(0x041B, {40, 40, 10, 10});
    TMetafile metafile;
    metafile.LoadFromBytes(b.Bytes(50, 50, 96));
    EXPECT_EQ(test::BoundingBox(test::Played(metafile)), QRect(10, 10, 29, 29));
}

TEST(Wmf, NewObjectsTakeTheLowestFreeSlot) {
    WmfBuilder b;
    b.Record(0x02FA, {5 /* PS_NULL */, 0, 0, 0, 0})  // object 0
        .Record(0x012D, {0})
        .Record(0x02FC, {0, 0x00FF, 0, 0})     // red: 1
        .Record(0x02FC, {0, 0xFF00, 0, 0})     // green: 2
        .Record(0x02FC, {0, 0x0000, 0xFF, 0})  // blue: 3
        .Record(0x01F0, {2})
        .Record(0x01F0, {1})
        .Record(0x02FC, {0, 0xFFFF, 0, 0})     // yellow: 1, though 2 was freed last
        .Record(0x02FC, {0, 0xFF00, 0xFF, 0})  // cyan: 2
        .Record(0x012D, {1})
        .Record(0x041B, {20, 20, 0, 0})
        .Record(0x012D, {2})
        .Record(0x041B, {20, 50, 0, 30})
        .Record(0x012D, {3})
        .Record(0x041B, {50, 20, 30, 0});
    TMetafile metafile;
    metafile.LoadFromBytes(b.Bytes(50, 50, 96));
    const QImage image = test::Played(metafile);
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(40, 10), qRgb(0, 255, 255));
    EXPECT_EQ(image.pixel(10, 40), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace qv
