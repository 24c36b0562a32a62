// Writes the metafile fuzzers' first corpus: the files of other programs the tests use, a page
// exported by our own writer, and one small file for each kind of record the player reads:
// fuzz_metafile_seeds EMF_FOLDER WMF_FOLDER.

#include "platform/graphics/metafiles/Metafile.h"
#include "tests/graphics/metafiles/EmfBuilder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

using namespace qv::emf;
using qv::test::EmfBuilder;
using qv::test::F;
using qv::test::I;

// Gathers metafile bytes from sample files, from a recorded canvas and from hand-built record
// lists, and stores them in two folders, one per format. main takes the bytes from Read, OwnPage,
// RecordSeeds or Wmf and passes them to Write; the builders share no state, so their order is
// free. A file that cannot be opened for writing is skipped silently, and the exit code is still
// 0.
void Write(const QDir& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Gives an empty array when the sample cannot be opened; Write then still creates the file, with
// no bytes in it.
QByteArray Read(const QString& name) {
    QFile file(QStringLiteral(QV_SOURCE_DIR "/tests/data/metafiles/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray OwnPage() {
    qv::TMetafile metafile;
    metafile.SetMMWidth(3000);
    metafile.SetMMHeight(2000);
    {
        // The inner block destroys the canvas, and so ends the recording, before SaveToBytes reads
        // the metafile.
        qv::TMetafileCanvas canvas(metafile, nullptr);
        canvas.Rectangle(1, 1, 60, 40);
        canvas.TextOut(2, 2, QStringLiteral("Ab日本"));
        qv::LOGFONTW lf;
        lf.lfHeight = -20;
        // Escapement is in tenths of a degree, so 2700 turns the line by 270 degrees; with the "@"
        // face this gives vertical text.
        lf.lfEscapement = 2700;
        std::copy_n(u"@IPAMincho", 10, lf.lfFaceName);
        qv::HFONT vertical = qv::CreateFontIndirectW(&lf);
        qv::HGDIOBJ old = qv::SelectObject(canvas.Handle(), vertical);
        qv::TextOutW(canvas.Handle(), 90, 5, u"縦「ー」", 4);
        // The old font goes back first, because a GDI object must not be deleted while it is
        // selected.
        qv::SelectObject(canvas.Handle(), old);
        qv::DeleteObject(vertical);
    }
    return metafile.SaveToBytes();
}

// One record family each, after a red brush and a wide pen.
std::vector<std::pair<QString, EmfBuilder>> RecordSeeds() {
    // Objects are selected by the index they were created under: the brush takes 1 and the pen 2,
    // so a seed that adds an object starts at 3.
    auto start = [] {
        EmfBuilder b;
        b.Add(EMR_CREATEBRUSHINDIRECT, {1, 0, 0xFF, 0})
            .Add(EMR_SELECTOBJECT, {1})
            .Add(EMR_EXTCREATEPEN, {2, 0, 0, 0, 0, 0x10000 | 0x200 | 0x1000, 6, 0, 0, 0, 0})
            .Add(EMR_SELECTOBJECT, {2});
        return b;
    };
    std::vector<std::pair<QString, EmfBuilder>> seeds;
    auto add = [&](const char* name, auto build) {
        // Each seed starts from a fresh copy of the opening records, so no state carries over from
        // one file to the next.
        EmfBuilder b = start();
        build(b);
        seeds.emplace_back(QString::fromLatin1(name), b);
    };
    add("path", [](EmfBuilder& b) {
        // A 16-bit point packs x in the low half and y in the high half: 90 | 10u << 16 is (90,
        // 10). The curve leaves (10, 90) and uses the three points as two controls and an end.
        b.Add(EMR_BEGINPATH, {})
            .Add(EMR_MOVETOEX, {10, 90})
            .Add(EMR_POLYBEZIERTO16,
                 {0, 0, 100, 100, 3, 10 | 10u << 16, 90 | 10u << 16, 90 | 90u << 16})
            .Add(EMR_POLYLINETO, {0, 0, 100, 100, 1, 50, 95})
            .Add(EMR_CLOSEFIGURE, {})
            .Add(EMR_ENDPATH, {})
            .Add(EMR_STROKEANDFILLPATH, {0, 0, 100, 100});
    });
    add("polypolygon", [](EmfBuilder& b) {
        // After the bounds come 2 polygons, 6 points in total and 3 points for each; the totals
        // must agree with the points that follow.
        b.Add(EMR_SETPOLYFILLMODE, {2})
            .Add(EMR_POLYPOLYGON16,
                 {0, 0, 100, 100, 2, 6, 3, 3, 10, 90 << 16, 90, 20, 30 << 16, 40})
            .Add(EMR_POLYPOLYLINE, {0, 0, 100, 100, 1, 2, 2, 5, 5, 95, 95});
    });
    add("transforms", [](EmfBuilder& b) {
        // The viewport scale is two fractions, 2/1 and 3/2, so the 100 by 100 extent becomes 200
        // by 150. The world matrix is a pure rotation plus a shift, as 0.8² + 0.6² = 1.
        b.Add(EMR_SETMAPMODE, {8})
            .Add(EMR_SETWINDOWEXTEX, {200, 200})
            .Add(EMR_SETVIEWPORTEXTEX, {100, 100})
            .Add(EMR_SCALEVIEWPORTEXTEX, {2, 1, 3, 2})
            .Add(EMR_SETWORLDTRANSFORM, {F(0.8f), F(0.6f), F(-0.6f), F(0.8f), F(10), F(5)})
            .Add(EMR_MODIFYWORLDTRANSFORM, {F(1), 0, 0, F(1), F(3), F(3), 3})
            .Add(EMR_ROUNDRECT, {10, 10, 90, 60, 20, 10})
            .Add(EMR_ARC, {10, 10, 90, 90, 90, 50, 50, 10})
            .Add(EMR_CHORD, {10, 10, 90, 90, 90, 50, 50, 10})
            .Add(EMR_ANGLEARC, {50, 50, 30, F(0), F(270)});
    });
    add("clips", [](EmfBuilder& b) {
        // The region data is 48 bytes: a 32-byte header and one 16-byte rectangle. The path must
        // be ended before it can become the clip, and restoring the saved state lifts the clips
        // before the region is filled with brush 1.
        b.Add(EMR_SAVEDC, {})
            .Add(EMR_EXCLUDECLIPRECT, {20, 20, 40, 40})
            .Add(EMR_EXTSELECTCLIPRGN, {48, 1, 32, 1, 1, 16, 0, 0, 100, 100, 0, 0, 60, 60})
            .Add(EMR_OFFSETCLIPRGN, {5, 5})
            .Add(EMR_BEGINPATH, {})
            .Add(EMR_ELLIPSE, {0, 0, 80, 80})
            .Add(EMR_ENDPATH, {})
            .Add(EMR_SELECTCLIPPATH, {1})
            .Add(EMR_RECTANGLE, {0, 0, 100, 100})
            .Add(EMR_RESTOREDC, {I(-1)})
            .Add(EMR_FILLRGN,
                 {0, 0, 100, 100, 48, 1, 32, 1, 1, 16, 0, 0, 100, 100, 70, 70, 90, 90});
    });
    add("blits", [](EmfBuilder& b) {
        // The first blit carries no source bitmap, so its raster operation works from the brush
        // alone. The gradient lists 3 vertices and then one triangle that names them as 0, 1 and
        // 2.
        b.Add(EMR_SETROP2, {7})
            .Add(EMR_BITBLT, {0, 0, 100,  100, 10, 10, 30, 30, 0xF00021, 0, 0, F(1),
                              0, 0, F(1), 0,   0,  0,  0,  0,  0,        0, 0})
            .Add(EMR_ALPHABLEND, qv::test::OnePixelBlend(0x01800000, 0x80FF0000))
            .Add(EMR_GRADIENTFILL, {0,   0, 100,    100,    3,  1,   2, 0,      0, 0xFF00, 0,
                                    100, 0, 0xFF00, 0xFF00, 50, 100, 0, 0xFF00, 0, 1,      2})
            .Add(EMR_CREATEDIBPATTERNBRUSHPT, qv::test::RedGreenPattern(3))
            .Add(EMR_SELECTOBJECT, {3})
            .Add(EMR_PIE, {10, 10, 90, 90, 50, 0, 0, 50});
    });
    return seeds;
}

// An old-style file of 16-bit words with a placeable header.
QByteArray Wmf(std::vector<uint16_t> records) {
    std::vector<uint16_t> words = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 96, 0, 0, 0};
    uint16_t sum = 0;
    // The checksum is the XOR of the first ten words; the eleventh is still zero here, so
    // including it changes nothing. The two 100s cancel out, leaving 0x5771.
    for (uint16_t w : words) sum ^= w;
    words[10] = sum;
    // The size counts words, not bytes: 9 of header, the records and 3 of end record, without the
    // 11 placeable words. Only its low half is filled in, so the total must stay below 65536.
    const size_t total = 9 + records.size() + 3;
    words.insert(words.end(), {1, 9, 0x300, static_cast<uint16_t>(total), 0, 2, 16, 0, 0});
    words.insert(words.end(), records.begin(), records.end());
    words.insert(words.end(), {3, 0, 0});
    return QByteArray(reinterpret_cast<const char*>(words.data()),
                      static_cast<qsizetype>(words.size() * 2));
}

}  // namespace

int main(int argc, char** argv) {
    // Created before the count check because Qt removes the options it recognises from argc; it
    // must also outlive the font work in OwnPage.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_metafile_seeds EMF_FOLDER WMF_FOLDER\n");
        return 2;
    }
    const QDir emf(QString::fromLocal8Bit(argv[1])), wmf(QString::fromLocal8Bit(argv[2]));
    // Making the path "." creates the folder itself, with any missing parents.
    emf.mkpath(QStringLiteral("."));
    wmf.mkpath(QStringLiteral("."));
    for (const char* name : {"libreoffice.emf", "inkscape.emf"})
        Write(emf, QString::fromLatin1(name), Read(QString::fromLatin1(name)));
    for (const char* name : {"libreoffice.wmf", "inkscape.wmf"})
        Write(wmf, QString::fromLatin1(name), Read(QString::fromLatin1(name)));
    Write(emf, QStringLiteral("own-page.emf"), OwnPage());
    for (const auto& [name, builder] : RecordSeeds()) Write(emf, name + ".emf", builder.Bytes());
    // Shift-JIS text with byte advances, a polypolygon, a region and a mix mode.
    Write(wmf, QStringLiteral("records.wmf"),
          Wmf({17,     0,      0x02FB, static_cast<uint16_t>(-20),
               0,      0,      0,      400,
               0,      0x8000, 0,      0,
               0x5049, 0x4741, 0x746F, 0x6968,
               0x0063, 4,      0,      0x012D,
               0,      13,     0,      0x0A32,
               40,     10,     4,      0,
               0xFA93, 0x7B96, 10,     12,
               9,      11,     18,     0,
               0x0538, 2,      3,      3,
               10,     10,     90,     10,
               50,     90,     20,     20,
               80,     20,     50,     80,
               4,      0,      0x0104, 7,
               20,     0,      0x06FF, 0,
               0,      0,      0,      44,
               1,      0,      10,     10,
               90,     90,     2,      10,
               90,     10,     90,     2,
               4,      0,      0x012C, 1,
               7,      0,      0x041B, 80,
               80,     20,     20}));
    return 0;
}
