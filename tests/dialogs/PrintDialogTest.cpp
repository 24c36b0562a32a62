// The print dialog answered as a user would.
#include "platform/printing/StandardDialogs.h"
#include "platform/ui/dialogs/DialogDriver.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/SetPrinterFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace qv::test {
namespace {

// Three pages with page 2 shown, as the preview window opens the dialog.
class PrintDialogTest : public SetPrinterTest {
  protected:
    // The base set-up runs first, then the dialog gets a range of 2 to 2 inside the bounds 1 to 3.
    // Tests that expect other options override them after this.
    void SetUp() override {
        SetPrinterTest::SetUp();
        dialog.SetOptions({poPageNums});
        dialog.SetFromPage(2);
        dialog.SetToPage(2);
        dialog.SetMinPage(1);
        dialog.SetMaxPage(3);
    }
    // GoogleTest builds a new fixture for each test, so the dialog starts without answers from an
    // earlier one. It outlives Execute, which lets the tests read the chosen values from it
    // afterwards.
    TPrintDialog dialog{nullptr};
};

TEST_F(PrintDialogTest, OpensOnTheSelectedPrinterWithThePageRangeInItsBounds) {
    WhenModal([](QDialog& d) {
        auto* printers = Child<QComboBox>(d, "printerCombo");
        EXPECT_EQ(Entries(printers), QStringList({kVp880, kPm3300, kLabel}));  // no hidden fax
        // The selected printer is not the first in the list, so this tells a real preselection
        // from a combo box that merely shows entry 0.
        EXPECT_EQ(printers->currentText(), kPm3300);
        EXPECT_TRUE(Child<QRadioButton>(d, "allPagesRadio")->isChecked());
        // isVisibleTo asks whether the button would show once the dialog does, so the answer does
        // not depend on the dialog's own visibility. SetUp passes poPageNums alone, without an
        // option for a selection.
        EXPECT_FALSE(Child<QRadioButton>(d, "selectionRadio")->isVisibleTo(&d));
        for (const char* name : {"fromPageSpin", "toPageSpin"}) {
            auto* spin = Child<QSpinBox>(d, name);
            EXPECT_EQ(spin->value(), 2);
            EXPECT_EQ(spin->minimum(), 1);
            EXPECT_EQ(spin->maximum(), 3);
        }
        ClickCancel(d);
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(PrintDialogTest, AltCGoesToTheCopiesCount) {
    WhenModal([](QDialog& d) {
        auto* label = Child<QLabel>(d, "copiesLabel");
        auto* copies = Child<QSpinBox>(d, "copiesSpin");
        EXPECT_EQ(label->buddy(), copies) << "the caption shows 部数(C): with C underlined";
        // Qt delivers shortcuts to the active window, so without this line the key click might not
        // reach the label's mnemonic.
        QApplication::setActiveWindow(&d);
        // Alt+C triggers the mnemonic of the label, and a label hands the focus on to its buddy,
        // here the copies box.
        QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(copies->hasFocus());
        ClickCancel(d);
    });
    EXPECT_FALSE(dialog.Execute());
}

// One run of the range test. The from and to values are entered when pageRange is true and are the
// expected answer in both cases; with pageRange false they repeat the 2 and 2 of SetUp, which
// choosing all pages has to leave alone. The name becomes the test's suffix.
struct RangeCase {
    const char* name;
    bool pageRange;
    int from;
    int to;
    TPrintRange range;
};

class PrintDialogRange : public PrintDialogTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PrintDialogRange, OkAnswersTheRangeChosen) {
    const RangeCase c = GetParam();
    // Capturing by reference works because the lambda runs inside Execute below, while c is still
    // in scope.
    WhenModal([&](QDialog& d) {
        if (c.pageRange) {
            Click(Child<QRadioButton>(d, "pageRangeRadio"));
            // The boxes are set one after the other, so the range can be reversed for a moment: in
            // "LastPage" from is already 3 while to is still 2. Neither box may clamp the other
            // for the final 3 to 3 to come out.
            Child<QSpinBox>(d, "fromPageSpin")->setValue(c.from);
            Child<QSpinBox>(d, "toPageSpin")->setValue(c.to);
        } else {
            Click(Child<QRadioButton>(d, "allPagesRadio"));
        }
        ClickOk(d);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.PrintRange(), c.range);
    EXPECT_EQ(dialog.FromPage(), c.from);
    EXPECT_EQ(dialog.ToPage(), c.to);
    EXPECT_EQ(SelectedPrinter(), kPm3300);
}

INSTANTIATE_TEST_SUITE_P(Ranges, PrintDialogRange,
                         ::testing::Values(RangeCase{"AllPages", false, 2, 2, prAllPages},
                                           RangeCase{"OneToThree", true, 1, 3, prPageNums},
                                           RangeCase{"LastPage", true, 3, 3, prPageNums}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrintDialogTest, FromAfterToCannotBeConfirmed) {
    WhenModal([](QDialog& d) {
        Click(Child<QRadioButton>(d, "pageRangeRadio"));
        Child<QSpinBox>(d, "fromPageSpin")->setValue(3);
        Child<QSpinBox>(d, "toPageSpin")->setValue(1);
        // A range of 3 to 1 blocks OK, while the single page 3 to 3 below is valid and enables it
        // again.
        EXPECT_FALSE(DialogButton(d, QDialogButtonBox::Ok)->isEnabled());
        Child<QSpinBox>(d, "toPageSpin")->setValue(3);
        EXPECT_TRUE(DialogButton(d, QDialogButtonBox::Ok)->isEnabled());
        ClickCancel(d);
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(PrintDialogTest, WithoutPageNumbersOnlyAllPagesCanBeChosen) {
    // Replaces the poPageNums given in SetUp, which is what disables the page range controls.
    dialog.SetOptions({});
    WhenModal([](QDialog& d) {
        EXPECT_FALSE(Child<QRadioButton>(d, "pageRangeRadio")->isEnabled());
        EXPECT_FALSE(Child<QSpinBox>(d, "fromPageSpin")->isEnabled());
        ClickOk(d);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.PrintRange(), prAllPages);
}

TEST_F(PrintDialogTest, AnotherPrinterAndCopiesAreSelectedInThePrinterObject) {
    WhenModal([](QDialog& d) {
        Choose(Child<QComboBox>(d, "printerCombo"), kVp880);
        Child<QSpinBox>(d, "copiesSpin")->setValue(3);
        ClickOk(d);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(SelectedPrinter(), kVp880);
    // The count has to arrive in two places: the live DEVMODE block of the printer object and the
    // dialog's own Copies.
    EXPECT_EQ(LiveDevMode().dmCopies, 3);
    EXPECT_EQ(dialog.Copies(), 3);
}

TEST_F(PrintDialogTest, CancelLeavesThePrinterObjectAsItWas) {
    const QByteArray before = LiveBlock();
    WhenModal([](QDialog& d) {
        Choose(Child<QComboBox>(d, "printerCombo"), kVp880);
        Child<QSpinBox>(d, "copiesSpin")->setValue(5);
        ClickCancel(d);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(SelectedPrinter(), kPm3300);
    EXPECT_EQ(LiveBlock(), before);
    EXPECT_EQ(dialog.PrintRange(), prAllPages);
    // Copies reports the 0 it holds before any OK, not the 5 typed into the box.
    EXPECT_EQ(dialog.Copies(), 0);
}

// Properties opens the driver's dialog on the chosen printer's block; OK in both keeps it.
TEST_F(PrintDialogTest, PropertiesEditTheChosenPrintersBlock) {
    WhenModal([](QDialog& print) {
        // The answer for the driver's dialog has to be prepared before Properties is clicked,
        // because that click opens a second modal dialog on top of this one.
        WhenModal(
            [](QDialog& driver) {
                Choose(Child<QComboBox>(driver, "Orientation"), QStringLiteral("Landscape"));
                ClickOk(driver);
            },
            &print);
        Click(Child<QPushButton>(print, "propertiesButton"));
        // Confirming the driver's dialog alone does not finish the job; the print dialog needs its
        // own OK before the change reaches the live block.
        ClickOk(print);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(LiveDevMode().dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(PrintDialogTest, WithoutPrintersOnlyCancelIsLeft) {
    // Replaces the printers the fixture described with an empty list, before the dialog opens and
    // fills its combo box.
    test::UseDescribedPrinters({});
    WhenModal([](QDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "printerCombo")->count(), 0);
        EXPECT_FALSE(Child<QPushButton>(d, "propertiesButton")->isEnabled());
        EXPECT_FALSE(DialogButton(d, QDialogButtonBox::Ok)->isEnabled());
        ClickCancel(d);
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(PrintDialogTest, WithoutADialogDriverTheDialogAnswersCancel) {
    RemoveStandardDialogs();
    // No answer is prepared with WhenModal, since without a driver no dialog is expected to open.
    EXPECT_FALSE(dialog.Execute());
    // The driver is installed for the whole process, so later tests that open a dialog depend on
    // it being put back.
    InstallStandardDialogs();
}

}  // namespace
}  // namespace qv::test
