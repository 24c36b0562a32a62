// Metafiles written by other programs (LibreOffice and Inkscape, made by
// tests/data/metafiles/make-files.sh), drawn as the other program draws them.

#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/graphics/metafiles/InkOverlap.h"
#include "tests/graphics/metafiles/Playback.h"
#include "tests/graphics/metafiles/SourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace qv {
namespace {

QByteArray ReadData(const QString& name) {
    return test::SourceFile(QStringLiteral("tests/data/metafiles/") + name);
}

// Drawn at 96 dpi, as the references are.
QImage Rendered(const TMetafile& metafile) {
    return test::Played(metafile,
                        SIZE{static_cast<int32_t>(std::lround(metafile.MMWidth() * 96 / 2540.0)),
                             static_cast<int32_t>(std::lround(metafile.MMHeight() * 96 / 2540.0))});
}

// A file's name as a test's name.
std::string TestNameOf(std::string file) {
    std::replace_if(
        file.begin(), file.end(), [](char c) { return c == '.' || c == '-'; }, '_');
    return file;
}

QImage Reference(const char* name) {
    return QImage(QStringLiteral(QV_TEST_DATA_DIR "/metafiles/%1").arg(QLatin1String(name)));
}

struct OtherFile {
    const char* name;
    const char* reference;  // the other program's rendering
    // Cells (column, row) of an 8 x 6 grid where the reference itself is wrong.
    std::set<std::pair<int, int>> referenceWrong;
    const char* why;
};

class OtherProgram : public ::testing::TestWithParam<OtherFile> {};

void ExpectDrawnAsTheReaderDraws(const OtherFile& file, const TMetafile& metafile) {
    const QImage ours = Rendered(metafile);
    const QImage reference = Reference(file.reference);
    ASSERT_FALSE(reference.isNull());
    const test::InkComparison ink = test::CompareInk(ours, reference, 8, 6);
    ASSERT_FALSE(ink.size.isEmpty());
    for (const test::InkCell& cell : ink.cells) {
        if (file.referenceWrong.count({cell.column, cell.row})) continue;
        SCOPED_TRACE(testing::Message()
                     << "cell " << cell.column << "," << cell.row << " (" << file.why << ")");
        // Cells with a little ink only are all edges; they count in the totals.
        if (cell.referenceInk > 60) {
            EXPECT_GE(cell.found, 0.8) << cell.referenceInk;
        }
        if (cell.ourInk > 60) {
            EXPECT_GE(cell.backed, 0.8) << cell.ourInk;
        }
    }
    EXPECT_GE(ink.found, 0.93);
    EXPECT_GE(ink.backed, 0.9);
}

TEST_P(OtherProgram, DrawsWhatTheReaderDraws) {
    TMetafile metafile;
    metafile.LoadFromBytes(ReadData(QString::fromLatin1(GetParam().name)));
    ExpectDrawnAsTheReaderDraws(GetParam(), metafile);
}

// Saved as EMF by us (the clipboard's and the save command's road) and read back.
TEST_P(OtherProgram, DrawsTheSameWhenSavedAgain) {
    TMetafile read;
    read.LoadFromBytes(ReadData(QString::fromLatin1(GetParam().name)));
    TMetafile saved;
    saved.LoadFromBytes(read.SaveToBytes());
    ExpectDrawnAsTheReaderDraws(GetParam(), saved);
}

// Inkscape leaves out hatching and hairlines when it reads LibreOffice's files, and reads the
// Shift-JIS text of its WMF as Latin-1; the WMF file is the same drawing as the EMF file, so
// the EMF file's rendering serves for both.
const std::set<std::pair<int, int>> kInkscapeMisses = {{6, 0}, {7, 0}, {6, 1}, {7, 1},
                                                       {1, 4}, {2, 4}, {3, 4}};
constexpr const char* kWhy = "Inkscape draws no hatching and no hairlines";

INSTANTIATE_TEST_SUITE_P(
    Metafiles, OtherProgram,
    ::testing::Values(OtherFile{"libreoffice.emf", "libreoffice.emf.png", kInkscapeMisses, kWhy},
                      OtherFile{"libreoffice.wmf", "libreoffice.emf.png", kInkscapeMisses, kWhy},
                      OtherFile{"inkscape.emf", "inkscape.emf.png", {}, ""},
                      OtherFile{"inkscape.wmf", "inkscape.wmf.png", {}, ""}),
    [](const auto& test) { return TestNameOf(test.param.name); });

// LibreOffice's WMF and EMF file of one drawing have the same size in pixels, though the WMF file
// counts in hundredths of a millimetre.
TEST(OtherPrograms, WmfAndEmfFileOfOneDrawingHaveOnePixelSize) {
    for (const char* name : {"libreoffice", "libreoffice-text"}) {
        SCOPED_TRACE(name);
        TMetafile wmf, emf;
        wmf.LoadFromBytes(ReadData(QString::fromLatin1(name) + QStringLiteral(".wmf")));
        emf.LoadFromBytes(ReadData(QString::fromLatin1(name) + QStringLiteral(".emf")));
        EXPECT_NEAR(wmf.Width(), emf.Width(), 1);
        EXPECT_NEAR(wmf.Height(), emf.Height(), 1);
        EXPECT_NEAR(wmf.Width(), 605, 1);  // 160 x 120 mm
        EXPECT_NEAR(wmf.Height(), 454, 1);
    }
}

// LibreOffice Draw's text file (text.fodg): every text has the place and size that LibreOffice's
// own rendering gives it, within a pixel at 96 dpi.
struct TextPlace {
    const char* what;
    int left, top, right, bottom;  // the part of the 160 x 120 mm picture it lies in, mm
    // The WMF file gives half the em as the font's width, which LibreOffice reads as half
    // width; as an average character width (353 of Liberation Sans' 416) its glyphs are wider.
    bool emWidthInWmf = false;
};

constexpr TextPlace kTexts[] = {
    {"8 pt", 5, 3, 95, 14},
    {"20 pt", 5, 14, 95, 30},
    {"48 pt", 5, 30, 95, 58},
    {"Japanese 20 pt", 5, 58, 95, 78},
    {"half width", 5, 78, 95, 96, true},
    {"rotated 24 pt", 95, 80, 159, 119},
};

class OtherProgramText : public ::testing::TestWithParam<const char*> {};

TEST_P(OtherProgramText, HasTheSizeLibreOfficeDrawsItAt) {
    TMetafile metafile;
    metafile.LoadFromBytes(ReadData(QString::fromLatin1(GetParam())));
    const QImage ours = Rendered(metafile);
    // LibreOffice drew the WMF file (its EMF file gives the same pixels) centred on an A4 page.
    const QImage reference = Reference("libreoffice-text.wmf.png");
    ASSERT_FALSE(reference.isNull());
    const QPoint corner((reference.width() - ours.width()) / 2,
                        (reference.height() - ours.height()) / 2);
    const bool wmf = QString::fromLatin1(GetParam()).endsWith(u".wmf");
    for (const TextPlace& text : kTexts) {
        SCOPED_TRACE(text.what);
        const auto px = [](int mm) { return static_cast<int>(mm * 96 / 25.4); };
        const QRect part(QPoint(px(text.left), px(text.top)),
                         QPoint(px(text.right), px(text.bottom)));
        const QRect ourInk = test::InkBox(ours.copy(part)).translated(part.topLeft());
        const QRect theirInk =
            test::InkBox(reference.copy(part.translated(corner))).translated(part.topLeft());
        ASSERT_FALSE(theirInk.isEmpty());
        EXPECT_NEAR(ourInk.left(), theirInk.left(), 1);
        EXPECT_NEAR(ourInk.top(), theirInk.top(), 1);
        EXPECT_NEAR(ourInk.height(), theirInk.height(), 1);
        if (wmf && text.emWidthInWmf) {
            EXPECT_GT(ourInk.width(), theirInk.width() + 1);
        } else {
            EXPECT_NEAR(ourInk.width(), theirInk.width(), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Metafiles, OtherProgramText,
                         ::testing::Values("libreoffice-text.wmf", "libreoffice-text.emf"),
                         [](const auto& test) { return TestNameOf(test.param); });

}  // namespace
}  // namespace qv
