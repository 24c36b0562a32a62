// The page surface: a PDF page at a given resolution, and the device origin at the printable
// area's corner.

#include "platform/graphics/dc/Surfaces.h"
#include "tests/graphics/Pixels.h"
#include "tests/graphics/Scene.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Draws through a context from CreatePageDC, once onto a PDF and once onto an image, with A4At
// supplying the caps for both. The PDF is judged from outside by running pdffonts and pdftotext on
// the finished file, the image by the bounding box of its ink. Output runs such a program and
// returns its standard output, or an empty string if it did not start or finish within 30 seconds.
QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The sheet size is cut down to whole pixels: at 720 dpi, 210 x 297 mm gives 5952 x 8418. The
// offset comes off both sides, so an offset of 83 leaves a HorzRes of 5952 - 166 = 5786.
DeviceCaps A4At(int dpi, int offsetX, int offsetY) {
    DeviceCaps caps;
    caps.LogPixelsX = caps.LogPixelsY = dpi;
    caps.PhysicalWidth = static_cast<int32_t>(210 / 25.4 * dpi);
    caps.PhysicalHeight = static_cast<int32_t>(297 / 25.4 * dpi);
    caps.PhysicalOffsetX = offsetX;
    caps.PhysicalOffsetY = offsetY;
    caps.HorzRes = caps.PhysicalWidth - 2 * offsetX;
    caps.VertRes = caps.PhysicalHeight - 2 * offsetY;
    caps.BitsPixel = 24;
    return caps;
}

TEST(PdfPage, TextStaysTextWithEmbeddedFonts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    {
        // Destruction runs in reverse order: the context, then the painter, which ends the
        // document, then the writer. The scope must close before the tools below read the file.
        QPdfWriter writer(path);
        writer.setResolution(720);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        const DeviceCaps caps = A4At(720, 83, 198);
        auto dc = CreatePageDC(painter, caps);
        EXPECT_EQ(GetDeviceCaps(dc.get(), LOGPIXELSX), 720);
        EXPECT_EQ(GetDeviceCaps(dc.get(), PHYSICALOFFSETY), 198);
        SetMapMode(dc.get(), MM_ANISOTROPIC);
        // The window is the A4 sheet in tenths of a millimetre and the viewport the same sheet in
        // pixels, so a font height of 42 comes to about 119 pixels.
        SetWindowExtEx(dc.get(), 2100, 2970, nullptr);
        SetViewportExtEx(dc.get(), caps.PhysicalWidth, caps.PhysicalHeight, nullptr);
        // Device (0, 0) is the printable corner, so the origin moves back by the offset to bring
        // logical (0, 0) to the sheet's corner. Logical x = 200 then falls near 567 - 83 = 484.
        SetViewportOrgEx(dc.get(), -caps.PhysicalOffsetX, -caps.PhysicalOffsetY, nullptr);
        const LOGFONTW gothic = test::SceneFont(u"ＭＳ Ｐゴシック", -42);
        const LOGFONTW sans = test::SceneFont(u"Arial", -42);
        HFONT a = CreateFontIndirectW(&gothic), b = CreateFontIndirectW(&sans);
        SelectObject(dc.get(), a);
        TextOutW(dc.get(), 200, 300, u"印刷プレビュー", 7);
        SelectObject(dc.get(), b);
        TextOutW(dc.get(), 200, 400, u"Print preview", 13);
        // A font must not be deleted while it is selected, so the stock font takes its place
        // first.
        SelectObject(dc.get(), GetStockObject(SYSTEM_FONT));
        DeleteObject(a);
        DeleteObject(b);
    }
    const QString fonts = Output(QStringLiteral("pdffonts"), {path});
    ASSERT_FALSE(fonts.isEmpty()) << "pdffonts (poppler-utils) did not run";
    for (const char* face : {"IPAPGothic", "LiberationSans"}) {
        const auto lines = fonts.split(u'\n');
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
            return l.contains(QLatin1String(face));
        });
        ASSERT_NE(line, lines.end()) << fonts.toStdString();
        // name, type, encoding, then the "emb" column
        EXPECT_TRUE(line->simplified().contains(QLatin1String(" yes "))) << line->toStdString();
    }
    const QString text = Output(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("印刷プレビュー"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Print preview")));
}

TEST(PdfPage, DeviceOriginIsThePrintableCornerAtTheContextsResolution) {
    // The same surface on an image, so the pixels can be read: the painter works at 300 dpi,
    // the context at 150 dpi with the printable area 20 x 30 pixels from the sheet's corner.
    QImage sheet = test::WhiteImage(600, 600, 300);
    {
        QPainter painter(&sheet);
        auto dc = CreatePageDC(painter, A4At(150, 20, 30));
        const RECT corner{0, 0, 10, 10};
        FillRect(dc.get(), &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    // One context pixel covers 2 x 2 image pixels: the offset 20 x 30 becomes 40 x 60 and the
    // 10-pixel square 20 pixels wide.
    EXPECT_EQ(test::BoundingBox(sheet), QRect(40, 60, 20, 20));
}

}  // namespace
}  // namespace qv
