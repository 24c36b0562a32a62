// A picture read from a file, saved by our writer and read again draws the same pixels when
// drawn larger than its reference device, up to the odd edge pixel the rasteriser puts the
// other way: the saved file keeps pen widths and text between pixels.

#include "platform/graphics/metafiles/Metafile.h"
#include "tests/graphics/metafiles/EmfBuilder.h"
#include "tests/graphics/metafiles/Playback.h"
#include "tests/graphics/metafiles/SourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qv {
namespace {

using namespace emf;

// Colours alike up to the shades of an antialiased edge: no channel apart by more than 32.
bool Alike(QRgb p, QRgb q) {
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                     std::abs(qBlue(p) - qBlue(q))}) <= 32;
}

// Pixels of a with no pixel of b alike within reach pixels of their place.
int Unmatched(const QImage& a, const QImage& b, int reach) {
    int unmatched = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool found = false;
            for (int v = std::max(0, y - reach); v <= std::min(b.height() - 1, y + reach); ++v)
                for (int u = std::max(0, x - reach); u <= std::min(b.width() - 1, x + reach); ++u)
                    found = found || Alike(a.pixel(x, y), b.pixel(u, v));
            if (!found) ++unmatched;
        }
    }
    return unmatched;
}

class SavedAgain : public ::testing::TestWithParam<const char*> {};

TEST_P(SavedAgain, DrawsTheSamePixels) {
    TMetafile read;
    read.LoadFromBytes(test::SourceFile(QString::fromLatin1(GetParam())));
    TMetafile again;
    again.LoadFromBytes(read.SaveToBytes());
    const QImage before = test::Played(read, SIZE{400, 400});
    const QImage after = test::Played(again, SIZE{400, 400});
    // Shapes, pen widths and text keep their places between the reference device's pixels. An
    // aliased edge through a pixel's centre may still fall the other way, a few pixels of a
    // picture, each beside its colour; a line or text moved by a pixel changes hundreds.
    EXPECT_LE(Unmatched(before, after, 0), 16);
    EXPECT_EQ(Unmatched(before, after, 1), 0);
    EXPECT_EQ(Unmatched(after, before, 1), 0);
}

// The saved file names the device the picture's size counts in: an old-style file's pixels are
// a 96 dpi screen's, as when it was read, not its own finer units.
TEST_P(SavedAgain, KeepsItsSize) {
    TMetafile read;
    read.LoadFromBytes(test::SourceFile(QString::fromLatin1(GetParam())));
    TMetafile again;
    again.LoadFromBytes(read.SaveToBytes());
    EXPECT_EQ(again.Width(), read.Width());
    EXPECT_EQ(again.Height(), read.Height());
    EXPECT_EQ(again.MMWidth(), read.MMWidth());
    EXPECT_EQ(again.MMHeight(), read.MMHeight());
}

INSTANTIATE_TEST_SUITE_P(
    Metafiles, SavedAgain,
    ::testing::Values("fuzz/graphics/emf-seeds/blits.emf", "fuzz/graphics/emf-seeds/clips.emf",
                      "fuzz/graphics/emf-seeds/path.emf", "fuzz/graphics/emf-seeds/transforms.emf",
                      "fuzz/graphics/wmf-seeds/records.wmf", "tests/data/metafiles/form.emf",
                      "tests/data/metafiles/libreoffice.emf",
                      "tests/data/metafiles/libreoffice.wmf",
                      "tests/data/metafiles/libreoffice-text.wmf",
                      "tests/data/metafiles/inkscape.emf", "tests/data/metafiles/inkscape.wmf"),
    [](const auto& test) {
        std::string name = test.param;
        name = name.substr(name.rfind('/') + 1);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// A record of a saved file: its words after type and size, and the scale of the world
// transform in effect.
struct SavedRecord {
    uint32_t type;
    std::vector<int32_t> words;
    float scale;
};

std::vector<SavedRecord> RecordsOf(const QByteArray& file) {
    std::vector<SavedRecord> records;
    std::vector<float> saved;
    float scale = 1;
    for (qsizetype at = 0; at + 8 <= file.size();) {
        uint32_t head[2];
        std::memcpy(head, file.constData() + at, 8);
        if (head[1] < 8 || head[1] % 4 || head[1] > file.size() - at) break;
        std::vector<int32_t> words((head[1] - 8) / 4);
        if (!words.empty()) std::memcpy(words.data(), file.constData() + at + 8, words.size() * 4);
        if (head[0] == EMR_SETWORLDTRANSFORM) std::memcpy(&scale, words.data(), 4);
        if (head[0] == EMR_SAVEDC) saved.push_back(scale);
        if (head[0] == EMR_RESTOREDC && !saved.empty()) {
            scale = saved.back();
            saved.pop_back();
        }
        records.push_back(SavedRecord{head[0], std::move(words), scale});
        at += head[1];
    }
    return records;
}

// Drawn under a world transform of a quarter: a pen 2.5 pixels wide, a thin pen dashed 10 and
// 6 pixels, and "Hi" at (10.25, 62.5) in a font 10.25 pixels high, its characters 7.5 apart.
QByteArray BetweenPixels() {
    using test::F;
    using test::I;
    LOGFONTW lf;
    lf.lfHeight = -41;
    std::copy_n(u"Arial", 5, lf.lfFaceName);
    QByteArray font(4, '\0');
    font[0] = 3;
    font.append(reinterpret_cast<const char*>(&lf), sizeof lf);
    const std::vector<uint32_t> text = {
        0, 0, 100, 100, 1, F(1), F(1), 41, 250, 2, 76, 0, 0, 0, 0, 0, 80, 'H' | 'i' << 16, 30, 30};
    test::EmfBuilder b;
    b.Add(EMR_SETWORLDTRANSFORM, {F(0.25), 0, 0, F(0.25), 0, 0})
        .Add(EMR_EXTCREATEPEN,
             {1, 0, 0, 0, 0, PS_GEOMETRIC | PS_ENDCAP_FLAT, 10, BS_SOLID, RGB(255, 0, 0), 0, 0})
        .Add(EMR_SELECTOBJECT, {1})
        .Add(EMR_MOVETOEX, {0, 80})
        .Add(EMR_LINETO, {400, 80})
        .Add(EMR_EXTCREATEPEN,
             {2, 0, 0, 0, 0, PS_USERSTYLE, 1, BS_SOLID, RGB(0, 0, 255), 0, 2, 40, 24})
        .Add(EMR_SELECTOBJECT, {2})
        .Add(EMR_MOVETOEX, {0, 160})
        .Add(EMR_LINETO, {400, 160})
        .Raw(EMR_EXTCREATEFONTINDIRECTW, font)
        .Add(EMR_SELECTOBJECT, {3})
        .Add(EMR_SETTEXTALIGN, {TA_BASELINE})
        .Add(EMR_EXTTEXTOUTW, text);
    return b.Bytes();
}

TEST(SavedAgain, KeepsPenWidthsAndTextBetweenPixels) {
    TMetafile read;
    read.LoadFromBytes(BetweenPixels());
    const std::vector<SavedRecord> records = RecordsOf(read.SaveToBytes());
    const auto find = [&](auto&& match) {
        return std::find_if(records.begin(), records.end(), match);
    };
    // The wide pen as wide as it draws.
    const auto wide = find([](const SavedRecord& r) {
        return r.type == EMR_EXTCREATEPEN && (r.words[5] & PS_GEOMETRIC);
    });
    ASSERT_NE(wide, records.end());
    EXPECT_EQ(wide->words[6] * wide->scale, 2.5);
    // The thin pen's dashes in pixels, and its line drawn in pixels.
    const auto thin = find([](const SavedRecord& r) {
        return r.type == EMR_EXTCREATEPEN && !(r.words[5] & PS_GEOMETRIC);
    });
    ASSERT_NE(thin, records.end());
    EXPECT_EQ(thin->words[5], PS_USERSTYLE);
    EXPECT_EQ(std::vector<int32_t>(thin->words.begin() + 10, thin->words.end()),
              (std::vector<int32_t>{2, 10, 6}));
    const auto dashed = std::find_if(thin, records.end(),
                                     [](const SavedRecord& r) { return r.type == EMR_STROKEPATH; });
    ASSERT_NE(dashed, records.end());
    EXPECT_EQ(dashed->scale, 1);
    // The text where it stands, its font and spacing.
    const auto face =
        find([](const SavedRecord& r) { return r.type == EMR_EXTCREATEFONTINDIRECTW; });
    ASSERT_NE(face, records.end());
    EXPECT_EQ(face->words[1] * face->scale, -10.25);
    const auto hi = find([](const SavedRecord& r) { return r.type == EMR_EXTTEXTOUTW; });
    ASSERT_NE(hi, records.end());
    EXPECT_EQ(hi->words[7] * hi->scale, 10.25);
    EXPECT_EQ(hi->words[8] * hi->scale, 62.5);
    ASSERT_EQ(hi->words[9], 2);
    const size_t dx = static_cast<size_t>(hi->words[16] - 8) / 4;
    ASSERT_LE(dx + 2, hi->words.size());
    EXPECT_EQ(hi->words[dx] * hi->scale, 7.5);
    EXPECT_EQ(hi->words[dx + 1] * hi->scale, 7.5);
}

}  // namespace
}  // namespace qv
