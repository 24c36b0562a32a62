// A page saved as EMF, as LibreOffice draws it: the test converts the file to PNG with
// LibreOffice when it is installed (it is not needed otherwise, so the test skips without it)
// and compares that with our own rendering of the page, the vertical column glyph by glyph.

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "tests/graphics/Scene.h"
#include "tests/graphics/metafiles/InkOverlap.h"
#include "tests/graphics/metafiles/Playback.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

// 100 x 80 mm in page units of 0.1 mm: a frame, a column of vertical writing, Japanese and
// Latin text across.
void DrawPage(TMetafile& page) {
    DeviceCaps caps;
    caps.HorzRes = caps.PhysicalWidth = 794;
    caps.VertRes = caps.PhysicalHeight = 1123;
    auto reference = CreateInformationDC(caps);
    page.SetMMWidth(10000);
    page.SetMMHeight(8000);
    { TMetafileCanvas fix(page, reference.get()); }
    TMetafileCanvas canvas(page, reference.get());
    HDC dc = canvas.Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1000, 800, nullptr);
    SetViewportExtEx(dc, page.Width(), page.Height(), nullptr);
    HPEN pen = CreatePen(PS_SOLID, 8, RGB(0, 0, 0));
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 50, 50, 950, 750);
    SetBkMode(dc, TRANSPARENT);
    const LOGFONTW verticalFace = test::SceneFont(u"@ＭＳ 明朝", -60, 2700);
    HFONT vertical = CreateFontIndirectW(&verticalFace);
    SelectObject(dc, vertical);
    TextOutW(dc, 800, 100, u"縦書き「テスト」ー、。", 11);
    const LOGFONTW gothicFace = test::SceneFont(u"ＭＳ ゴシック", -50);
    HFONT gothic = CreateFontIndirectW(&gothicFace);
    SelectObject(dc, gothic);
    TextOutW(dc, 100, 100, u"印刷プレビュー", 7);
    const LOGFONTW arialFace = test::SceneFont(u"Arial", -50);
    HFONT arial = CreateFontIndirectW(&arialFace);
    SelectObject(dc, arial);
    TextOutW(dc, 100, 200, u"Print Hg", 8);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    for (HGDIOBJ object : {HGDIOBJ(pen), HGDIOBJ(vertical), HGDIOBJ(gothic), HGDIOBJ(arial)})
        DeleteObject(object);
}

TEST(ExportReadBack, LibreOfficeDrawsThePageAsWeDo) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    TMetafile page;
    DrawPage(page);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString emf = dir.filePath(QStringLiteral("page.emf"));
    page.SaveToFile(emf);
    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());  // a fresh profile
    office.setProcessEnvironment(env);
    office.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("png"), QStringLiteral("--outdir"), dir.path(), emf});
    ASSERT_TRUE(office.waitForFinished(240000));
    const QImage theirs(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(theirs.isNull()) << office.readAllStandardError().toStdString();
    const QImage ours = test::Played(page, SIZE{378, 302});  // 96 dpi

    const test::InkComparison whole = test::CompareInk(ours, theirs, 4, 4);
    EXPECT_GE(whole.found, 0.9);
    EXPECT_GE(whole.backed, 0.9);
    // The column alone, one cell per character: each must stand as it stands here.
    auto column = [](const QImage& image) {
        const QRect ink = test::InkBox(image);
        const QRect box(ink.left() + ink.width() * 76 / 100, ink.top() + ink.height() / 15,
                        ink.width() * 15 / 100, ink.height() * 83 / 100);
        return image.copy(box);
    };
    const test::InkComparison glyphs = test::CompareInk(column(ours), column(theirs), 1, 11, 1);
    for (const test::InkCell& cell : glyphs.cells) {
        EXPECT_GE(cell.found, 0.7) << "character " << cell.row;
        EXPECT_GE(cell.backed, 0.7) << "character " << cell.row;
    }
}

}  // namespace
}  // namespace qv
