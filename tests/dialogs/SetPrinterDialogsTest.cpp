// The printer-settings component's driver dialog and set-up dialog, answered as a user would.
#include "platform/core/Filer.h"
#include "platform/printing/StandardDialogs.h"
#include "platform/ui/dialogs/DialogDriver.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/SetPrinterFixture.h"

#include <QRadioButton>

#include <vector>

namespace qv::test {
namespace {

// Runs the driver dialog and the set-up dialog of TqvSetPrinter and records the events they raise.
// Every test starts with the component on kPm3300, arms an answer with WhenModal, and then shows
// the dialog, which blocks until it is answered. Results are compared on the component, in its
// DevData image and, where a dialog is confirmed, in the live block. The handlers add to ids and
// printerChanges, so a test can also prove that an event did not occur.
class SetPrinterDialogs : public SetPrinterTest {
  protected:
    void SetUp() override {
        SetPrinterTest::SetUp();
        // Set before the handlers are attached, so this first choice of printer can't count as a
        // change.
        printer.SetPrinterName(kPm3300);
        printer.SetOnDialogClose({[this](TComponent*, int32_t id) { ids.push_back(id); }});
        printer.SetOnPrinterChange({[this](TComponent*) { ++printerChanges; }});
    }
    TqvSetPrinter printer{nullptr};
    std::vector<int32_t> ids;
    int printerChanges = 0;
};

// Only arms the answer; the dialog opens later, in ShowDialog. The lambda captures by value
// because by then this function has returned and the caller's temporary string is gone.
void AnswerDriverDialog(const QString& orientation, bool ok) {
    WhenModal([=](QDialog& d) {
        Choose(Child<QComboBox>(d, "Orientation"), orientation);
        ok ? ClickOk(d) : ClickCancel(d);
    });
}

TEST_F(SetPrinterDialogs, DriverDialogConfirmedInLandscape) {
    AnswerDriverDialog(QStringLiteral("Landscape"), true);
    EXPECT_TRUE(printer.ShowDialog());
    // The close event carries 1 for OK; the cancelled and failing cases below expect 2.
    EXPECT_EQ(ids, std::vector<int32_t>{1});
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_EQ(printer.DevData(), LiveBlock());
    EXPECT_TRUE(
        ComponentToText(printer).contains(QStringLiteral("DesignValue = ('EPSON PM-3300C', 1,")));
}

TEST_F(SetPrinterDialogs, DriverDialogCancelledKeepsTheSettings) {
    const QByteArray image = printer.DevData();
    AnswerDriverDialog(QStringLiteral("Landscape"), false);
    EXPECT_FALSE(printer.ShowDialog());
    EXPECT_EQ(ids, std::vector<int32_t>{2});
    EXPECT_EQ(printer.Orientation(), poPortrait);
    EXPECT_EQ(printer.DevData(), image);
}

TEST_F(SetPrinterDialogs, FailingDriverDialogAnswersFalseWithId2) {
    const QByteArray image = printer.DevData();
    // The hook stands in for the driver's dialog. It changes the block and then reports failure,
    // so the test shows that neither the component nor the live block picks up the half-finished
    // change.
    PrintingSystem::SetDriverDialogHook([](uintptr_t, const QString&, DEVMODEW& dm) {
        dm.dmOrientation = DMORIENT_LANDSCAPE;
        return -1;
    });
    EXPECT_FALSE(printer.ShowDialog());
    EXPECT_EQ(ids, std::vector<int32_t>{2});
    EXPECT_EQ(printer.DevData(), image);
    EXPECT_EQ(LiveBlock(), image);
}

// The dialog starts from this component's printer and image, whatever another component
// selected meanwhile.
TEST_F(SetPrinterDialogs, DialogsStartFromTheComponentsOwnSettings) {
    // Landscape differs from the portrait that this printer starts with, so finding it in the
    // dialogs shows that they read the component's own image.
    printer.SetOrientation(poLandscape);
    TqvSetPrinter other(nullptr);
    other.SetPrinterName(kVp880);
    WhenModal([](QDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "Orientation")->currentText(), QStringLiteral("Landscape"));
        ClickCancel(d);
    });
    EXPECT_FALSE(printer.ShowDialog());
    // Applies the other component's settings again, so the set-up dialog also opens after someone
    // else's selection.
    other.CallSetting();
    WhenModal([](QDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "printerCombo")->currentText(), kPm3300);
        EXPECT_TRUE(Child<QRadioButton>(d, "landscapeRadio")->isChecked());
        ClickCancel(d);
    });
    EXPECT_FALSE(printer.ShowSetupDialog());
}

TEST_F(SetPrinterDialogs, SetupDialogWithAnotherPrinterAdoptsItWithoutAPrinterChangeEvent) {
    WhenModal([](QDialog& d) {
        Choose(Child<QComboBox>(d, "printerCombo"), kVp880);
        Choose(Child<QComboBox>(d, "paperCombo"), QStringLiteral("B4 (JIS)"));
        Click(Child<QRadioButton>(d, "landscapeRadio"));
        ClickOk(d);
    });
    ASSERT_TRUE(printer.ShowSetupDialog());
    EXPECT_EQ(printer.PrinterName(), kVp880);
    EXPECT_EQ(printer.dsPrinterName(), kVp880);
    // Numbers count from 1 in the printer list: kVp880 is 1, and kPm3300, which the cancelled case
    // keeps, is 2.
    EXPECT_EQ(printer.PrinterNumber(), 1);
    EXPECT_EQ(printer.DevData(), LiveBlock());
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_EQ(printer.PaperNumber(), DMPAPER_B4);
    // Adopting the printer through the dialog raises neither the printer change event nor the
    // driver dialog's close event.
    EXPECT_EQ(printerChanges, 0);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(printer.ComponentCount(), 0);  // the dialog is freed
}

TEST_F(SetPrinterDialogs, SetupDialogCancelledLeavesTheComponent) {
    const QByteArray image = printer.DevData();
    WhenModal([](QDialog& d) {
        Choose(Child<QComboBox>(d, "printerCombo"), kVp880);
        ClickCancel(d);
    });
    EXPECT_FALSE(printer.ShowSetupDialog());
    EXPECT_EQ(printer.PrinterName(), kPm3300);
    EXPECT_EQ(printer.dsPrinterName(), kPm3300);
    EXPECT_EQ(printer.PrinterNumber(), 2);
    EXPECT_EQ(printer.DevData(), image);
    EXPECT_EQ(printer.ComponentCount(), 0);
}

TEST_F(SetPrinterDialogs, SetupDialogEventsGetTheDialogAsSender) {
    // The dialog is freed when ShowSetupDialog returns: what it is, is noted while it lives.
    struct Event {
        const char* what;
        // Only compared as an address after the dialog is gone, never dereferenced; class name and
        // owner are therefore copied while the event runs.
        TComponent* sender;
        QString className;
        TComponent* owner;
    };
    std::vector<Event> events;
    auto note = [&](const char* what, TComponent* s) {
        events.push_back({what, s, s->ClassName(), s->Owner()});
    };
    printer.SetOnSetupDialogShow({[&](TComponent* s) { note("show", s); }});
    printer.SetOnSetupDialogClose({[&](TComponent* s) { note("close", s); }});
    WhenModal([](QDialog& d) { ClickOk(d); });
    ASSERT_TRUE(printer.ShowSetupDialog());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_STREQ(events[0].what, "show");
    EXPECT_STREQ(events[1].what, "close");
    // Both events must come from one and the same dialog, which the component owns.
    EXPECT_EQ(events[0].sender, events[1].sender);
    EXPECT_EQ(events[0].className, QStringLiteral("TPrinterSetupDialog"));
    EXPECT_EQ(events[0].owner, &printer);
}

// Without a printer nothing is shown and no event is raised; without dialogs both answer Cancel.
TEST_F(SetPrinterDialogs, NoPrinterOrNoDialogsAnswerFalse) {
    RemoveStandardDialogs();
    EXPECT_FALSE(printer.ShowDialog());
    // ShowDialog reports its Cancel as 2. The set-up dialog adds nothing to ids, as the final
    // check confirms.
    EXPECT_EQ(ids, std::vector<int32_t>{2});
    EXPECT_FALSE(printer.ShowSetupDialog());
    // Put back before the second half, so the missing printer is the only reason left for the
    // false answers there.
    InstallStandardDialogs();

    test::UseDescribedPrinters({});
    // Created after the printers are removed, so it has none from the start.
    TqvSetPrinter none(nullptr);
    none.SetOnDialogClose({[this](TComponent*, int32_t id) { ids.push_back(id); }});
    EXPECT_FALSE(none.ShowDialog());
    EXPECT_FALSE(none.ShowSetupDialog());
    // Still just the entry from the first half: without a printer, ShowDialog raises no close
    // event.
    EXPECT_EQ(ids, std::vector<int32_t>{2});
}

}  // namespace
}  // namespace qv::test
