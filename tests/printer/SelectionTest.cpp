// Printer selection, the settings image and the edit bracket against described printers.
#include "tests/support/DescribedPrinters.h"
#include "tests/support/SetPrinterFixture.h"

namespace qv::test {
namespace {

// Checks how TqvSetPrinter resolves a name or number to a printer, which settings image it keeps,
// and how that image travels to and from the one printer that all components share. Writers push
// the component's image to the live device-mode block, while GetPrinterInfo adopts the live block,
// which EditLiveBlock changes as a dialog would. Unless a test replaces them there are four
// printers, with a hidden one at position 0 and the default at position 2. A NameCase is one
// lookup: the name given, the name that must end up selected, and its position.
struct NameCase {
    const char* Given;
    QString Expected;
    int32_t Number;
};

// Writing the given name selects the expected printer at its position.
void ExpectSelected(const NameCase& c) {
    // Names the case in a failure, since these lines are the same for each of them.
    SCOPED_TRACE(c.Given);
    // A new component per case, so no selection is carried over in the component itself.
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(QString::fromUtf8(c.Given));
    EXPECT_EQ(printer.PrinterName(), c.Expected);
    EXPECT_EQ(printer.PrinterNumber(), c.Number);
    EXPECT_EQ(printer.dsPrinterName(), c.Expected);
    // The shared printer must have moved too, not only the component's own record of it.
    EXPECT_EQ(SelectedPrinter(), c.Expected);
}

TEST_F(SetPrinterTest, PrinterNameResolvesAgainstInstalledPrinters) {
    const NameCase cases[] = {
        {"", kPm3300, 2},                           // empty: the default printer
        {"\\\\PRINTSRV\\epson vp-880", kVp880, 1},  // server prefix, other letter case
        {"EPSON VP-880 on LPT1:", kVp880, 1},       // name followed by its port
        {"Nowhere 9000", kPm3300, 2},               // not installed: the default
        {"Fax", kPm3300, 2},                        // hidden printers never match
    };
    for (const NameCase& c : cases) ExpectSelected(c);
}

TEST_F(SetPrinterTest, ExactNameWinsOverAPrinterWhoseNameItContains) {
    PrinterDescription ricoh;
    ricoh.Name = QStringLiteral("Ricoh");
    ricoh.Papers = {StandardPaper(DMPAPER_A4)};
    PrinterDescription ricohPdf = ricoh;
    ricohPdf.Name = QStringLiteral("Ricoh_PDF");
    test::UseDescribedPrinters({ricoh, ricohPdf});
    // Ricoh stands first and is contained in Ricoh_PDF, so a search by containment alone would
    // stop at position 0 for both. The server prefix rules out an exact match, which is why the
    // last case does end there.
    const NameCase cases[] = {
        {"Ricoh_PDF", "Ricoh_PDF", 1},
        {"ricoh_pdf", "Ricoh_PDF", 1},  // ASCII case ignored
        {"Ricoh", "Ricoh", 0},
        {"\\\\SRV\\Ricoh_PDF", "Ricoh", 0},  // no exact name: the first that it contains
    };
    for (const NameCase& c : cases) ExpectSelected(c);
}

TEST_F(SetPrinterTest, SearchesSkipHiddenPrintersButKeepTheirPositions) {
    ProbeSetPrinter printer(nullptr);
    EXPECT_EQ(printer.PrintersCount(), 4);
    // The hidden printer is not found even by its exact name, yet it still counts in PrintersCount
    // and holds position 0.
    EXPECT_EQ(printer.FindPrinterIndex(kFax), -1);
    // The installed name may stand anywhere inside the given text, in other letter case; the
    // answer 2 counts the hidden printer.
    EXPECT_EQ(printer.FindPrinterIndex(QStringLiteral("x epson pm-3300c x")), 2);
    // The search itself does not turn an empty name into the default; SetPrinterName does that.
    EXPECT_EQ(printer.FindPrinterIndex(QString()), -1);
    // Answers the name as installed, not as given, and an empty string when nothing matches.
    EXPECT_EQ(printer.MatchPrinterName(QStringLiteral("label writer")), kLabel);
    EXPECT_EQ(printer.MatchPrinterName(QStringLiteral("Nowhere")), QString());
}

TEST_F(SetPrinterTest, PrinterListIsSortedWithoutHiddenAndRefilledInTheSameObject) {
    TqvSetPrinter printer(nullptr);
    TStringList* first = printer.PrinterList();
    // Four printers are installed; the hidden one is left out.
    ASSERT_EQ(first->Count(), 3);
    EXPECT_EQ(first->Strings(0), kPm3300);
    EXPECT_EQ(first->Strings(1), kVp880);
    EXPECT_EQ(first->Strings(2), kLabel);

    PrinterDescription added;
    added.Name = QStringLiteral("aardvark plotter");
    added.Papers = {StandardPaper(DMPAPER_A3)};
    PrintingSystem::AddDescribedPrinter(added);
    TStringList* second = printer.PrinterList();
    // The list belongs to the component and is filled again on each call, so a pointer kept from
    // before stays valid but shows the new contents.
    EXPECT_EQ(second, first);
    ASSERT_EQ(second->Count(), 4);
    // Added last but listed first: the order of the list is not that of the positions, so an index
    // into it is no printer number.
    EXPECT_EQ(second->Strings(0), added.Name);
}

TEST_F(SetPrinterTest, PrinterChangeEventOnlyWhenTheNameChangesAndNotWhileDesigning) {
    TqvSetPrinter printer(nullptr);
    int raised = 0;
    printer.SetOnPrinterChange({[&](TComponent* sender) {
        EXPECT_EQ(sender, &printer);
        ++raised;
    }});
    // A new component does not start on this printer, so the first write already counts as a
    // change.
    printer.SetPrinterName(kVp880);
    EXPECT_EQ(raised, 1);
    printer.SetPrinterName(QStringLiteral("Nowhere 9000"));  // falls back to the default
    EXPECT_EQ(raised, 2);
    // The comparison is between resolved names: 9000 and 9001 differ as text, but both end at the
    // default printer.
    printer.SetPrinterName(QStringLiteral("Nowhere 9001"));  // the default again: no change
    EXPECT_EQ(raised, 2);

    // From here the name writer still selects but stays silent, so the count remains 2 although
    // the printer changes.
    printer.SetDesigning(true);
    printer.SetPrinterName(kVp880);
    EXPECT_EQ(printer.PrinterName(), kVp880);
    EXPECT_EQ(raised, 2);
    printer.SetPrinterNumber(3);  // the number writer raises it while designing too
    EXPECT_EQ(printer.PrinterName(), kLabel);
    EXPECT_EQ(raised, 3);
}

TEST_F(SetPrinterTest, PrinterNumberSelectsByPositionOrFallsBackToTheDefault) {
    struct Case {
        int32_t Given;
        QString Expected;
        int32_t Number;
    };
    // Valid positions run from 0 to 3. -1 and 4 lie outside them and 0 is the hidden printer, so
    // these three give the default at 2.
    const Case cases[] = {
        {1, kVp880, 1}, {3, kLabel, 3}, {-1, kPm3300, 2}, {4, kPm3300, 2}, {0, kPm3300, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Given);
        TqvSetPrinter printer(nullptr);
        printer.SetPrinterNumber(c.Given);
        EXPECT_EQ(printer.PrinterName(), c.Expected);
        EXPECT_EQ(printer.PrinterNumber(), c.Number);
        EXPECT_EQ(SelectedPrinter(), c.Expected);
    }
}

TEST_F(SetPrinterTest, StrictSelectionRefusesANameNoPrinterHasAndKeepsTheSelection) {
    TqvSetPrinter printer(nullptr);
    printer.SelectInstalledPrinter(QStringLiteral("epson vp-880"));
    EXPECT_EQ(printer.PrinterName(), kVp880);
    // A setting that differs from the default, so that the loop can see whether a refused name
    // disturbs the settings as well as the selection.
    ASSERT_TRUE(printer.SetOrientation(poLandscape));
    // SetPrinterName would turn each of these into the default printer; the strict call throws and
    // leaves everything as it was.
    for (const char* name : {"Nowhere 9000", "", "Fax"}) {
        SCOPED_TRACE(name);
        try {
            printer.SelectInstalledPrinter(QString::fromUtf8(name));
            // Reached only when nothing was thrown; without it the loop would pass on a call that
            // quietly accepts the name.
            ADD_FAILURE() << "no EPrinter";
        } catch (const EPrinter& e) {
            EXPECT_TRUE(e.Message().startsWith(
                QStringLiteral("No printer is named \"%1\"; installed printers: ").arg(name)))
                << e.what();
        }
        EXPECT_EQ(printer.PrinterName(), kVp880);
        EXPECT_EQ(SelectedPrinter(), kVp880);
        EXPECT_EQ(printer.Orientation(), poLandscape);
    }
}

TEST_F(SetPrinterTest, StrictSelectionWithoutPrintersNamesNone) {
    test::UseDescribedPrinters({});
    TqvSetPrinter printer(nullptr);
    // The inner handler checks the message and throws again, so that the outer macro still sees
    // the exception and checks its type.
    EXPECT_THROW(
        {
            try {
                printer.SelectInstalledPrinter(kVp880);
            } catch (const EPrinter& e) {
                EXPECT_TRUE(e.Message().endsWith(QStringLiteral("installed printers: none")));
                throw;
            }
        },
        EPrinter);
}

TEST_F(SetPrinterTest, ReselectingPutsTheWholeImageBackPrivatePartIncluded) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kVp880);
    // The image is a public part of 220 bytes followed by the driver's private part, 824 bytes for
    // this printer and 1044 in all.
    EXPECT_EQ(printer.DevDataSize(), 220 + 824);
    ASSERT_TRUE(printer.SetOrientation(poLandscape));
    printer.SetBinNumber(DMBIN_MANUAL);
    printer.SetCopies(3);
    // A dialog changes a private byte; the component adopts the block as the dialog left it.
    EditLiveBlock([](uint8_t* bytes, DEVMODEW&) { bytes[220 + 100] = 0x5A; });
    // Copies the live block into the component. Without this call its image would lack the changed
    // byte, and CallSetting would later write the old one back.
    printer.GetPrinterInfo(false);
    const QByteArray image = printer.DevData();
    ASSERT_EQ(image.size(), 220 + 824);

    // A second component moves the shared printer away, so that the call below has both a printer
    // and an image to restore.
    TqvSetPrinter other(nullptr);
    other.SetPrinterName(kPm3300);
    ASSERT_EQ(SelectedPrinter(), kPm3300);

    printer.CallSetting();
    EXPECT_EQ(SelectedPrinter(), kVp880);
    // A comparison of all 1044 bytes, so it covers the private byte at offset 320 that no reader
    // of the component reports.
    EXPECT_EQ(LiveBlock(), image);
    EXPECT_EQ(printer.DevData(), image);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_EQ(printer.BinNumber(), DMBIN_MANUAL);
    EXPECT_EQ(printer.Copies(), 3);
}

TEST_F(SetPrinterTest, ImageOfAnotherPrinterCarriesOnlyOrientationPaperAndBin) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kVp880);
    // Orientation, paper, bin and copies are all moved off their defaults, so that each one shows
    // whether it crosses to the next printer.
    printer.SetOrientation(poLandscape);
    printer.SetPaperNumber(DMPAPER_B4);
    printer.SetBinNumber(DMBIN_MANUAL);  // not a bin of the next printer
    printer.SetCopies(3);

    // A block of 1044 bytes does not fit a printer whose own is 220 + 358 = 578, so the new
    // printer starts from its defaults and takes over just the chosen fields.
    printer.SetPrinterName(kPm3300);
    EXPECT_EQ(printer.dsPrinterName(), kPm3300);
    EXPECT_EQ(printer.DevDataSize(), 220 + 358);
    const DEVMODEW live = LiveDevMode();
    EXPECT_EQ(live.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(live.dmPaperSize, DMPAPER_B4);
    EXPECT_EQ(live.dmDefaultSource, DMBIN_AUTO);  // the driver put its default back
    EXPECT_EQ(live.dmCopies, 1);                  // everything else from the defaults
    // The image is taken after the driver has corrected the fields, so it holds the automatic bin
    // and not the manual one that was asked for.
    EXPECT_EQ(printer.DevData(), LiveBlock());

    // A printer that declares no paper takes its defaults unchanged.
    printer.SetPrinterName(kLabel);
    // No private part here, so the image is the public 220 bytes alone.
    EXPECT_EQ(printer.DevDataSize(), 220);
    EXPECT_EQ(LiveDevMode().dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(printer.DevData(), LiveBlock());
}

TEST_F(SetPrinterTest, BlockClaimingMoreThanItHoldsIsRebuiltFromTheDefaults) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kVp880);
    // The header now claims 220 + 5000 bytes while the block holds 1044; copying by its own sizes
    // would read past the end.
    EditLiveBlock([](uint8_t*, DEVMODEW& devMode) {
        devMode.dmOrientation = DMORIENT_LANDSCAPE;
        devMode.dmCopies = 5;
        devMode.dmDriverExtra = 5000;  // far past the end of the block
    });
    printer.GetPrinterInfo(false);
    const DEVMODEW live = LiveDevMode();
    // The live block itself has been replaced, not only the component's copy: the driver's true
    // private size is back.
    EXPECT_EQ(live.dmDriverExtra, 824);
    EXPECT_EQ(live.dmOrientation, DMORIENT_LANDSCAPE);  // remembered from the adopted block
    EXPECT_EQ(live.dmCopies, 1);                        // not carried by the fallback
    EXPECT_EQ(printer.DevDataSize(), 220 + 824);
    EXPECT_EQ(printer.DevData(), LiveBlock());
}

TEST_F(SetPrinterTest, GetPrinterInfoAdoptsWhatADialogChose) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kPm3300);
    // The dialog picks the dot-matrix printer in landscape.
    Printer().SetPrinterIndex(1);
    EditLiveBlock([](uint8_t*, DEVMODEW& devMode) { devMode.dmOrientation = DMORIENT_LANDSCAPE; });

    // With false the block is adopted as it stands, so the landscape set above survives along with
    // the change of printer.
    printer.GetPrinterInfo(false);
    EXPECT_EQ(printer.PrinterName(), kVp880);
    EXPECT_EQ(printer.dsPrinterName(), kVp880);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_EQ(printer.DevData(), LiveBlock());

    // With GetFlag the printer is taken with its driver's defaults.
    Printer().SetPrinterIndex(3);
    printer.GetPrinterInfo(true);
    EXPECT_EQ(printer.PrinterName(), kLabel);
    EXPECT_EQ(printer.PrinterNumber(), 3);
    // Landscape belonged to the printer adopted before and is not carried over.
    EXPECT_EQ(printer.Orientation(), poPortrait);
}

TEST_F(SetPrinterTest, ComponentsSharingThePrinterKeepTheirOwnSettings) {
    TqvSetPrinter a(nullptr);
    TqvSetPrinter b(nullptr);
    a.SetPrinterName(kVp880);
    a.SetOrientation(poLandscape);
    // From here the shared printer is b's, and a's landscape survives only in the image that a
    // keeps.
    b.SetPrinterName(kPm3300);
    b.SetCopies(2);

    a.SetCopies(3);  // re-asserts a's printer and image before the edit
    EXPECT_EQ(SelectedPrinter(), kVp880);
    EXPECT_EQ(a.Orientation(), poLandscape);
    EXPECT_EQ(a.Copies(), 3);

    // The same in the other direction: b brings its printer back with two copies before it sets
    // the colour, and a's three copies do not leak in.
    b.SetColor(DMCOLOR_COLOR);
    EXPECT_EQ(SelectedPrinter(), kPm3300);
    EXPECT_EQ(b.Orientation(), poPortrait);
    EXPECT_EQ(b.Copies(), 2);
    EXPECT_EQ(b.Color(), DMCOLOR_COLOR);

    // Restores a's printer and settings without changing any of them.
    a.CallSetting();
    EXPECT_EQ(SelectedPrinter(), kVp880);
    EXPECT_EQ(a.Orientation(), poLandscape);
    EXPECT_EQ(a.Copies(), 3);
}

TEST_F(SetPrinterTest, ReadersReportTheSharedPrinterWithoutReasserting) {
    TqvSetPrinter a(nullptr);
    TqvSetPrinter b(nullptr);
    a.SetPrinterName(kVp880);
    b.SetPrinterName(kPm3300);
    b.SetOrientation(poLandscape);
    // Readers look at the live printer, so a answers with b's landscape and resolution although
    // its own image is for another printer. To read its own settings a component must first call
    // CallSetting or write something.
    EXPECT_EQ(a.Orientation(), poLandscape);
    EXPECT_EQ(a.XResolution(), 720);
    EXPECT_EQ(a.PaperName(), QStringLiteral("A4"));
    // None of the reads above moved the selection back to a's printer.
    EXPECT_EQ(SelectedPrinter(), kPm3300);
}

TEST_F(SetPrinterTest, WithoutPrintersEveryOperationAnswersItsNoPrinterValue) {
    // Has to precede the component, which takes its printer count when it is created.
    test::UseDescribedPrinters({});
    TqvSetPrinter printer(nullptr);
    EXPECT_EQ(printer.PrintersCount(), 0);
    // These five calls have nothing to act on and must simply return; the answers below show that
    // they left no trace.
    printer.SetPrinterName(kVp880);
    printer.SetPrinterNumber(1);
    printer.CallSetting();
    printer.GetPrinterInfo(false);
    printer.SetCopies(3);
    EXPECT_EQ(printer.PrinterName(), QString());
    // Position 0 is also the answer for no printer at all, so it is PrintersCount that tells the
    // two apart.
    EXPECT_EQ(printer.PrinterNumber(), 0);
    EXPECT_EQ(printer.DevDataSize(), 0);
    EXPECT_EQ(printer.PrinterList()->Count(), 0);
    EXPECT_EQ(printer.DriverVersion(), 0);
    EXPECT_EQ(printer.Properties(), nullptr);

    EXPECT_EQ(printer.PaperNumber(), 0);
    EXPECT_EQ(printer.PaperName(), QString());
    EXPECT_EQ(printer.Orientation(), poPortrait);
    EXPECT_EQ(printer.BinNumber(), 0);
    EXPECT_EQ(printer.BinName(), QString());
    EXPECT_EQ(printer.Color(), DMCOLOR_MONOCHROME);
    EXPECT_EQ(printer.ColorBit(), 0);
    EXPECT_EQ(printer.Collate(), DMCOLLATE_FALSE);
    EXPECT_EQ(printer.Copies(), 1);
    EXPECT_EQ(printer.Duplex(), DMDUP_SIMPLEX);
    EXPECT_EQ(printer.PaperList()->Count(), 0);
    EXPECT_EQ(printer.BinList()->Count(), 0);
    for (int32_t index = 1; index <= 10; ++index) EXPECT_EQ(printer.GetDeviceMetric(index), 0);

    // Without a printer a setter answers true only for the value its reader already gives, such as
    // paper 0, portrait or an empty name, and false for a value that would need a printer.
    EXPECT_TRUE(printer.SetPaperNumber(0));
    EXPECT_FALSE(printer.SetPaperNumber(DMPAPER_A4));
    EXPECT_TRUE(printer.SetOrientation(poPortrait));
    EXPECT_FALSE(printer.SetOrientation(poLandscape));
    EXPECT_TRUE(printer.SetPaperName(QString()));
    EXPECT_FALSE(printer.SetBinName(QStringLiteral("Auto")));
}

TEST_F(SetPrinterTest, PrinterInstalledLaterBecomesUsableAfterALookup) {
    test::UseDescribedPrinters({});
    TqvSetPrinter printer(nullptr);
    // Position 1 in the usual set, but the only printer here.
    PrintingSystem::AddDescribedPrinter(DescribedPrinters()[1]);
    printer.SetPrinterName(kVp880);  // the count was taken at creation: nothing happens
    EXPECT_EQ(printer.PrinterName(), QString());
    EXPECT_EQ(printer.PrinterList()->Count(), 1);  // refreshes the count
    printer.SetPrinterName(kVp880);
    EXPECT_EQ(printer.PrinterName(), kVp880);
    EXPECT_EQ(printer.DevDataSize(), 220 + 824);
}

TEST_F(SetPrinterTest, RegisteredWithItsPublishedProperties) {
    // The class is looked up and created by name alone, so this fails if its registration is lost.
    const TClassInfo* info = FindClassInfo(QStringLiteral("TqvSetPrinter"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ParentName, QStringLiteral("TComponent"));
    // Created without an owner, so the unique_ptr is the one that deletes it.
    std::unique_ptr<TComponent> created(CreateComponent(QStringLiteral("TqvSetPrinter"), nullptr));
    EXPECT_NE(dynamic_cast<TqvSetPrinter*>(created.get()), nullptr);

    TqvSetPrinter printer(nullptr);
    const TPropList& table = printer.PropertyTable();
    const auto own = std::find_if(table.begin(), table.end(), [](const TPropInfo& p) {
        return p.Name == QStringLiteral("PrinterName");
    });
    // Guards the dereference below, since find_if gives end() for a missing property.
    ASSERT_NE(own, table.end());
    EXPECT_EQ(own->Kind, TPropKind::String);
    printer.SetPrinterName(QStringLiteral("epson vp-880"));
    // Reading through the table gives the resolved name in its installed spelling, the same as
    // PrinterName() does.
    EXPECT_EQ(own->GetStr(printer), kVp880);
}

}  // namespace
}  // namespace qv::test
