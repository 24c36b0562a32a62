// The window's commands: print through the print dialog, printer set-up, the copies and the
// hard copy, answered by the test in place of the user.
#include "engine/qvPrev_p.h"
#include "tests/window/WindowFixture.h"

#include "platform/graphics/metafiles/Metafile.h"
#include "platform/printing/Printer.h"
#include "platform/printing/StandardDialogs.h"
#include "platform/ui/OwnTexts.h"
#include "platform/ui/dialogs/Clipboard.h"
#include "platform/ui/dialogs/DialogDriver.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/ModalAnswer.h"

#include <QRadioButton>

#include <QClipboard>
#include <QMimeData>

#include <functional>

namespace qv::test {
namespace {

// Stands in for the user at the standard dialogs.
class Answers final : public IStandardDialogDriver {
  public:
    // Notes the page fields and options as the dialog was opened, before ok is looked at, so a
    // cancelled dialog is counted in seen too. Only an accepted one goes on to run choose and to
    // write the answer back into the dialog.
    bool ExecutePrintDialog(TPrintDialog& Dialog) override {
        seen.push_back({Dialog.FromPage(), Dialog.ToPage(), Dialog.MinPage(), Dialog.MaxPage()});
        options = Dialog.Options();
        if (!ok) return false;
        if (choose) choose();
        Dialog.SetPrintRange(range);
        // From and To are written for a page range only; with prAllPages the dialog keeps the
        // pages it was opened with.
        if (range == prPageNums) {
            Dialog.SetFromPage(from);
            Dialog.SetToPage(to);
        }
        return true;
    }
    // Runs setup between the show and close notices, as a user would change the printer while the
    // dialog is open. Both notices and setup run even when ok is false; only the result tells the
    // caller of a cancel.
    bool ExecutePrinterSetupDialog(TPrinterSetupDialog& Dialog) override {
        Dialog.DoShow();
        if (setup) setup();
        Dialog.DoClose();
        return ok;
    }
    // Answers as if the user cancelled and leaves the settings buffer untouched.
    int32_t DocumentPropertiesDialog(HWND, const QString&, std::span<uint8_t>) override {
        return IDCANCEL;
    }

    // One dialog's page fields as opened; the defaulted comparison lets a test check all four at
    // once.
    struct Range {
        int32_t From, To, Min, Max;
        bool operator==(const Range&) const = default;
    };
    // One entry per print dialog, growing until a test clears it, so its size tells how often the
    // user was asked.
    std::vector<Range> seen;
    TPrintDialogOptions options;
    // Shared by the print and set-up dialogs: false makes either one report a cancel.
    bool ok = true;
    TPrintRange range = prAllPages;
    int32_t from = 0;
    int32_t to = 0;
    std::function<void()> setup;
    std::function<void()> choose;  // the user's pick of a printer in the print dialog
};

// Puts answers_ in the place of the standard dialogs for the length of one test. GoogleTest makes
// a new fixture object for each test, so the answers start from their defaults every time.
class Commands : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The driver is registered by address, so the earlier one has to be put back in TearDown,
        // before answers_ is destroyed with the fixture.
        previous_ = SetStandardDialogDriver(&answers_);
    }
    void TearDown() override {
        SetStandardDialogDriver(previous_);
        WindowTest::TearDown();
    }
    // A recorded three-page document on page 2; printed pages are noted.
    TqvPrevForm& ShowPageTwoOfThree(WindowPrev& prev, std::vector<int32_t>& printed) {
        RecordSample(prev, 3);
        prev.SetPageNumber(2);
        // The handler keeps a reference to the caller's vector, which therefore has to live as
        // long as pages may still be printed.
        prev.SetOnPrint([&printed](TComponent*, int32_t page) { printed.push_back(page); });
        return ShowWindow(prev);
    }
    Answers answers_;

  private:
    IStandardDialogDriver* previous_ = nullptr;
};

TEST_F(Commands, PrintAsksForTheRangeAndShowsThePageAgain) {
    WindowPrev prev(nullptr);
    std::vector<int32_t> printed;
    TqvPrevForm& form = ShowPageTwoOfThree(prev, printed);
    // The settings are compared as one saved string, so a change to any setting it holds that
    // printing leaves behind would show.
    const QString settings = prev.SavePrinterSettings();

    const struct {
        TPrintRange Range;
        int32_t From, To;
        std::vector<int32_t> Pages;
    } cases[] = {{prAllPages, 0, 0, {1, 2, 3}}, {prPageNums, 2, 3, {2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Range);
        // Cleared in each round so that a size of 1 below means one dialog for this click.
        answers_.seen.clear();
        answers_.range = c.Range;
        answers_.from = c.From;
        answers_.to = c.To;
        printed.clear();
        QTest::mouseClick(form.PrintBtn->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_EQ(answers_.seen.size(), 1u);
        // The dialog opens on the shown page alone, 2 to 2, within the limits 1 to 3.
        EXPECT_EQ(answers_.seen[0], (Answers::Range{2, 2, 1, 3}));
        EXPECT_EQ(answers_.options, TPrintDialogOptions{poPageNums});
        EXPECT_EQ(printed, c.Pages);
        EXPECT_EQ(Printer().LastJobPageCount(), static_cast<int32_t>(c.Pages.size()));
        EXPECT_EQ(prev.PageNumber(), 2);
        EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  2/3  A4"));
        EXPECT_EQ(form.StatusBar->Panels()[1].Text(), QStringLiteral(" %1 頁を %2 に送りました")
                                                          .arg(c.Pages.size())
                                                          .arg(SamplePrinters::LaserA4().Name));
        EXPECT_TRUE(form.PrintBtn->Enabled());
        EXPECT_EQ(prev.SavePrinterSettings(), settings);
    }
    // The note stays until the next page is shown.
    Click(form.NextPageBtn);
    EXPECT_EQ(form.StatusBar->Panels()[1].Text(), QString());
    // Ctrl+P is the same command; a cancelled dialog prints nothing.
    answers_.ok = false;
    printed.clear();
    QTest::keyClick(form.ScrollBox1->Widget(), Qt::Key_P, Qt::ControlModifier);
    // One entry is left from the last round of the loop and one comes from the cancelled dialog,
    // so the key did reach the command.
    EXPECT_EQ(answers_.seen.size(), 2u);
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(Commands, TheNoteAfterAPrintReadsEnglishUnderAnotherLocale) {
    UseOwnTexts(QLocale(QLocale::English));
    WindowPrev prev(nullptr);
    std::vector<int32_t> printed;
    TqvPrevForm& form = ShowPageTwoOfThree(prev, printed);
    // Three pages and a single page are both tried because the English note changes between
    // "pages" and "page".
    const struct {
        TPrintRange Range;
        int32_t From, To;
        const char* Note;
    } cases[] = {{prAllPages, 0, 0, " Sent 3 pages to %1"},
                 {prPageNums, 2, 2, " Sent 1 page to %1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Note);
        answers_.range = c.Range;
        answers_.from = c.From;
        answers_.to = c.To;
        QTest::mouseClick(form.PrintBtn->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(form.StatusBar->Panels()[1].Text(),
                  QString::fromLatin1(c.Note).arg(SamplePrinters::LaserA4().Name));
        EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  2/3  A4"));
    }
    // The list is not cleared between the rounds: 1, 2, 3 come from the whole document and the
    // last 2 from the range 2 to 2.
    EXPECT_EQ(printed, (std::vector<int32_t>{1, 2, 3, 2}));
}

TEST_F(Commands, AVetoPrintsNothingAndAFailureIsShown) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 2);
    TqvPrevForm& form = ShowWindow(prev);
    // Refusing here ends the command before the print dialog, and without a message, as the two
    // empty lists show.
    prev.SetOnPrintButtonClick([](TComponent*, bool& canPrint) { canPrint = false; });
    form.PrintBtnClick(form.PrintBtn);
    EXPECT_TRUE(answers_.seen.empty());
    EXPECT_TRUE(boxes_.empty());

    prev.SetOnPrintButtonClick(nullptr);
    const QString settings = prev.SavePrinterSettings();
    prev.SetPageNumber(2);
    form.DrawMetaImage();
    // Whatever is raised, the settings, the page and the button come back; no note is shown.
    const std::function<void()> failures[] = {[] { throw EPrinter(QStringLiteral("用紙切れ")); },
                                              [] { throw 42; }};
    // Paired with failures by index: an EPrinter brings its own text to the box, while a thrown
    // int has none and gets the general sentence.
    const QString texts[] = {QStringLiteral("用紙切れ"), QStringLiteral("印刷できませんでした．")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        boxes_.clear();
        prev.SetOnPrint([&](TComponent*, int32_t) { failures[i](); });
        prev.ExecutePrint();
        // The document has two pages and the handler throws on each call, so a single box means
        // that the first failure ended the job.
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].Text, texts[i]);
        EXPECT_EQ(boxes_[0].Caption, QStringLiteral("　印刷"));
        EXPECT_EQ(prev.SavePrinterSettings(), settings);
        EXPECT_EQ(prev.PageNumber(), 2);
        EXPECT_TRUE(form.PrintBtn->Enabled());
        EXPECT_FALSE(prev.Printing());
        EXPECT_EQ(form.StatusBar->Panels()[1].Text(), QString());
    }
}

TEST_F(Commands, WithoutAPrinterBothCommandsSaySo) {
    // Has to come before the preview is created, which then starts with FNoPrinter set.
    test::UseDescribedPrinters({});
    WindowPrev prev(nullptr);
    ASSERT_TRUE(StateOf(prev).FNoPrinter);
    // Filled in by hand to give the status line a paper name to show.
    StateOf(prev).FPaperName = QStringLiteral("B5");
    RecordSample(prev, 1);
    TqvPrevForm& form = ShowWindow(prev);
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  1/1  B5"));
    bool asked = false;
    prev.SetOnPrintButtonClick([&](TComponent*, bool& canPrint) {
        // Without a printer the handler is called with canPrint already false. Setting it to true
        // does not help: the message below still appears and no dialog opens.
        asked = !canPrint;
        canPrint = true;
    });
    form.PrintBtnClick(form.PrintBtn);
    form.PrinterSetBtnClick(form.PrinterSetBtn);
    EXPECT_TRUE(asked);
    // The boxes are in the order of the two calls, print first and set-up second.
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].Text,
              QStringLiteral("プリンタがインストールされていないので印刷できません．　　"));
    EXPECT_EQ(boxes_[0].Caption, QStringLiteral("　印刷"));
    EXPECT_EQ(boxes_[0].Flags, MB_ICONINFORMATION | MB_OK);
    EXPECT_EQ(boxes_[1].Text,
              QStringLiteral("プリンタがインストールされていないので設定できません．　　"));
    EXPECT_EQ(boxes_[1].Caption, QStringLiteral("　プリンタと用紙の設定"));
    EXPECT_TRUE(answers_.seen.empty());

    // The page menu greys the screen commands.
    QTest::mouseClick(form.Image1->Widget(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(form.N1->Enabled());
    EXPECT_FALSE(form.N2->Enabled());
    EXPECT_FALSE(form.N3->Enabled());
    // No item was clicked, so the menu may still be open and is closed here.
    if (QWidget* menu = form.PopupMenu1->PopupWidget()) menu->close();
}

TEST_F(Commands, SetupToLandscapeRefitsTheNewShape) {
    WindowPrev prev(nullptr);
    // The set-up button is switched on through the options, since the test clicks it like a user.
    prev.SetBtnOptions(prev.BtnOptions().Include(boPrinterSetBtn));
    prev.SetPageCount(2);
    prev.SetProcName([&prev] { DrawSamplePage(prev, prev.PageNumber()); });
    TqvPrevForm& form = ShowWindow(prev);
    ASSERT_TRUE(form.PrinterSetBtn->Visible());
    int setupEvents = 0;
    prev.SetOnPrinterSetupDialog([&](TComponent* sender) { setupEvents += sender == &form; });
    // Turns the sheet while the dialog is open, so the new shape is there when the command goes on
    // after it.
    answers_.setup = [] { Printer().SetOrientation(poLandscape); };
    Click(form.PrinterSetBtn);
    EXPECT_EQ(setupEvents, 1);
    EXPECT_GT(prev.PaperWidth(), prev.PaperHeight());
    EXPECT_EQ(prev.ViewWidth(), prev.PaperWidth());
    EXPECT_EQ(prev.ViewHeight(), prev.PaperHeight());
    EXPECT_EQ(prev.ZoomType(), ztWholePage);
    // Lying A4 has the ratio 2100 / 2970, so a height of 411 gives a width of 581, and (878 - 581)
    // / 2 puts the left edge at 148.
    EXPECT_EQ(form.LaidOutBounds(), QRect(148, 15, 581, 411)) << "the whole sheet, lying";
    EXPECT_TRUE(form.PrinterSetBtn->Enabled());

    // Without a sender: no dialog, the current settings applied again.
    answers_.setup = [] { FAIL() << "no dialog without a sender"; };
    // Moves away from the whole-page zoom first; otherwise its return below would prove nothing.
    prev.SetZoomType(ztPageWidth);
    form.PrinterSetBtnClick(nullptr);
    // The event is raised for this call as well, with the form as its sender, although no dialog
    // ran.
    EXPECT_EQ(setupEvents, 2);
    EXPECT_EQ(prev.ZoomType(), ztWholePage);
}

TEST_F(Commands, PageCopyPutsThePageAsEmfAndPng) {
    WindowPrev prev(nullptr);
    {
        // Before any page was rendered the command does nothing.
        std::unique_ptr<TqvPrevForm> plain(TForm::Create<TqvPrevForm>(nullptr));
        plain->SetqvPrev(&prev);
        // A known text to recognise an untouched clipboard by.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        plain->ActionPageCopyExecute(plain->N1);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
        // The engine has to let go of this form before the block ends and the form is deleted;
        // ShowWindow below gives it another.
        prev.SetForm(nullptr);
    }
    RecordSample(prev, 2);
    TqvPrevForm& form = ShowWindow(prev);
    form.N1->Click();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/emf")));
    EXPECT_TRUE(data->hasImage());
    // Reading the bytes back proves that they form a metafile that can be played, not just that
    // the format is listed.
    TMetafile back;
    back.LoadFromBytes(data->data(QStringLiteral("image/emf")));
    const TMetafile* page = prev.GetMetaImage(1);
    EXPECT_EQ(back.Width(), page->Width());
    EXPECT_EQ(back.Height(), page->Height());
}

TEST_F(Commands, HardCopyPrintsTheScreenAndRestores) {
    PrinterDescription acrobat = SamplePrinters::LaserA4();
    acrobat.Name = QStringLiteral("Acrobat Distiller");
    test::UseDescribedPrinters({SamplePrinters::LaserA4(), acrobat});
    // The laser printer is made the default so that the settings saved below belong to it and not
    // to the PDF printer.
    PrintingSystem::SetDefaultPrinter(SamplePrinters::LaserA4().Name);
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    TqvPrevForm& form = ShowWindow(prev);
    // The hard copy takes its picture from the active window; with none it ends in a message, as
    // the next test shows.
    QApplication::setActiveWindow(form.Widget());
    const QString settings = prev.SavePrinterSettings();
    int views = 0;
    prev.SetOnAfterView([&](TComponent*, int32_t) { ++views; });

    // On a PDF printer nothing is printed, and the settings and page come back all the same.
    answers_.choose = [] {
        // Picks the PDF printer by name while the print dialog is open, as a user would.
        Printer().SetPrinterIndex(Printer().Printers().indexOf(u"Acrobat Distiller"));
    };
    form.N3->Click();
    Pump();
    ASSERT_EQ(answers_.seen.size(), 1u);
    EXPECT_EQ(answers_.seen[0], (Answers::Range{1, 1, 1, 1})) << "one page: 1 to 1";
    EXPECT_EQ(Printer().LastJobPageCount(), 0);
    EXPECT_EQ(prev.SavePrinterSettings(), settings);
    // The page is shown again once after each hard copy, whether or not anything was printed.
    EXPECT_EQ(views, 1);

    // With no pick the restored default printer is used, and this time the job has one page.
    answers_.choose = nullptr;
    form.N3->Click();
    Pump();
    EXPECT_EQ(Printer().LastJobPageCount(), 1);
    EXPECT_EQ(prev.SavePrinterSettings(), settings);
    EXPECT_EQ(views, 2);
    EXPECT_EQ(form.StatusBar->Panels()[1].Text(),
              QStringLiteral(" 1 頁を %1 に送りました").arg(SamplePrinters::LaserA4().Name));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(Commands, AHardCopyWithoutAScreenCopyEndsBeforeItsDialog) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    TqvPrevForm& form = ShowWindow(prev);
    // An older image on the clipboard, and no window that could be captured.
    QImage old(8, 8, QImage::Format_RGB32);
    old.fill(Qt::red);
    QApplication::clipboard()->setImage(old);
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    form.ActionHardCopyExecute(form.N3);
    // The red image must not pass for a fresh screen copy: the command stops with a message before
    // it asks for a printer.
    EXPECT_TRUE(answers_.seen.empty());
    EXPECT_EQ(Printer().LastJobPageCount(), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].Text, QStringLiteral("画面をコピーできませんでした．"));
    EXPECT_EQ(boxes_[0].Caption, QStringLiteral("　印刷"));
}

TEST_F(Commands, TheRealPrintDialogOpensOnTheShownPage) {
    // Brings in the real dialogs in place of answers_, which takes no part in this test.
    InstallStandardDialogs();
    WindowPrev prev(nullptr);
    std::vector<int32_t> printed;
    TqvPrevForm& form = ShowPageTwoOfThree(prev, printed);
    // Set up before the click, because the click does not return until the modal dialog has been
    // closed.
    WhenModal([](QDialog& dialog) {
        auto* from = Child<QSpinBox>(dialog, "fromPageSpin");
        auto* to = Child<QSpinBox>(dialog, "toPageSpin");
        EXPECT_EQ(from->value(), 2);
        EXPECT_EQ(to->value(), 2);
        EXPECT_EQ(from->minimum(), 1);
        EXPECT_EQ(to->maximum(), 3);
        // Choosing all pages overrides the 2 to 2 the dialog opened with, so three pages are
        // printed.
        Click(Child<QRadioButton>(dialog, "allPagesRadio"));
        ClickOk(dialog);
    });
    Click(form.PrintBtn);
    RemoveStandardDialogs();
    EXPECT_EQ(printed, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(prev.PageNumber(), 2);
}

}  // namespace
}  // namespace qv::test
