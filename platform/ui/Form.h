#pragma once

// TForm: a window built from its stored definition, with its events, close actions, modal
// show, border settings, window style and update locking.
//
// Declaring a form class with a definition (text-form component stream compiled in as a Qt
// resource):
//
//   class TMainForm : public TForm {
//       QV_COMPONENT(TMainForm, TForm)
//   public:
//       explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {
//           Handler<TNotifyEvent>("FormShow", [this](TComponent* s) { FormShow(s); });
//           ReadDefinition(StaticClassName());           // reads ":/forms/MainForm.qvf"
//           Image1 = &Child<TImage>("Image1");
//       }
//       TImage* Image1 = nullptr;
//       void FormShow(TComponent* Sender);
//   };
//   QV_REGISTER_FORM(TMainForm, ":/forms/MainForm.qvf")     // in the .cpp
//
//   auto* f = TForm::Create<TMainForm>(owner);   // constructs, then fires OnCreate

#include "platform/core/Exception.h"
#include "platform/graphics/images/Icon.h"
#include "platform/ui/Control.h"

#include <QEventLoop>

#include <functional>
#include <memory>

namespace qv {

class TMainMenu;

enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
inline const TEnumType FormStyleInfo{"TFormStyle",
                                     {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}};
inline const TEnumType WindowStateInfo{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;

// Window style bits, kept as one opaque value per window.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_MINIMIZE = 0x20000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_DISABLED = 0x08000000u;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr uint32_t WS_MAXIMIZE = 0x01000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t WS_DLGFRAME = 0x00400000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_THICKFRAME = 0x00040000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;
constexpr int32_t GWL_STYLE = -16;

// System commands (the low four bits carry how the command was given).
constexpr uint32_t SC_SIZE = 0xF000;
constexpr uint32_t SC_MOVE = 0xF010;
constexpr uint32_t SC_MINIMIZE = 0xF020;
constexpr uint32_t SC_MAXIMIZE = 0xF030;
constexpr uint32_t SC_CLOSE = 0xF060;
constexpr uint32_t SC_RESTORE = 0xF120;
constexpr uint32_t HTCAPTION = 2;

struct TWMSysCommand {
    uint32_t CmdType = 0;
    int32_t XPos = 0;
    int32_t YPos = 0;
    intptr_t Result = 0;
};

using TCanResizeEvent =
    TEvent<void(TComponent* Sender, int32_t& NewWidth, int32_t& NewHeight, bool& Resize)>;

class TForm : public TWinControl {
    QV_COMPONENT(TForm, TWinControl)
  public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // Constructs a form and fires its OnCreate; the form is owned by AOwner (may be null).
    template <class T>
    static T* Create(TComponent* AOwner) {
        std::unique_ptr<T> form(new T(AOwner));
        form->AfterConstruction();
        return form.release();
    }
    // Fires OnCreate; then shows the form when its definition made it visible.
    virtual void AfterConstruction();

    // Outer bounds (frame included) while top-level; client area bounds inside a parent.
    int32_t Left() const override;
    int32_t Top() const override;
    int32_t Width() const override;
    int32_t Height() const override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    int32_t ClientWidth() const override;
    int32_t ClientHeight() const override;
    void SetClientSize(int32_t AWidth, int32_t AHeight) override;
    void SetParent(TWinControl* AParent) override;
    // The client area starts below the menu bar.
    QPoint ChildOffset() const override { return QPoint(0, MenuBarHeight()); }
    int32_t MenuBarHeight() const;

    void SetVisible(bool Value) override;
    // The caption is the window's title too.
    void SetCaption(const QString& Value) override;
    void Show();  // visible, in front
    void Close();
    // Closes the window (close query, OnClose with caHide) and frees it later when asked to.
    void Release();
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value);
    bool Modal() const { return FModalLoop != nullptr; }
    bool SizeStored() const override { return false; }  // the client size is

    // The standard handling of a change of the showing state: fires OnShow or OnHide and shows
    // or hides the window. Overrides wrap it.
    virtual void HandleShowingChanged();
    // A system command (SC_MOVE from the caption or the system menu, ...); the default does
    // what the command says. Overrides that refuse a command return without calling it.
    virtual void HandleSysCommand(TWMSysCommand& Message);
    void SystemCommand(uint32_t CmdType);  // as if chosen from the system menu

    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    bool IsMDIChild() const { return false; }  // no multiple-document frames here
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState Value);
    bool Scaled() const { return FScaled; }  // kept for definitions; forms are never rescaled
    void SetScaled(bool Value) { FScaled = Value; }
    const TIcon& Icon() const { return FIcon; }
    void SetIcon(const TIcon& Value);
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Value);
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);

    // The opaque 32-bit window style; replacing it with WS_CHILD makes a frameless child of the
    // form's parent; any other value a top-level window with the frame the bits ask for.
    uint32_t WindowStyle() const;
    void SetWindowStyle(uint32_t Style);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TCanResizeEvent OnCanResize;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

    static TPropList DeclareProperties();
    std::vector<TComponent*> StreamedChildren() const override;
    bool WidgetEvent(QWidget& Target, QEvent& Event) override;
    void Paint(QPainter& Painter) override;  // the form's colour
    void Notification(TComponent* AComponent, TOperation Operation) override;

    virtual bool CloseQuery();
    virtual void DoClose(TCloseAction& Action);
    virtual void CanResize(int32_t& NewWidth, int32_t& NewHeight, bool& Resize);

  protected:
    // Registers a handler that the definition can bind by name.
    template <class E>
    void Handler(const QString& Name, std::function<typename E::Signature> Fn);
    // Reads the definition registered for ClassName into this form (call from the
    // constructor of that class, after registering its handlers). EReadError on a bad
    // definition: the constructor then fails and nothing of the form is left.
    void ReadDefinition(const QString& ClassName);
    // A component of the definition by name; EComponentError when absent or of another class.
    template <class T>
    T& Child(const QString& Name) const {
        auto* c = dynamic_cast<T*>(FindComponent(Name));
        if (c == nullptr)
            throw EComponentError(QStringLiteral("%1 has no %2").arg(this->Name(), Name));
        return *c;
    }

  private:
    void ApplyWindowFlags();
    void FixFrameSize();
    void ApplyPosition();
    void ShowWidget();
    QMargins FrameMargins() const;

    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormBorderStyle FBorderStyle = bsSizeable;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    bool FScaled = true;
    TIcon FIcon;
    TWinControl* FActiveControl = nullptr;
    TMainMenu* FMenu = nullptr;
    std::optional<uint32_t> FStyleOverride;
    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    bool FShownOnce = false;
    bool FInResize = false;
    bool FMoving = false;
    QPoint FLastPos;
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

template <class E>
void TForm::Handler(const QString& Name, std::function<typename E::Signature> Fn) {
    RegisterHandler<typename E::Signature>(Name, std::move(Fn));
}

// Window-update lock: no repaint of Window (and what it holds) until LockWindowUpdate(nullptr),
// which repaints it once. One window at a time; locking another releases the first.
bool LockWindowUpdate(TWinControl* Window);

// Window style access as the window system offers it (GWL_STYLE only).
int32_t GetWindowLongW(TForm& Form, int32_t Index);
int32_t SetWindowLongW(TForm& Form, int32_t Index, int32_t Value);  // the previous value

}  // namespace qv
