// A picture read from a file, saved by our writer and read again draws the same pixels, up to
// where the rasteriser's edges fall.

#include "platform/graphics/metafiles/Metafile.h"
#include "tests/graphics/metafiles/Playback.h"
#include "tests/graphics/metafiles/SourceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qv {
namespace {

// Pixels of a with no pixel of about their colour within reach pixels in b.
int Unmatched(const QImage& a, const QImage& b, int reach) {
    const auto near = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) <=
               96;
    };
    int unmatched = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool found = false;
            for (int v = std::max(0, y - reach); v <= std::min(b.height() - 1, y + reach); ++v)
                for (int u = std::max(0, x - reach); u <= std::min(b.width() - 1, x + reach); ++u)
                    found = found || near(a.pixel(x, y), b.pixel(u, v));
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
    // Shapes keep their edges to the pixel. Text stands on whole pixels of the reference device,
    // so drawn four times as large a line of it may move by two; of its edges a few pixels
    // then find no match.
    EXPECT_LE(Unmatched(before, after, 2), 8);
    EXPECT_LE(Unmatched(after, before, 2), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Metafiles, SavedAgain,
    ::testing::Values("fuzz/graphics/emf-seeds/blits.emf", "fuzz/graphics/emf-seeds/clips.emf",
                      "fuzz/graphics/emf-seeds/path.emf", "fuzz/graphics/emf-seeds/transforms.emf",
                      "fuzz/graphics/wmf-seeds/records.wmf", "tests/data/metafiles/form.emf",
                      "tests/data/metafiles/libreoffice.emf",
                      "tests/data/metafiles/libreoffice.wmf", "tests/data/metafiles/inkscape.emf",
                      "tests/data/metafiles/inkscape.wmf"),
    [](const auto& test) {
        std::string name = test.param;
        name = name.substr(name.rfind('/') + 1);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace qv
