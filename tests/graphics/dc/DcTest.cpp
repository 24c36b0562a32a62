// Mapping, state and shapes of a device context on the raster surface.

#include "platform/graphics/dc/DC.h"
#include "platform/graphics/dc/Surfaces.h"
#include "tests/graphics/Pixels.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::BoundingBox;
using test::CountPixels;
using test::Exactly;
using test::WhiteImage;

// One mapping and a point given in both coordinate systems: device is where logical must land.
struct MappingCase {
    const char* name;
    int mode;
    SIZE windowExt, viewportExt;
    POINT windowOrg, viewportOrg;
    POINT logical;
    POINT device;
};

class Mapping : public ::testing::TestWithParam<MappingCase> {};

// Checks the mapping twice, by converting a point and by painting at it, so that conversion and
// drawing cannot disagree unnoticed.
TEST_P(Mapping, PutsALogicalPointOnTheExpectedPixel) {
    const MappingCase& c = GetParam();
    QImage image = WhiteImage(1300, 1800);
    {
        auto dc = CreateImageDC(image);
        // The mode goes first, as the extents only count in a mode that takes them; MM_TEXT
        // ignores them.
        SetMapMode(dc.get(), c.mode);
        SetWindowExtEx(dc.get(), c.windowExt.cx, c.windowExt.cy, nullptr);
        SetViewportExtEx(dc.get(), c.viewportExt.cx, c.viewportExt.cy, nullptr);
        SetWindowOrgEx(dc.get(), c.windowOrg.x, c.windowOrg.y, nullptr);
        SetViewportOrgEx(dc.get(), c.viewportOrg.x, c.viewportOrg.y, nullptr);
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(dc.get(), &p, 1));
        EXPECT_EQ(p, c.device);
        ASSERT_TRUE(DPtoLP(dc.get(), &p, 1));
        // The way back starts from a rounded pixel, so it need not return the exact point: in the
        // PageUnits case 1000 becomes pixel 590, and 590 x 2100 / 1240 = 999.2.
        EXPECT_NEAR(p.x, c.logical.x, 2);
        EXPECT_NEAR(p.y, c.logical.y, 2);
        // Four units are still more than two pixels at the smallest scale here, 1240 / 2100, so
        // the dot leaves ink in each case.
        const RECT dot{c.logical.x, c.logical.y, c.logical.x + 4, c.logical.y + 4};
        FillRect(dc.get(), &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EXPECT_EQ(BoundingBox(image).topLeft(), QPoint(c.device.x, c.device.y));
}

// A point maps to (logical - window origin) x viewport extent / window extent + viewport origin.
// TextWithOrigins: 30 - 10 + 5 = 25. PrintMapping: (150 + 50) x 1240 / 2100 - 24 = 94 across and
// (200 + 30) x 1754 / 2970 - 33 = 103 down.
INSTANTIATE_TEST_SUITE_P(
    BothModes, Mapping,
    ::testing::Values(
        MappingCase{"Text", MM_TEXT, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {300, 425}, {300, 425}},
        MappingCase{
            "TextWithOrigins", MM_TEXT, {1, 1}, {1, 1}, {10, 20}, {5, 5}, {30, 40}, {25, 25}},
        // A4 in page units (0.1 mm) onto a 150 dpi page.
        MappingCase{"PageUnits",
                    MM_ANISOTROPIC,
                    {2100, 2970},
                    {1240, 1754},
                    {0, 0},
                    {0, 0},
                    {1000, 1500},
                    {590, 886}},
        // The print mapping: window origin minus the offsets, viewport at minus the margins.
        MappingCase{"PrintMapping",
                    MM_ANISOTROPIC,
                    {2100, 2970},
                    {1240, 1754},
                    {-50, -30},
                    {-24, -33},
                    {150, 200},
                    {94, 103}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DcState, SaveAndRestoreBringBackTheWholeState) {
    auto dc = CreateInformationDC(DeviceCaps{});
    SetMapMode(dc.get(), MM_ANISOTROPIC);
    SetWindowExtEx(dc.get(), 254, 254, nullptr);
    SetViewportExtEx(dc.get(), 96, 96, nullptr);
    SetTextColor(dc.get(), RGB(1, 2, 3));
    const int level = SaveDC(dc.get());
    EXPECT_EQ(level, 1);
    SetMapMode(dc.get(), MM_TEXT);
    SetTextColor(dc.get(), RGB(9, 9, 9));
    SetBkMode(dc.get(), TRANSPARENT);
    // A second level, so that restoring to the first has to discard this one too.
    SaveDC(dc.get());
    EXPECT_TRUE(RestoreDC(dc.get(), level));
    EXPECT_EQ(GetMapMode(dc.get()), MM_ANISOTROPIC);
    EXPECT_EQ(GetTextColor(dc.get()), RGB(1, 2, 3));
    // The mode was never set before the first save, so this is the default of a new context coming
    // back.
    EXPECT_EQ(GetBkMode(dc.get()), OPAQUE);
    SIZE ext;
    GetWindowExtEx(dc.get(), &ext);
    EXPECT_EQ(ext, (SIZE{254, 254}));
    EXPECT_FALSE(RestoreDC(dc.get(), -1));  // nothing saved any more
    EXPECT_FALSE(RestoreDC(nullptr, -1));
}

// The two resolutions differ, and so do the six page measures, so a swapped axis or field would
// show.
TEST(DcState, ReportsTheCapabilitiesItWasGiven) {
    DeviceCaps caps;
    caps.LogPixelsX = 720;
    caps.LogPixelsY = 360;
    caps.HorzRes = 5787;
    caps.VertRes = 8134;
    caps.PhysicalWidth = 5953;
    caps.PhysicalHeight = 8419;
    caps.PhysicalOffsetX = 83;
    caps.PhysicalOffsetY = 198;
    caps.BitsPixel = 1;
    caps.Planes = 1;
    auto dc = CreateInformationDC(caps);
    const std::pair<int, int> expected[] = {{LOGPIXELSX, 720},     {LOGPIXELSY, 360},
                                            {HORZRES, 5787},       {VERTRES, 8134},
                                            {PHYSICALWIDTH, 5953}, {PHYSICALHEIGHT, 8419},
                                            {PHYSICALOFFSETX, 83}, {PHYSICALOFFSETY, 198},
                                            {BITSPIXEL, 1},        {PLANES, 1}};
    // The index is printed on failure to tell which capability was wrong.
    for (auto [index, value] : expected) EXPECT_EQ(GetDeviceCaps(dc.get(), index), value) << index;
}

TEST(DcClip, IntersectsRectanglesInLogicalUnitsUntilRestored) {
    QImage image = WhiteImage(100, 100);
    {
        auto dc = CreateImageDC(image);
        SetMapMode(dc.get(), MM_ANISOTROPIC);
        SetWindowExtEx(dc.get(), 10, 10, nullptr);
        SetViewportExtEx(dc.get(), 20, 20, nullptr);  // two pixels per unit
        // Saved after the mapping is set and before any clip, so the restore below drops the clip
        // and keeps two pixels per unit.
        SaveDC(dc.get());
        EXPECT_EQ(IntersectClipRect(dc.get(), 5, 5, 10, 10), SIMPLEREGION);
        // The two rectangles share 7 to 10 across and 5 to 9 down; doubled, that is 14 to 20 and
        // 10 to 18, the 6 x 8 pixels expected below.
        EXPECT_EQ(IntersectClipRect(dc.get(), 7, 2, 15, 9), SIMPLEREGION);
        const RECT all{0, 0, 50, 50};
        FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EXPECT_EQ(BoundingBox(image), QRect(14, 10, 6, 8));
        // Shares nothing with the clip so far, so the region becomes empty and would stop further
        // drawing.
        EXPECT_EQ(IntersectClipRect(dc.get(), 30, 30, 40, 40), NULLREGION);
        RestoreDC(dc.get(), -1);
        // Covers pixels 90 to 100, outside the earlier clip, so it can only appear if the restore
        // removed that clip.
        const RECT corner{45, 45, 50, 50};
        FillRect(dc.get(), &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EXPECT_EQ(image.pixel(95, 95), qRgb(0, 0, 0));
}

// Rows painted by a horizontal line drawn with a pen of the given logical width at four
// pixels per logical unit.
int RowsOfLine(int penWidth) {
    QImage image = WhiteImage(300, 100);
    {
        auto dc = CreateImageDC(image);
        SetMapMode(dc.get(), MM_ANISOTROPIC);
        SetWindowExtEx(dc.get(), 100, 100, nullptr);
        SetViewportExtEx(dc.get(), 400, 400, nullptr);
        HPEN pen = CreatePen(PS_SOLID, penWidth, RGB(0, 0, 0));
        SelectObject(dc.get(), pen);
        MoveToEx(dc.get(), 5, 10, nullptr);
        LineTo(dc.get(), 60, 10);
        // Selecting a stock pen first takes the new pen out of use before it is deleted.
        SelectObject(dc.get(), GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    // The line is horizontal and the only ink, so the height of its bounding box is its thickness.
    return BoundingBox(image).height();
}

TEST(DcPens, WidthZeroIsOneDevicePixelWhateverTheMapping) {
    EXPECT_EQ(RowsOfLine(0), 1);
    // Two units at four pixels each; width 0 is not scaled and stays at one row.
    EXPECT_EQ(RowsOfLine(2), 8);
}

TEST(DcPens, DottedPenDrawsThreeOnThreeOffAndOpaqueFillsTheGaps) {
    QImage image = WhiteImage(60, 10);
    {
        auto dc = CreateImageDC(image);
        HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
        SelectObject(dc.get(), pen);
        SetBkMode(dc.get(), TRANSPARENT);
        MoveToEx(dc.get(), 0, 2, nullptr);
        LineTo(dc.get(), 30, 2);
        // Same pen as before: background mode and colour belong to the context and take effect at
        // the next line drawn.
        SetBkMode(dc.get(), OPAQUE);
        SetBkColor(dc.get(), RGB(255, 0, 0));
        MoveToEx(dc.get(), 0, 6, nullptr);
        LineTo(dc.get(), 30, 6);
        SelectObject(dc.get(), GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    QString transparent, opaque;
    // Twelve pixels show two periods of three on and three off. In the strings # is the pen, r the
    // background colour and a dot anything else.
    for (int x = 0; x < 12; ++x) {
        transparent += image.pixel(x, 2) == qRgb(0, 0, 0) ? u'#' : u'.';
        opaque += image.pixel(x, 6) == qRgb(0, 0, 0)     ? u'#'
                  : image.pixel(x, 6) == qRgb(255, 0, 0) ? u'r'
                                                         : u'.';
    }
    EXPECT_EQ(transparent, QStringLiteral("###...###..."));
    EXPECT_EQ(opaque, QStringLiteral("###rrr###rrr"));
}

TEST(DcBrushes, HatchesLeaveTheBackgroundWhenTransparentAndPaintItWhenOpaque) {
    QImage image = WhiteImage(64, 32);
    {
        auto dc = CreateImageDC(image);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT all{0, 0, 64, 32};
        // Red lies under both halves, so a gap that is left alone shows red and a gap that is
        // painted shows green.
        FillRect(dc.get(), &all, red);
        HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 255));
        SetBkMode(dc.get(), TRANSPARENT);
        const RECT left{0, 0, 32, 32};
        FillRect(dc.get(), &left, hatch);
        SetBkMode(dc.get(), OPAQUE);
        SetBkColor(dc.get(), RGB(0, 255, 0));
        const RECT right{32, 0, 64, 32};
        FillRect(dc.get(), &right, hatch);
        DeleteObject(red);
        DeleteObject(hatch);
    }
    const QRect left(0, 0, 32, 32), right(32, 0, 32, 32);
    const int blueLeft = CountPixels(image, left, Exactly(qRgb(0, 0, 255)));
    EXPECT_GT(blueLeft, 0);
    // Blue and red together fill the left half, so the hatch has no blended pixels and the green
    // background did not reach it.
    EXPECT_EQ(blueLeft + CountPixels(image, left, Exactly(qRgb(255, 0, 0))), 32 * 32);
    // The same number of hatch pixels on both sides: the background mode changes the gaps, not the
    // lines.
    EXPECT_EQ(CountPixels(image, right, Exactly(qRgb(0, 0, 255))), blueLeft);
    EXPECT_EQ(blueLeft + CountPixels(image, right, Exactly(qRgb(0, 255, 0))), 32 * 32);
    // Horizontal hatch: whole rows, every eighth one.
    EXPECT_EQ(blueLeft % 32, 0);
    // 32 rows with one in eight painted are 4 rows, or 128 blue pixels.
    EXPECT_EQ(blueLeft / 32, 4);
}

TEST(DcShapes, RectangleAndFramesExcludeTheRightAndBottomEdges) {
    QImage image = WhiteImage(60, 60);
    {
        auto dc = CreateImageDC(image);
        // With the null brush Rectangle draws its outline only, using the context's default pen.
        SelectObject(dc.get(), GetStockObject(NULL_BRUSH));
        Rectangle(dc.get(), 10, 10, 20, 20);
    }
    EXPECT_EQ(BoundingBox(image), QRect(10, 10, 10, 10));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));  // not filled with the null brush

    QImage framed = WhiteImage(60, 60);
    {
        auto dc = CreateImageDC(framed);
        SetMapMode(dc.get(), MM_ANISOTROPIC);
        SetWindowExtEx(dc.get(), 1, 1, nullptr);
        SetViewportExtEx(dc.get(), 3, 3, nullptr);
        const RECT r{2, 2, 12, 10};
        FrameRect(dc.get(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // A null brush counts as success but paints nothing. This frame would start at pixel 42,
        // so any ink from it would enlarge the box checked below.
        const RECT none{14, 14, 18, 18};
        EXPECT_EQ(FrameRect(dc.get(), &none, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
    }
    // Three pixels per unit: the frame starts at 2 x 3 = 6 and measures 10 x 3 = 30 by 8 x 3 = 24.
    EXPECT_EQ(BoundingBox(framed), QRect(6, 6, 30, 24));
    EXPECT_EQ(CountPixels(framed, QRect(6, 6, 3, 24), test::IsInk), 3 * 24);  // one unit wide
    // The frame's edges are three pixels thick, so this point is well inside and must stay
    // unpainted.
    EXPECT_EQ(framed.pixel(20, 20), qRgb(255, 255, 255));
}

// The brush is deleted while still selected. Its handle becomes invalid at once, but the context
// must go on drawing without it.
TEST(DcObjects, DeletingASelectedObjectKeepsTheContextWorking) {
    QImage image = WhiteImage(20, 20);
    auto dc = CreateImageDC(image);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc.get(), brush);
    EXPECT_NE(old, nullptr);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));                  // a stale handle is refused
    EXPECT_EQ(SelectObject(dc.get(), brush), nullptr);  // and cannot be selected again
    Rectangle(dc.get(), 2, 2, 10, 10);                  // still draws with the selected brush
    LOGBRUSH lb;
    // No bytes are reported for the deleted brush, while the stock brush below fills the structure
    // and returns its size.
    EXPECT_EQ(GetObjectW(brush, sizeof lb, &lb), 0);
    EXPECT_EQ(GetObjectW(GetStockObject(NULL_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_NULL);
}

}  // namespace
}  // namespace qv
