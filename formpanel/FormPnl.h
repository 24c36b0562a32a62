#pragma once

// TFormPanel: a panel that shows a whole top-level form inside itself, as a frameless child,
// merges that form's main menu into its owner's, and gives the form back with its own style.

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <QString>

#include <cstdint>

namespace qv {

/// The style of a form as the panel found it.
struct TFormStyleRec {
    TMainMenu* Menu = nullptr;                  ///< its main menu
    TBorderIcons BorderIcons;                   ///< its border icons
    TFormBorderStyle BorderStyle = bsSizeable;  ///< its border style
    TFormStyle FormStyle = fsNormal;            ///< its form style (hosting makes it normal)
    TWinControl* Parent = nullptr;              ///< its parent, none for a top-level window
    int32_t WindowStyle = 0;                    ///< its 32-bit window style
};

/// A panel that hosts a whole top-level form (never owning it): the form becomes a frameless
/// child filling the panel inside its border and bevels, its main menu merges into the owner
/// form's menu (AutoMerge), and releasing it gives the form back hidden, top-level, with its
/// frame, menu and window style. FormName and FormCaption are stored; a name that names no
/// form yet is looked up again at the first paint.
class TFormPanel : public TPanel {
    QV_COMPONENT(TFormPanel, TPanel)
  public:
    /// A panel owned by AOwner (a form, for menu merging).
    explicit TFormPanel(TComponent* AOwner);
    /// Gives the hosted form back first.
    ~TFormPanel() override;

    TFormPanel(const TFormPanel&) = delete;
    TFormPanel& operator=(const TFormPanel&) = delete;

    /// The hosted form while it is still one of the application's open forms, else none.
    TForm* Form() const;
    /// Hosts Value (none: gives the hosted form back).
    void SetForm(TForm* Value) { HostForm(Value); }
    /// @name Stored names
    /// The hosted form's component name and caption; setting either hosts the last open form
    /// of that name or caption.
    ///@{
    QString FormName() const;
    void SetFormName(const QString& Value);
    QString FormCaption() const;
    void SetFormCaption(const QString& Value);
    ///@}

    /// Merges the hosted (or last hosted) form's menu into the owner form's main menu again.
    void SetupMenu();

    /// The style the hosted form had before it was hosted; kept after release.
    const TFormStyleRec& OldFormStyle() const { return FOldFormStyle; }

    /// @name Panel hooks
    /// Resize keeps the form filling the panel; Paint retries a stored FormName; the free
    /// notification forgets a hosted form freed elsewhere; the stored properties.
    ///@{
    void Resize() override;
    void Paint(QPainter& Painter) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    static TPropList DeclareProperties();
    ///@}

    /// @cond INTERNAL

  private:
    void HostForm(TForm* Value);
    void ReleaseForm(TForm& Hosted);
    // The hosted form's own menu when it takes part in merging, else none.
    TMainMenu* MergingMenu() const;
    // The owner, which menu merging needs to be a form (EInvalidCast otherwise).
    TForm& OwnerForm() const;

    TForm* FForm = nullptr;
    QString FFormCaption;
    QString FFormName;
    bool FindFormLater = false;
    TFormStyleRec FOldFormStyle;
    /// @endcond
};

/// Registers TFormPanel with the class registry, so that window definitions can hold one.
void RegisterFormPanelClass();

/// The one test of whether a form still exists: it is among the screen's open forms.
bool FormIsOpen(const TForm* F);
/// The last open form with that component name (or caption), compared exactly, or none.
TForm* FindFormByName(const QString& Text);
TForm* FindFormByCaption(const QString& Text);
/// Copies F's style into Rec, and puts Rec back on F.
void SaveFormStyle(TForm& F, TFormStyleRec& Rec);
void RestoreFormStyle(TForm& F, const TFormStyleRec& Rec);
/// Strips F's frame, menu and style and makes it a frameless child of Panel.
void ApplyPanelStyle(TForm& F, TFormPanel& Panel);
/// How far the panel's frame and bevels reach inwards.
int32_t BorderInset(const TPanel& Panel);

}  // namespace qv
