// The engine from creation to destruction: defaults, printer links and its stored state.

#include "engine/qvPrev_p.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/graphics/images/Icon.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/EngineFixture.h"

namespace qv::test {
namespace {

using LifeCycleTest = EngineTest;

// Follows an engine through its initial values, its links to TqvSetPrinter components, its setters
// and its stored text forms. The engine owns an internal component, held in FTempSetPrinter, and
// qvSetPrinter() falls back to it when a linked one goes away. Printer settings pass through
// SavePrinterSettings and LoadPrinterSettings as text, and BeginDoc keeps the same text in the
// engine. Published properties travel through ComponentToText and ComponentFromText.
TEST_F(LifeCycleTest, NewEngineDefaults) {
    ProbePrev prev(nullptr);
    EXPECT_EQ(prev.AboutVCL(), QStringLiteral("Version 9.03"));
    EXPECT_FALSE(StateOf(prev).FNoPrinter);
    EXPECT_EQ(StateOf(prev).FDrawType, dtNone);
    EXPECT_EQ(prev.PageCount(), 1);
    EXPECT_EQ(prev.PageNumber(), 1);
    EXPECT_EQ(prev.BtnOptions().Bits(), 0x13FDu);
    EXPECT_FALSE(prev.BtnOptions().Contains(boPrinterSetBtn));
    EXPECT_FALSE(prev.BtnOptions().Contains(boHelpBtn));
    EXPECT_FALSE(prev.BtnOptions().Contains(boInfoBtn));
    EXPECT_EQ(prev.Title(), QStringLiteral("印刷プレビュー[Halvorn]"));
    EXPECT_EQ(prev.Cursor(), crHourGlass);
    EXPECT_EQ(StateOf(prev).SaveCursor, crIBeam);
    // Two thirds of a 1920 x 1080 area, that is 1280 x 720.
    EXPECT_EQ(prev.FormWidth(), 1920 * 2 / 3);
    EXPECT_EQ(prev.FormHeight(), 1080 * 2 / 3);
    EXPECT_EQ(prev.FormLeft(), 20);
    EXPECT_EQ(prev.FormTop(), 20);
    EXPECT_EQ(prev.FormBorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
    EXPECT_EQ(prev.FormBorderStyle(), bsSizeable);
    EXPECT_EQ(prev.FormPosition(), poDefault);
    EXPECT_EQ(prev.FormColor(), clBtnFace);
    EXPECT_EQ(prev.PaperColor(), clWhite);
    EXPECT_TRUE(prev.ViewClip());
    EXPECT_EQ(prev.ZoomType(), ztWholePage);
    EXPECT_EQ(prev.Canvas(), nullptr);
    ASSERT_EQ(prev.qvSetPrinter(), StateOf(prev).FTempSetPrinter);
    EXPECT_EQ(prev.qvSetPrinter()->Name(), QStringLiteral("Default"));
    EXPECT_EQ(prev.qvSetPrinter()->Owner(), &prev);
    EXPECT_EQ(prev.qvSetPrinter()->PrinterName(), SamplePrinters::LaserA4().Name);
    EXPECT_EQ(prev.PaperWidth(), 2099);
}

// Losing a sibling drops the link even when another component was linked, so each step links again
// before the next removal. Without that, a check would pass on the fallback left by the step
// before.
TEST_F(LifeCycleTest, RemovingAnySetPrinterRelinksTheInternalOne) {
    TComponent owner(nullptr);
    auto* prev = new ProbePrev(&owner);
    auto* linked = new TqvSetPrinter(&owner);
    auto* other = new TqvSetPrinter(&owner);
    prev->SetqvSetPrinter(linked);
    EXPECT_EQ(prev->qvSetPrinter(), linked);
    owner.RemoveComponent(other);  // not the linked one
    EXPECT_EQ(prev->qvSetPrinter(), StateOf(*prev).FTempSetPrinter);
    // After RemoveComponent the owner no longer frees it, so the test must.
    delete other;

    prev->SetqvSetPrinter(linked);
    delete new TqvSetPrinter(&owner);  // destroyed, not the linked one
    EXPECT_EQ(prev->qvSetPrinter(), StateOf(*prev).FTempSetPrinter);

    prev->SetqvSetPrinter(linked);
    delete linked;
    EXPECT_EQ(prev->qvSetPrinter(), StateOf(*prev).FTempSetPrinter);

    // One owned elsewhere is watched through its free notification.
    TComponent elsewhere(nullptr);
    auto* remote = new TqvSetPrinter(&elsewhere);
    prev->SetqvSetPrinter(remote);
    delete remote;
    EXPECT_EQ(prev->qvSetPrinter(), StateOf(*prev).FTempSetPrinter);

    // Inserting one links it only at design time.
    auto* inserted = new TqvSetPrinter(&elsewhere);
    owner.InsertComponent(inserted);
    EXPECT_EQ(prev->qvSetPrinter(), StateOf(*prev).FTempSetPrinter);
    // Moved back first, so that the next InsertComponent is a new insertion into owner, now with
    // designing on.
    elsewhere.InsertComponent(inserted);
    owner.SetDesigning(true);
    owner.InsertComponent(inserted);
    EXPECT_EQ(prev->qvSetPrinter(), inserted);
}

TEST_F(LifeCycleTest, SmallSetters) {
    ProbePrev prev(nullptr);
    // Neither 0 nor -3 changes the count, which starts at 1.
    prev.SetPageCount(0);
    prev.SetPageCount(-3);
    EXPECT_EQ(prev.PageCount(), 1);
    prev.SetPageCount(3);
    EXPECT_EQ(prev.PageCount(), 3);

    // With no view size set, the ratio is the paper's; after 1000 by 1500 it is 1500 / 1000 = 1.5.
    // The width of -1 is ignored, and SetViewPaperRatio has no effect on the result.
    EXPECT_DOUBLE_EQ(prev.ViewPaperRatio(), prev.PaperRatio());
    prev.SetViewWidth(1000);
    prev.SetViewHeight(1500);
    prev.SetViewWidth(-1);
    EXPECT_EQ(prev.ViewWidth(), 1000);
    EXPECT_DOUBLE_EQ(prev.ViewPaperRatio(), 1.5);
    prev.SetViewPaperRatio(7.0);
    EXPECT_DOUBLE_EQ(prev.ViewPaperRatio(), 1.5);

    prev.SetPageNumber(-4);
    EXPECT_EQ(prev.PageNumber(), -4) << "stored without a range test";

    TIcon icon;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    icon.SetImage(image);
    prev.SetFormIcon(&icon);
    EXPECT_EQ(prev.FormIcon()->Width(), 16);
    // Null empties the icon but keeps an object behind FormIcon(), so it can be read without a
    // null test and set again afterwards.
    prev.SetFormIcon(nullptr);
    ASSERT_NE(prev.FormIcon(), nullptr);
    EXPECT_TRUE(prev.FormIcon()->Empty());
    prev.SetFormIcon(&icon);
    EXPECT_EQ(prev.FormIcon()->Width(), 16);
}

// The match ignores case and accepts the word inside a longer name. Making the plain printer the
// default gives the engine a start where AcrobatOut is false, so the later true must come from
// SetPrinterName.
TEST_F(LifeCycleTest, AcrobatOutFollowsThePrinterName) {
    PrinterDescription acrobat = SamplePrinters::LaserA4();
    acrobat.Name = QStringLiteral("My aCroBat Writer");
    test::UseDescribedPrinters({SamplePrinters::LaserA4(), acrobat});
    PrintingSystem::SetDefaultPrinter(SamplePrinters::LaserA4().Name);
    ProbePrev prev(nullptr);
    EXPECT_FALSE(prev.AcrobatOut());
    prev.qvSetPrinter()->SetPrinterName(acrobat.Name);
    EXPECT_TRUE(prev.AcrobatOut());
}

// Loading a snapshot just taken must change nothing, so both the component's text and a second
// snapshot are compared.
TEST_F(LifeCycleTest, SnapshotRoundTripKeepsTheStoredState) {
    ProbePrev prev(nullptr);
    prev.qvSetPrinter()->SetOrientation(poLandscape);
    const QString before = ComponentToText(*prev.qvSetPrinter());
    const QString snapshot = prev.SavePrinterSettings();
    ASSERT_FALSE(snapshot.isEmpty());
    EXPECT_TRUE(snapshot.startsWith(QStringLiteral("object Default: TqvSetPrinter")))
        << snapshot.toStdString();
    prev.LoadPrinterSettings(snapshot);
    EXPECT_EQ(ComponentToText(*prev.qvSetPrinter()), before);
    EXPECT_EQ(prev.SavePrinterSettings(), snapshot);
    // The text stops before its closing end line, so the reader raises instead of accepting a
    // partial component.
    EXPECT_THROW(prev.LoadPrinterSettings(QStringLiteral("object Default: TqvSetPrinter\n")),
                 EReadError);
}

// Despite its name, FSavePrinterNameStr holds the full settings text, not just a printer name. It
// is empty until BeginDoc prepares the engine.
TEST_F(LifeCycleTest, PreparationTakesTheSnapshot) {
    ProbePrev prev(nullptr);
    EXPECT_TRUE(StateOf(prev).FSavePrinterNameStr.isEmpty());
    prev.BeginDoc();
    EXPECT_EQ(StateOf(prev).FSavePrinterNameStr, prev.SavePrinterSettings());
    prev.EndDoc();
}

// With UseOriginPaperSize on, BeginDoc passes the paper number and orientation held in the engine
// to the linked component; 1 in FOrientation comes out as poLandscape, which makes the sheet wider
// than high.
TEST_F(LifeCycleTest, DesignPaperGoesOnThePrinterWhenAsked) {
    ProbePrev prev(nullptr);
    prev.SetUseOriginPaperSize(true);
    // What the stored design values would have set.
    StateOf(prev).FPaperNumber = DMPAPER_A3;
    StateOf(prev).FOrientation = 1;
    prev.BeginDoc();
    EXPECT_EQ(prev.qvSetPrinter()->PaperNumber(), DMPAPER_A3);
    EXPECT_EQ(prev.qvSetPrinter()->Orientation(), poLandscape);
    EXPECT_GT(prev.PaperWidth(), prev.PaperHeight());
    prev.EndDoc();
}

TEST_F(LifeCycleTest, PublishedSettingsStreamInOrder) {
    RegisterqvPrevClasses();
    TComponent root(nullptr);
    root.SetName(QStringLiteral("Form1"));
    auto* prev = new TqvPrev(&root);
    prev->SetName(QStringLiteral("qvPrev1"));
    prev->SetImageShade(false);
    prev->SetTitle(QStringLiteral("帳票"));
    const QString text = ComponentToText(*prev);
    EXPECT_FALSE(text.contains(QStringLiteral("ImageDrag"))) << "default, not written";
    EXPECT_TRUE(text.contains(QStringLiteral("ImageShade = False")));
    EXPECT_FALSE(text.contains(QStringLiteral("AboutVCL")));
    // indexOf gives -1 for a missing text. ImageShade is known to be there, so a missing
    // LeftMargin fails the first comparison, as -1 is not above shade, and a missing ZoomType
    // fails the second.
    const qsizetype shade = text.indexOf(QStringLiteral("ImageShade"));
    const qsizetype margin = text.indexOf(QStringLiteral("LeftMargin = 0"));
    const qsizetype zoom = text.indexOf(QStringLiteral("ZoomType = ztWholePage"));
    EXPECT_LT(shade, margin);
    EXPECT_LT(margin, zoom) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Title = '帳票'"))) << text.toStdString();

    TqvPrev copy(nullptr);
    ComponentFromText(text, copy);
    EXPECT_FALSE(copy.ImageShade());
    EXPECT_EQ(copy.Title(), QStringLiteral("帳票"));
}

}  // namespace
}  // namespace qv::test
