// The form panel as a user of it sees it: forms hosted as frameless children and given back
// with their own frame, menu and style; lookups by name and caption; menu merging; the retry at
// the first paint; forms freed elsewhere.

#include "formpanel/FormPnl.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qv {
namespace {

// Hosts real forms in a panel and compares a snapshot of each form's parent, window style, border,
// menu and visibility before, during and after. The fixture shows an owner form that carries the
// panel, and makes the guest forms as separate top-level forms that it frees itself. Setting a
// form, a name or a caption on the panel leads to a swap: the old form is given back hidden, the
// new one becomes a frameless child, and its menu may join the owner's. Other tests free forms,
// the panel or its owner in unusual orders, or load the panel from text.
struct ComponentDeleter {
    void operator()(TComponent* C) const { delete C; }
};
// Deletion goes through TComponent whatever T is, so one deleter serves forms, menus and plain
// components.
template <class T>
using Owned = std::unique_ptr<T, ComponentDeleter>;

// What the panel changes on a form, as one comparable value.
struct FormState {
    // The order of the fields matters: StateOf and the expected values in the tests fill them by
    // position.
    TWinControl* parent;
    uint32_t style;
    TBorderIcons icons;
    TFormBorderStyle border;
    TMainMenu* menu;
    bool visible;
    bool operator==(const FormState&) const = default;
};

// The style is read from the window itself and not from the form's properties, so a property that
// was restored without its window style shows up. The cast makes the signed result fit for
// masking.
FormState StateOf(TForm& F) {
    return {F.Parent(),      static_cast<uint32_t>(GetWindowLongW(F, GWL_STYLE)),
            F.BorderIcons(), F.BorderStyle(),
            F.Menu(),        F.Visible()};
}

class FormPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner_.reset(TForm::Create<TForm>(nullptr));
        owner_->SetName(QStringLiteral("Owner"));
        owner_->SetClientSize(640, 480);
        // The panel belongs to the owner form and is freed with it. The later SetParent only
        // decides where it is displayed.
        panel_ = new TFormPanel(owner_.get());
        panel_->SetName(QStringLiteral("Carrier"));
        panel_->SetParent(owner_.get());
        // The expected bounds in the tests come from this size of 400 x 300.
        panel_->SetBounds(100, 0, 400, 300);
        owner_->Show();
    }

    // A top-level form with a caption bar and, when asked, a main menu of one item.
    TForm* NewForm(const QString& name, const QString& caption, bool withMenu = false,
                   bool autoMerge = false) {
        TForm* form = TForm::Create<TForm>(nullptr);
        // The form goes into the list at once, which then owns it. The pointer handed back is only
        // borrowed and dies with forms_.clear().
        forms_.emplace_back(form);
        form->SetName(name);
        form->SetCaption(caption);
        form->SetBounds(30, 40, 320, 240);
        if (withMenu) {
            // The form owns its menu, so freeing the form frees the menu too, even while another
            // form is displaying it.
            auto* menu = new TMainMenu(form);
            auto* item = new TMenuItem(menu);
            item->SetCaption(QStringLiteral("File"));
            menu->Items().Add(item);
            menu->SetAutoMerge(autoMerge);
            form->SetMenu(menu);
        }
        return form;
    }

    // Members are destroyed in reverse order: the guest forms first, then the owner with its
    // panel, and the application last. A guest still hosted at the end is therefore freed under a
    // living panel.
    TScopedApplication app_{std::make_unique<TGuiApplication>()};
    Owned<TForm> owner_;
    TFormPanel* panel_ = nullptr;
    std::vector<Owned<TForm>> forms_;
};

TEST_F(FormPanelTest, HostedFormIsAFramelessChildAndComesBackTopLevel) {
    TForm* f = NewForm(QStringLiteral("Sample"), QStringLiteral("Sample caption"), true);
    const FormState before = StateOf(*f);
    ASSERT_EQ(before.parent, nullptr);
    // Without a caption bar to begin with, the later checks that the frame goes and returns would
    // prove nothing.
    ASSERT_NE(before.style & WS_CAPTION, 0u);

    panel_->SetForm(f);
    EXPECT_EQ(panel_->Form(), f);
    EXPECT_EQ(panel_->FormName(), QStringLiteral("Sample"));
    EXPECT_EQ(panel_->FormCaption(), QStringLiteral("Sample caption"));
    const FormState hosted = StateOf(*f);
    EXPECT_EQ(hosted.parent, panel_);
    // With the visible bit masked out, exactly WS_CHILD must remain, so any caption, border or
    // system menu bit left behind fails here.
    EXPECT_EQ(hosted.style & ~WS_VISIBLE, WS_CHILD);
    EXPECT_EQ(hosted.icons, TBorderIcons{});
    EXPECT_EQ(hosted.border, bsNone);
    EXPECT_EQ(hosted.menu, nullptr);
    EXPECT_TRUE(hosted.visible);
    EXPECT_EQ(f->BoundsRect(), (TRect{1, 1, 399, 299}));  // inside the panel's raised bevel
    // This record is what the form is given back from, so it has to hold the values from before
    // the hosting and not the frameless ones.
    const TFormStyleRec& rec = panel_->OldFormStyle();
    EXPECT_EQ(rec.Menu, before.menu);
    EXPECT_EQ(rec.Parent, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(rec.WindowStyle), before.style);
    EXPECT_EQ(rec.FormStyle, fsNormal);

    // The panel follows its own size.
    panel_->SetBounds(100, 0, 300, 200);
    EXPECT_EQ(f->BoundsRect(), (TRect{1, 1, 299, 199}));

    // Hosting none gives the form back hidden, with its frame, menu and style, at its last size.
    panel_->SetForm(nullptr);
    EXPECT_EQ(panel_->Form(), nullptr);
    EXPECT_EQ(StateOf(*f),
              (FormState{nullptr, before.style, before.icons, before.border, before.menu, false}));
    // The size comes from the panel's last bounds: 300 - 2 and 200 - 2, one unit of bevel on each
    // side. It becomes the client size, with the restored frame outside it.
    EXPECT_EQ(f->ClientWidth(), 298);
    EXPECT_EQ(f->ClientHeight(), 198);
    EXPECT_EQ(panel_->FormCaption(), QString());
    EXPECT_EQ(panel_->FormName(), QString());  // none was stored
}

TEST_F(FormPanelTest, HostingTheSameFormTwiceEndsAsAfterTheFirst) {
    TForm* f = NewForm(QStringLiteral("Twice"), QStringLiteral("Twice"), true);
    const FormState before = StateOf(*f);
    panel_->SetForm(f);
    const FormState once = StateOf(*f);
    const TRect bounds = f->BoundsRect();
    panel_->SetForm(f);
    EXPECT_EQ(StateOf(*f), once);
    EXPECT_EQ(f->BoundsRect(), bounds);
    // The second call must not save the already frameless state as the old one, or the form could
    // never get its caption back.
    EXPECT_EQ(static_cast<uint32_t>(panel_->OldFormStyle().WindowStyle), before.style);
    EXPECT_EQ(panel_->OldFormStyle().Menu, before.menu);
    // A cover panel was made for each swap and is gone again.
    EXPECT_EQ(panel_->ComponentCount(), 0);
}

TEST_F(FormPanelTest, AnotherFormReleasesTheFirst) {
    TForm* first = NewForm(QStringLiteral("First"), QStringLiteral("First"));
    TForm* second = NewForm(QStringLiteral("Second"), QStringLiteral("Second"));
    const FormState firstBefore = StateOf(*first);
    panel_->SetForm(first);
    panel_->SetForm(second);
    EXPECT_EQ(panel_->Form(), second);
    // The null menu is right here because NewForm was asked for none.
    EXPECT_EQ(StateOf(*first), (FormState{nullptr, firstBefore.style, firstBefore.icons,
                                          firstBefore.border, nullptr, false}));
    EXPECT_EQ(second->Parent(), panel_);
}

TEST_F(FormPanelTest, LookupsByNameAndCaption) {
    // Neither form is ever shown by the test, so a lookup has to find hidden forms too.
    TForm* a = NewForm(QStringLiteral("A"), QStringLiteral("Same"));
    TForm* b = NewForm(QStringLiteral("B"), QStringLiteral("Same"));
    // Two open forms with the same caption: the later one in the screen's list.
    panel_->SetFormCaption(QStringLiteral("Same"));
    EXPECT_EQ(panel_->Form(), b);
    // Names are compared exactly.
    panel_->SetFormName(QStringLiteral("a"));
    // The form hosted until now is released although the new name finds nothing. The name is kept
    // all the same, unlike a caption.
    EXPECT_EQ(panel_->Form(), nullptr);
    EXPECT_EQ(panel_->FormName(), QStringLiteral("a"));
    EXPECT_EQ(panel_->FormCaption(), QString());
    panel_->SetFormName(QStringLiteral("A"));
    EXPECT_EQ(panel_->Form(), a);
    // A caption that finds nothing leaves the panel empty and is not kept.
    panel_->SetFormCaption(QStringLiteral("Nobody"));
    EXPECT_EQ(panel_->Form(), nullptr);
    EXPECT_EQ(panel_->FormCaption(), QString());
    // The failed caption lookup did not disturb the name stored before it.
    EXPECT_EQ(panel_->FormName(), QStringLiteral("A"));
    EXPECT_FALSE(a->Visible());
}

TEST_F(FormPanelTest, FormFreedElsewhereReadsAsNoneAndIsNotTouchedAgain) {
    TForm* f = NewForm(QStringLiteral("Gone"), QStringLiteral("Gone caption"), true, true);
    // Hosting by name, not by SetForm, stores the name, which is why it can still be read after
    // the form is gone.
    panel_->SetFormName(QStringLiteral("Gone"));
    ASSERT_EQ(panel_->Form(), f);
    // The owner had no menu of its own, so it took over the form's menu object itself. That makes
    // the next step a real test: the menu is freed while the owner still displays it.
    ASSERT_EQ(owner_->Menu(), panel_->OldFormStyle().Menu);
    forms_.clear();  // frees the form and its menu
    EXPECT_EQ(panel_->Form(), nullptr);
    EXPECT_EQ(panel_->FormName(), QStringLiteral("Gone"));
    EXPECT_EQ(panel_->FormCaption(), QString());
    // The owner must have let go of the menu, or it would hold a pointer to freed memory.
    EXPECT_EQ(owner_->Menu(), nullptr);
    panel_->SetupMenu();  // the menu of the form hosted last is gone as well
    TForm* next = NewForm(QStringLiteral("Next"), QStringLiteral("Next"));
    panel_->SetForm(next);
    EXPECT_EQ(panel_->Form(), next);
}

TEST_F(FormPanelTest, FormIsPlacedInsideFrameAndBevels) {
    const struct {
        int32_t borderWidth;
        TFormBorderStyle border;
        TBevelCut inner, outer;
        int32_t bevelWidth;
        // The sum of the border width, 1 for a single border, and the bevel width for each bevel
        // that is not bvNone. The first case gives 4 + 1 + 2 + 2 = 9, the last 2 + 1 = 3. A bevel
        // width of 3 adds nothing when both bevels are bvNone.
        int32_t inset;
    } cases[] = {
        {4, bsSingle, bvRaised, bvRaised, 2, 9},
        {0, bsNone, bvNone, bvNone, 3, 0},
        {0, bsNone, bvNone, bvLowered, 3, 3},
        {2, bsSingle, bvNone, bvNone, 1, 3},
    };
    TForm* f = NewForm(QStringLiteral("Inset"), QStringLiteral("Inset"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inset);
        panel_->SetBorderWidth(c.borderWidth);
        panel_->SetBorderStyle(c.border);
        panel_->SetBevelInner(c.inner);
        panel_->SetBevelOuter(c.outer);
        panel_->SetBevelWidth(c.bevelWidth);
        EXPECT_EQ(BorderInset(*panel_), c.inset);
        // From the second round on the form is already hosted, so setting it again also has to
        // place it by the new inset.
        panel_->SetForm(f);
        // For an inset of 9 in the 400 x 300 panel this is 9, 9, 391, 291.
        EXPECT_EQ(f->BoundsRect(), (TRect{c.inset, c.inset, 400 - c.inset, 300 - c.inset}));
    }
}

TEST_F(FormPanelTest, MenusMergeOnlyWithAutoMerge) {
    const struct {
        bool autoMerge;
        bool ownerMenu;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoMerge << c.ownerMenu);
        // This menu has no owner and lives for one round only; with no owner menu wanted, SetMenu
        // below receives null.
        Owned<TMainMenu> ownMenu(c.ownerMenu ? new TMainMenu(nullptr) : nullptr);
        owner_->SetMenu(ownMenu.get());
        TForm* f = NewForm(QStringLiteral("M"), QStringLiteral("M"), true, c.autoMerge);
        // Read before hosting, because the form's own Menu is null while it is hosted.
        TMainMenu* menu = f->Menu();

        panel_->SetForm(f);
        EXPECT_EQ(f->Menu(), nullptr);
        if (!c.autoMerge) {
            EXPECT_EQ(owner_->Menu(), ownMenu.get());
            if (ownMenu) {
                EXPECT_TRUE(ownMenu->MergedMenus().empty());
            }
        } else if (!c.ownerMenu) {
            // With nothing to merge into, the form's menu becomes the owner's menu directly.
            EXPECT_EQ(owner_->Menu(), menu);
        } else {
            // With a menu of its own the owner keeps it, and the form's menu is merged into that
            // one.
            EXPECT_EQ(owner_->Menu(), ownMenu.get());
            EXPECT_EQ(ownMenu->MergedMenus(), std::vector<TMainMenu*>{menu});
        }

        panel_->SetForm(nullptr);
        EXPECT_EQ(f->Menu(), menu);
        EXPECT_EQ(owner_->Menu(), ownMenu.get());
        if (ownMenu) {
            EXPECT_TRUE(ownMenu->MergedMenus().empty());
        }
        // The owner lets go of the menu before ownMenu is destroyed at the end of the round.
        // Clearing the forms then frees the name "M" for the next one.
        owner_->SetMenu(nullptr);
        forms_.clear();
    }
}

TEST_F(FormPanelTest, StoredNameOfALaterFormIsHostedAtTheFirstPaint) {
    // The text below names TFormPanel, and the reader can create it only once the class is
    // registered.
    RegisterFormPanelClass();
    // As a local this host is destroyed before the fixture's forms, so its panel goes while the
    // guest is still alive.
    Owned<TForm> loaded(TForm::Create<TForm>(nullptr));
    ComponentFromText(QStringLiteral("object Host: TForm\n"
                                     "  ClientWidth = 500\n"
                                     "  ClientHeight = 400\n"
                                     "  object Stored: TFormPanel\n"
                                     "    Align = alClient\n"
                                     "    FormName = 'Later'\n"
                                     "  end\n"
                                     "end\n"),
                      *loaded);
    auto* stored = dynamic_cast<TFormPanel*>(loaded->FindComponent(QStringLiteral("Stored")));
    ASSERT_NE(stored, nullptr);
    // No form of that name exists yet: the load succeeds, the panel stays empty and the name waits
    // for a later try.
    EXPECT_EQ(stored->Form(), nullptr);
    EXPECT_EQ(stored->FormName(), QStringLiteral("Later"));

    TForm* later = NewForm(QStringLiteral("Later"), QStringLiteral("Later"));
    EXPECT_EQ(stored->Form(), nullptr);  // nothing happens before the panel paints
    loaded->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(loaded->Widget()));
    // A paint is asked for explicitly, so the check does not hang on whether the first exposure
    // already painted the panel.
    stored->Repaint();
    EXPECT_EQ(stored->Form(), later);
    EXPECT_EQ(later->Parent(), stored);
}

TEST_F(FormPanelTest, OwnerThatIsNoFormFailsOnlyWhereMenusMerge) {
    Owned<TComponent> holder(new TComponent(nullptr));
    // Owner and parent differ on purpose: the parent gives the panel a place on a form, while
    // menus are merged into the owner, which here is no form.
    auto* orphan = new TFormPanel(holder.get());
    orphan->SetParent(owner_.get());
    orphan->SetBounds(0, 0, 200, 100);
    TForm* plain = NewForm(QStringLiteral("Plain"), QStringLiteral("Plain"), true, false);
    orphan->SetForm(plain);  // a menu without AutoMerge needs no owner form
    EXPECT_EQ(orphan->Form(), plain);

    TForm* merging = NewForm(QStringLiteral("Merging"), QStringLiteral("Merging"), true, true);
    // A menu with AutoMerge needs the owner as a form, and that cast throws.
    EXPECT_THROW(orphan->SetForm(merging), EInvalidCast);
    EXPECT_EQ(orphan->ComponentCount(), 0);  // the cover panel is freed on that path too
    EXPECT_THROW(orphan->SetupMenu(), EInvalidCast);
}

TEST_F(FormPanelTest, DestroyingThePanelGivesTheFormBack) {
    TForm* f = NewForm(QStringLiteral("Kept"), QStringLiteral("Kept"), true);
    const FormState before = StateOf(*f);
    panel_->SetForm(f);
    // Deleted by hand ahead of its owner, so the panel has to leave the owner's list of components
    // or it would be freed twice.
    delete panel_;
    panel_ = nullptr;
    EXPECT_EQ(StateOf(*f),
              (FormState{nullptr, before.style, before.icons, before.border, before.menu, false}));
    EXPECT_TRUE(FormIsOpen(f));
}

TEST_F(FormPanelTest, DesigningOnlyStoresTheValues) {
    TForm* f = NewForm(QStringLiteral("Design"), QStringLiteral("Design"));
    // Set first, because the same two assignments would host the form outside design mode.
    panel_->SetDesigning(true);
    panel_->SetFormName(QStringLiteral("Design"));
    panel_->SetFormCaption(QStringLiteral("Design"));
    EXPECT_EQ(panel_->Form(), nullptr);
    EXPECT_EQ(panel_->FormName(), QStringLiteral("Design"));
    EXPECT_EQ(panel_->FormCaption(), QStringLiteral("Design"));
    EXPECT_EQ(f->Parent(), nullptr);
    // Stored in this order; empty values are not.
    const QString text = ComponentToText(*panel_);
    EXPECT_LT(text.indexOf(QStringLiteral("FormName = 'Design'")),
              text.indexOf(QStringLiteral("FormCaption = 'Design'")));
}

}  // namespace
}  // namespace qv
