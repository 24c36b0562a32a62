// Menu items as Qt actions, pop-up menus and main menus with merging.

#include "platform/ui/Menus.h"

#include "platform/core/Filer.h"
#include "platform/ui/Form.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <bitset>

namespace qv {

// ---- items ----

TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner), FAction(std::make_unique<QAction>()) {
    // The action is both sender and context, so the connection ends with the action, which this
    // item owns, and the captured pointer cannot outlive the item.
    QObject::connect(FAction.get(), &QAction::triggered, FAction.get(), [this] { Click(); });
}

// Children are not deleted with their parent; they lose their parent pointer and stay with whoever
// owns them. The parent drops this item first, and its Rebuild runs while the action still exists.
TMenuItem::~TMenuItem() {
    Destroying();
    if (FParent != nullptr) FParent->Remove(this);
    for (TMenuItem* item : FItems) item->FParent = nullptr;
    FItems.clear();
}

void TMenuItem::SetCaption(const QString& Value) {
    FCaption = Value;
    // A top-level caption depends on nothing but itself. Under a parent, access keys are handed
    // out in order, so one new caption can change the text of later siblings.
    if (FParent != nullptr) {
        FParent->UpdateChildren();  // the siblings' keys may move
    } else {
        UpdateAction();
    }
}

void TMenuItem::SetEnabled(bool Value) {
    FEnabled = Value;
    UpdateAction();
}

void TMenuItem::SetVisible(bool Value) {
    FVisible = Value;
    UpdateAction();
    // The action is up to date before the menu hears of it, so a main menu refills its bar, and
    // the bars it is merged into, from current state.
    if (TMenu* m = Menu()) m->Changed();
}

void TMenuItem::SetChecked(bool Value) {
    FChecked = Value;
    UpdateAction();
}

void TMenuItem::SetBitmap(const QImage& Value) {
    FBitmap.SetImage(Value);
    UpdateAction();
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("Menu index out of bounds (%1)").arg(Index));
    return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// Moves Item here from wherever it was. Null and the item itself are ignored, and an index out of
// range is clamped instead of raising an error, unlike in Items().
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (Item == nullptr || Item == this) return;
    // Climbs to the root to refuse a cycle: with one, Menu() would climb for ever and
    // UpdateChildren would recurse without end.
    for (const TMenuItem* p = this; p != nullptr; p = p->FParent) {
        if (p == Item)
            throw EInvalidOperation(QStringLiteral("A menu item cannot hold its parent"));
    }
    if (Item->FParent != nullptr) Item->FParent->Remove(Item);
    // Clamped after the removal above, which may have shortened this very list. Moving the first
    // of three items to index 3 leaves two, so 3 becomes 2 and the item goes last.
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Item);
    // Set before Rebuild, which reaches the item's own children; their access keys depend on
    // Menu(), which climbs through this pointer.
    Item->FParent = this;
    Rebuild();
}

// Unlinks the item without deleting it; an item that is not a child here is ignored.
void TMenuItem::Remove(TMenuItem* Item) {
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    Item->FParent = nullptr;
    Rebuild();
}

// Just the root item of a menu has FMenu set, so a tree that is not attached to a menu gives null.
TMenu* TMenuItem::Menu() const {
    const TMenuItem* root = this;
    while (root->FParent != nullptr) root = root->FParent;
    return root->FMenu;
}

namespace {

// The caption with an access key before its first ASCII letter or digit that no earlier
// sibling has taken; one with a key of its own, or a separator, stays as it is.
QString WithAccessKey(const QString& Caption, const std::bitset<128>& Taken) {
    if (Caption.contains(u'&') || Caption == u"-") return Caption;
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        const QChar c = Caption[i];
        // The ASCII test must come before the lookup, as Taken has 128 entries. Keys are compared
        // in upper case, so "s" and "S" are the same key.
        if (c.isLetterOrNumber() && c.unicode() < 0x80 && !Taken[c.toUpper().unicode()])
            return Caption.left(i) + u'&' + Caption.mid(i);
    }
    // Reached when no character qualifies, for example in a caption without ASCII letters or
    // digits.
    return Caption;
}

}  // namespace

// With automatic keys, "Save", "Search" and "&Edit" show as "&Save", "S&earch" and "&Edit". S is
// taken when the second is reached, so it gets E; the third keeps its written key although E is
// taken too.
std::vector<QString> TMenuItem::ChildCaptions() const {
    const TMenu* menu = Menu();
    // maManual and maParent both leave captions as written, and so does an item outside a menu.
    const bool automatic = menu != nullptr && menu->AutoHotkeys() == maAutomatic;
    std::vector<QString> shown;
    shown.reserve(FItems.size());
    // One pass: each item sees the keys its earlier siblings show.
    std::bitset<128> taken;
    for (const TMenuItem* item : FItems) {
        QString caption = automatic ? WithAccessKey(item->FCaption, taken) : item->FCaption;
        const qsizetype amp = caption.indexOf(u'&');
        // A trailing ampersand marks no key. Keys beyond ASCII are not recorded, as they would
        // fall outside the bitset.
        if (amp >= 0 && amp + 1 < caption.size()) {
            const QChar key = caption[amp + 1].toUpper();
            if (key.unicode() < 0x80) taken[key.unicode()] = true;
        }
        shown.push_back(std::move(caption));
    }
    return shown;
}

// Works out the captions of all siblings to pick one, since a key depends on the items before it.
// Relies on FParent being set exactly while the parent lists this item; otherwise the index would
// run past the end.
QString TMenuItem::ShownCaption() const {
    if (FParent == nullptr) return FCaption;
    const auto& siblings = FParent->FItems;
    const auto index = std::find(siblings.begin(), siblings.end(), this) - siblings.begin();
    return FParent->ChildCaptions()[static_cast<size_t>(index)];
}

void TMenuItem::UpdateAction() { ApplyAction(ShownCaption()); }

// Takes the caption ready-made so that UpdateChildren can work out a whole level once, instead of
// each child asking ShownCaption to do the level again. The call at the end carries the update
// down the whole subtree.
void TMenuItem::ApplyAction(const QString& Shown) {
    FAction->setSeparator(FCaption == u"-");
    FAction->setText(Shown);
    FAction->setEnabled(FEnabled);
    FAction->setVisible(FVisible);
    // The action is checkable only while checked; otherwise Qt would tick an ordinary item
    // whenever the user picks it.
    FAction->setCheckable(FChecked);
    FAction->setChecked(FChecked);
    FAction->setIcon(FBitmap.Empty() ? QIcon() : QIcon(QPixmap::fromImage(FBitmap.Image())));
    UpdateChildren();
}

void TMenuItem::UpdateChildren() {
    const std::vector<QString> shown = ChildCaptions();
    for (size_t i = 0; i < FItems.size(); ++i) FItems[i]->ApplyAction(shown[i]);
}

// Brings the submenu in line with FItems after an insertion or removal. The QMenu is made with the
// first child and reused from then on.
void TMenuItem::Rebuild() {
    if (!FItems.empty() && !FSubMenu) {
        FSubMenu = std::make_unique<QMenu>();
        FAction->setMenu(FSubMenu.get());
    }
    if (FSubMenu) {
        // QMenu::clear deletes just the actions the menu itself owns. These belong to the items,
        // so they survive and can be added again.
        FSubMenu->clear();
        for (TMenuItem* item : FItems) FSubMenu->addAction(item->Action());
    }
    // Refreshes this action and all those below it, because a changed list of children can shift
    // their access keys.
    UpdateAction();
    if (TMenu* m = Menu()) m->Changed();
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

// For a top-level item the parent is the menu, not the hidden root, which mirrors
// SetParentComponent: there a menu stands for its root item. A null parent there leaves the item
// where it is.
TComponent* TMenuItem::GetParentComponent() const {
    if (FParent != nullptr && FParent->FMenu != nullptr) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* AParent) {
    if (auto* menu = dynamic_cast<TMenu*>(AParent)) {
        menu->Items().Add(this);
    } else if (auto* item = dynamic_cast<TMenuItem*>(AParent)) {
        item->Add(this);
    } else if (AParent != nullptr) {
        throw EComponentError(
            QStringLiteral("%1 cannot hold the menu item %2").arg(AParent->ClassName(), Name()));
    }
}

std::vector<TComponent*> TMenuItem::StreamedChildren() const {
    std::vector<TComponent*> children;
    // The root item is created without an owner, so the owner of its menu is used for the
    // comparison. Children with a different owner are left out.
    const TComponent* owner = FMenu != nullptr ? FMenu->Owner() : Owner();
    for (TMenuItem* item : FItems) {
        if (item->Owner() == owner) children.push_back(item);
    }
    return children;
}

void TMenuItem::DefineProperties(TFiler& Filer) {
    TComponent::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        QStringLiteral("Bitmap.Data"),
        [this](TStream& s) {
            // Sets the stored data directly, not through SetBitmap, so the action's icon has to be
            // refreshed here.
            FBitmap.SetData(s.ReadAll());
            UpdateAction();
        },
        [this](TStream& s) { s.WriteBuffer(FBitmap.Data().constData(), FBitmap.Data().size()); },
        !FBitmap.Empty());
}

TPropList TMenuItem::DeclareProperties() {
    using P = TProps<TMenuItem>;
    return {
        P::String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption),
        P::Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false),
        P::Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true),
        P::Int("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0),
        P::Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true),
        P::Event("OnClick", &TMenuItem::OnClick),
    };
}

// ---- menus ----

TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    // Marks the root; Menu() finds the menu through this pointer from any depth.
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    Destroying();
    // From here on Menu() gives null for the items, so a late change to one cannot call Changed()
    // on a menu being destroyed.
    FItems->FMenu = nullptr;
}

void TMenu::SetAutoHotkeys(TMenuAutoFlag Value) {
    FAutoHotkeys = Value;
    // Updating the root reworks the captions of the whole tree. The actions themselves stay the
    // same objects, so nothing that shows them needs refilling.
    FItems->UpdateAction();
}

// Empty here: a pop-up menu refills itself on each opening, and the main menu overrides this.
void TMenu::Changed() {}

std::vector<TComponent*> TMenu::StreamedChildren() const { return FItems->StreamedChildren(); }

TPropList TMenu::DeclareProperties() {
    using P = TProps<TMenu>;
    return {
        P::Enum("AutoHotkeys", MenuAutoFlagInfo, &TMenu::AutoHotkeys, &TMenu::SetAutoHotkeys,
                maAutomatic),
    };
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner), FMenu(std::make_unique<QMenu>()) {}

TPopupMenu::~TPopupMenu() { FMenu->clear(); }

void TPopupMenu::Popup(int32_t X, int32_t Y) {
    // Runs before the list is filled, so the handler can still add, remove or change items for
    // this opening.
    if (OnPopup) OnPopup(this);
    FMenu->clear();
    for (int i = 0; i < Items().Count(); ++i) FMenu->addAction(Items().Items(i)->Action());
    FMenu->popup(QPoint(X, Y));
}

QMenu* TPopupMenu::PopupWidget() const { return FMenu->isVisible() ? FMenu.get() : nullptr; }

TPropList TPopupMenu::DeclareProperties() {
    using P = TProps<TPopupMenu>;
    return {P::Event("OnPopup", &TPopupMenu::OnPopup)};
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
    Destroying();
    // Both loops walk copies, because Unmerge erases from FMergedInto and FMerged while they run.
    for (TMainMenu* into : std::vector<TMainMenu*>(FMergedInto)) into->Unmerge(this);
    for (TMainMenu* merged : std::vector<TMainMenu*>(FMerged)) Unmerge(merged);
    // The bar is a child of the form's widget and may have gone with it; the QPointer is then null
    // and the delete does nothing.
    delete FBar.data();
}

// Links both sides: Menu in our FMerged and this menu in its FMergedInto, which lets a change in
// Menu reach our bar. Null, the menu itself and one already merged are ignored.
void TMainMenu::Merge(TMainMenu* Menu) {
    if (Menu == nullptr || Menu == this ||
        std::find(FMerged.begin(), FMerged.end(), Menu) != FMerged.end()) {
        return;
    }
    FMerged.push_back(Menu);
    Menu->FMergedInto.push_back(this);
    FreeNotification(Menu);
    Changed();
}

void TMainMenu::Unmerge(TMainMenu* Menu) {
    const auto it = std::find(FMerged.begin(), FMerged.end(), Menu);
    if (it == FMerged.end()) return;
    FMerged.erase(it);
    auto& into = Menu->FMergedInto;
    into.erase(std::remove(into.begin(), into.end(), this), into.end());
    RemoveFreeNotification(Menu);
    Changed();
}

// Own items whose group also occurs in a merged menu give way to it. With own groups 0, 1, 2 and
// merged groups 1, 5 the result is own 0, merged 1, own 2, merged 5. Hidden items count as well,
// and menus merged into a merged menu are not looked at.
std::vector<TMenuItem*> TMainMenu::ShownItems() const {
    std::vector<TMenuItem*> shown;
    std::vector<int32_t> mergedGroups;
    for (const TMainMenu* m : FMerged) {
        for (int i = 0; i < m->Items().Count(); ++i)
            mergedGroups.push_back(m->Items().Items(i)->GroupIndex());
    }
    for (int i = 0; i < Items().Count(); ++i) {
        TMenuItem* item = Items().Items(i);
        if (std::find(mergedGroups.begin(), mergedGroups.end(), item->GroupIndex()) ==
            mergedGroups.end())
            shown.push_back(item);
    }
    for (const TMainMenu* m : FMerged) {
        for (int i = 0; i < m->Items().Count(); ++i) shown.push_back(m->Items().Items(i));
    }
    // The sort must be stable: items of one group keep their order, and merged menus sharing a
    // group follow each other in the order they were merged.
    std::stable_sort(shown.begin(), shown.end(), [](const TMenuItem* a, const TMenuItem* b) {
        return a->GroupIndex() < b->GroupIndex();
    });
    return shown;
}

void TMainMenu::Changed() {
    if (FBar) {
        FBar->clear();
        for (TMenuItem* item : ShownItems()) FBar->addAction(item->Action());
    }
    // Passed on even without a bar of its own, since a merged menu may be shown solely through the
    // menus it is merged into.
    for (TMainMenu* into : FMergedInto) into->Changed();
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (auto* menu = dynamic_cast<TMainMenu*>(AComponent)) {
        // The menu going away may be on either side of a merge, so it is taken out of both lists
        // before the bar is refilled; otherwise ShownItems would follow a dangling pointer.
        FMerged.erase(std::remove(FMerged.begin(), FMerged.end(), menu), FMerged.end());
        FMergedInto.erase(std::remove(FMergedInto.begin(), FMergedInto.end(), menu),
                          FMergedInto.end());
        Changed();
    }
}

void TMainMenu::AttachTo(TForm& Form) {
    FForm = &Form;
    delete FBar.data();
    FBar = new QMenuBar(Form.Widget());
    // Keeps the bar inside the form's window on platforms where Qt would hand it to the system's
    // global menu bar.
    FBar->setNativeMenuBar(false);
    Changed();
    FBar->show();
}

void TMainMenu::DetachFrom(TForm& Form) {
    // A form this menu is not attached to must not remove the bar of another.
    if (FForm != &Form) return;
    FForm = nullptr;
    delete FBar.data();
}

TPropList TMainMenu::DeclareProperties() {
    using P = TProps<TMainMenu>;
    return {P::Bool("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge, false)};
}

}  // namespace qv
