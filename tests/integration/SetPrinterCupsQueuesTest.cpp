// The component on real CUPS queues of the private cupsd that the "cupsd" fixture starts.
#include "tests/support/SetPrinterFixture.h"

#include "platform/core/Strings.h"
#include "tests/integration/CupsPrint.h"
#include "tests/support/OnTestCupsd.h"

#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

namespace qv::test {
namespace {

// Drives TqvSetPrinter against live queues: it picks one by name, changes paper, bin, orientation,
// copies, duplex or colour, and reads each value back. SelectedPrinter and LiveBlock show the one
// selection that the components share, while DevData is the copy of the settings a component holds
// for itself. An edit, CallSetting or LoadFromFile brings that copy back to the shared selection,
// so the tests compare the two sides after each of these. Queues that need extra software are
// looked up in PrinterList first, and the test is skipped without them.
const QString kLaser = QStringLiteral("QV_ColorLaser");
const QString kDot = QStringLiteral("QV_DotMatrix");

// Copies the entries out, so that a result can be compared whole and stays as it was when the
// component fills its own list object again.
QStringList Items(const TStringList& list) {
    QStringList items;
    for (int i = 0; i < list.Count(); ++i) items.append(list.Strings(i));
    return items;
}

class CupsSetPrinter : public test::OnTestCupsd<> {};

TEST_F(CupsSetPrinter, SelectsQueuesByName) {
    TqvSetPrinter printer(nullptr);
    // Taken before a queue is selected, so the list does not depend on an earlier SetPrinterName.
    const QStringList listed = Items(*printer.PrinterList());
    EXPECT_EQ(printer.PrintersCount(), listed.size());  // the queues and the PDF printer
    EXPECT_TRUE(listed.contains(kLaser));
    EXPECT_TRUE(listed.contains(kDot));
    // CompareText ignores case. The strict comparison demands ascending order and also fails on
    // two names that differ only in case. An empty list would end the loop at once, but the two
    // checks above rule that out.
    for (qsizetype i = 1; i < listed.size(); ++i) {
        EXPECT_LT(CompareText(listed.at(i - 1), listed.at(i)), 0);
    }

    printer.SetPrinterName(QString());
    EXPECT_EQ(printer.PrinterName(), kLaser);  // the server's default
    // A printer URI is accepted too: its last segment, here in lower case, finds the queue, and
    // PrinterName answers with the queue's own spelling.
    printer.SetPrinterName(QStringLiteral("ipp://localhost/printers/qv_dotmatrix"));
    EXPECT_EQ(printer.PrinterName(), kDot);
    EXPECT_EQ(SelectedPrinter(), kDot);
    // After a selection the component's own copy and the shared live block must be equal byte for
    // byte.
    EXPECT_EQ(printer.DevData(), LiveBlock());
}

TEST_F(CupsSetPrinter, QueueNamedExactlyWinsOverOneSharingItsPrefix) {
    TqvSetPrinter printer(nullptr);
    if (!Items(*printer.PrinterList()).contains(QStringLiteral("QV_Ricoh_PDF")))
        GTEST_SKIP() << "cups-filters PPDs not installed";
    printer.SetPrinterName(QStringLiteral("QV_Ricoh_PDF"));
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("QV_Ricoh_PDF"));
    EXPECT_EQ(SelectedPrinter(), QStringLiteral("QV_Ricoh_PDF"));
    // Ignoring case, this is the whole name of one queue and the beginning of the other. The
    // longer one is still selected from the step before, so neither a prefix match nor an
    // unchanged selection would pass.
    printer.SetPrinterName(QStringLiteral("QV_RICOH"));
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("QV_Ricoh"));
}

TEST_F(CupsSetPrinter, DotMatrixPapersBinsAndMetrics) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kDot);
    EXPECT_EQ(Items(*printer.PaperList()),
              (QStringList{QStringLiteral("A4"), QStringLiteral("B4 (JIS)"),
                           QStringLiteral("連続紙 15x11")}));
    EXPECT_EQ(Items(*printer.BinList()),
              (QStringList{QStringLiteral("ﾄﾗｸﾀ"), QStringLiteral("手差し")}));
    // The two axes differ in resolution, so equal margins give different counts: 45 dots at 360
    // dpi and 22 at 180 dpi are both about 3.1 mm. The right and bottom offsets are measured from
    // the sheet's left and top edge, which leaves 2974 - 2929 = 45 and 2104 - 2082 = 22 dots
    // beyond them.
    EXPECT_EQ(printer.XResolution(), 360);
    EXPECT_EQ(printer.YResolution(), 180);
    EXPECT_EQ(printer.PaperWidth(), 2974);
    EXPECT_EQ(printer.PaperHeight(), 2104);
    EXPECT_EQ(printer.LeftOffset(), 45);
    EXPECT_EQ(printer.RightOffset(), 45 + 2884);
    EXPECT_EQ(printer.TopOffset(), 22);
    EXPECT_EQ(printer.BottomOffset(), 22 + 2060);

    EXPECT_TRUE(printer.SetPaperName(QStringLiteral("B4 (JIS)")));
    EXPECT_EQ(printer.PaperNumber(), DMPAPER_B4);
    EXPECT_TRUE(printer.SetBinName(QStringLiteral("手差し")));
    EXPECT_EQ(printer.BinNumber(), DMBIN_MANUAL);
    EXPECT_TRUE(printer.SetOrientation(poLandscape));
    // Dots of different size cannot be compared, so both sides are turned into tenths of a
    // millimetre. In portrait the sheet above has more dots across (2974) than down (2104), yet
    // measures about 2098 by 2968.
    EXPECT_GT(printer.PaperWidth() * 254 / printer.XResolution(),
              printer.PaperHeight() * 254 / printer.YResolution());
    // Paper names are matched with their case, unlike queue names. A name that is not found
    // answers false and leaves the paper chosen before.
    EXPECT_FALSE(printer.SetPaperName(QStringLiteral("a4")));
    EXPECT_EQ(printer.PaperNumber(), DMPAPER_B4);
}

TEST_F(CupsSetPrinter, TwoComponentsKeepTheirOwnQueueAndSettings) {
    TqvSetPrinter laser(nullptr);
    TqvSetPrinter dot(nullptr);
    laser.SetPrinterName(kLaser);
    laser.SetCopies(3);
    laser.SetCollate(DMCOLLATE_TRUE);
    laser.SetDuplex(DMDUP_VERTICAL);
    laser.SetColor(DMCOLOR_MONOCHROME);
    // Taken before the other component touches the shared selection; it is the reference for what
    // CallSetting has to bring back.
    const QByteArray laserImage = laser.DevData();
    dot.SetPrinterName(kDot);
    dot.SetOrientation(poLandscape);

    // The dot-matrix queue in landscape is live at this point, so the checks below pass only if
    // the call restores both the queue and its whole block.
    laser.CallSetting();
    EXPECT_EQ(SelectedPrinter(), kLaser);
    EXPECT_EQ(LiveBlock(), laserImage);
    EXPECT_EQ(laser.Copies(), 3);
    EXPECT_EQ(laser.Collate(), DMCOLLATE_TRUE);
    EXPECT_EQ(laser.Duplex(), DMDUP_VERTICAL);
    EXPECT_EQ(laser.Color(), DMCOLOR_MONOCHROME);
    EXPECT_EQ(laser.ColorBit(), 0);

    dot.SetCopies(2);  // the edit re-asserts the dot-matrix queue in landscape first
    EXPECT_EQ(SelectedPrinter(), kDot);
    EXPECT_EQ(dot.Orientation(), poLandscape);
    EXPECT_EQ(dot.Copies(), 2);
}

TEST_F(CupsSetPrinter, SettingsFileBringsTheQueueBack) {
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("laser.qvp"));
    TqvSetPrinter saved(nullptr);
    saved.SetPrinterName(kLaser);
    saved.SetDuplex(DMDUP_HORIZONTAL);
    saved.SetPaperNumber(DMPAPER_A3);
    ASSERT_TRUE(saved.SaveToFile(file));

    // Moves the shared selection to another queue, so that finding the laser selected afterwards
    // proves that loading switched it.
    TqvSetPrinter dot(nullptr);
    dot.SetPrinterName(kDot);
    // Gets no printer name of its own: queue, duplex and paper all have to come from the file.
    TqvSetPrinter loaded(nullptr);
    ASSERT_TRUE(loaded.LoadFromFile(file));
    EXPECT_EQ(SelectedPrinter(), kLaser);
    EXPECT_EQ(LiveBlock(), saved.DevData());
    EXPECT_EQ(loaded.Duplex(), DMDUP_HORIZONTAL);
    EXPECT_EQ(loaded.PaperName(), QStringLiteral("A3"));
}

// A queue made by `lpadmin -m everywhere`: the scheduler's PPD names papers and slots only by
// keyword ("B5", "Env10", "Tray1"); the component shows their names and standard numbers.
TEST_F(CupsSetPrinter, DriverlessQueueNamesPapersAndBins) {
    TqvSetPrinter printer(nullptr);
    const QString queue = QStringLiteral("QV_Everywhere");
    if (!Items(*printer.PrinterList()).contains(queue))
        GTEST_SKIP() << "no driverless printer: " << EverywhereUnavailable().toStdString();
    printer.SetPrinterName(queue);
    // An unknown name could end on another queue, whose papers and bins would make the checks
    // below meaningless.
    ASSERT_EQ(printer.PrinterName(), queue);
    EXPECT_EQ(Items(*printer.PaperList()),
              (QStringList{QStringLiteral("A4"), QStringLiteral("B5 (JIS)"),
                           QStringLiteral("Envelope #10"), QStringLiteral("Letter")}));
    EXPECT_EQ(Items(*printer.BinList()),
              (QStringList{QStringLiteral("Automatic"), QStringLiteral("Tray 1"),
                           QStringLiteral("Tray 2"), QStringLiteral("Manual")}));
    // Each name selects its standard number.
    using Entry = std::pair<const char*, int16_t>;
    // Takes the setter and the getter as member pointers, so one loop serves papers and bins. Each
    // entry is selected by name and read back by number at once, before the next entry replaces
    // it; the name is added to a failure's message.
    auto selects = [&](bool (TqvSetPrinter::*set)(const QString&),
                       int32_t (TqvSetPrinter::*number)(), std::initializer_list<Entry> entries) {
        for (const auto& [name, expected] : entries) {
            EXPECT_TRUE((printer.*set)(QString::fromUtf8(name))) << name;
            EXPECT_EQ((printer.*number)(), expected) << name;
        }
    };
    selects(&TqvSetPrinter::SetPaperName, &TqvSetPrinter::PaperNumber,
            {{"A4", DMPAPER_A4},
             {"B5 (JIS)", DMPAPER_B5},
             {"Envelope #10", DMPAPER_ENV_10},
             {"Letter", DMPAPER_LETTER}});
    selects(&TqvSetPrinter::SetBinName, &TqvSetPrinter::BinNumber,
            {{"Automatic", DMBIN_AUTO},
             {"Tray 1", DMBIN_UPPER},
             {"Tray 2", DMBIN_LOWER},
             {"Manual", DMBIN_MANUAL}});
    // A4 at the printer's 300 dpi with its 4.23 mm margins.
    ASSERT_TRUE(printer.SetPaperNumber(DMPAPER_A4));
    // The paper entries above ended on Letter, hence the return to A4 first. Fractions of a dot
    // are dropped: 297 mm * 300 / 25.4 = 3507.87 gives 3507, and 4.23 mm gives 49.96, so 49.
    EXPECT_EQ(printer.XResolution(), 300);
    EXPECT_EQ(printer.YResolution(), 300);
    EXPECT_EQ(printer.PaperWidth(), 2480);
    EXPECT_EQ(printer.PaperHeight(), 3507);
    EXPECT_EQ(printer.LeftOffset(), 49);
    EXPECT_EQ(printer.TopOffset(), 49);
}

}  // namespace
}  // namespace qv::test
