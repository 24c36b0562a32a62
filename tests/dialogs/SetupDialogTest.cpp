// The printer set-up dialog answered as a user would.
#include "platform/printing/StandardDialogs.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/SetPrinterFixture.h"

#include <QRadioButton>

#include <vector>

namespace qv::test {
namespace {

// Adds a log of the dialog's show and close events, with their senders, to the printer fixture. A
// test queues its answer with WhenModal before calling Execute, because Execute runs the dialog
// modally and comes back once the answer has closed it. The checks after Execute therefore see the
// finished state.
class SetupDialogTest : public SetPrinterTest {
  protected:
    void SetUp() override {
        SetPrinterTest::SetUp();
        using Handler = std::function<void(TComponent*)>;
        // Both handlers append to the same vector, so its order is the order in which the events
        // fired.
        dialog.SetOnShow(Handler([this](TComponent* s) { events.push_back({"show", s}); }));
        dialog.SetOnClose(Handler([this](TComponent* s) { events.push_back({"close", s}); }));
    }
    struct Event {
        const char* what;
        TComponent* sender;
    };
    TPrinterSetupDialog dialog{nullptr};
    std::vector<Event> events;
};

TEST_F(SetupDialogTest, OpensOnTheSelectedPrinterWithItsPaperSourceAndOrientation) {
    EditLiveBlock([](uint8_t*, DEVMODEW& dm) {
        dm.dmPaperSize = DMPAPER_A3;
        dm.dmDefaultSource = DMBIN_CASSETTE;
        dm.dmOrientation = DMORIENT_LANDSCAPE;
    });
    WhenModal([](QDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "printerCombo")->currentText(), kPm3300);
        auto* paper = Child<QComboBox>(d, "paperCombo");
        // Compares just the three leading entries, so the printer may offer further paper sizes
        // after them.
        EXPECT_EQ(Entries(paper).first(3), QStringList({"A4", "A3", "B4 (JIS)"}));
        EXPECT_EQ(paper->currentText(), QStringLiteral("A3"));
        EXPECT_EQ(Child<QComboBox>(d, "sourceCombo")->currentText(), QStringLiteral("Cassette"));
        EXPECT_TRUE(Child<QRadioButton>(d, "landscapeRadio")->isChecked());
        ClickCancel(d);
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(SetupDialogTest, OkSelectsTheChosenPrinterWithItsPaperSourceAndOrientation) {
    WhenModal([](QDialog& d) {
        // The printer is chosen first, because changing it also changes what the paper and source
        // boxes offer; the label printer, for instance, disables both.
        Choose(Child<QComboBox>(d, "printerCombo"), kVp880);
        Choose(Child<QComboBox>(d, "paperCombo"), QStringLiteral("B4 (JIS)"));
        Choose(Child<QComboBox>(d, "sourceCombo"), QStringLiteral("Manual"));
        Click(Child<QRadioButton>(d, "landscapeRadio"));
        ClickOk(d);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(SelectedPrinter(), kVp880);
    const DEVMODEW dm = LiveDevMode();
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_B4);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_MANUAL);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_STREQ(events[0].what, "show");
    EXPECT_STREQ(events[1].what, "close");
    EXPECT_EQ(events[0].sender, &dialog);
    EXPECT_EQ(events[1].sender, &dialog);
}

TEST_F(SetupDialogTest, CancelLeavesThePrinterObjectAndStillCloses) {
    // The block is kept as raw bytes, so the later comparison covers the whole block and not
    // merely the fields this dialog shows.
    const QByteArray before = LiveBlock();
    WhenModal([](QDialog& d) {
        Choose(Child<QComboBox>(d, "printerCombo"), kVp880);
        Click(Child<QRadioButton>(d, "landscapeRadio"));
        ClickCancel(d);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(SelectedPrinter(), kPm3300);
    EXPECT_EQ(LiveBlock(), before);
    ASSERT_EQ(events.size(), 2u);
    // Closing is reported after Cancel just as after OK; the result of Execute is what tells the
    // two apart.
    EXPECT_STREQ(events[1].what, "close");
}

// The driver's dialog behind Properties edits the same block; the set-up dialog follows it.
TEST_F(SetupDialogTest, PropertiesChangesShowInTheSetupDialog) {
    WhenModal([](QDialog& setup) {
        // The answer for the driver's dialog has to be queued before the click on Properties,
        // because that click returns only when the driver's dialog is closed. The set-up dialog is
        // passed along because it is already open at that moment.
        WhenModal(
            [](QDialog& driver) {
                Choose(Child<QComboBox>(driver, "PaperSize"), QStringLiteral("B4 (JIS)"));
                Choose(Child<QComboBox>(driver, "Orientation"), QStringLiteral("Landscape"));
                ClickOk(driver);
            },
            &setup);
        Click(Child<QPushButton>(setup, "propertiesButton"));
        // Read while the set-up dialog is still open, which shows that its controls were refreshed
        // and not just the block behind them.
        EXPECT_EQ(Child<QComboBox>(setup, "paperCombo")->currentText(), QStringLiteral("B4 (JIS)"));
        EXPECT_TRUE(Child<QRadioButton>(setup, "landscapeRadio")->isChecked());
        ClickOk(setup);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(LiveDevMode().dmPaperSize, DMPAPER_B4);
    EXPECT_EQ(LiveDevMode().dmOrientation, DMORIENT_LANDSCAPE);
}

// The label printer declares neither paper nor bin: nothing to choose there.
TEST_F(SetupDialogTest, FieldsThePrinterDoesNotDeclareCannotBeChosen) {
    WhenModal([](QDialog& d) {
        Choose(Child<QComboBox>(d, "printerCombo"), kLabel);
        EXPECT_FALSE(Child<QComboBox>(d, "paperCombo")->isEnabled());
        EXPECT_FALSE(Child<QComboBox>(d, "sourceCombo")->isEnabled());
        EXPECT_TRUE(Child<QRadioButton>(d, "landscapeRadio")->isEnabled());
        // Orientation stays selectable on this printer, so the dialog can still be accepted with a
        // real change.
        Click(Child<QRadioButton>(d, "landscapeRadio"));
        ClickOk(d);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(SelectedPrinter(), kLabel);
    EXPECT_EQ(LiveDevMode().dmOrientation, DMORIENT_LANDSCAPE);
}

}  // namespace
}  // namespace qv::test
