// TFormPanel: hosting a form inside the panel and giving it back.

#include "formpanel/FormPnl.h"

#include "platform/ui/Screen.h"

#include <memory>
#include <mutex>

namespace qv {

namespace {

// Frees the cover panel on every path out of HostForm.
struct ComponentDeleter {
    void operator()(TComponent* Component) const { delete Component; }
};

}  // namespace

// Each panel's constructor calls this, so the once flag keeps the class from being registered
// again.
void RegisterFormPanelClass() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterClass<TFormPanel>(); });
}

// Pointers are compared and F is never dereferenced, so a pointer to a form already freed can be
// tested.
bool FormIsOpen(const TForm* F) {
    if (F == nullptr) return false;
    TScreen& screen = Screen();
    for (int i = 0; i < screen.FormCount(); ++i)
        if (screen.Forms(i) == F) return true;
    return false;
}

namespace {

// The last open form whose Key equals Text; the walk goes through the whole list.
template <class KeyOf>
TForm* FindLastForm(const QString& Text, KeyOf Key) {
    TForm* found = nullptr;
    TScreen& screen = Screen();
    for (int i = 0; i < screen.FormCount(); ++i)
        if (Key(*screen.Forms(i)) == Text) found = screen.Forms(i);
    return found;
}

}  // namespace

TForm* FindFormByName(const QString& Text) {
    return FindLastForm(Text, [](const TForm& F) { return F.Name(); });
}

TForm* FindFormByCaption(const QString& Text) {
    return FindLastForm(Text, [](const TForm& F) { return F.Caption(); });
}

void SaveFormStyle(TForm& F, TFormStyleRec& Rec) {
    Rec.BorderIcons = F.BorderIcons();
    Rec.BorderStyle = F.BorderStyle();
    // Recorded as normal whatever the form has, so a release does not bring another form style
    // back.
    Rec.FormStyle = fsNormal;
    Rec.Menu = F.Menu();
    Rec.WindowStyle = GetWindowLongW(F, GWL_STYLE);
    Rec.Parent = F.Parent();
}

void ApplyPanelStyle(TForm& F, TFormPanel& Panel) {
    F.SetBorderIcons(TBorderIcons{});
    F.SetBorderStyle(bsNone);
    F.SetFormStyle(fsNormal);
    F.SetMenu(nullptr);
    F.SetParent(&Panel);
    // This replaces the whole style, clearing the frame and visible bits too, so HostForm has to
    // call Show afterwards.
    SetWindowLongW(F, GWL_STYLE, static_cast<int32_t>(WS_CHILD));
}

void RestoreFormStyle(TForm& F, const TFormStyleRec& Rec) {
    F.SetBorderIcons(Rec.BorderIcons);
    F.SetBorderStyle(Rec.BorderStyle);
    F.SetFormStyle(Rec.FormStyle);
    F.SetMenu(Rec.Menu);
    F.SetParent(Rec.Parent);
    // Written last, so that the saved value replaces whatever the setters above did to the window
    // style.
    SetWindowLongW(F, GWL_STYLE, Rec.WindowStyle);
}

// The bevel width counts once for each bevel present: border width 2, a single border and two
// bevels of width 1 give 2 + 1 + 1 + 1 = 5.
int32_t BorderInset(const TPanel& Panel) {
    int32_t inset = Panel.BorderWidth();
    if (Panel.BorderStyle() == bsSingle) inset += 1;
    if (Panel.BevelInner() != bvNone) inset += Panel.BevelWidth();
    if (Panel.BevelOuter() != bvNone) inset += Panel.BevelWidth();
    return inset;
}

TFormPanel::TFormPanel(TComponent* AOwner) : TPanel(AOwner) { RegisterFormPanelClass(); }

TFormPanel::~TFormPanel() {
    // The hosted form outlives the panel, hidden, with its own style back.
    try {
        HostForm(nullptr);
    } catch (const Exception&) {
        // An owner that cannot take part in menu merging must not stop the panel going away.
    }
}

// FForm can be out of date, so other methods ask here, and a form that has left the screen's list
// counts as none.
TForm* TFormPanel::Form() const { return FormIsOpen(FForm) ? FForm : nullptr; }

QString TFormPanel::FormName() const {
    const TForm* hosted = Form();
    return hosted != nullptr ? hosted->Name() : FFormName;
}

QString TFormPanel::FormCaption() const {
    const TForm* hosted = Form();
    return hosted != nullptr ? hosted->Caption() : FFormCaption;
}

void TFormPanel::SetFormName(const QString& Value) {
    FFormName = Value;
    // At design time the name is just stored and no form is taken into the panel.
    if (ComponentState().Contains(csDesigning)) return;
    // An empty or unmatched name still gives back the form hosted until now.
    HostForm(Value.isEmpty() ? nullptr : FindFormByName(Value));
    // Only a panel still loading asks for a second lookup in Paint; at other times an unmatched
    // name leaves it empty.
    if (Form() == nullptr && ComponentState().Contains(csLoading)) FindFormLater = true;
    if (!FFormName.isEmpty()) FFormCaption.clear();
}

void TFormPanel::SetFormCaption(const QString& Value) {
    FFormCaption = Value;
    if (ComponentState().Contains(csDesigning)) return;
    HostForm(Value.isEmpty() ? nullptr : FindFormByCaption(Value));
    if (Form() == nullptr && ComponentState().Contains(csLoading)) FindFormLater = true;
}

// Called only when there is a menu to merge or take out, so a panel whose owner is not a form can
// still host forms without such a menu.
TForm& TFormPanel::OwnerForm() const {
    auto* owner = dynamic_cast<TForm*>(Owner());
    if (owner == nullptr)
        throw EInvalidCast(
            QStringLiteral("Invalid class typecast: the owner of %1 is not a form").arg(Name()));
    return *owner;
}

void TFormPanel::ReleaseForm(TForm& Hosted) {
    Hosted.Hide();
    // The style goes back before the menu work, so the form has it even if OwnerForm throws.
    RestoreFormStyle(Hosted, FOldFormStyle);
    TMainMenu* menu = MergingMenu();
    if (menu == nullptr) return;
    TForm& owner = OwnerForm();
    // Mirrors SetupMenu: an owner without a menu was given the hosted one outright, so it is
    // removed; otherwise it was merged and is unmerged.
    if (owner.Menu() == menu)
        owner.SetMenu(nullptr);
    else if (owner.Menu() != nullptr)
        owner.Menu()->Unmerge(menu);
}

void TFormPanel::HostForm(TForm* Value) {
    // The cover hides the panel's area while the forms are swapped.
    std::unique_ptr<TPanel, ComponentDeleter> cover(new TPanel(this));
    cover->SetParent(this);
    cover->SetAlign(alClient);
    cover->SetBevelInner(bvNone);
    cover->SetBevelOuter(bvNone);
    cover->SetCaption(QString());
    cover->SetVisible(true);

    // Must come before FForm and FOldFormStyle are overwritten, because the release reads the old
    // form's saved style.
    if (TForm* hosted = Form()) ReleaseForm(*hosted);

    // Told when the form, its menu or its parent is freed elsewhere, so that none is used after.
    FreeNotification(Value);
    FForm = Value;
    // Asking Form() again makes a Value that is not among the open forms count as none.
    TForm* form = Form();
    if (form == nullptr) {
        // FFormName is left alone, so Paint can look it up again.
        FFormCaption.clear();
        return;
    }

    // Saved before ApplyPanelStyle, which takes away the menu and parent recorded here.
    SaveFormStyle(*form, FOldFormStyle);
    FreeNotification(FOldFormStyle.Menu);
    FreeNotification(FOldFormStyle.Parent);
    ApplyPanelStyle(*form, *this);
    SetupMenu();
    Resize();
    form->Show();
}

// Reads the saved record, since a hosted form has had its own menu removed.
TMainMenu* TFormPanel::MergingMenu() const {
    TMainMenu* menu = FOldFormStyle.Menu;
    return menu != nullptr && menu->AutoMerge() ? menu : nullptr;
}

// When the owner already shows this very menu, neither branch applies and a repeated call changes
// nothing.
void TFormPanel::SetupMenu() {
    TMainMenu* menu = MergingMenu();
    if (menu == nullptr) return;
    TForm& owner = OwnerForm();
    if (owner.Menu() == nullptr)
        owner.SetMenu(menu);
    else if (owner.Menu() != menu)
        owner.Menu()->Merge(menu);
}

void TFormPanel::Resize() {
    TForm* hosted = Form();
    if (hosted == nullptr) return;
    const int32_t a = BorderInset(*this);
    // A 200 by 100 panel with an inset of 5 places the form at 5, 5 with size 190 by 90.
    hosted->SetBounds(a, a, Width() - 2 * a, Height() - 2 * a);
}

void TFormPanel::Paint(QPainter& Painter) {
    if (FindFormLater) {
        if (!FFormCaption.isEmpty()) SetFormCaption(FFormCaption);
        if (!FFormName.isEmpty()) SetFormName(FFormName);
        // Cleared even if the form is still not found, so later paints do not search again.
        FindFormLater = false;
    }
    TPanel::Paint(Painter);
}

void TFormPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // What is freed elsewhere is never touched again.
    if (AComponent == FForm) FForm = nullptr;
    // With menu and parent cleared here, a later release restores null instead of a pointer to a
    // freed object.
    if (AComponent == FOldFormStyle.Menu) FOldFormStyle.Menu = nullptr;
    if (AComponent == FOldFormStyle.Parent) FOldFormStyle.Parent = nullptr;
}

TPropList TFormPanel::DeclareProperties() {
    using P = TProps<TFormPanel>;
    return {
        P::String("FormName", &TFormPanel::FormName, &TFormPanel::SetFormName),
        P::String("FormCaption", &TFormPanel::FormCaption, &TFormPanel::SetFormCaption),
    };
}

}  // namespace qv
