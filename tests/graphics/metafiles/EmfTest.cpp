// Enhanced-metafile export and import, and what bad files do.

#include "platform/core/ByteView_p.h"
#include "platform/core/Exception.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/EmfFormat_p.h"
#include "platform/graphics/metafiles/EmfRecords_p.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/graphics/Pixels.h"
#include "tests/graphics/Scene.h"
#include "tests/graphics/metafiles/InkOverlap.h"
#include "tests/graphics/metafiles/Playback.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace qv {
namespace {

// Draws one scene into a metafile in memory, exports it as EMF bytes and checks what comes back
// when those bytes are loaded. The round-trip tests load the export unchanged and compare
// renderings. The others first patch fields at fixed offsets, found by walking the record list,
// and then expect a refusal, playback that ends early, or a picture that still plays. Each test
// records its own metafiles, so no state passes between them.
constexpr SIZE kPage{1000, 900};

// Fills metafile with the test scene, with or without its text. The canvases take their resolution
// from an information DC with made-up capabilities, so the result does not hang on the machine's
// screen.
void Record(TMetafile& metafile, bool withText) {
    DeviceCaps caps;
    caps.HorzRes = caps.PhysicalWidth = 1920;
    caps.VertRes = caps.PhysicalHeight = 1080;
    auto reference = CreateInformationDC(caps);
    // The physical size is in hundredths of a millimetre, so a page unit is a tenth: 1000 by 900
    // units become 10000 by 9000, or 100 by 90 mm. It is set before a canvas opens, and the
    // drawing pass then reads Width() and Height() for its extent in pixels.
    metafile.SetMMWidth(kPage.cx * 10);
    metafile.SetMMHeight(kPage.cy * 10);
    { TMetafileCanvas fix(metafile, reference.get()); }
    {
        TMetafileCanvas canvas(metafile, reference.get());
        test::DrawScene(canvas.Handle(), kPage, {metafile.Width(), metafile.Height()}, withText);
    }
}

QByteArray Exported(bool withText) {
    TMetafile metafile;
    Record(metafile, withText);
    return metafile.SaveToBytes();
}

TEST(Emf, ExportImportsBackToTheSamePicture) {
    TMetafile shapes;
    Record(shapes, false);
    const QByteArray bytes = shapes.SaveToBytes();
    // 108 bytes is the full EMF header with both extensions, so a longer file holds records too.
    // The signature stands at offset 40.
    ASSERT_GT(bytes.size(), 108);
    EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
    TMetafile imported;
    imported.LoadFromBytes(bytes);
    EXPECT_EQ(imported.Width(), shapes.Width());
    EXPECT_EQ(imported.Height(), shapes.Height());
    EXPECT_EQ(imported.MMWidth(), shapes.MMWidth());
    // QImage equality is exact, so a single differing pixel fails the test.
    EXPECT_EQ(test::Played(imported), test::Played(shapes));
}

TEST(Emf, TextSurvivesTheRoundTripAsText) {
    TMetafile page;
    Record(page, true);
    TMetafile imported;
    imported.LoadFromBytes(page.SaveToBytes());
    const MetafileData& data = *imported.Data();
    const QString all =
        QString::fromUtf16(data.text.data(), static_cast<qsizetype>(data.text.size()));
    EXPECT_TRUE(all.contains(QStringLiteral("印刷プレビュー Hg")));
    // The vertical column comes back character by character, each standing as it was drawn.
    EXPECT_TRUE(all.contains(QStringLiteral("縦書き、「ー」")));
    // The vertical text has seven characters, and each comes back as a placed text of its own.
    EXPECT_GE(data.placedTexts.size(), 7u);
    const QImage played = test::Played(imported), original = test::Played(page);
    // Only this strip holds the vertical column. It is painted white in both copies, so everything
    // else must match exactly while the column gets a looser check.
    const QRect column(330, 0, 48, 120);
    QImage outside = played, outsideOriginal = original;
    for (QImage* image : {&outside, &outsideOriginal}) {
        QPainter p(image);
        p.fillRect(column, Qt::white);
    }
    EXPECT_EQ(outside, outsideOriginal);
    // One column of seven rows gives a cell per character, with ink accepted within 2 pixels.
    // CompareInk crops both strips to their ink first, so it measures how the characters stand
    // relative to one another.
    const test::InkComparison ink =
        test::CompareInk(played.copy(column), original.copy(column), 1, 7, 2);
    for (const test::InkCell& cell : ink.cells) {
        EXPECT_GE(cell.found, 0.9) << cell.row;
        EXPECT_GE(cell.backed, 0.9) << cell.row;
    }
}

// Edits an exported file; returns the edited bytes.
using Edit = std::function<void(QByteArray&)>;

// The nth record of a type.
size_t FindRecord(const QByteArray& bytes, uint32_t type, int nth = 1) {
    const ByteView file(bytes);
    size_t at = 0;
    while (at + 8 <= file.Size()) {
        const uint32_t t = file.U32(at);
        const uint32_t size = file.U32(at + 4);
        if (t == type && --nth == 0) return at;
        if (size == 0) break;
        at += size;
    }
    return 0;
}

// Overwrites four bytes in place; the caller keeps at + 4 within the array. The copy is bytewise
// because the address need not be aligned.
void PutU32(QByteArray& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

struct BadFile {
    const char* name;
    Edit edit;
};

class BadEmf : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadEmf, IsRefusedAndLeavesThePictureAlone) {
    QByteArray bytes = Exported(true);
    GetParam().edit(bytes);
    TMetafile metafile;
    // The target already holds a picture, without text, so a failed load has something to destroy.
    // The same handle afterwards shows that it was not replaced.
    Record(metafile, false);
    const HENHMETAFILE before = metafile.Handle();
    EXPECT_THROW(metafile.LoadFromBytes(bytes), EInvalidGraphic);
    EXPECT_EQ(metafile.Handle(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Emf, BadEmf,
    ::testing::Values(BadFile{"Empty", [](QByteArray& b) { b.clear(); }},
                      BadFile{"Truncated", [](QByteArray& b) { b.truncate(b.size() / 2); }},
                      BadFile{"HeaderCut", [](QByteArray& b) { b.truncate(60); }},
                      BadFile{"RecordSizeBeyondTheFile",
                              [](QByteArray& b) {
                                  // A record's size follows its type, hence + 4. This value is a
                                  // multiple of 4, so it is wrong by its reach and not by its
                                  // alignment.
                                  PutU32(b, FindRecord(b, emf::EMR_RECTANGLE) + 4, 0x7FFFFFF0);
                              }},
                      BadFile{"RecordSizeNotAligned",
                              [](QByteArray& b) {
                                  // A rectangle record takes 24 bytes; 23 stays inside the file
                                  // but breaks the rule that sizes are multiples of 4.
                                  PutU32(b, FindRecord(b, emf::EMR_RECTANGLE) + 4, 23);
                              }},
                      BadFile{"HugeFrame",
                              [](QByteArray& b) {
                                  // The header's frame lies at offsets 24 to 39, with its right
                                  // edge at 32 and its bottom at 36.
                                  PutU32(b, 32, 0x7FFFFFFF);
                                  PutU32(b, 36, 0x7FFFFFFF);
                              }},
                      BadFile{"NegativeFrame",
                              [](QByteArray& b) { PutU32(b, 32, static_cast<uint32_t>(-5000)); }}),
    [](const auto& test) { return std::string(test.param.name); });

// A record whose counts do not fit ends playback there: what came before stays.
struct LyingRecord {
    const char* name;
    uint32_t type;
    int nth;
    Edit edit;  // of the record at at
    // Whether the red shape and the text are expected in the picture despite the lie.
    bool shapesDrawn, textDrawn;
};

class LyingEmf : public ::testing::TestWithParam<LyingRecord> {};

TEST_P(LyingEmf, EndsPlaybackThere) {
    const LyingRecord& lie = GetParam();
    QByteArray bytes = Exported(true);
    const size_t at = FindRecord(bytes, lie.type, lie.nth);
    // 0 means the record was not found, and the edit would then hit the header.
    ASSERT_GT(at, 0u);
    // Runs from the record to the end of the file, so the edits count offsets from the record's
    // start. They keep the length, and the bytes go back in the same place.
    QByteArray record = bytes.mid(static_cast<qsizetype>(at));
    lie.edit(record);
    bytes.replace(static_cast<qsizetype>(at), record.size(), record);
    TMetafile metafile;
    metafile.LoadFromBytes(bytes);
    const QImage image = test::Played(metafile);
    // The dotted line along the top comes first of all.
    EXPECT_GT(test::CountPixels(image, QRect(20, 17, 300, 3), test::IsInk), 50);
    // Red stands for the shapes after the zigzag, and ink in the box below for the text. Text is
    // drawn after red, so a lie in the text record leaves red standing.
    const bool red = test::CountPixels(image, image.rect(), test::Exactly(qRgb(200, 0, 0))) > 0;
    EXPECT_EQ(red, lie.shapesDrawn);
    const int text = test::CountPixels(image, QRect(30, 180, 100, 20), test::IsInk);
    EXPECT_EQ(text > 0, lie.textDrawn);
}

// The point count lies at 24 and the text length at 44. 0x40000000 points of 8 bytes make 2^33
// bytes, which would wrap to 0 in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Emf, LyingEmf,
    ::testing::Values(
        // The zigzag, after the dotted line.
        LyingRecord{"PolylineCount", emf::EMR_POLYLINE, 2,
                    [](QByteArray& r) { PutU32(r, 24, 0x40000000); }, false, false},
        LyingRecord{"TextLength", emf::EMR_EXTTEXTOUTW, 1,
                    [](QByteArray& r) { PutU32(r, 44, 0x10000000); }, true, false},
        // A bitmap larger than any picture is left out; the rest is drawn.
        LyingRecord{"HugeBitmap", emf::EMR_STRETCHDIBITS, 1,
                    [](QByteArray& r) {
                        // The bitmap's header follows the record's 80 fixed bytes, with width at 4
                        // and height at 8. Their product, 10^10 pixels, does not fit in 32 bits.
                        PutU32(r, 80 + 4, 100000);
                        PutU32(r, 80 + 8, 100000);
                    },
                    true, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Values that load (the file is well formed) but used to reach undefined arithmetic.
TEST(Emf, HostileValuesLoadAndPlayWithoutHarm) {
    // 0x80000000 read as a signed number is the lowest 32-bit value, which has no positive
    // counterpart, so negating it overflows. The font's fields start at offset 12 of its record,
    // the pen's width is at 16, and a 0 at 44 makes the text empty.
    const std::pair<uint32_t, std::function<void(QByteArray&, size_t)>> edits[] = {
        {emf::EMR_EXTTEXTOUTW, [](QByteArray& b, size_t at) { PutU32(b, at + 44, 0); }},
        {emf::EMR_EXTCREATEFONTINDIRECTW,
         [](QByteArray& b, size_t at) { PutU32(b, at + 12 + 8, 0x80000000); }},  // escapement
        {emf::EMR_EXTCREATEFONTINDIRECTW,
         [](QByteArray& b, size_t at) { PutU32(b, at + 12, 0x80000000); }},  // height
        {emf::EMR_STRETCHDIBITS,
         [](QByteArray& b, size_t at) {
             // Each value fits a signed 32-bit number, but their sum, 0xFFFFFFE0, does not.
             PutU32(b, at + 32, 0x7FFFFFF0);  // source x
             PutU32(b, at + 40, 0x7FFFFFF0);  // source width
         }},
        {emf::EMR_CREATEPEN, [](QByteArray& b, size_t at) { PutU32(b, at + 16, 0x80000000); }},
    };
    for (const auto& [type, edit] : edits) {
        // Exported afresh for each edit, so the edits do not add up.
        QByteArray bytes = Exported(true);
        edit(bytes, FindRecord(bytes, type));
        TMetafile metafile;
        metafile.LoadFromBytes(bytes);
        const QImage image = test::Played(metafile);
        EXPECT_FALSE(image.isNull()) << type;
    }
}

TEST(Emf, UnknownRecordsAreSkipped) {
    TMetafile shapes;
    Record(shapes, false);
    QByteArray bytes = shapes.SaveToBytes();
    const size_t at = FindRecord(bytes, emf::EMR_RECTANGLE);
    // A well-formed record of 16 bytes with a type the format does not define; its size lets a
    // reader step over it.
    QByteArray unknown(16, '\x55');
    PutU32(unknown, 0, 0x7777);
    PutU32(unknown, 4, 16);
    bytes.insert(static_cast<qsizetype>(at), unknown);
    // Offset 48 of the header holds the file's length in bytes, which must grow with the insertion
    // to stay true.
    uint32_t total;
    std::memcpy(&total, bytes.constData() + 48, 4);
    PutU32(bytes, 48, total + 16);
    TMetafile imported;
    imported.LoadFromBytes(bytes);
    EXPECT_EQ(test::Played(imported), test::Played(shapes));
}

TEST(Emf, SavesToAFileAndLoadsItBack) {
    TMetafile shapes;
    Record(shapes, false);
    const QString path = QDir::temp().filePath(QStringLiteral("qv-graphics-test.emf"));
    shapes.SaveToFile(path);
    TMetafile loaded;
    loaded.LoadFromFile(path);
    // Removed before playback, so the loaded picture has to stand without its file. The last load
    // then finds nothing to open.
    QFile::remove(path);
    EXPECT_EQ(test::Played(loaded), test::Played(shapes));
    EXPECT_THROW(loaded.LoadFromFile(path), EFOpenError);
}

}  // namespace
}  // namespace qv
