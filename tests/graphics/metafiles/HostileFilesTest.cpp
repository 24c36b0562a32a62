// Small hostile files kept as the metafile fuzzers' reproducers: each is read and drawn within a
// second and a bounded picture, or refused with the toolkit's error.

#include "platform/core/Exception.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/graphics/metafiles/Playback.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

QByteArray Reproducer(const char* name) {
    QFile file(QStringLiteral(QV_SOURCE_DIR "/fuzz/graphics/reproducers/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

struct HostileFile {
    const char* name;
    // Empty: the file loads; else the refusal's message.
    const char* refusal;
    // What the loaded picture holds.
    std::function<void(const MetafileData&)> holds;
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
                    [](const MetafileData& d) { EXPECT_EQ(d.records.size(), 0u); }}),
    [](const auto& test) {
        std::string name = test.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace qv
