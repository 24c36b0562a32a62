// How the engine drives its preview window, seen through a fake window driver.

#include "engine/qvPrev_p.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <new>

namespace qv::test {
namespace {

// A window as the fake driver sees it.
class FakeForm : public TComponent {
  public:
    // AOwner decides who frees the window: the driver passes the engine, while tests that keep a
    // window on the stack pass null so that nothing else deletes it.
    FakeForm(TComponent* AOwner, bool Preview) : TComponent(AOwner), preview(Preview) {}
    bool preview;
    bool visible = false;
    int shows = 0;
    int draws = 0;
    TCustomqvPrev* bound = nullptr;
};

class FakeDriver : public IqvPrevFormDriver {
  public:
    // The cast yields null both for a null pointer and for a component of another type, so either
    // one answers false instead of failing.
    bool IsWindow(const TComponent* c) const override {
        return dynamic_cast<const FakeForm*>(c) != nullptr;
    }
    bool IsPreviewForm(const TComponent* c) const override {
        const auto* f = dynamic_cast<const FakeForm*>(c);
        return f != nullptr && f->preview;
    }
    // The engine becomes the owner, which is why the raw pointer is not kept here. The counter
    // lets tests tell a new window from a reused one; windows the tests build themselves are not
    // counted.
    TComponent* CreatePreviewForm(TCustomqvPrev& Owner) override {
        auto* form = new FakeForm(&Owner, true);
        form->SetName(QStringLiteral("qvPrevForm"));
        ++created;
        return form;
    }
    void BindPreviewForm(TComponent* Form, TCustomqvPrev* Prev) override {
        static_cast<FakeForm*>(Form)->bound = Prev;
    }
    bool Visible(const TComponent* Form) const override {
        return static_cast<const FakeForm*>(Form)->visible;
    }
    void Show(TComponent* Form) override {
        auto* f = static_cast<FakeForm*>(Form);
        // Throws before visible and shows are touched, so after a failed call any change in
        // visible must come from another driver call such as Hide.
        if (failShow) throw EInvalidGraphic(QStringLiteral("page"));
        f->visible = true;
        ++f->shows;
    }
    void Hide(TComponent* Form) override { static_cast<FakeForm*>(Form)->visible = false; }
    void ShowModal(TComponent* Form) override {
        static_cast<FakeForm*>(Form)->visible = true;
        // The callback takes the place of the user's actions while the modal window is open, and
        // runs with visible already true. If it throws, the line that resets visible is skipped
        // and the exception reaches the engine, as from a window that failed midway.
        if (duringModal) duringModal();
        static_cast<FakeForm*>(Form)->visible = false;
    }
    void DrawMetaImage(TComponent* Form) override { ++static_cast<FakeForm*>(Form)->draws; }
    void CloseBtnClick(TComponent*) override { ++closeClicks; }
    void CloseWindow(TComponent*) override { ++plainCloses; }
    void PrintBtnClick(TComponent*, TComponent* Sender) override { printSender = Sender; }
    void SetImageVisible(TComponent*, bool Image, bool Shade) override {
        imageCalls.push_back({Image, Shade});
    }

    int created = 0;
    int closeClicks = 0;
    int plainCloses = 0;
    TComponent* printSender = nullptr;
    // One pair per call, image first and shade second, in call order, so a test can check both the
    // values and how many calls were made.
    std::vector<std::pair<bool, bool>> imageCalls;
    std::function<void()> duringModal;
    bool failShow = false;
};

class WindowTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The engine gets a pointer to a fixture member. TearDown therefore withdraws it before
        // the fixture is destroyed, and before the base class takes its own set-up down.
        SetPrevFormDriver(&driver_);
    }
    void TearDown() override {
        SetPrevFormDriver(nullptr);
        EngineTest::TearDown();
    }
    FakeDriver driver_;
};

TEST_F(WindowTest, ShowCreatesAnOwnWindowOnce) {
    ProbePrev prev(nullptr);
    prev.SetName(QStringLiteral("qvPrev1"));
    prev.Show();
    ASSERT_NE(prev.Form(), nullptr);
    auto* form = static_cast<FakeForm*>(prev.Form());
    EXPECT_EQ(form->Owner(), &prev);
    EXPECT_EQ(form->bound, &prev);
    // The name is the driver's "qvPrevForm" joined by two underscores to the engine's own name, so
    // it depends on SetName having run before Show.
    EXPECT_EQ(prev.FormName(), QStringLiteral("qvPrevForm__qvPrev1"));
    EXPECT_TRUE(StateOf(prev).FAutoCreateForm);
    EXPECT_TRUE(StateOf(prev).FIsPrevFormShow);
    prev.Show();
    EXPECT_EQ(driver_.created, 1);
    // The second Show goes to the driver again but reuses the window, hence two shows against one
    // creation.
    EXPECT_EQ(form->shows, 2);

    // The window going away without being closed clears the engine's reference, and the
    // next Show makes a new one.
    delete form;
    EXPECT_EQ(prev.Form(), nullptr);
    EXPECT_FALSE(StateOf(prev).FIsPrevFormShow);
    EXPECT_TRUE(prev.FormName().isEmpty());
    prev.Show();
    EXPECT_EQ(driver_.created, 2);
    ASSERT_NE(prev.Form(), nullptr);
    EXPECT_EQ(static_cast<FakeForm*>(prev.Form())->shows, 1);
}

TEST_F(WindowTest, ShowModalWhileShownWarns) {
    ProbePrev prev(nullptr);
    prev.Show();
    // The window from Show is still up, so this call is expected to end in one warning box,
    // captured in app_->Boxes, and not in an exception.
    prev.ShowModal();
    ASSERT_EQ(app_->Boxes.size(), 1u);
    EXPECT_EQ(app_->Boxes[0].Text,
              QStringLiteral("表示中のフォームをモーダル表示で開くことはできません(矛盾)．　　"));
    EXPECT_EQ(app_->Boxes[0].Caption, QStringLiteral("印刷プレビュー制御コンポーネント"));
    EXPECT_EQ(app_->Boxes[0].Flags, MB_ICONWARNING | MB_OK);
}

TEST_F(WindowTest, ModalPreviewBlocksDisplayAndFreesItsWindow) {
    ProbePrev prev(nullptr);
    // BeginDoc and NewPage make two pages, so page 2 is in range and the refusal below can only
    // come from the modal state.
    prev.BeginDoc();
    prev.NewPage();
    prev.EndDoc();
    // Starts as true so that the later check also proves the callback ran: a callback that was
    // never called would leave it true and fail the test.
    bool displayed = true;
    driver_.duringModal = [&] { displayed = prev.Display(2); };
    prev.ShowModal();
    EXPECT_FALSE(displayed);
    EXPECT_EQ(prev.Form(), nullptr);
    EXPECT_TRUE(prev.FormName().isEmpty());
}

TEST_F(WindowTest, FormNameFindsAnApplicationWindowInAnyCase) {
    FakeForm found(nullptr, true);
    found.SetName(QStringLiteral("PreviewForm"));
    app_->AddComponent(&found);
    ProbePrev prev(nullptr);
    prev.SetFormName(QStringLiteral("PREVIEWFORM"));
    prev.Show();
    EXPECT_EQ(prev.Form(), &found);
    EXPECT_EQ(found.bound, &prev);
    EXPECT_TRUE(found.visible);
    // Finding a window by name must not create one as well; the name differs from the registered
    // one only in case.
    EXPECT_EQ(driver_.created, 0);

    ProbePrev unknown(nullptr);
    // A name that matches nothing leaves the engine without a window. It does not fall back to
    // creating one, unlike an engine whose form name was never set.
    unknown.SetFormName(QStringLiteral("Nothing"));
    unknown.Show();
    EXPECT_EQ(unknown.Form(), nullptr);
    EXPECT_FALSE(StateOf(unknown).FIsPrevFormShow);
    // The window is a local of this test while app_ belongs to the fixture, so it is taken off the
    // application's list before it goes out of scope.
    app_->RemoveComponent(&found);
    prev.SetForm(nullptr);
}

TEST_F(WindowTest, DisplayOnlyForAVisiblePageInRange) {
    ProbePrev prev(nullptr);
    EXPECT_FALSE(prev.Display(1)) << "no window";
    prev.BeginDoc();
    prev.NewPage();
    prev.EndDoc();
    prev.Show();
    auto* form = static_cast<FakeForm*>(prev.Form());
    // The document has two pages, so 0 and 3 are the nearest values outside the range on either
    // side. A refused call must leave the current page at 1.
    for (int32_t page : {0, 3}) {
        EXPECT_FALSE(prev.Display(page));
        EXPECT_EQ(prev.PageNumber(), 1);
    }
    EXPECT_TRUE(prev.Display(2));
    EXPECT_EQ(prev.PageNumber(), 2);
    // Counts the one accepted Display; neither the refused calls nor Show itself may add a draw.
    EXPECT_EQ(form->draws, 1);

    // Three setter calls are expected to reach the driver as two. Changing the shade while the
    // image is hidden sends nothing by itself; the new value travels with the call that shows the
    // image again.
    prev.SetImageVisible(false);
    prev.SetImageShade(false);
    prev.SetImageVisible(true);
    EXPECT_EQ(driver_.imageCalls,
              (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}}));
    EXPECT_EQ(form->draws, 2) << "showing the image again redraws the page";

    prev.ExecutePrint();
    EXPECT_EQ(driver_.printSender, &prev);
    prev.Close();
    EXPECT_EQ(driver_.closeClicks, 1);
}

TEST_F(WindowTest, AFailedShowLetsTheWindowGoAndTheNextShowTriesAgain) {
    ProbePrev prev(nullptr);
    driver_.failShow = true;
    // The engine made this window itself, so a failed Show has to drop both the window and the
    // generated name. A name left behind would make the next Show search for a window that is
    // gone.
    EXPECT_THROW(prev.Show(), EInvalidGraphic);
    EXPECT_EQ(prev.Form(), nullptr);
    EXPECT_TRUE(prev.FormName().isEmpty());
    EXPECT_FALSE(StateOf(prev).FIsPrevFormShow);
    driver_.failShow = false;
    prev.Show();
    ASSERT_NE(prev.Form(), nullptr);
    EXPECT_TRUE(static_cast<FakeForm*>(prev.Form())->visible);
    EXPECT_TRUE(StateOf(prev).FIsPrevFormShow);

    // A window found by name is hidden instead and stays bound.
    FakeForm found(nullptr, true);
    found.SetName(QStringLiteral("Found"));
    app_->AddComponent(&found);
    ProbePrev named(nullptr);
    named.SetFormName(QStringLiteral("Found"));
    driver_.failShow = true;
    // Set by hand because the failing Show never sets it: only a Hide from the engine can turn it
    // false again.
    found.visible = true;
    EXPECT_THROW(named.Show(), EInvalidGraphic);
    EXPECT_FALSE(found.visible);
    EXPECT_EQ(named.Form(), &found);
    app_->RemoveComponent(&found);
    named.SetForm(nullptr);
}

// A window of the application's own that fails while shown modally: every failure ends as a
// closed window does, with no view size left and the engine free to show again.
TEST_F(WindowTest, AFailingModalWindowEndsAsAClosedOne) {
    const struct {
        const char* what;
        std::function<void()> fail;
    } failures[] = {
        {"toolkit error", [] { throw EInvalidGraphic(QStringLiteral("page")); }},
        {"standard exception", [] { throw std::bad_alloc(); }},
        {"anything else", [] { throw 42; }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        // Not a preview form, so IsWindow accepts it and IsPreviewForm does not: the engine meets
        // it as an ordinary window of the application.
        FakeForm own(nullptr, false);
        ProbePrev prev(nullptr);
        prev.SetForm(&own);
        // Both sizes start non-zero, so the zeros expected afterwards show that the failure path
        // reset them.
        prev.SetViewWidth(320);
        prev.SetViewHeight(240);
        // The three cases need ever wider handlers: the thrown int derives from no exception
        // class, so only a catch-all can stop it.
        driver_.duringModal = f.fail;
        EXPECT_NO_THROW(prev.ShowModal());
        EXPECT_EQ(prev.ViewWidth(), 0);
        EXPECT_EQ(prev.ViewHeight(), 0);
        driver_.duringModal = nullptr;
        // A second modal run tests the engine's state: had the failure left it marked as shown,
        // this call would put up the warning box that ShowModalWhileShownWarns expects.
        prev.ShowModal();
        EXPECT_TRUE(app_->Boxes.empty()) << "not taken for a window still shown";
        prev.SetForm(nullptr);
    }
}

TEST_F(WindowTest, WithoutARegisteredWindowShowRaisesSayingWhatToLink) {
    // Undoes the registration made in SetUp. TearDown clears it once more, which changes nothing.
    SetPrevFormDriver(nullptr);
    ProbePrev prev(nullptr);
    for (auto show : {&TCustomqvPrev::Show, &TCustomqvPrev::ShowModal}) {
        try {
            (prev.*show)();
            // Records the failure without leaving the loop, so ShowModal is still tried when Show
            // did not throw.
            ADD_FAILURE() << "showed nothing without saying so";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("No preview window type is registered: link "
                                                  "the window library (Qv::qv_window), which "
                                                  "registers TqvPrevForm"));
        }
    }
    // Unlike the two show calls, Close has to work with no driver registered: nothing is open, so
    // it must neither throw nor put up a box.
    prev.Close();
    EXPECT_EQ(prev.Form(), nullptr);
    EXPECT_FALSE(StateOf(prev).FIsPrevFormShow);
    EXPECT_TRUE(app_->Boxes.empty());
}

}  // namespace
}  // namespace qv::test
