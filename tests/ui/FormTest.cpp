// Forms: close query and close actions, the modal loop, window style, the move lock, the
// showing-changed hook, resize limits and the screen's list of forms.

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace qv {
namespace {

TEST(Form, CloseActions) {
    struct Case {
        TCloseAction action;
        bool visibleAfter;
        bool alive;
    };
    for (const Case c : {Case{caNone, true, true}, Case{caHide, false, true},
                         Case{caFree, false, false}, Case{caMinimize, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // Created with new because caFree makes the form delete itself; the loop deletes it only
        // in the other cases.
        auto* form = new TForm(nullptr);
        // The QPointer turns null when the widget is destroyed, so the test can ask whether the
        // form is gone without touching a pointer that may no longer be valid.
        QPointer<QWidget> widget = form->Widget();
        form->OnClose = [&](TComponent*, TCloseAction& a) {
            EXPECT_EQ(a, caHide);  // the default offered
            a = c.action;
        };
        form->Show();
        form->Close();
        QCoreApplication::processEvents();  // a freed form goes once queued events ran
        EXPECT_EQ(!widget.isNull(), c.alive);
        if (!c.alive) continue;
        // A minimised window still counts as visible in Qt, so caMinimize expects true here and is
        // told apart by the window state.
        EXPECT_EQ(form->Widget()->isVisible(), c.visibleAfter);
        if (c.action == caMinimize) {
            EXPECT_EQ(form->WindowState(), wsMinimized);
        }
        delete form;
    }
}

TEST(Form, CloseQueryCanRefuseAndTheWindowButtonAsksToo) {
    TForm form(nullptr);
    bool allow = false;
    int closes = 0;
    form.OnCloseQuery = [&](TComponent*, bool& can) { can = allow; };
    form.OnClose = [&](TComponent*, TCloseAction&) { ++closes; };
    form.Show();
    form.Close();
    EXPECT_TRUE(form.Widget()->isVisible());
    // Closing the widget directly has to go through the same question as Close(), or the user
    // could get round a refusal.
    form.Widget()->close();  // the window system's close button
    EXPECT_TRUE(form.Widget()->isVisible());
    // OnClose is called only after the query has allowed closing, so two refusals leave the count
    // at 0.
    EXPECT_EQ(closes, 0);
    allow = true;
    form.Widget()->close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(closes, 1);
}

// QApplication::quit closes every window first; the form's own close decides, once per window.
TEST(Form, ApplicationQuitEndsTheLoopUnlessAFormStaysOpen) {
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        TForm open(nullptr);
        TForm hidden(nullptr);
        int queries = 0;
        int hiddenQueries = 0;
        open.OnCloseQuery = [&](TComponent*, bool& can) {
            ++queries;
            can = allow;
        };
        hidden.OnCloseQuery = [&](TComponent*, bool&) { ++hiddenQueries; };
        // Showing and hiding gives this form a window that exists but is not visible. Quitting
        // must not ask it.
        hidden.Show();
        hidden.Hide();
        open.Show();
        bool ended = false;
        // The quit is queued so that it runs inside exec() below rather than before the loop has
        // started.
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        // A quit that a form refused leaves the loop running: end it from outside.
        QTimer::singleShot(200, [&] {
            if (!ended) QCoreApplication::exit(7);
        });
        const int code = QCoreApplication::exec();
        ended = true;
        // The code 7 comes only from the timer's exit, so it shows that quit itself did not end
        // the loop.
        EXPECT_EQ(code, allow ? 0 : 7);
        EXPECT_EQ(queries, 1);
        EXPECT_EQ(hiddenQueries, 0);
        EXPECT_EQ(open.Visible(), !allow);
    }
}

TEST(Form, AWindowMadeOnAnotherThreadIsRefused) {
    QString message;
    std::thread worker([&] {
        // The exception is caught inside the thread, because one that leaves a thread function
        // ends the whole program.
        try {
            TForm form(nullptr);
        } catch (const EInvalidOperation& e) {
            message = e.Message();
        }
    });
    // After the join the worker has finished with the message, so it can be read here without a
    // lock. It stays empty if nothing was thrown, and the check then fails.
    worker.join();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Windows and controls belong to the GUI thread")))
        << message.toStdString();
}

TEST(Form, ShowModalReturnsTheButtonsResult) {
    TForm form(nullptr);
    auto& ok = *new TButton(&form);
    ok.SetParent(&form);
    ok.SetModalResult(mrOk);
    int queries = 0;
    // The count is raised before the comparison: the first query gives 1 > 1, a refusal, and the
    // second gives 2 > 1.
    form.OnCloseQuery = [&](TComponent*, bool& can) { can = ++queries > 1; };  // refuses once
    // ShowModal does not return until the form closes, so the clicks are queued beforehand and run
    // inside its loop.
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), form.Widget());
        QTest::mouseClick(ok.Widget(), Qt::LeftButton);  // refused: the loop goes on
        // The second click is queued again so that it arrives after the first has been fully
        // handled and the loop has carried on.
        QTimer::singleShot(0, [&] { QTest::mouseClick(ok.Widget(), Qt::LeftButton); });
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Close inside the loop answers mrCancel; a visible form cannot go modal.
    QTimer::singleShot(0, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    form.Show();
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST(Form, AHandlerThatRaisesEndsTheModalStateAndTheNextShowModalWorks) {
    TForm form(nullptr);
    form.OnShow = [](TComponent*) { throw EInvalidOperation(QStringLiteral("not now")); };
    // The exception has to travel out of ShowModal to the caller, and the modal state has to be
    // undone on the way.
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
    EXPECT_FALSE(form.Modal());
    form.SetModalResult(mrOk);  // no loop to end
    // The failed show may have left the form visible, and a visible form cannot go modal.
    form.Hide();
    form.OnShow = nullptr;
    QTimer::singleShot(0, [&] { form.SetModalResult(mrYes); });
    // mrYes rather than mrOk shows that the result set while no loop was running is not carried
    // into this one.
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_FALSE(form.Modal());
}

TEST(Form, WindowStyleIsReplacedAndRestoredUnchanged) {
    TForm host(nullptr);
    auto& panel = *new TPanel(&host);
    panel.SetParent(&host);
    TForm form(nullptr);
    form.SetBorderIcons(TBorderIcons{biSystemMenu});
    // Kept so that the end of the test can put back exactly this value. WS_VISIBLE is not part of
    // it, as the form has not been shown.
    const int32_t own = GetWindowLongW(form, GWL_STYLE);
    EXPECT_EQ(static_cast<uint32_t>(own),
              WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU);

    form.SetBorderIcons({});
    form.SetBorderStyle(bsNone);
    form.SetParent(&panel);
    // SetWindowLongW returns the style in force before the call: with no icons, no border and a
    // parent, that is the two clip bits and WS_CHILD.
    EXPECT_EQ(SetWindowLongW(form, GWL_STYLE, static_cast<int32_t>(WS_CHILD)),
              static_cast<int32_t>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD));
    // The new value replaces the old one completely, so the clip bits are gone.
    EXPECT_EQ(GetWindowLongW(form, GWL_STYLE), static_cast<int32_t>(WS_CHILD));
    EXPECT_FALSE(form.Widget()->isWindow());
    EXPECT_EQ(form.Widget()->parentWidget(), panel.Widget());
    form.Show();
    // Showing adds WS_VISIBLE to the replaced style without bringing the earlier bits back.
    EXPECT_EQ(GetWindowLongW(form, GWL_STYLE), static_cast<int32_t>(WS_CHILD | WS_VISIBLE));
    form.Hide();

    form.SetBorderIcons(TBorderIcons{biSystemMenu});
    form.SetBorderStyle(bsSizeable);
    // Undoes the embedding: icons and border first, then the parent, and the saved style last, so
    // that it is written to a top-level window again.
    form.SetParent(nullptr);
    SetWindowLongW(form, GWL_STYLE, own);
    EXPECT_EQ(GetWindowLongW(form, GWL_STYLE), own);
    EXPECT_TRUE(form.Widget()->isWindow());
}

class TFixedForm : public TForm {
  public:
    using TForm::TForm;
    bool CanMove = false;
    QStringList Steps;
    void HandleSysCommand(TWMSysCommand& Message) override {
        // The low four bits of a system command are used by the system itself, so they are masked
        // off before comparing: 0xF012 & 0xFFF0 gives 0xF010, which is SC_MOVE.
        if (!CanMove && (Message.CmdType & 0xFFF0) == SC_MOVE) {
            // Returning without calling the base swallows the command, so the move does not
            // happen.
            Message.Result = 0;
            return;
        }
        TForm::HandleSysCommand(Message);
    }
    void HandleShowingChanged() override {
        // Visible() already has its new value here while the widget has not followed yet. The base
        // call in between runs OnShow or OnHide and changes the widget, so the second step asks
        // the widget instead.
        Steps << (Visible() ? "before show" : "before hide");
        TForm::HandleShowingChanged();
        Steps << (Widget()->isVisible() ? "after show" : "after hide");
    }
};

TEST(Form, RefusedMoveKeepsThePlace) {
    TFixedForm form(nullptr);
    form.SetBounds(100, 120, 300, 200);
    form.Show();
    form.Widget()->move(300, 320);  // as the window system does when the caption is dragged
    // Lets the events of the move run, so that the position is checked after the form has reacted.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Left(), 100);
    EXPECT_EQ(form.Top(), 120);
    form.CanMove = true;
    form.Widget()->move(300, 320);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Left(), 300);
    form.SetBounds(50, 60, 300, 200);  // code may always move it
    EXPECT_EQ(form.Left(), 50);
}

// As the preview window embeds itself when it is about to show.
class TEmbeddingForm : public TForm {
  public:
    using TForm::TForm;
    TWinControl* Host = nullptr;
    // Starts as true, so the test also fails if OnShow never runs.
    bool ShownBeforeOnShow = true;
    void HandleShowingChanged() override {
        if (Visible() && Host != nullptr) {
            // Parent and alignment are set before the base call, so the widget is already a child
            // when it is first shown and never appears as a window of its own. On hiding,
            // Visible() is false and nothing is changed.
            SetParent(Host);
            SetAlign(alClient);
        }
        TForm::HandleShowingChanged();
    }
};

TEST(Form, EmbeddingWhileShowingShowsOnlyAfterTheShowEvent) {
    TForm host(nullptr);
    host.SetClientSize(400, 300);
    auto& panel = *new TPanel(&host);
    panel.SetParent(&host);
    panel.SetAlign(alClient);
    // Without the bevel the panel has no inset, so the embedded form can fill the full 400 x 300
    // checked at the end.
    panel.SetBevelOuter(bvNone);
    host.Show();
    TEmbeddingForm form(nullptr);
    form.Host = &panel;
    // isHidden tells whether this widget itself has been shown; isVisible would depend on its
    // ancestors as well.
    form.OnShow = [&](TComponent*) { form.ShownBeforeOnShow = !form.Widget()->isHidden(); };
    form.Show();
    EXPECT_FALSE(form.ShownBeforeOnShow);
    EXPECT_TRUE(form.Widget()->isVisible());
    EXPECT_EQ(form.Parent(), &panel);
    EXPECT_EQ(form.Widget()->geometry(), QRect(0, 0, 400, 300));
}

TEST(Form, ShowingChangedWrapsTheShowEvent) {
    TFixedForm form(nullptr);
    form.OnShow = [&](TComponent*) { form.Steps << "OnShow"; };
    form.OnHide = [&](TComponent*) { form.Steps << "OnHide"; };
    form.Show();
    form.Hide();
    EXPECT_EQ(form.Steps, (QStringList{"before show", "OnShow", "after show", "before hide",
                                       "OnHide", "after hide"}));
}

TEST(Form, CanResizeLimitsCodeAndUser) {
    TForm form(nullptr);
    // The handler changes the proposed size through its references: 200 x 500 becomes 350 x 500,
    // as only the width is below the minimum.
    form.OnCanResize = [](TComponent*, int32_t& w, int32_t& h, bool&) {
        w = std::max(w, 350);
        h = std::max(h, 350);
    };
    form.SetBounds(0, 0, 200, 500);
    EXPECT_EQ(form.Width(), 350);
    EXPECT_EQ(form.Height(), 500);
    form.Show();
    EXPECT_EQ(form.Width(), 350);  // the frame does not change the outer size
    // Measured rather than assumed, since the height of the frame depends on the platform.
    const int frame = form.Height() - form.ClientHeight();
    // QWidget::resize sets the size without the frame while Height() includes it, hence 400 +
    // frame below. The width of 100 is raised to 350.
    form.Widget()->resize(100, 400);  // the user drags the frame
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Width(), 350);
    EXPECT_EQ(form.Height(), 400 + frame);
}

TEST(Form, ScreenCentrePlacesTheOuterBoundsOnFirstShow) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    form.SetPosition(poScreenCenter);
    form.Show();
    // The full screen geometry is used, not the area left free by task bars. On a screen 800 wide
    // the form would start at (800 - 300) / 2 = 250.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.Left(), (screen.width() - 300) / 2);
    EXPECT_EQ(form.Top(), (screen.height() - 200) / 2);
    EXPECT_EQ(form.Width(), 300);
    form.Hide();
    form.SetBounds(10, 20, 300, 200);
    form.Show();  // only the first show places it
    EXPECT_EQ(form.Left(), 10);
}

TEST(Form, ScreenListsFormsInCreationOrderAndMainFormEndsTheRun) {
    TScopedApplication services(std::make_unique<TGuiApplication>());
    TGuiApplication& app = *GuiApplication();
    // Forms that already exist in the process stay in the list, so all counts and indexes are
    // taken relative to this number.
    const int before = Screen().FormCount();
    TForm* first = nullptr;
    TForm* second = nullptr;
    // CreateForm fills in the pointer passed to it. The first form created this way becomes the
    // main form, so the order of these two calls matters.
    app.CreateForm(first);
    app.CreateForm(second);
    ASSERT_EQ(Screen().FormCount(), before + 2);
    EXPECT_EQ(Screen().Forms(before), first);
    EXPECT_EQ(Screen().Forms(before + 1), second);
    EXPECT_EQ(app.MainForm(), first);
    EXPECT_EQ(app.Components(), (std::vector<TComponent*>{first, second}));
    // Run() blocks until the application ends, so the check and the close are queued to run inside
    // its loop. The main form is visible by then although the test never calls Show.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(first->Widget()->isVisible());
        first->Close();
    });
    app.Run();  // returns because the main form closed
    EXPECT_TRUE(app.Terminated());
    delete second;
    // One form is left on the list: closing the main form ended the run but did not delete it.
    EXPECT_EQ(Screen().FormCount(), before + 1);
}

}  // namespace
}  // namespace qv
