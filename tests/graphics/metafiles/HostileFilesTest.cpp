// Small hostile files kept as the metafile fuzzers' reproducers: each is read and drawn within a
// second and a bounded picture, or refused with the toolkit's error.

#include "platform/core/Exception.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/graphics/Pixels.h"
#include "tests/graphics/metafiles/EmfBuilder.h"
#include "tests/graphics/metafiles/Playback.h"
#include "tests/graphics/metafiles/SourceFile.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

QByteArray Reproducer(const char* name) {
    return test::SourceFile(QStringLiteral("fuzz/graphics/reproducers/") + QLatin1String(name));
}

constexpr const char* kEmfTooLong = "Invalid enhanced metafile: its clipping would take too long";
constexpr const char* kWmfTooLong = "Invalid metafile: its clipping would take too long";

struct HostileFile {
    const char* name;
    // Empty: the file loads; else the refusal's message.
    const char* refusal;
    // What the loaded picture holds.
    std::function<void(const MetafileData&)> holds;
    // Empty: what loads can be saved and read again; else the refusal's message.
    const char* saveRefusal = "";
};

class Hostile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(Hostile, IsDrawnOrRefusedWithinASecond) {
    const HostileFile& file = GetParam();
    const QByteArray bytes = Reproducer(file.name);
    ASSERT_FALSE(bytes.isEmpty());
    QElapsedTimer clock;
    clock.start();
    TMetafile metafile;
    if (*file.refusal) {
        try {
            metafile.LoadFromBytes(bytes);
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), file.refusal);
        }
        EXPECT_TRUE(metafile.Empty());
    } else {
        metafile.LoadFromBytes(bytes);
        test::Played(metafile, SIZE{400, 400});
        EXPECT_LT(metafile.ByteSize(), size_t{200} << 20);
        file.holds(*metafile.Data());
        if (*file.saveRefusal) {
            try {
                metafile.SaveToBytes();
                ADD_FAILURE() << "saved";
            } catch (const EInvalidGraphic& e) {
                EXPECT_STREQ(e.what(), file.saveRefusal);
            }
        } else {
            TMetafile saved;
            saved.LoadFromBytes(metafile.SaveToBytes());
            test::Played(saved, SIZE{400, 400});
        }
    }
    EXPECT_LT(clock.elapsed(), 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Metafile, Hostile,
    ::testing::Values(
        // A POLYPOLYGON record shorter than its own fixed part, claiming 2^30 polygons.
        HostileFile{"emf-polypolygon-short.emf", "",
                    [](const MetafileData& d) { EXPECT_TRUE(d.shapes.empty()); }},
        // A GRADIENTFILL record shorter than its fixed part: one vertex, 2^32 - 1 rectangles.
        HostileFile{"emf-gradient-short.emf", "",
                    [](const MetafileData& d) { EXPECT_TRUE(d.placedImages.empty()); }},
        // 50,000 brushes created and never deleted: each takes the next slot at once.
        HostileFile{"wmf-many-objects.wmf", "",
                    [](const MetafileData& d) { EXPECT_EQ(d.records.size(), 0u); }},
        // A clip of 2,000 rectangles, then 4,000 times moved by a unit and drawn through: each
        // drawing would lay the whole clip again.
        HostileFile{"emf-offset-clip.emf", kEmfTooLong, {}},
        HostileFile{"wmf-offset-clip.wmf", kWmfTooLong, {}},
        // 4,800 times an ellipse widened and combined with the clip by exclusive or.
        HostileFile{"emf-widened-clip-xor.emf", kEmfTooLong, {}},
        // Two clip paths of 300 points in zigzags that cross 45,000 times: one intersection
        // took 20 s.
        HostileFile{"emf-crossing-clip-paths.emf", kEmfTooLong, {}},
        // A region whose 300 bars overlap (a region's never do) and cross 90,000 times: united
        // band by band on whole pixels, as a region is.
        HostileFile{"emf-crossing-region.emf", "",
                    [](const MetafileData& d) { EXPECT_FALSE(d.records.empty()); }},
        // An old-style region of overlapping rectangles that the path clipper took 44 s over.
        HostileFile{"wmf-region-many-rectangles.wmf", "", [](const MetafileData&) {}},
        // Text whose opaque box and whose advances lie beyond a record's range once saved.
        HostileFile{"emf-saved-text-box-overflow.emf", "", [](const MetafileData&) {}},
        HostileFile{"emf-saved-text-advance-overflow.emf", "", [](const MetafileData&) {}},
        // A clip region of about 2,000 rectangles moved before each of 180 lines: the picture
        // keeps it once, with where it lies each time; a saved copy would write it again for
        // every line (30 MB).
        HostileFile{"wmf-clip-switching.wmf", "", [](const MetafileData&) {},
                    "Cannot save the metafile: its copy would be too large"},
        // A frame whose corner lies so far out that its place in pixels overflowed.
        HostileFile{"emf-frame-origin-overflow.emf", "", [](const MetafileData&) {}}),
    [](const auto& test) {
        std::string name = test.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// A clip moved between drawings is kept once, with where it lies each time.
TEST(Metafile, MovedClipsShareOnePath) {
    test::EmfBuilder b;
    // Region: the rectangles (0, 0)-(10, 10) and (20, 0)-(30, 10).
    b.Add(emf::EMR_EXTSELECTCLIPRGN,
          {64, RGN_COPY, 32, 1, 2, 32, 0, 0, 30, 10, 0, 0, 10, 10, 20, 0, 30, 10});
    b.Add(emf::EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x0000FF, 0});
    b.Add(emf::EMR_SELECTOBJECT, {1});
    b.Add(emf::EMR_SELECTOBJECT, {0x80000000u | NULL_PEN});
    for (int i = 0; i < 3; ++i) {
        b.Add(emf::EMR_RECTANGLE, {0, 0, 100, 100});
        b.Add(emf::EMR_OFFSETCLIPRGN, {0, 30});
    }
    TMetafile metafile;
    metafile.LoadFromBytes(b.Bytes());
    const MetafileData& data = *metafile.Data();
    ASSERT_EQ(data.clipPaths.size(), 1u);
    ASSERT_EQ(data.clips.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(data.clips[i].path, 0u);
        EXPECT_EQ(data.clips[i].offset, QPointF(0, 30.0 * i));
    }
    const QImage image = test::Played(metafile);
    const auto red = test::Exactly(qRgb(255, 0, 0));
    for (int y : {0, 30, 60}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(test::CountPixels(image, QRect(0, y, 10, 10), red), 100);
        EXPECT_EQ(test::CountPixels(image, QRect(10, y, 10, 10), red), 0);
        EXPECT_EQ(test::CountPixels(image, QRect(20, y, 10, 10), red), 100);
    }
    EXPECT_EQ(test::CountPixels(image, QRect(0, 10, 100, 20), red), 0);
}

// Paths read from the file count too: a picture keeps some 64 MB of them at most.
TEST(Metafile, APictureHoldingTooMuchIsRefused) {
    const auto file = [](uint32_t points) {
        std::vector<uint32_t> polyline = {0, 0, 100, 100, points};
        for (uint32_t i = 0; i < points; ++i) polyline.push_back(i % 100 | (i % 7) << 16);
        test::EmfBuilder b;
        b.Add(emf::EMR_POLYLINE16, polyline);
        return b.Bytes();
    };
    TMetafile metafile;
    try {
        metafile.LoadFromBytes(file(2'200'000));
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Invalid enhanced metafile: its picture would hold too much");
    }
    metafile.LoadFromBytes(file(1'000'000));
    ASSERT_EQ(metafile.Data()->shapes.size(), 1u);
    EXPECT_EQ(metafile.Data()->shapes[0].path.elementCount(), 1'000'000);
}

}  // namespace
}  // namespace qv
