#pragma once

// Menu items, pop-up menus and main menus (with merging of another form's main menu).

#include "platform/ui/Control.h"
#include "platform/ui/StoredImage.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <vector>

class QMenu;
class QMenuBar;

namespace qv {

class TMenu;

enum TMenuAutoFlag : uint8_t { maAutomatic, maManual, maParent };
inline const TEnumType MenuAutoFlagInfo{"TMenuAutoFlag", {"maAutomatic", "maManual", "maParent"}};

class TMenuItem : public TComponent {
    QV_COMPONENT(TMenuItem, TComponent)
  public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // Merging: items of a merged menu replace those of the same group and go after lower ones.
    int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value) { FGroupIndex = Value; }
    const TStoredImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& Value);

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const;  // EListError when out of range
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    TMenuItem* Parent() const { return FParent; }
    TMenu* Menu() const;  // the menu this item belongs to, or null

    // The caption as shown: with an access key added when the menu assigns them itself.
    QString ShownCaption() const;
    QAction* Action() const { return FAction.get(); }
    QMenu* SubMenu() const { return FSubMenu.get(); }

    virtual void Click();
    TNotifyEvent OnClick;

    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* AParent) override;
    std::vector<TComponent*> StreamedChildren() const override;
    void DefineProperties(TFiler& Filer) override;
    static TPropList DeclareProperties();

  private:
    friend class TMenu;
    void UpdateAction();
    void ApplyAction(const QString& Shown);  // this item's action, then its children's
    void UpdateChildren();
    // What each child shows, worked out in one pass over them.
    std::vector<QString> ChildCaptions() const;
    void Rebuild();

    QString FCaption;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    int32_t FGroupIndex = 0;
    TStoredImage FBitmap;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on the root item of a menu
    std::unique_ptr<QAction> FAction;
    std::unique_ptr<QMenu> FSubMenu;
};

class TMenu : public TComponent {
    QV_COMPONENT(TMenu, TComponent)
  public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The invisible root whose sub-items are the menu's items.
    TMenuItem& Items() const { return *FItems; }
    TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuAutoFlag Value);

    std::vector<TComponent*> StreamedChildren() const override;
    static TPropList DeclareProperties();
    // The items changed: rebuild what shows them.
    virtual void Changed();

  private:
    std::unique_ptr<TMenuItem> FItems;
    TMenuAutoFlag FAutoHotkeys = maAutomatic;
};

class TPopupMenu : public TMenu {
    QV_COMPONENT(TPopupMenu, TMenu)
  public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // Opens the menu at a screen point and returns at once; a chosen item fires its OnClick.
    void Popup(int32_t X, int32_t Y);
    // The open menu while it shows (for tests and tools).
    QMenu* PopupWidget() const;

    TNotifyEvent OnPopup;
    static TPropList DeclareProperties();

  private:
    std::unique_ptr<QMenu> FMenu;
};

class TMainMenu : public TMenu {
    QV_COMPONENT(TMainMenu, TMenu)
  public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    // Whether a form panel merges this menu into its owner's main menu.
    bool AutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool Value) { FAutoMerge = Value; }
    void Merge(TMainMenu* Menu);
    void Unmerge(TMainMenu* Menu);
    const std::vector<TMainMenu*>& MergedMenus() const { return FMerged; }
    // The top-level items as shown: own items with the merged ones by group index.
    std::vector<TMenuItem*> ShownItems() const;

    void Changed() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    static TPropList DeclareProperties();

    // Used by TForm.
    void AttachTo(TForm& Form);
    void DetachFrom(TForm& Form);
    QMenuBar* MenuBar() const { return FBar; }

  private:
    bool FAutoMerge = false;
    std::vector<TMainMenu*> FMerged;
    std::vector<TMainMenu*> FMergedInto;
    QPointer<QMenuBar> FBar;
    TForm* FForm = nullptr;
};

}  // namespace qv
