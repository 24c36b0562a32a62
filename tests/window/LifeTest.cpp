// Engines and their windows on real forms: created, found and given windows, closing, modal
// previews, the re-entry guard, and what is left when one side goes away.
#include "engine/qvPrev_p.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/window/WindowFixture.h"

#include <QTimer>

#include <stdexcept>

namespace qv::test {
namespace {

using Life = WindowTest;

// Each round shows, shows again and closes, so the second round proves that closing left nothing
// behind that stops a new window.
TEST_F(Life, EachShowAfterClosingMakesANewWindow) {
    WindowPrev prev(nullptr);
    prev.SetName(QStringLiteral("qvPrev1"));
    RecordSample(prev, 2);
    std::vector<int> destroyed;
    prev.SetOnFormDestroy([&](TComponent*) { destroyed.push_back(1); });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        prev.Show();
        Pump();
        auto* form = dynamic_cast<TqvPrevForm*>(prev.Form());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Owner(), &prev);
        // The engine made this window itself, so it owns it and builds the form name from its own
        // name: "qvPrevForm__" plus "qvPrev1".
        EXPECT_EQ(prev.FormName(), QStringLiteral("qvPrevForm__qvPrev1"));
        EXPECT_TRUE(form->Visible());
        prev.Show();  // brings the open one up
        EXPECT_EQ(prev.Form(), form);
        // Closing destroys it even when the handler asks to keep it.
        prev.SetOnFormClose([](TComponent*, TCloseAction& a) { a = caHide; });
        // The checks come after Pump(), so they hold whether the window goes at once or from the
        // event loop.
        prev.Close();
        Pump();
        EXPECT_EQ(prev.Form(), nullptr);
        EXPECT_TRUE(prev.FormName().isEmpty());
        EXPECT_FALSE(StateOf(prev).FIsPrevFormShow);
        EXPECT_EQ(prev.ViewWidth(), 0);
    }
    // One call per round: the repeated Show() built no extra window, and caHide did not keep
    // either one alive.
    EXPECT_EQ(destroyed.size(), 2u);
}

TEST_F(Life, EscClosesWhenTheCloseButtonIsShown) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    TqvPrevBtnOptions options = prev.BtnOptions();
    // Exclude works on a copy, so `options` keeps the full set for the second half.
    prev.SetBtnOptions(TqvPrevBtnOptions(options).Exclude(boCloseBtn));
    bool asked = false;
    prev.SetOnFormCloseQuery([&](TComponent* sender, bool&) { asked = sender != nullptr; });
    {
        // The braces end the life of this reference before the next ShowWindow(); Close() destroys
        // the window it names.
        TqvPrevForm& form = ShowWindow(prev);
        // The key goes to the scroll box, not the window, so Esc has to work from a child widget.
        QTest::keyClick(form.ScrollBox1->Widget(), Qt::Key_Escape);
        Pump();
        EXPECT_FALSE(asked);
        EXPECT_TRUE(form.Visible());
        prev.Close();
        Pump();
    }
    prev.SetBtnOptions(options);
    TqvPrevForm& form = ShowWindow(prev);
    ASSERT_TRUE(form.CloseBtn->Visible());
    QTest::keyClick(form.ScrollBox1->Widget(), Qt::Key_Escape);
    Pump();
    EXPECT_TRUE(asked);
    EXPECT_EQ(prev.Form(), nullptr);
}

TEST_F(Life, AModalPreviewBlocksDisplayAndShowModalWhileShownWarns) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 3);
    // Both flags start at the opposite of what is expected, so the test fails if the timer never
    // fires.
    bool during = true;
    bool guardClear = false;
    prev.SetOnFormShow([&](TComponent* sender) {
        // ShowModal() returns only after the window closes, so the checks are queued here and run
        // inside its event loop. `sender` is captured by value because the handler has returned by
        // then.
        QTimer::singleShot(0, [&, sender] {
            during = prev.Display(2);
            guardClear = !prev.DisplayFree();
            // Ends the modal loop; without it ShowModal() below would not return.
            static_cast<TqvPrevForm*>(sender)->CloseBtnClick(sender);
        });
    });
    prev.ShowModal();
    EXPECT_FALSE(during);
    EXPECT_TRUE(guardClear);
    EXPECT_TRUE(prev.DisplayFree());
    EXPECT_EQ(prev.Form(), nullptr);
    EXPECT_TRUE(boxes_.empty());

    // Left in place, the handler would queue another close and shut the next window too.
    prev.SetOnFormShow(nullptr);
    TqvPrevForm& form = ShowWindow(prev);
    // 0 and 4 lie just outside the pages 1 to 3; a refused page leaves the current one alone.
    for (int32_t page : {0, 4}) EXPECT_FALSE(prev.Display(page)) << page;
    EXPECT_EQ(prev.PageNumber(), 1);
    EXPECT_TRUE(prev.Display(3));
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  3/3  A4"));
    // The window is already open non-modally, so this call only adds a message to boxes_ and
    // returns.
    prev.ShowModal();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].Text,
              QStringLiteral("表示中のフォームをモーダル表示で開くことはできません(矛盾)．　　"));
    EXPECT_EQ(boxes_[0].Caption, QStringLiteral("印刷プレビュー制御コンポーネント"));
}

TEST_F(Life, AFoundWindowStaysBoundAfterClosing) {
    // The test holds the form through the unique_ptr, so it can destroy it before the engine
    // further down. AddComponent() lets the engine find it by name.
    std::unique_ptr<TqvPrevForm> form(TForm::Create<TqvPrevForm>(&app_->FormOwner()));
    form->SetName(QStringLiteral("PreviewWindow"));
    app_->AddComponent(form.get());
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    // Written in lower case on purpose: the lookup ignores case.
    prev.SetFormName(QStringLiteral("previewwindow"));
    prev.Show();
    Pump();
    EXPECT_EQ(prev.Form(), form.get());
    EXPECT_TRUE(form->Visible());
    prev.Close();
    Pump();
    // A window the engine found rather than made is only hidden, and both sides keep their pointer
    // to each other.
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(prev.Form(), form.get());
    EXPECT_EQ(form->qvPrev(), &prev);

    // The window going first leaves the engine usable; so does the engine going first.
    form.reset();
    EXPECT_EQ(prev.Form(), nullptr);
    // The form name is still set, so the engine searches for it and does not make a window of its
    // own instead.
    prev.Show();
    EXPECT_EQ(prev.Form(), nullptr) << "the name finds nothing now";
    {
        // The opposite order: the engine dies in the inner block and must clear the form's pointer
        // to it. The form has no owner, hence the delete.
        auto* other = TForm::Create<TqvPrevForm>(nullptr);
        {
            WindowPrev gone(nullptr);
            other->SetqvPrev(&gone);
        }
        EXPECT_EQ(other->qvPrev(), nullptr);
        delete other;
    }
}

TEST_F(Life, ANameOfSomethingElseShowsNothingAndLeavesTheEngineUsable) {
    TComponent data(&app_->FormOwner());
    data.SetName(QStringLiteral("Settings"));
    // Found by its name, but a plain component and no preview window.
    app_->AddComponent(&data);
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    prev.SetFormName(QStringLiteral("Settings"));
    prev.Show();
    prev.ShowModal();
    EXPECT_EQ(prev.Form(), nullptr);
    // Both refused calls must release the guard, or the Show() below could not work.
    EXPECT_TRUE(prev.DisplayFree());
    prev.SetFormName(QString());
    prev.Show();
    EXPECT_NE(dynamic_cast<TqvPrevForm*>(prev.Form()), nullptr);
    app_->RemoveComponent(&data);
}

TEST_F(Life, APageRoutineThatFailsReachesTheCaller) {
    WindowPrev prev(nullptr);
    prev.SetPageCount(2);
    bool fail = true;
    // `fail` is captured by reference, so the same routine first throws and later draws.
    prev.SetProcName([&] {
        if (fail) throw std::runtime_error("page routine");
        DrawSamplePage(prev, prev.PageNumber());
    });
    // The exception passes through Show(), which must undo its work on the way: guard, form
    // pointer and shown flag are checked next.
    EXPECT_THROW(prev.Show(), std::runtime_error);
    EXPECT_TRUE(prev.DisplayFree());
    EXPECT_EQ(prev.Form(), nullptr) << "the half-built window is gone";
    EXPECT_FALSE(StateOf(prev).FIsPrevFormShow);
    fail = false;
    TqvPrevForm& form = ShowWindow(prev);
    EXPECT_TRUE(form.Image1->Visible());
    EXPECT_TRUE(prev.Display(2));
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), QStringLiteral(" Page  2/2  A4"));
}

TEST_F(Life, APdfPrinterPrintsARecordedDocumentInsteadOfShowing) {
    PrinterDescription acrobat = SamplePrinters::LaserA4();
    acrobat.Name = QStringLiteral("Adobe Acrobat PDF");
    test::UseDescribedPrinters({acrobat});
    WindowPrev prev(nullptr);
    ASSERT_TRUE(prev.AcrobatOut());
    RecordSample(prev, 2);
    std::vector<int32_t> printed;
    prev.SetOnPrint([&](TComponent*, int32_t page) { printed.push_back(page); });
    // Show() itself runs the print job, calling OnPrint once for each page in order.
    prev.Show();
    EXPECT_EQ(printed, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(prev.Form(), nullptr);
    prev.Close();
}

}  // namespace
}  // namespace qv::test
