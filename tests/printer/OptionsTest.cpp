// Paper, bin and print options, driver lists and device metrics against described printers.
#include "tests/support/SetPrinterFixture.h"

#include <optional>

namespace qv::test {
namespace {

// Keeps two components on printers with different drivers, sets options through one of them and
// reads the result back from it or from the live block. Both work on one shared selection, and a
// setter, a list or CallSetting first makes its own component's printer the selected one. SetUp
// names the colour printer last, so a test that reads dot-matrix metrics straight away has to call
// CallSetting before it. Refused values are checked as well: some leave the setting alone, others
// end on the driver's default.
class OptionsTest : public SetPrinterTest {
  protected:
    // Created only once the described printers are in place.
    void SetUp() override {
        SetPrinterTest::SetUp();
        dotMatrix.emplace(nullptr);
        colour.emplace(nullptr);
        dotMatrix->SetPrinterName(kVp880);
        colour->SetPrinterName(kPm3300);
    }
    // Empty until SetUp fills it; a plain member would be constructed with the fixture, before the
    // printers exist.
    std::optional<ProbeSetPrinter> dotMatrix;
    std::optional<ProbeSetPrinter> colour;
};

TEST_F(OptionsTest, PaperNumberReplacesAnExplicitSheetSize) {
    // A dialog left a user sheet of 100 x 150 mm given by length and width.
    dotMatrix->CallSetting();
    // Changes the block behind the component's back, as a driver dialog would; GetPrinterInfo
    // below then lets the component take the edit over.
    EditLiveBlock([](uint8_t*, DEVMODEW& devMode) {
        devMode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        devMode.dmPaperSize = DMPAPER_USER;
        devMode.dmPaperWidth = 1000;
        devMode.dmPaperLength = 1500;
    });
    dotMatrix->GetPrinterInfo(false);
    // Tenths of a millimetre become dots through 254 tenths to the inch, with the fraction
    // dropped: 1000 * 360 / 254 = 1417 across and 1500 * 180 / 254 = 1062 down.
    EXPECT_EQ(dotMatrix->PaperWidth(), 1000 * 360 / 254);
    EXPECT_EQ(dotMatrix->PaperHeight(), 1500 * 180 / 254);

    EXPECT_TRUE(dotMatrix->SetPaperNumber(DMPAPER_A4));
    EXPECT_EQ(dotMatrix->PaperNumber(), DMPAPER_A4);
    EXPECT_EQ(dotMatrix->PaperName(), QStringLiteral("A4"));
    // Both flags must be gone: while they are set, the explicit length and width override the
    // paper number, and the sheet would stay at 100 x 150 mm.
    EXPECT_EQ(LiveDevMode().dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH), 0u);
    EXPECT_EQ(dotMatrix->PaperWidth(), 2100 * 360 / 254);
    EXPECT_EQ(dotMatrix->PaperHeight(), 2970 * 180 / 254);
}

TEST_F(OptionsTest, PaperNumberAnswersWhetherTheNumberReadsBack) {
    EXPECT_TRUE(colour->SetPaperNumber(DMPAPER_B4));
    EXPECT_EQ(colour->PaperName(), QStringLiteral("B4 (JIS)"));
    EXPECT_FALSE(colour->SetPaperNumber(DMPAPER_A5));  // not listed: the driver's default
    EXPECT_EQ(colour->PaperNumber(), DMPAPER_A4);
    // A driver number of 32768 or more reads back negative.
    EXPECT_FALSE(colour->SetPaperNumber(40000));
    // The number is stored in 16 signed bits, so 40000 comes back as -25536. That differs from the
    // number asked for, which is why the setter answered false.
    EXPECT_EQ(colour->PaperNumber(), 40000 - 65536);
    EXPECT_EQ(colour->PaperName(), QString());  // no user paper defined
}

TEST_F(OptionsTest, PaperNameMatchesExactly) {
    // A paper other than the default, so that a failed search that changed the paper would show.
    colour->SetPaperNumber(DMPAPER_B4);
    EXPECT_FALSE(colour->SetPaperName(QStringLiteral("a3")));
    EXPECT_EQ(colour->PaperNumber(), DMPAPER_B4);
    EXPECT_FALSE(colour->SetPaperName(QStringLiteral("Letter")));
    EXPECT_EQ(colour->PaperNumber(), DMPAPER_B4);
    EXPECT_TRUE(colour->SetPaperName(QStringLiteral("A3")));
    EXPECT_EQ(colour->PaperNumber(), DMPAPER_A3);

    // Starts at a value that is neither result, so both outcomes are seen to be written: the
    // number when found, -1 when not.
    int32_t number = 7;
    EXPECT_TRUE(colour->FindPaper(QStringLiteral("Japanese Postcard"), number));
    EXPECT_EQ(number, DMPAPER_JAPANESE_POSTCARD);
    EXPECT_FALSE(colour->FindPaper(QStringLiteral("japanese postcard"), number));
    EXPECT_EQ(number, -1);
}

TEST_F(OptionsTest, FullWidthPaperNameIsReadWithoutATerminator) {
    dotMatrix->CallSetting();
    // The driver reports each paper name in a field of 64 characters, and a name that fills it has
    // no terminating zero. Reading on to the next zero would run into the following name.
    TStringList* papers = dotMatrix->PaperList();
    ASSERT_EQ(papers->Count(), 3);
    EXPECT_EQ(papers->Strings(2), kLongPaperName);
    EXPECT_EQ(papers->Strings(2).size(), 64);
    EXPECT_TRUE(dotMatrix->SetPaperName(kLongPaperName));
    EXPECT_EQ(dotMatrix->PaperNumber(), 300);
}

TEST_F(OptionsTest, ListsFollowDriverOrderInTheSameObject) {
    TStringList* first = colour->PaperList();
    // Has to be gone after the next call, which clears and refills the same object. A caller who
    // keeps the pointer therefore sees the new entries and loses its own.
    first->Add(QStringLiteral("stale"));
    TStringList* second = colour->PaperList();
    EXPECT_EQ(second, first);
    const QStringList expected = {QStringLiteral("A4"), QStringLiteral("A3"),
                                  QStringLiteral("B4 (JIS)"), QStringLiteral("Japanese Postcard"),
                                  QStringLiteral("Driver form")};
    // Ends the test on a wrong count, before the loop could index past the expected entries.
    ASSERT_EQ(second->Count(), expected.size());
    for (int i = 0; i < second->Count(); ++i) EXPECT_EQ(second->Strings(i), expected.at(i));

    // The list re-asserts the component's printer first.
    TStringList* bins = dotMatrix->BinList();
    ASSERT_EQ(bins->Count(), 3);
    EXPECT_EQ(bins->Strings(0), QStringLiteral("Tractor"));
    EXPECT_EQ(bins->Strings(2), QStringLiteral("Auto"));
    EXPECT_EQ(dotMatrix->BinList(), bins);
}

TEST_F(OptionsTest, BinNameTakesTheFirstEntryOfAName) {
    EXPECT_TRUE(colour->SetBinName(QStringLiteral("Cassette")));
    EXPECT_EQ(colour->BinNumber(), DMBIN_CASSETTE);
    // Two bins of this driver are called Cassette. The name finds the first, so the second can be
    // reached only by number, though BinName reads the same for both.
    colour->SetBinNumber(DMBIN_LARGECAPACITY);
    EXPECT_EQ(colour->BinName(), QStringLiteral("Cassette"));
    EXPECT_FALSE(colour->SetBinName(QStringLiteral("Tractor")));  // another printer's bin
    EXPECT_EQ(colour->BinNumber(), DMBIN_LARGECAPACITY);

    EXPECT_TRUE(dotMatrix->SetBinName(QStringLiteral("Tractor")));
    EXPECT_EQ(dotMatrix->BinNumber(), DMBIN_TRACTOR);
    // The colour printer was selected until SetBinName ran on the other component, so the call
    // itself switched the printer.
    EXPECT_EQ(SelectedPrinter(), kVp880);
}

TEST_F(OptionsTest, CopiesAndCollation) {
    dotMatrix->SetCopies(3);
    dotMatrix->SetCollate(DMCOLLATE_TRUE);
    EXPECT_EQ(dotMatrix->Copies(), 3);
    EXPECT_EQ(dotMatrix->Collate(), DMCOLLATE_TRUE);
    // Going back to a single copy also clears the collation set above.
    dotMatrix->SetCopies(1);
    EXPECT_EQ(dotMatrix->Copies(), 1);
    EXPECT_EQ(dotMatrix->Collate(), DMCOLLATE_FALSE);
    dotMatrix->SetCollate(DMCOLLATE_TRUE);  // one copy: nothing to collate
    EXPECT_EQ(dotMatrix->Collate(), DMCOLLATE_FALSE);
}

TEST_F(OptionsTest, ColourAndDuplexOnlyWhereTheDriverDeclaresThem) {
    colour->SetColor(DMCOLOR_COLOR);
    colour->SetDuplex(DMDUP_VERTICAL);
    EXPECT_EQ(colour->Color(), DMCOLOR_COLOR);
    // 24 for colour and 0 for monochrome; the value follows the setting and is not fixed for the
    // printer.
    EXPECT_EQ(colour->ColorBit(), 24);
    EXPECT_EQ(colour->Duplex(), DMDUP_VERTICAL);
    colour->SetColor(DMCOLOR_MONOCHROME);
    EXPECT_EQ(colour->ColorBit(), 0);

    TqvSetPrinter label(nullptr);
    label.SetPrinterName(kLabel);
    // Taken after the selection and before the calls, none of which this driver supports. The
    // block must stay equal byte for byte, so an ignored option may not even leave a field flag
    // behind.
    const QByteArray before = LiveBlock();
    label.SetColor(DMCOLOR_COLOR);
    label.SetBinNumber(DMBIN_MANUAL);
    EXPECT_FALSE(label.SetPaperNumber(DMPAPER_A4));
    EXPECT_EQ(LiveBlock(), before);
    EXPECT_EQ(SelectedPrinter(), kLabel);
}

TEST_F(OptionsTest, OrientationTurnsTheSheet) {
    dotMatrix->CallSetting();
    EXPECT_EQ(dotMatrix->XResolution(), 360);
    EXPECT_EQ(dotMatrix->YResolution(), 180);
    EXPECT_TRUE(dotMatrix->SetOrientation(poLandscape));
    // Repeated on purpose: asking for the current orientation answers true and must not turn the
    // sheet a second time.
    EXPECT_TRUE(dotMatrix->SetOrientation(poLandscape));
    EXPECT_EQ(dotMatrix->Orientation(), poLandscape);
    // The turned sheet: the axes swap their resolutions, the long side runs across.
    EXPECT_EQ(dotMatrix->XResolution(), 180);
    EXPECT_EQ(dotMatrix->YResolution(), 360);
    // Fractions are lost twice, once on the way to dots and once on the way back: 2970 * 180 / 254
    // = 2104 dots, and 2104 * 254 / 180 = 2968. The short side goes from 2100 to 2976 dots and
    // back to 2099.
    EXPECT_EQ(dotMatrix->PaperWidth() * 254 / dotMatrix->XResolution(), 2968);
    EXPECT_EQ(dotMatrix->PaperHeight() * 254 / dotMatrix->YResolution(), 2099);

    EXPECT_TRUE(colour->SetOrientation(poLandscape));
    // Plain dots can be compared here, as this printer has 720 dpi on both axes.
    EXPECT_GT(colour->PaperWidth(), colour->PaperHeight());
}

TEST_F(OptionsTest, TenMetricsOfTheSharedDeviceContext) {
    colour->CallSetting();
    // Gives 5952 by 8418 dots. The four margins (60 left, 70 right, 90 top, 120 bottom) all
    // differ, so a mix-up of sides would show: the printable width is 5952 - 130 = 5822 and the
    // height 8418 - 210 = 8208.
    const int32_t width = 2100 * 720 / 254;
    const int32_t height = 2970 * 720 / 254;
    struct Case {
        int32_t Index;
        int32_t Expected;
    };
    // Indexes 1 to 10 are the metrics; 0 and 11 lie just outside on either side and answer 0.
    const Case cases[] = {{0, 0},
                          {1, 720},
                          {2, 720},
                          {3, width},
                          {4, height},
                          {5, width - 60 - 70},
                          {6, height - 90 - 120},
                          {7, 90},
                          {8, height - 120},
                          {9, 60},
                          {10, width - 70},
                          {11, 0}};
    for (const Case& c : cases) EXPECT_EQ(colour->GetDeviceMetric(c.Index), c.Expected) << c.Index;
    // The named getters must agree with the indexed metrics: these three match indexes 3, 8 and
    // 10.
    EXPECT_EQ(colour->PaperWidth(), width);
    EXPECT_EQ(colour->BottomOffset(), height - 120);
    EXPECT_EQ(colour->RightOffset(), width - 70);
}

}  // namespace
}  // namespace qv::test
