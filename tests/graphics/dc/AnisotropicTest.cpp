// Printers whose two resolutions differ: a page keeps its size on the sheet, and text keeps the
// shape and width it has on a printer of square pixels, drawn directly and played from a page
// recorded for that printer.

#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "tests/graphics/Pixels.h"
#include "tests/graphics/Scene.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <tuple>

namespace qv {
namespace {

struct Resolution {
    int x, y;
};

void PrintTo(const Resolution& r, std::ostream* os) { *os << r.x << " x " << r.y << " dpi"; }

// An A4 sheet of a printer at r, its printable area offset by 5 x 3 mm.
DeviceCaps SheetAt(Resolution r) {
    DeviceCaps caps;
    caps.LogPixelsX = r.x;
    caps.LogPixelsY = r.y;
    caps.PhysicalWidth = static_cast<int32_t>(210 / 25.4 * r.x);
    caps.PhysicalHeight = static_cast<int32_t>(297 / 25.4 * r.y);
    caps.PhysicalOffsetX = static_cast<int32_t>(5 / 25.4 * r.x);
    caps.PhysicalOffsetY = static_cast<int32_t>(3 / 25.4 * r.y);
    caps.HorzRes = caps.PhysicalWidth - 2 * caps.PhysicalOffsetX;
    caps.VertRes = caps.PhysicalHeight - 2 * caps.PhysicalOffsetY;
    caps.BitsPixel = 24;
    return caps;
}

// Page units (0.1 mm) from the sheet's corner, as the engine maps a printer's canvas.
void MapPageUnits(HDC dc, const DeviceCaps& caps) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2100, 2970, nullptr);
    SetViewportExtEx(dc, caps.PhysicalWidth, caps.PhysicalHeight, nullptr);
    SetViewportOrgEx(dc, -caps.PhysicalOffsetX, -caps.PhysicalOffsetY, nullptr);
}

// A box 20 x 10 mm at 30, 40 mm and a line of text 8 mm high under it.
void DrawSample(HDC dc) {
    const RECT box{300, 400, 500, 500};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const LOGFONTW lf = test::SceneFont(u"ＭＳ 明朝", -80);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 300, 600, u"口田目Wide", 7);
    SelectObject(dc, old);
    DeleteObject(font);
}

constexpr int kSheetDpi = 100;  // of the images the pages are compared on

QImage Sheet() {
    return test::WhiteImage(static_cast<int>(210 / 25.4 * kSheetDpi),
                            static_cast<int>(297 / 25.4 * kSheetDpi), kSheetDpi);
}

// The sample printed on a page surface at r, the painter at the images' own resolution.
QImage Printed(Resolution r) {
    QImage sheet = Sheet();
    QPainter painter(&sheet);
    const DeviceCaps caps = SheetAt(r);
    auto dc = CreatePageDC(painter, caps);
    MapPageUnits(dc.get(), caps);
    DrawSample(dc.get());
    return sheet;
}

// The sample recorded for a printer at r, as the engine records a page, then played onto the
// whole sheet.
QImage Previewed(Resolution r) {
    const DeviceCaps caps = SheetAt(r);
    auto reference = CreateInformationDC(caps);
    TMetafile page;
    page.SetMMWidth(21000);
    page.SetMMHeight(29700);
    { TMetafileCanvas fix(page, reference.get()); }  // fixes the frame, as the engine does
    {
        TMetafileCanvas canvas(page, reference.get());
        HDC dc = canvas.Handle();
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 2100, 2970, nullptr);
        SetViewportExtEx(dc, page.Width(), page.Height(), nullptr);
        DrawSample(dc);
    }
    QImage sheet = Sheet();
    auto dc = CreateImageDC(sheet);
    const RECT all{0, 0, sheet.width(), sheet.height()};
    EXPECT_TRUE(PlayEnhMetaFile(dc.get(), page.Handle(), &all));
    return sheet;
}

// Ink of the box and of the text line, in pixels of the sheet images.
struct Ink {
    QRect box, text;
};

Ink InkOf(const QImage& sheet) {
    const int split = 55 * kSheetDpi * 10 / 254;  // between the box and the text, 55 mm down
    return {test::BoundingBox(sheet.copy(0, 0, sheet.width(), split)),
            test::BoundingBox(sheet.copy(0, split, sheet.width(), sheet.height() - split))
                .translated(0, split)};
}

class AnisotropicPage : public ::testing::TestWithParam<Resolution> {};

TEST_P(AnisotropicPage, PrintedAndPreviewedPageMatchesSquarePixels) {
    const Ink square = InkOf(Printed({720, 720}));
    // The box sits where the page units put it: 30 mm = 118 px at 100 dpi.
    EXPECT_EQ(square.box, QRect(QPoint(118, 158), QPoint(196, 196)));
    for (const auto& [name, ink] : {std::pair{"printed", InkOf(Printed(GetParam()))},
                                    std::pair{"previewed", InkOf(Previewed(GetParam()))}}) {
        SCOPED_TRACE(name);
        // The box within a pixel of the 720 dpi printer's (0.25 mm at this scale); the text
        // within two, as glyphs are realised in whole pixels of 0.14 mm at 180 dpi.
        for (const auto& [ours, theirs, within] :
             {std::tuple{ink.box, square.box, 1}, std::tuple{ink.text, square.text, 2}}) {
            EXPECT_NEAR(ours.left(), theirs.left(), within);
            EXPECT_NEAR(ours.top(), theirs.top(), within);
            EXPECT_NEAR(ours.right(), theirs.right(), within);
            EXPECT_NEAR(ours.bottom(), theirs.bottom(), within);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, AnisotropicPage,
                         ::testing::Values(Resolution{360, 180}, Resolution{180, 360},
                                           Resolution{720, 720}));

TEST(AnisotropicPage, MeasuredTextIsAsWideAsOnSquarePixels) {
    // What the layout measures: the advances in page units do not depend on the printer.
    auto widthOn = [](Resolution r) {
        const DeviceCaps caps = SheetAt(r);
        auto dc = CreateInformationDC(caps);
        MapPageUnits(dc.get(), caps);
        const LOGFONTW lf = test::SceneFont(u"ＭＳ 明朝", -80);
        HFONT font = CreateFontIndirectW(&lf);
        SelectObject(dc.get(), font);
        SIZE size{};
        GetTextExtentPoint32W(dc.get(), u"口田目Wide", 7, &size);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc.get(), &tm);
        SelectObject(dc.get(), GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        return std::pair{size.cx, tm.tmAveCharWidth};
    };
    const auto [width, average] = widthOn({720, 720});
    for (Resolution r : {Resolution{360, 180}, Resolution{180, 360}}) {
        SCOPED_TRACE(r.x);
        const auto [w, a] = widthOn(r);
        // A character's advance is a whole device pixel: 0.14 mm at 180 dpi, 7 characters.
        EXPECT_NEAR(w, width, 7 * 1.5);
        EXPECT_NEAR(a, average, 1.5);
    }
}

}  // namespace
}  // namespace qv
