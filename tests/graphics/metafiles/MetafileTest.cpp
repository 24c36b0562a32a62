// Recording, copying and playing metafiles.

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/graphics/Pixels.h"
#include "tests/graphics/Scene.h"
#include "tests/graphics/metafiles/Playback.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::WhiteImage;

// Records pictures through a TMetafileCanvas on a reference device, plays them onto white images
// and compares pixels, sizes and stored records. Most tests share one scene, drawn in page units
// and scaled to the metafile's pixel size. A canvas is always closed before its picture is played
// or its records are read, so recordings stand in a block or function of their own.
constexpr SIZE kPage{1000, 900};   // page units: 100 x 90 mm
// 100 mm x 96 / 25.4 = 377.95 and 90 mm x 96 / 25.4 = 340.2, rounded.
constexpr SIZE kPixels{378, 340};  // the same at 96 dpi

// Only the sizes are set; the resolution stays at the DeviceCaps default, which must be 96 dpi for
// the metafiles to come out at kPixels.
DeviceCaps Screen96() {
    DeviceCaps caps;
    caps.HorzRes = caps.PhysicalWidth = 1920;
    caps.VertRes = caps.PhysicalHeight = 1080;
    return caps;
}

// Records the scene on a metafile the way the engine sets up a page.
void RecordScene(TMetafile& metafile, HDC reference, bool withText = true) {
    // Tenths of a millimetre to hundredths: 1000 becomes 10000.
    metafile.SetMMWidth(kPage.cx * 10);
    metafile.SetMMHeight(kPage.cy * 10);
    { TMetafileCanvas fix(metafile, reference); }  // fixes the frame
    // Replaces the empty picture of the first canvas. Width and Height, needed to scale the scene
    // below, are already known from that one.
    TMetafileCanvas canvas(metafile, reference);
    test::DrawScene(canvas.Handle(), kPage, {metafile.Width(), metafile.Height()}, withText);
}

QImage Played(const TMetafile& metafile) { return test::Played(metafile, kPixels); }

QImage DrawnDirectly() {
    QImage image = WhiteImage(kPixels.cx, kPixels.cy);
    auto dc = CreateImageDC(image);
    test::DrawScene(dc.get(), kPage, kPixels);
    // The DC draws into the image, so it has to go before the image is returned; locals are
    // otherwise destroyed only after the return value is made.
    dc.reset();
    return image;
}

TEST(Metafile, FrameGivesThePixelSizeOnTheReferenceDevice) {
    DeviceCaps printer;
    printer.LogPixelsX = printer.LogPixelsY = 720;
    printer.PhysicalWidth = printer.HorzRes = 5953;
    printer.PhysicalHeight = printer.VertRes = 8419;
    auto dc = CreateInformationDC(printer);
    TMetafile metafile;
    // A4 in hundredths of a millimetre: 21000 / 2540 x 720 = 5952.8 and 29700 / 2540 x 720 =
    // 8418.9, which round to the sheet's 5953 x 8419 pixels.
    metafile.SetMMWidth(21000);
    metafile.SetMMHeight(29700);
    { TMetafileCanvas canvas(metafile, dc.get()); }
    EXPECT_EQ(metafile.Width(), 5953);
    EXPECT_EQ(metafile.Height(), 8419);
    EXPECT_EQ(metafile.ReferenceDevice().LogPixelsX, 720);
    EXPECT_FALSE(metafile.Empty());

    TMetafile sheet;  // no frame: the reference device's sheet
    { TMetafileCanvas canvas(sheet, dc.get()); }
    EXPECT_EQ(sheet.Width(), 5953);
    EXPECT_EQ(sheet.Height(), 8419);
}

TEST(Metafile, PlaybackGivesTheSamePixelsAsDrawingDirectly) {
    auto reference = CreateInformationDC(Screen96());
    TMetafile metafile;
    RecordScene(metafile, reference.get());
    ASSERT_EQ(metafile.Width(), kPixels.cx);
    ASSERT_EQ(metafile.Height(), kPixels.cy);
    const QImage direct = DrawnDirectly();
    EXPECT_EQ(Played(metafile), direct);
    // Two blank images would be equal as well, so the scene must have left ink.
    EXPECT_GT(test::CountPixels(direct, direct.rect(), test::IsInk), 1000);
}

TEST(Metafile, RecordsKeepTextAndAdvancesInLogicalUnits) {
    auto reference = CreateInformationDC(Screen96());
    TMetafile metafile;
    RecordScene(metafile, reference.get());
    const MetafileData& data = *metafile.Data();
    auto run = std::find_if(data.records.begin(), data.records.end(),
                            [](const Record& r) { return r.op == RecordOp::Text; });
    ASSERT_NE(run, data.records.end());
    // Page units as the scene gave them; scaled to pixels, x would be about 38 (100 x 378 / 1000).
    EXPECT_EQ((POINT{run->a, run->b}), (POINT{100, 500}));
    // A Text record holds only its position and, in ref, the place of its run; the run in turn
    // points into the text shared by the whole metafile.
    const TextRun& first = data.runs[run->ref];
    EXPECT_EQ(QStringView(data.text.data() + first.textOffset, first.length),
              QStringView(u"印刷プレビュー Hg"));
    const auto second = std::find_if(run + 1, data.records.end(),
                                     [](const Record& r) { return r.op == RecordOp::Text; });
    const TextRun& given = data.runs[second->ref];
    const auto advances = data.runs.Advances(second->ref);
    EXPECT_EQ(given.length, 5u);
    // Unscaled too: 40 units would be about 15 pixels.
    EXPECT_EQ(std::vector<int32_t>(advances.begin(), advances.end()),
              (std::vector<int32_t>{40, 40, 40, 40, 40}));
}

TEST(Metafile, CopyIsCheapExactAndIndependentOfLaterRecording) {
    auto reference = CreateInformationDC(Screen96());
    TMetafile original;
    RecordScene(original, reference.get());
    const QImage before = Played(original);
    TMetafile copy;
    copy.Assign(original);
    EXPECT_EQ(copy.Handle(), original.Handle());  // the records are shared, not copied
    EXPECT_EQ(copy.Width(), original.Width());
    EXPECT_EQ(copy.MMHeight(), original.MMHeight());
    {
        TMetafileCanvas canvas(original, reference.get());  // replaces original's picture
        Rectangle(canvas.Handle(), 0, 0, 10, 10);
    }
    // The new recording gave original another handle, while copy still holds the old picture.
    EXPECT_NE(copy.Handle(), original.Handle());
    EXPECT_EQ(Played(copy), before);
}

TEST(Metafile, PlaysIntoAnotherRecorderAsTheEngineDrawsAStoredPage) {
    auto reference = CreateInformationDC(Screen96());
    TMetafile page;
    RecordScene(page, reference.get());
    TMetafile working;
    working.SetMMWidth(kPage.cx * 10);
    working.SetMMHeight(kPage.cy * 10);
    {
        TMetafileCanvas canvas(working, reference.get());
        HDC dc = canvas.Handle();
        // The mode comes first, since extents are ignored in the fixed mapping modes. The page's
        // 1000 x 900 units then cover 378 x 340 pixels, so the rectangle below, in page units, is
        // the whole page.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, kPage.cx, kPage.cy, nullptr);
        SetViewportExtEx(dc, working.Width(), working.Height(), nullptr);
        const RECT all{0, 0, kPage.cx, kPage.cy};
        ASSERT_TRUE(PlayEnhMetaFile(dc, page.Handle(), &all));
    }
    // The played page is kept as one nested entry.
    EXPECT_EQ(working.Data()->nested.size(), 1u);
    EXPECT_EQ(Played(working), Played(page));
}

TEST(Metafile, PlaysScaledIntoARectangle) {
    auto reference = CreateInformationDC(Screen96());
    TMetafile metafile;
    metafile.SetMMWidth(kPage.cx * 10);
    metafile.SetMMHeight(kPage.cy * 10);
    {
        TMetafileCanvas canvas(metafile, reference.get());
        const RECT r{100, 100, 200, 150};  // device pixels of the reference
        // FillRect leaves out the right and bottom edges and draws no outline, so exactly 100 x 50
        // pixels are black.
        FillRect(canvas.Handle(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    QImage image = WhiteImage(800, 800);
    {
        auto dc = CreateImageDC(image);
        const RECT target{10, 20, 10 + 2 * kPixels.cx, 20 + 2 * kPixels.cy};
        PlayEnhMetaFile(dc.get(), metafile.Handle(), &target);
    }
    // Twice the size, then moved by the target's corner: x 2 x 100 + 10 = 210, y 2 x 100 + 20 =
    // 220.
    EXPECT_EQ(test::BoundingBox(image), QRect(210, 220, 200, 100));

    // Into a rectangle given from its bottom right corner: turned by 180 degrees.
    QImage turned = WhiteImage(kPixels.cx, kPixels.cy);
    {
        auto dc = CreateImageDC(turned);
        const RECT target{kPixels.cx, kPixels.cy, 0, 0};
        PlayEnhMetaFile(dc.get(), metafile.Handle(), &target);
    }
    // Each x becomes 378 - x and each y 340 - y: 100 to 200 turns into 178 to 278, and 100 to 150
    // into 190 to 240.
    EXPECT_EQ(test::BoundingBox(turned), QRect(kPixels.cx - 200, kPixels.cy - 150, 100, 50));
}

}  // namespace
}  // namespace qv
