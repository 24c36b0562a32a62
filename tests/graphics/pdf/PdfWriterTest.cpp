// Our PDF writer: the pages it writes render as the same drawing does on an image, text is
// searchable in subset CID fonts, pictures are stored once and JPEG files as they are, and a
// refused write stops the document.

#include "platform/core/Exception.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/images/Jpeg.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/pdf/PdfDocument_p.h"
#include "platform/graphics/pdf/PdfSyntax_p.h"
#include "tests/graphics/Pixels.h"
#include "tests/graphics/Scene.h"
#include "tests/graphics/metafiles/EmfBuilder.h"
#include "tests/graphics/metafiles/InkOverlap.h"
#include "tests/support/PdfInspect.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace qv {
namespace {

using testing::PdfCheckProblems;
using testing::PdfUncompressed;
using testing::ToolOutput;

// The printable size and the physical size are both set to width by height, so the page has no
// margin and a drawing in device pixels covers exactly the sheet WritePdf makes from these caps.
// Both axes get the same dpi, which is why WritePdf can take its scale from LogPixelsX alone.
DeviceCaps PageAt(int dpi, int width, int height) {
    DeviceCaps caps;
    caps.LogPixelsX = caps.LogPixelsY = dpi;
    caps.HorzRes = caps.PhysicalWidth = width;
    caps.VertRes = caps.PhysicalHeight = height;
    caps.BitsPixel = 24;
    return caps;
}

// Writes pages drawn by draw(dc, page) on pages of caps' size to a file in dir.
template <typename Draw>
QString WritePdf(const QTemporaryDir& dir, const DeviceCaps& caps, int pages, Draw draw) {
    // The name is fixed, so a second call with the same dir overwrites the first file. The path is
    // good for as long as the caller keeps dir, which deletes its contents when it goes.
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    pdf::PdfDocument document(
        file, {QStringLiteral("試し"), QStringLiteral("qvPreview"), QDateTime::currentDateTime()});
    // Device pixels become points of 1/72 inch: at 300 dpi the factor is 0.24, so a page 1181
    // pixels wide is 283.44 pt. The same factor goes to BeginPage as the transform, so draw can
    // keep working in device pixels.
    const double toPoints = 72.0 / caps.LogPixelsX;
    const QSizeF size(caps.PhysicalWidth * toPoints, caps.PhysicalHeight * toPoints);
    auto dc = pdf::CreatePdfDC(document, caps);
    for (int page = 0; page < pages; ++page) {
        document.BeginPage(size, QTransform::fromScale(toPoints, toPoints));
        // One DC serves all the pages, so fonts, clips and modes that draw left set on one page
        // must be cleared before the next one starts.
        dc->ResetState();
        draw(dc.get(), page);
    }
    dc.reset();
    document.Finish();
    // The locals are destroyed on return, the document before the file. Closing the file flushes
    // what QFile still buffers, so the tools that read this path find all of it.
    return path;
}

// Writes one page of size points, drawn straight on its target in device pixels of 0.24 pt.
template <typename Draw>
QString WriteTargetPdf(const QTemporaryDir& dir, QSizeF size, Draw draw) {
    const QString path = dir.filePath(QStringLiteral("target.pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    pdf::PdfDocument document(file, {});
    // 0.24 pt is one pixel at 300 dpi: a page of 144 x 72 pt is 600 x 300 device pixels, and a
    // rendering at 300 dpi matches it pixel for pixel.
    document.BeginPage(size, QTransform::fromScale(0.24, 0.24));
    const std::unique_ptr<PaintTarget> target = pdf::MakePdfTarget(document);
    draw(*target);
    document.Finish();
    return path;
}

// pdffonts' rows: name, type, encoding, embedded, subset, ToUnicode.
QStringList FontRows(const QString& path) {
    QStringList rows = ToolOutput(QStringLiteral("pdffonts"), {path}).split(u'\n');
    // The first two lines are the column titles and a row of dashes. The filter then drops the
    // empty string that split leaves after the last newline, so a file without fonts gives an
    // empty list.
    return rows.mid(2).filter(QRegularExpression(QStringLiteral("\\S")));
}

// The scene, and what it leaves out: turned and narrowed text, a wide dashed pen, a
// horizontal hatch on an opaque background inside a clip.
void DrawSceneAndMore(HDC dc, SIZE page, SIZE pixels) {
    // page is the drawing's logical size and pixels its size on the device. The additions below
    // use the logical coordinates the scene leaves set up, so the same calls fit the PDF and the
    // image.
    test::DrawScene(dc, page, pixels);
    LOGFONTW turned = test::SceneFont(u"Arial", -45, 300);
    // A width that isn't zero replaces the face's natural average width, so the letters are scaled
    // across as well as turned.
    turned.lfWidth = 12;
    HFONT font = CreateFontIndirectW(&turned);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 80, 880, u"Turned 回転", 9);
    HPEN dashed = CreatePen(PS_DASH, 6, RGB(0, 90, 160));
    HGDIOBJ oldPen = SelectObject(dc, dashed);
    MoveToEx(dc, 450, 880, nullptr);
    LineTo(dc, 950, 760);
    HBRUSH lines = CreateHatchBrush(HS_HORIZONTAL, RGB(120, 0, 120));
    HGDIOBJ oldBrush = SelectObject(dc, lines);
    // With an opaque background the gaps between the hatch lines are filled with the background
    // colour set next; the text above was drawn transparent, without such a box.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 230, 230));
    // The save and restore pair takes the clip away again. The pen, brush and font were selected
    // before the save, so they are still selected after the restore and must be put back by hand.
    SaveDC(dc);
    // The clip lies wholly inside the rectangle: 420 to 560 within 400 to 600 across, 780 to 880
    // within 760 to 900 down. The dashed outline is therefore cut off, and hatch and background
    // alone are seen, ending at the clip's edges.
    IntersectClipRect(dc, 420, 780, 560, 880);
    Rectangle(dc, 400, 760, 600, 900);
    RestoreDC(dc, -1);
    // The old objects go back in before the new ones are deleted, since GDI objects must not be
    // deleted while a DC has them selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(lines);
    DeleteObject(dashed);
    DeleteObject(font);
}

// The same calls draw on a PDF page and on an image, the PDF is rendered at the image's
// resolution, and the two are compared by where their ink lies. Exact pixels would not do, as two
// renderers smooth edges differently.
TEST(PdfWriter, TheSceneRendersAsItDoesOnAnImage) {
    // At 300 dpi 1181 x 1063 pixels are 100 x 90 mm, so one unit of the 1000 x 900 logical page is
    // a tenth of a millimetre.
    const DeviceCaps caps = PageAt(300, 1181, 1063);
    const SIZE page{1000, 900}, pixels{caps.PhysicalWidth, caps.PhysicalHeight};
    QTemporaryDir dir;
    const QString path =
        WritePdf(dir, caps, 1, [&](HDC dc, int) { DrawSceneAndMore(dc, page, pixels); });
    EXPECT_EQ(PdfCheckProblems(path), QString());
    QImage reference = test::WhiteImage(pixels.cx, pixels.cy, 300);
    {
        // The DC lives in a block of its own, so it has let go of the image before the pixels are
        // read.
        auto dc = CreateImageDC(reference);
        DrawSceneAndMore(dc.get(), page, pixels);
    }
    const QImage rendered = testing::PdfFirstPage(path, 300).convertToFormat(QImage::Format_RGB32);
    // The cells are compared place for place, which means nothing if the sizes differ, so the test
    // ends here rather than reporting every cell.
    ASSERT_EQ(rendered.size(), reference.size());
    // Same place, same ink: every cell of the page finds its marks in the other rendering.
    const test::InkComparison ink = test::CompareInk(rendered, reference, 8, 8, 2);
    // The outer edges of all the ink may differ by one pixel. This catches a page that is shifted
    // or scaled slightly, which the cells' tolerance could let through.
    const QRect drawn = test::InkBox(rendered), expected = test::InkBox(reference);
    for (const auto& [ours, theirs] : {std::pair{drawn.left(), expected.left()},
                                       {drawn.top(), expected.top()},
                                       {drawn.right(), expected.right()},
                                       {drawn.bottom(), expected.bottom()}})
        EXPECT_NEAR(ours, theirs, 1);
    // found is the share of the reference's ink that the PDF shows too, and backed the share of
    // the PDF's ink that the reference has. Missing marks lower the first and stray marks the
    // second, so both are needed.
    for (const test::InkCell& cell : ink.cells) {
        EXPECT_GE(cell.found, 0.9) << cell.column << "," << cell.row;
        EXPECT_GE(cell.backed, 0.9) << cell.column << "," << cell.row;
    }
}

// Pictures other programs wrote hold what the classic calls cannot make: paths and path clips,
// joins and caps, pattern brushes, gradients.
TEST(PdfWriter, OtherProgramsPicturesRenderAsOnAnImage) {
    struct Case {
        const char* name;
        std::set<std::pair<int, int>> rasterOnly;  // cells (column, row) no PDF can show
    };
    // LibreOffice frames its gradient with exclusive-or fills, which only a raster mixes.
    const Case cases[] = {{"libreoffice.emf", {{0, 2}, {1, 2}, {2, 2}}},
                          {"libreoffice.wmf", {}},
                          {"inkscape.emf", {}},
                          {"inkscape.wmf", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(QStringLiteral(QV_TEST_DATA_DIR "/metafiles/") + QLatin1String(c.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TMetafile picture;
        picture.LoadFromBytes(file.readAll());
        // The metafile's size is in hundredths of a millimetre, 2540 to the inch. A picture of
        // 10000 units, 100 mm, gives 10000 * 150 / 2540 = 590 pixels; multiplying before the
        // integer division keeps the precision.
        const int width = picture.MMWidth() * 150 / 2540, height = picture.MMHeight() * 150 / 2540;
        const RECT all{0, 0, width, height};
        QTemporaryDir dir;
        const QString path = WritePdf(dir, PageAt(150, width, height), 1, [&](HDC dc, int) {
            EXPECT_TRUE(PlayEnhMetaFile(dc, picture.Handle(), &all));
        });
        EXPECT_EQ(PdfCheckProblems(path), QString());
        QImage reference = test::WhiteImage(width, height, 150);
        {
            auto dc = CreateImageDC(reference);
            PlayEnhMetaFile(dc.get(), picture.Handle(), &all);
        }
        const QImage rendered =
            testing::PdfFirstPage(path, 150, false).convertToFormat(QImage::Format_RGB32);
        const test::InkComparison ink = test::CompareInk(rendered, reference, 8, 6, 2);
        // The totals are held to a stricter share than single cells. They still include the cells
        // listed as raster only, since CompareInk isn't told of them, so those can cost at most a
        // twentieth of the ink.
        EXPECT_GE(ink.found, 0.95);
        EXPECT_GE(ink.backed, 0.95);
        for (const test::InkCell& cell : ink.cells) {
            if (c.rasterOnly.count({cell.column, cell.row})) continue;
            // Cells with a little ink only are all edges; they count in the totals.
            if (cell.referenceInk > 60) {
                EXPECT_GE(cell.found, 0.9) << cell.column << "," << cell.row;
            }
            if (cell.ourInk > 60) {
                EXPECT_GE(cell.backed, 0.9) << cell.column << "," << cell.row;
            }
        }
    }
}

TEST(PdfWriter, APatternBrushTilesItsPicturePixelForPixel) {
    using namespace emf;
    // The records make the pattern brush, select it as object 1 and take the stock null pen, so no
    // outline covers the tiles. The rectangle ends at 101, past the 100 x 100 page, so the fill
    // reaches the last row and column.
    test::EmfBuilder builder;
    // A 2 x 1 tile: red then green.
    builder.Add(EMR_CREATEDIBPATTERNBRUSHPT, test::RedGreenPattern(1))
        .Add(EMR_SELECTOBJECT, {1})
        .Add(EMR_SELECTOBJECT, {kStockObject | NULL_PEN})
        .Add(EMR_RECTANGLE, {0, 0, 101, 101});
    TMetafile picture;
    picture.LoadFromBytes(builder.Bytes());
    // At 96 dpi the page is 75 pt square, and rendering it at 96 dpi gives 100 pixels again. One
    // tile column is then one image column, which the count of neighbours below relies on.
    const RECT all{0, 0, 100, 100};
    QTemporaryDir dir;
    const QString path = WritePdf(dir, PageAt(96, 100, 100), 1, [&](HDC dc, int) {
        EXPECT_TRUE(PlayEnhMetaFile(dc, picture.Handle(), &all));
    });
    EXPECT_EQ(PdfCheckProblems(path), QString());
    const QImage page =
        testing::PdfFirstPage(path, 96, false).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), QSize(100, 100));
    // Red and green columns take turns all across (poppler smooths the tile's picture, so
    // the colours are told apart, not matched).
    const auto reddish = [](QRgb c) { return qRed(c) > qGreen(c) + 100 && qBlue(c) < 40; };
    // The limit on blue keeps white paper, where all three channels are high, from passing as
    // either colour.
    const auto greenish = [](QRgb c) { return qGreen(c) > qRed(c) + 50 && qBlue(c) < 40; };
    // A row has 99 pairs of neighbours. Perfect tiling that starts with red gives 50 red-green and
    // 49 green-red pairs, so 5000 and 4900 over 100 rows, and 4500 leaves some slack. Columns two
    // pixels wide would give only about half as many.
    int red = 0, green = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 99; ++x) {
            const QRgb here = page.pixel(x, y), next = page.pixel(x + 1, y);
            red += reddish(here) && greenish(next);
            green += greenish(here) && reddish(next);
        }
    EXPECT_GT(red, 4500);
    EXPECT_GT(green, 4500);
}

// Three runs are drawn with three fonts, then the file is read back by other tools: the font list
// shows how the faces were embedded, the extracted text shows that the glyphs map back to
// characters.
TEST(PdfWriter, TextIsInSubsetCidFontsAndCopiesOutAsDrawn) {
    const DeviceCaps caps = PageAt(600, 4960, 3508);
    QTemporaryDir dir;
    const QString path = WritePdf(dir, caps, 1, [](HDC dc, int) {
        const LOGFONTW mincho = test::SceneFont(u"ＭＳ 明朝", -83);
        const LOGFONTW sans = test::SceneFont(u"Arial", -83);
        // The @ in front of the name asks for the face's vertical forms, and the turn of 2700
        // tenths of a degree runs the line down the page. This is the run that needs the
        // Identity-V font.
        const LOGFONTW column = test::SceneFont(u"@ＭＳ 明朝", -83, 2700);
        HFONT a = CreateFontIndirectW(&mincho), b = CreateFontIndirectW(&sans),
              c = CreateFontIndirectW(&column);
        SelectObject(dc, a);
        // The length counts UTF-16 units, not characters: the nine characters take 10 units
        // because 𠮟 needs two.
        TextOutW(dc, 200, 300, u"印刷プレビュー𠮟る", 10);
        SelectObject(dc, b);
        // Characters Liberation Sans lacks come from the Japanese fallback face.
        TextOutW(dc, 200, 500, u"Print 見本 preview", 16);
        SelectObject(dc, c);
        TextOutW(dc, 4000, 300, u"コーヒー豆", 5);
        // A stock font takes the place of the last one made, so that none of the three is selected
        // when they are deleted.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(c);
    });
    EXPECT_EQ(PdfCheckProblems(path), QString());

    const QStringList fonts = FontRows(path);
    // Three fonts were asked for, but the second run needs a fallback face as well. The Mincho
    // face counts twice, because each writing direction is a font of its own.
    ASSERT_EQ(fonts.size(), 4) << fonts.join(u'\n').toStdString();
    // The six capitals and the plus sign are the tag a subset font carries before its name. The
    // three yes columns are embedded, subset and ToUnicode, in that order.
    const QRegularExpression row(QStringLiteral(
        "^[A-Z]{6}\\+(\\S+)\\s+CID TrueType\\s+(Identity-[HV])\\s+yes\\s+yes\\s+yes\\s"));
    QStringList faces;
    for (const QString& line : fonts) {
        const QRegularExpressionMatch m = row.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        faces << m.captured(1) + u' ' + m.captured(2);
    }
    // The order in which the tool lists the fonts is not under test, so both sides are compared
    // sorted.
    faces.sort();
    EXPECT_EQ(faces, (QStringList{"IPAMincho Identity-H", "IPAMincho Identity-V",
                                  "IPAPGothic Identity-H", "LiberationSans Identity-H"}));

    const QString text = ToolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // 𠮟 is a surrogate pair: it copies out as the one character it is.
    EXPECT_TRUE(text.contains(QStringLiteral("印刷プレビュー𠮟る"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Print 見本 preview"))) << text.toStdString();
    // The vertical column reads as a column, its long vowel marks (vertical forms) included.
    EXPECT_TRUE(text.contains(QStringLiteral("コーヒー豆"))) << text.toStdString();

    // One text object per run, whole adjustments only, and no glyph shown twice over.
    const QByteArray content = PdfUncompressed(path);
    // There are three text objects though four fonts are in use: the second run changes to the
    // fallback face and back inside one object.
    EXPECT_EQ(content.count("BT\n"), 3);
    EXPECT_EQ(content.count("ET\n"), 3);
    // This looks for a number with a decimal point between two strings of a text array, such as
    // )-12.5( and passes over whole ones such as )-12(.
    const QRegularExpression fractional(QStringLiteral("\\)-?\\d*\\.\\d+\\("));
    EXPECT_FALSE(fractional.match(QString::fromLatin1(content)).hasMatch());
}

// Draws text in face's glyphs at (200, 300) on a target: "CFF 見本" when face has them.
DeviceText RunOf(const FontFace& face, const std::u16string& text) {
    DeviceText run;
    // The run's font is an Arial instance at the same height of 83, while the face under test
    // comes in through the glyphs, which point at it. The face must therefore outlive the run.
    run.font = FontInstance::Get(test::SceneFont(u"Arial", -83), 1, 1);
    run.text = QStringView(text);
    run.transform = QTransform::fromTranslate(200, 300);
    run.color = Qt::black;
    double x = 0;
    // Characters are looked up one UTF-16 unit at a time, so text must hold no surrogate pairs.
    for (const char16_t c : text) {
        run.offsets.push_back(x);
        const uint32_t glyph = face.Glyph(c);
        run.glyphs.push_back({&face, glyph, QPointF(x, 0), false});
        // Advances are rounded to whole device pixels: 556 units of a 1000-unit em are 46.148
        // pixels at size 83 and move the pen by 46. The reference drawing takes its positions from
        // the run, so it shares the rounding.
        x += std::round(face.GlyphAdvance(glyph) * 83 / face.UnitsPerEm());
    }
    // One more offset than there are characters: the last is where the run ends.
    run.offsets.push_back(x);
    return run;
}

// Faces whose program cannot be embedded (Type 1) are drawn as outlines; OpenType faces with
// CFF outlines go in as OpenType programs.
TEST(PdfWriter, EveryKindOfFaceDrawsAsOnAnImage) {
    const std::u16string text = u"Faces";
    const struct {
        const char* file;
        const char* type;    // pdffonts' type, or none when drawn as outlines
        bool rasterDrawsIt;  // Qt's raster engine shows other glyphs of a CFF font read so
    } cases[] = {
        {"/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb", nullptr, true},
        {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "CID Type 0C (OT)", false},
        {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", "CID TrueType", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QRawFont design(QString::fromLatin1(c.file), 1000);
        ASSERT_TRUE(design.isValid()) << "fonts-urw-base35 and fonts-liberation are installed";
        // With the pixel size equal to the em, outlines come out in the font's own units. The
        // reference below scales them to 83 pixels itself.
        design.setPixelSize(design.unitsPerEm());
        const FontFace face(design);
        const DeviceText run = RunOf(face, text);
        QTemporaryDir dir;
        const QString path =
            WriteTargetPdf(dir, QSizeF(144, 72), [&](PaintTarget& target) { target.Text(run); });
        EXPECT_EQ(PdfCheckProblems(path), QString());
        const QStringList fonts = FontRows(path);
        if (c.type == nullptr) {
            // Outlines leave no font in the file, so there is no name, type or extractable text to
            // check; the comparison of ink below still applies.
            EXPECT_TRUE(fonts.isEmpty()) << fonts.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(fonts.size(), 1);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+NimbusSans-Regular|"
                                                          "^[A-Z]{6}\\+LiberationSans"))
                            .match(fonts[0])
                            .hasMatch())
                << fonts[0].toStdString();
            EXPECT_TRUE(fonts[0].contains(QLatin1String(c.type))) << fonts[0].toStdString();
            // OpenType programs came with PDF 1.6.
            EXPECT_EQ(PdfUncompressed(path).contains("/Version /1.6"),
                      QLatin1String(c.type).contains(u"0C"));
            EXPECT_EQ(
                ToolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).trimmed(),
                QStringLiteral("Faces"));
        }
        // The glyphs' outlines at the run's positions, filled.
        QImage reference = test::WhiteImage(600, 300, 300);
        {
            QPainter painter(&reference);
            painter.setRenderHint(QPainter::Antialiasing);
            const double scale = 83 / face.UnitsPerEm();
            for (const DeviceText::Glyph& g : run.glyphs) {
                painter.fillPath((QTransform::fromScale(scale, scale) *
                                  QTransform::fromTranslate(200 + g.position.x(), 300))
                                     .map(design.pathForGlyph(g.index)),
                                 Qt::black);
            }
        }
        const QImage rendered =
            testing::PdfFirstPage(path, 300).convertToFormat(QImage::Format_RGB32);
        const test::InkComparison ink = test::CompareInk(rendered, reference, 5, 1, 2);
        // An empty comparison has to fail here, since the loop below would then have nothing to
        // check and pass.
        ASSERT_FALSE(ink.size.isEmpty());
        for (const test::InkCell& cell : ink.cells) {
            EXPECT_GE(cell.found, 0.9) << cell.column;
            EXPECT_GE(cell.backed, 0.9) << cell.column;
        }
    }
}

// Whether the bytes are kept is seen by searching the PDF for the whole JPEG file, and whether
// they are shared by the object numbers pdfimages lists. Colour and grey files are both tried.
TEST(PdfWriter, AJpegIsStoredAsItsFileOnceForAllItsPages) {
    for (const auto& [format, colour] :
         {std::pair{QImage::Format_RGB32, "rgb"}, std::pair{QImage::Format_Grayscale8, "gray"}}) {
        SCOPED_TRACE(colour);
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, 90));
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.convertToFormat(format).save(&buffer, "JPG", 90));
        TJPEGImage jpeg;
        jpeg.LoadFromBytes(file);
        // A second load of the same file is a picture of its own, with the same bytes.
        TJPEGImage again;
        again.LoadFromBytes(file);

        QTemporaryDir dir;
        const QString path = WritePdf(dir, PageAt(300, 2480, 3508), 3, [&](HDC dc, int page) {
            // The third page draws from the second load, so the writer can't get to a single
            // object by the identity of the image; it has to recognise equal data.
            const QImage& image = (page == 2 ? again : jpeg).Image();
            dc->DrawBitmap(100, 100, 640, 480, image, image.rect());
            dc->DrawBitmap(100, 700, 320, 240, image, image.rect());
        });
        EXPECT_EQ(PdfCheckProblems(path), QString());
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // One hit proves two things: the file went in byte for byte, not decoded and compressed
        // again, and it went in once.
        EXPECT_EQ(written.readAll().count(file), 1);

        // page, num, type, width, height, color, comp, bpc, enc, interp, object, ...
        const QStringList images =
            ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                .split(u'\n')
                .mid(2)
                .filter(QRegularExpression(QStringLiteral("\\S")));
        // The tool lists a row for each use: three pages with two drawings make six. All six must
        // name the same object, which the set of object numbers shows.
        ASSERT_EQ(images.size(), 6) << images.join(u'\n').toStdString();
        QSet<QString> objects;
        for (const QString& line : images) {
            const QStringList f = line.simplified().split(u' ');
            ASSERT_GE(f.size(), 11);
            EXPECT_EQ(f[3] + u'x' + f[4], QStringLiteral("64x48"));
            EXPECT_EQ(f[5], QLatin1String(colour));
            EXPECT_EQ(f[8], QStringLiteral("jpeg"));
            objects.insert(f[10]);
        }
        EXPECT_EQ(objects.size(), 1);
    }
}

TEST(PdfWriter, OtherPicturesAreDeflatedOnceAndPartsApart) {
    QImage grey(40, 30, QImage::Format_Grayscale8);
    // The values run past a byte at the far corner and wrap: x 39 and y 29 give 263, stored as 7.
    // That does no harm, as the picture only needs varied pixels.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) grey.scanLine(y)[x] = static_cast<uchar>(x * 6 + y);
    // The same pixels in another image, and a part of them.
    const QImage copy = grey.copy();
    QTemporaryDir dir;
    const QString path = WritePdf(dir, PageAt(300, 2480, 3508), 2, [&](HDC dc, int page) {
        // Each page draws the whole picture three times and a part once, so two pages list eight
        // uses. They come down to two objects, one for the 40 x 30 whole and one for the 20 x 15
        // part.
        for (int i = 0; i < 3; ++i) dc->DrawBitmap(100, 100 + i * 400, 400, 300, grey, grey.rect());
        const QImage& second = page == 0 ? grey : copy;
        dc->DrawBitmap(600, 100, 200, 150, second, QRect(0, 0, 20, 15));
    });
    EXPECT_EQ(PdfCheckProblems(path), QString());
    const QStringList images =
        ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
            .split(u'\n')
            .mid(2)
            .filter(QRegularExpression(QStringLiteral("\\S")));
    ASSERT_EQ(images.size(), 8);
    std::map<QString, QString> objectBySize;
    for (const QString& line : images) {
        const QStringList f = line.simplified().split(u' ');
        EXPECT_EQ(f[5], QStringLiteral("gray"));
        EXPECT_EQ(f[8], QStringLiteral("image"));
        const QString size = f[3] + u'x' + f[4];
        // emplace keeps the first object seen for a size, so a later row of that size with another
        // object number fails the check below.
        const auto [it, added] = objectBySize.emplace(size, f[10]);
        EXPECT_EQ(it->second, f[10]) << "one object for every " << size.toStdString();
    }
    EXPECT_EQ(objectBySize.size(), 2u);
    EXPECT_EQ(objectBySize.count(QStringLiteral("20x15")), 1u);
}

TEST(PdfWriter, PicturesComeBackSampleForSample) {
    QImage grey(37, 23, QImage::Format_Grayscale8);
    QImage colour(29, 17, QImage::Format_RGB32);
    QImage translucent(19, 11, QImage::Format_ARGB32);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            // One mixed value serves all three pictures, each taking the corner that fits its
            // size. At x 5, y 3 it is 185 + 303 + 15 = 503, or 247 after the remainder, so a
            // swapped row, column or channel would show.
            const int v = (x * 37 + y * 101 + x * y) % 256;
            grey.setPixel(x, y, static_cast<uint>(v));
            if (x < 29 && y < 17) colour.setPixel(x, y, qRgb(v, 255 - v, (v * 7) % 256));
            // Alpha grows with the column from 0 to 234, so fully transparent pixels are included.
            // Their colours must survive too, because the check below compares colour with the
            // alpha simply dropped.
            if (x < 19 && y < 11) translucent.setPixel(x, y, qRgba(v, 40, 200, (x * 13) % 256));
        }
    QTemporaryDir dir;
    const QString path = WritePdf(dir, PageAt(300, 2480, 3508), 1, [&](HDC dc, int) {
        dc->DrawBitmap(100, 100, 370, 230, grey, grey.rect());
        dc->DrawBitmap(100, 500, 290, 170, colour, colour.rect());
        dc->DrawBitmap(100, 900, 190, 110, translucent, translucent.rect());
    });
    ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-png"), path, dir.filePath("i")});
    const auto extracted = [&](int n) {
        // The tool numbers its files with three digits, so the first picture is i-000.png.
        return QImage(dir.filePath(QStringLiteral("i-%1.png").arg(n, 3, 10, QChar(u'0'))));
    };
    EXPECT_EQ(extracted(0).convertToFormat(QImage::Format_Grayscale8), grey);
    EXPECT_EQ(extracted(1).convertToFormat(QImage::Format_RGB32), colour);
    // The soft mask comes out after its image.
    EXPECT_EQ(
        extracted(2).convertToFormat(QImage::Format_RGB32),
        translucent.convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_RGB32));
    QImage alpha = translucent.convertToFormat(QImage::Format_Alpha8);
    const QImage mask = extracted(3).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(mask.size(), alpha.size());
    // The mask and the alpha are in different image formats, which QImage's comparison counts as
    // unequal, so the bytes are compared directly.
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            ASSERT_EQ(mask.constScanLine(y)[x], alpha.constScanLine(y)[x]) << x << "," << y;
}

// What a reader would refuse, or what is not there, never reaches the file.
TEST(PdfWriter, OddValuesStillMakeAValidFile) {
    QTemporaryDir dir;
    const QString path = WriteTargetPdf(dir, QSizeF(144, 144), [](PaintTarget& target) {
        DevicePen zeros;
        zeros.color = Qt::black;
        zeros.width = 4;
        zeros.dashes = {0, 0};  // no pattern: drawn solid
        const QPointF line[] = {{10, 300}, {590, 300}};
        target.Polyline(line, zeros, {false, Qt::white});
        const double nan = std::nan("");
        // Points with no finite position have no place on the page, and PDF has no way to write
        // such numbers.
        const QPointF odd[] = {{nan, 10}, {20, std::numeric_limits<double>::infinity()}};
        target.Polyline(odd, zeros, {false, Qt::white});
        target.SetClipPath(QPainterPath());  // an empty clip hides what follows
        DeviceBrush black;
        black.color = Qt::black;
        target.Fill(QPolygonF(QRectF(0, 0, 600, 600)), black, {false, Qt::white});
        // No clip at all is different from the empty one set before: this lifts the clip, so the
        // null image that follows isn't merely hidden by it.
        target.SetClip(std::nullopt);
        target.Image(QImage(), QRect(0, 0, 4, 4), QPolygonF(QRectF(0, 0, 10, 10)));
    });
    EXPECT_EQ(PdfCheckProblems(path), QString());
    const QImage page = testing::PdfFirstPage(path, 100, false);
    ASSERT_FALSE(page.isNull());
    // The line, solid across (a device pixel is a third of one at 100 dpi); the clipped fill
    // nowhere.
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    // The page is 200 pixels wide at 100 dpi. The line from 10 to 590 covers 3.33 to 196.67,
    // pixels 3 to 196, and its width of 4 around 300 covers 99.33 to 100.67, rows 99 and 100. Any
    // ink from the fill would stretch this box.
    EXPECT_EQ(test::InkBox(rgb), QRect(QPoint(3, 99), QPoint(196, 100)));
    for (int x = 3; x <= 196; ++x) ASSERT_LT(qGray(rgb.pixel(x, 100)), 64) << x;
}

// Takes `room` bytes, then refuses every write.
class FullDevice final : public QIODevice {
  public:
    // The device opens itself, so it is ready for a document as soon as it is made.
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        // A write that doesn't fit is refused whole and leaves the room as it was. With 50 bytes
        // left, 60 are refused but 40 would still be taken afterwards, so one refusal doesn't make
        // the later writes fail.
        if (size > room_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        room_ -= size;
        return size;
    }

  private:
    qint64 room_;
};

TEST(PdfWriter, ARefusedWriteRaisesAndStopsTheDocument) {
    // The sizes move the refusal: with no room the first byte is refused, with more the document
    // has got further before it happens.
    for (const qint64 room : {qint64{0}, qint64{200}, qint64{3000}}) {
        FullDevice device(room);
        // The document and the DC live inside the lambda, so the exception destroys both on its
        // way out. Their destructors must not throw then, or the program would terminate.
        auto write = [&] {
            pdf::PdfDocument document(device, {});
            auto dc = pdf::CreatePdfDC(document, PageAt(300, 2480, 3508));
            for (int page = 0; page < 3; ++page) {
                document.BeginPage(QSizeF(595, 842), QTransform::fromScale(0.24, 0.24));
                dc->TextOut(100, 100, u"書けない頁");
            }
            document.Finish();
        };
        try {
            write();
            ADD_FAILURE() << "written to a full device with room for " << room;
        } catch (const EWriteError& e) {
            // The message must carry the device's own error text, so that the user learns why the
            // write failed.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("No space left on device")))
                << e.Message().toStdString();
        }
    }
}

TEST(PdfSyntax, NumbersNamesAndStrings) {
    struct Case {
        double value;
        int decimals;
        const char* written;
    };
    // Trailing zeros and a bare point are dropped, so 2.0004 at three decimals is 2. A value that
    // rounds to zero loses its minus sign, 1e12 is held to 1000000000, and a value that is not a
    // number becomes 0.
    for (const Case& c :
         {Case{0, 3, "0"}, Case{12, 2, "12"}, Case{-0.25, 3, "-0.25"}, Case{0.12, 5, "0.12"},
          Case{2.0004, 3, "2"}, Case{-0.0004, 3, "0"}, Case{1.23456789, 6, "1.234568"},
          Case{1e12, 2, "1000000000"}, Case{std::nan(""), 2, "0"}}) {
        std::string out;
        pdf::AppendNumber(out, c.value, c.decimals);
        EXPECT_EQ(out, c.written) << c.value;
    }
    std::string name;
    pdf::AppendName(name, "AB+Font Name#(1)");
    // In a PDF name a space, a bracket or the hash itself is written as a hash and two hex digits:
    // the space is 20, the hash 23, the brackets 28 and 29. The plus of a subset tag stays as it
    // is.
    EXPECT_EQ(name, "/AB+Font#20Name#23#281#29");
    std::string ascii, japanese;
    pdf::AppendTextString(ascii, QStringLiteral("a (b) \\"));
    // Plain ASCII stays readable, with a backslash before brackets and backslashes, which would
    // otherwise end or alter the string.
    EXPECT_EQ(ascii, "(a \\(b\\) \\\\)");
    pdf::AppendTextString(japanese, QStringLiteral("帳)"));
    // Other text is UTF-16 with the high byte first, after the mark FE FF: 帳 is 5E 33. The bracket
    // is 00 29, and its second byte is escaped like any other. The length of 9 is given because
    // the expected bytes include a zero, which would end a C string.
    EXPECT_EQ(japanese, std::string("(\xFE\xFF\x5E\x33\x00\\))", 9));
}

}  // namespace
}  // namespace qv
