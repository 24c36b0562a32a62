// Metafiles written by other programs (LibreOffice and Inkscape, made by
// tests/data/metafiles/make-files.sh), drawn as the other program draws them.

#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/graphics/metafiles/InkOverlap.h"
#include "tests/graphics/metafiles/Playback.h"
#include "tests/graphics/metafiles/SourceFile.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace qv {
namespace {

QByteArray ReadData(const QString& name) {
    return test::SourceFile(QStringLiteral("tests/data/metafiles/") + name);
}

// Drawn at 96 dpi, as the references are.
QImage Rendered(const TMetafile& metafile) {
    return test::Played(metafile,
                        SIZE{metafile.MMWidth() * 96 / 2540, metafile.MMHeight() * 96 / 2540});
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
    const QImage reference(
        QStringLiteral(QV_TEST_DATA_DIR "/metafiles/%1").arg(QLatin1String(file.reference)));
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
    [](const auto& test) {
        std::string name = test.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

}  // namespace
}  // namespace qv
