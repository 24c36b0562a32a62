#pragma once

// TqvPrevForm: the preview window in which one engine shows its pages, with its tool bar, page
// view, zoom, paging, dragging and the print, set-up, copy and close commands. Application
// windows derive from it with a definition that starts with `inherited`.

#include "engine/qvPrev.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <array>
#include <memory>

namespace qv {

class TPrintDialog;
class TPrinterSetupDialog;
namespace prevform {
class ViewExtras;
}

/// The preview window: one engine (qvPrev) shows its pages here, with a tool bar (print, set-up,
/// paging, zoom, fits, close), a page view that can be dragged and wheeled, a pop-up menu
/// (page copy, screen copy, hard copy) and a status bar with the page number and paper. The
/// window never draws page content itself: it asks its engine for the page and plays it back as
/// vectors at the view's size. Keys: Page Up/Down and Home/End page through, + and - zoom,
/// Ctrl+P prints, Esc closes when the close button is shown. Derive application windows from
/// it with a definition that starts with `inherited` (see the guide).
class TqvPrevForm : public TForm {
    QV_COMPONENT(TqvPrevForm, TForm)
  public:
    /// Builds the window from its definition; create it with TForm::Create so that FormCreate
    /// binds the engine. AOwner (may be null) frees it.
    explicit TqvPrevForm(TComponent* AOwner);
    ~TqvPrevForm() override;

    /// @name Controls of the definition
    /// In the definition's order; owned by the window.
    ///@{
    TStatusBar* StatusBar = nullptr;
    TPanel* DisplayPanel = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TShape* Shape2 = nullptr;
    TImage* Image1 = nullptr;
    TShape* Shape1 = nullptr;
    TCoolBar* CoolBar1 = nullptr;
    TSpeedButton* PrintBtn = nullptr;
    TSpeedButton* PrinterSetBtn = nullptr;
    TSpeedButton* FirstPageBtn = nullptr;
    TSpeedButton* PriorPageBtn = nullptr;
    TSpeedButton* NextPageBtn = nullptr;
    TSpeedButton* LastPageBtn = nullptr;
    TSpeedButton* ZoomDownBtn = nullptr;
    TSpeedButton* ZoomUpBtn = nullptr;
    TSpeedButton* PageWholeBtn = nullptr;
    TSpeedButton* PageWidthBtn = nullptr;
    TSpeedButton* HelpBtn = nullptr;
    TSpeedButton* InfoBtn = nullptr;
    TSpeedButton* CloseBtn = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* N4 = nullptr;
    TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;
    ///@}

    /// The engine this window shows (not owned).
    TCustomqvPrev* qvPrev() const { return FPrev; }
    /// Binds the window to Value (none: ignored); a hidden window takes its settings anew.
    void SetqvPrev(TCustomqvPrev* Value);

    /// Replace the form's own show and modal show.
    void Show();
    TModalResult ShowModal();

    /// Shows page PageNumber of the engine and refreshes buttons and status bar.
    void DrawMetaImage();

    /// @name Handlers bound by the definition
    /// Window events, the tool-bar buttons, the page view's wheel, mouse and drag, and the
    /// pop-up menu's commands. A derived window's definition binds its own handlers by name
    /// next to these.
    ///@{
    void FormCreate(TComponent* Sender);
    void FormShow(TComponent* Sender);
    void FormCanResize(TComponent* Sender, int32_t& NewWidth, int32_t& NewHeight, bool& Resize);
    void FormResize(TComponent* Sender);
    void FormCloseQuery(TComponent* Sender, bool& CanClose);
    void FormClose(TComponent* Sender, TCloseAction& Action);
    void FormDestroy(TComponent* Sender);
    void FirstPageBtnClick(TComponent* Sender);
    void PriorPageBtnClick(TComponent* Sender);
    void NextPageBtnClick(TComponent* Sender);
    void LastPageBtnClick(TComponent* Sender);
    void ZoomDownBtnClick(TComponent* Sender);
    void ZoomUpBtnClick(TComponent* Sender);
    void PageWholeBtnClick(TComponent* Sender);
    void PageWidthBtnClick(TComponent* Sender);
    void ScrollBox1MouseWheel(TComponent* Sender, TShiftState Shift, int32_t WheelDelta,
                              TPoint MousePos, bool& Handled);
    void Image1MouseDown(TComponent* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y);
    void Image1DragOver(TComponent* Sender, TComponent* Source, int32_t X, int32_t Y,
                        TDragState State, bool& Accept);
    void Image1DragDrop(TComponent* Sender, TComponent* Source, int32_t X, int32_t Y);
    void PrintBtnClick(TComponent* Sender);
    void PrinterSetBtnClick(TComponent* Sender);
    void ActionPageCopyExecute(TComponent* Sender);
    void ActionDispCopyExecute(TComponent* Sender);
    void ActionHardCopyExecute(TComponent* Sender);
    void CloseBtnClick(TComponent* Sender);
    ///@}

    /// @name Window hooks
    /// Embedding in the engine's FormParent when shown, the move lock (FormCanMove), and the
    /// free notification of the engine.
    ///@{
    void HandleShowingChanged() override;
    void HandleSysCommand(TWMSysCommand& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    ///@}

    /// @name View state
    /// Whether a view was laid out, where the page image lies, and whether it is being dragged.
    ///@{
    bool ViewStarted() const { return fgView; }
    QRect LaidOutBounds() const { return {ImgLeft, ImgTop, ImgWidth, ImgHeight}; }
    bool ImageDragging() const { return ImageDragFlag; }
    ///@}

    /// @cond INTERNAL

  private:
    friend class prevform::ViewExtras;
    void BindControls();
    void BindDialogs();
    void DrawGlyphs();
    void BindKeys();
    void ApplyFormSettings();
    void ArrangeButtons();
    void SetBtnEnabled(TSpeedButton* Button, bool Enable);
    void StartView();
    void AdjustShapes();
    // After a fit: frame, pending events, and both zoom steps possible again.
    void FitDone();
    void SetImageBounds(const QRect& Bounds);
    void ShowScrollBars(bool Show);
    // The tool-bar buttons in tool-bar order, with their options.
    std::array<TSpeedButton*, 13> Buttons() const;
    // Says in the status bar where the job went when one was handed over since jobsBefore
    // (the printer object's job serial); the next page drawn takes the note away.
    void ShowHandedOverJob(uint64_t JobsBefore);

    TCustomqvPrev* FPrev = nullptr;
    bool fgView = false;
    int32_t ImgTop = 0;
    int32_t ImgLeft = 0;
    int32_t ImgWidth = 0;
    int32_t ImgHeight = 0;
    int32_t MouseDownX = 0;
    int32_t MouseDownY = 0;
    bool ImageDragFlag = false;
    bool JobNoteShown = false;
    // What the engine's ViewOptions add; none without them.
    std::unique_ptr<prevform::ViewExtras> FExtras;
    /// @endcond
};

/// Registers the window class and its definition and lets engines create and drive preview
/// windows. Linking qv_window does this already; calling it again changes nothing.
void RegisterqvPrevForm();

}  // namespace qv
