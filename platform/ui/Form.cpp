// TForm: top-level window, showing and closing, modal loop, frame settings and bounds.

#include "platform/ui/Form.h"

#include "platform/ui/FormDefinition.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiClasses_p.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>

namespace qv {

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    RegisterUiClasses();
    SetParentFont(false);
    // Only the stored flag changes here; nothing is shown until AfterConstruction or a later
    // SetVisible.
    StoreVisible(false);
    // Closing the window must not delete the widget, because the form goes on using it and can be
    // shown again.
    Widget()->setAttribute(Qt::WA_DeleteOnClose, false);
    Widget()->resize(320, 240);
    ApplyWindowFlags();
    Screen().AddForm(this);
    // Only forms owned by the application's form owner are registered with it; a form owned by
    // another component is known to Screen alone.
    if (auto* app = GuiApplication(); app != nullptr && AOwner == &app->FormOwner())
        app->AddComponent(this);
}

TForm::~TForm() {
    Destroying();
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            // a destructor does not throw; the handler's failure ends with it
        }
    }
    // ShowModal may still be on the stack with its local loop running. Quitting wakes it, and it
    // then finds FAlive expired and returns without touching the form.
    if (FModalLoop != nullptr) FModalLoop->quit();
    Screen().RemoveForm(this);
    if (auto* app = GuiApplication()) app->FormDestroyed(this);
    DestroyComponents();  // the controls go while the form is still a form
}

// Visible set while loading was only stored. The flag is put back to false so that SetVisible sees
// a change and runs the whole showing path, OnShow included, after OnCreate.
void TForm::AfterConstruction() {
    if (OnCreate) OnCreate(this);
    if (Visible()) {
        StoreVisible(false);
        Show();
    }
}

void TForm::ReadDefinition(const QString& ClassName) {
    const QString path = FormDefinitionOf(ClassName);
    if (path.isEmpty())
        throw EReadError(QStringLiteral("No definition registered for %1").arg(ClassName));
    // A definition that holds a form of a class whose definition is being read (its own, or
    // one that holds it) would read itself again without end.
    static thread_local QStringList reading;
    // The list is a stack of the classes being read on this thread. If A holds a form of class B
    // and B holds one of class A, the second request for A finds it still listed and throws.
    if (reading.contains(ClassName)) {
        throw EReadError(
            QStringLiteral("%1: the definition holds a form of the class %2 it defines")
                .arg(path, ClassName));
    }
    reading.append(ClassName);
    // The guard also takes the name off when reading throws; otherwise every later read of this
    // class on the thread would be refused.
    const auto done = qScopeGuard([&] { reading.removeLast(); });
    ReadFormDefinition(*this, path);
}

// ---- bounds ----

// The window system's frame around the client area (none inside a parent, or before the window
// exists).
QMargins TForm::FrameMargins() const {
    if (Parent() != nullptr) return {};
    const QWindow* window = Widget()->windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

// Qt's geometry starts at the client area, while Left means the outer edge: a client area at x =
// 108 with a left frame of 8 gives 100.
int32_t TForm::Left() const {
    return Parent() ? TWinControl::Left() : Widget()->geometry().x() - FrameMargins().left();
}
int32_t TForm::Top() const {
    return Parent() ? TWinControl::Top() : Widget()->geometry().y() - FrameMargins().top();
}
// The outer width, frame included. Inside a parent the margins are zero and it equals the client
// width.
int32_t TForm::Width() const {
    const QMargins m = FrameMargins();
    return Widget()->width() + m.left() + m.right();
}
int32_t TForm::Height() const {
    const QMargins m = FrameMargins();
    return Widget()->height() + m.top() + m.bottom();
}
int32_t TForm::ClientWidth() const { return Widget()->width(); }
// The menu bar lies inside the widget, so its height is taken off the area left to controls.
int32_t TForm::ClientHeight() const { return Widget()->height() - MenuBarHeight(); }

int32_t TForm::MenuBarHeight() const {
    const QMenuBar* bar = FMenu != nullptr ? FMenu->MenuBar() : nullptr;
    // The size hint is used because the height is needed as soon as a menu is attached, before the
    // bar has been given its geometry.
    return bar != nullptr ? bar->sizeHint().height() : 0;
}

void TForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    // A pure move does not ask CanResize. When the size does change, the handler can adjust both
    // numbers through the references.
    if (AWidth != Width() || AHeight != Height()) {
        bool resize = true;
        CanResize(AWidth, AHeight, resize);
        // A refusal drops only the new size; the position is still applied below.
        if (!resize) {
            AWidth = Width();
            AHeight = Height();
        }
    }
    if (Parent() != nullptr) {
        TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
        return;
    }
    const QMargins m = FrameMargins();
    // Keeps the Move and Resize cases in WidgetEvent from treating this change as one made by the
    // user, which would ask CanResize again or undo the move.
    FInResize = true;
    // FixFrameSize may have pinned the limits to the current size, and setGeometry is bounded by
    // them, so they are opened first and pinned again afterwards.
    Widget()->setMinimumSize(0, 0);
    Widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Turns outer bounds into the client geometry Qt expects: a width of 320 with side frames of 8
    // each gives 304. A size smaller than the frame becomes 0.
    Widget()->setGeometry(ALeft + m.left(), ATop + m.top(),
                          std::max(0, AWidth - m.left() - m.right()),
                          std::max(0, AHeight - m.top() - m.bottom()));
    FixFrameSize();
    FInResize = false;
    // Remembers the place the form was put, so that a later Move event is compared with it and not
    // with an older position.
    FLastPos = Widget()->pos();
}

void TForm::SetClientSize(int32_t AWidth, int32_t AHeight) {
    // Adds whatever lies between outer and client size. With frames of 31 and 8 and a menu bar of
    // 22, a client height of 300 asks for an outer height of 361.
    SetBounds(Left(), Top(), AWidth + Width() - ClientWidth(), AHeight + Height() - ClientHeight());
}

void TForm::CanResize(int32_t& NewWidth, int32_t& NewHeight, bool& Resize) {
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, Resize);
}

// A frame that is not sizeable keeps the user from resizing: its size limits are its size.
void TForm::FixFrameSize() {
    QWidget* w = Widget();
    // A child is never pinned, whatever its border style, because its parent's alignment has to be
    // able to resize it.
    const bool fixed = Parent() == nullptr && (WindowStyle() & WS_THICKFRAME) == 0;
    w->setMinimumSize(fixed ? w->size() : QSize(0, 0));
    w->setMaximumSize(fixed ? w->size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// ---- parent and style ----

void TForm::SetParent(TWinControl* AParent) {
    if (AParent == Parent()) return;
    // The window stays as shown or hidden as it is (it may be on its way to being shown).
    const bool shown = !Widget()->isHidden();
    const QRect client = Widget()->geometry();
    TWinControl::SetParent(AParent);
    ApplyWindowFlags();
    if (AParent == nullptr) Widget()->resize(client.size());
    // Qt hides a widget when its parent changes, so the earlier state has to be put back
    // explicitly.
    Widget()->setVisible(shown);
}

uint32_t TForm::WindowStyle() const {
    uint32_t style = 0;
    if (FStyleOverride) {
        // A replaced style is returned as it was given, except for visibility, which follows the
        // widget. A caller may thus read the style, change a bit and write it back without
        // freezing WS_VISIBLE.
        style = *FStyleOverride & ~WS_VISIBLE;
    } else {
        style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        style |= Parent() != nullptr ? WS_CHILD : 0;
        switch (FBorderStyle) {
            case bsNone:
                style |= Parent() ? 0 : WS_POPUP;
                break;
            case bsSingle:
            case bsToolWindow:
                style |= WS_CAPTION;
                break;
            case bsSizeable:
            case bsSizeToolWin:
                style |= WS_CAPTION | WS_THICKFRAME;
                break;
            case bsDialog:
                style |= WS_CAPTION | WS_DLGFRAME;
                break;
        }
        // The minimize and maximize boxes depend on the system menu: without biSystemMenu neither
        // appears, even if its icon is in the set. Dialogs and tool windows get the system menu
        // but no boxes.
        if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu)) {
            style |= WS_SYSMENU;
            if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow &&
                FBorderStyle != bsSizeToolWin) {
                if (FBorderIcons.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
                if (FBorderIcons.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
            }
        }
        if (!Enabled()) style |= WS_DISABLED;
        if (WindowState() == wsMinimized) style |= WS_MINIMIZE;
        if (WindowState() == wsMaximized) style |= WS_MAXIMIZE;
    }
    if (!Widget()->isHidden()) style |= WS_VISIBLE;  // the window's own flag, not its parents'
    return style;
}

// The given style overrides the border settings until SetBorderStyle or SetBorderIcons is called,
// which drop it. SetFormStyle leaves it in force.
void TForm::SetWindowStyle(uint32_t Style) {
    FStyleOverride = Style;
    ApplyWindowFlags();
}

// Qt window flags from the frame settings, or from a replaced window style.
void TForm::ApplyWindowFlags() {
    QWidget* w = Widget();
    // Changing window flags hides the widget in Qt, so visibility is noted first and restored on
    // both ways out.
    const bool wasVisible = w->isVisible();
    const uint32_t style = WindowStyle();
    // A replaced style with WS_CHILD also takes this way, even when the form has no parent.
    if (Parent() != nullptr || (style & WS_CHILD) != 0) {
        if (w->windowFlags() != Qt::Widget) w->setWindowFlags(Qt::Widget);
        FixFrameSize();  // a child takes any size its parent gives it
        if (wasVisible) w->show();
        return;
    }
    Qt::WindowFlags flags = Qt::Window;
    if (FStyleOverride) {
        if ((style & WS_CAPTION) == 0) flags |= Qt::FramelessWindowHint;
    } else if (FBorderStyle == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else if (FBorderStyle == bsDialog) {
        flags = Qt::Dialog;
    } else if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) {
        flags = Qt::Tool;
    }
    // The customize hint turns off Qt's default title-bar buttons, so the window asks only for
    // those added below.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((style & WS_SYSMENU) != 0) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((style & WS_MINIMIZEBOX) != 0) flags |= Qt::WindowMinimizeButtonHint;
    if ((style & WS_MAXIMIZEBOX) != 0) flags |= Qt::WindowMaximizeButtonHint;
    if (!FStyleOverride && FBorderIcons.Contains(biHelp)) flags |= Qt::WindowContextHelpButtonHint;
    if (FFormStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    // Resetting the flags hides and rebuilds the window, so it is done only when they differ or a
    // parent widget has to be shed.
    if (w->windowFlags() != flags || w->parentWidget() != nullptr) {
        // The geometry is saved across setParent so that the window keeps its place and size.
        const QRect g = w->geometry();
        w->setParent(nullptr, flags);
        w->setGeometry(g);
    }
    FixFrameSize();
    w->winId();  // the window exists from now on, so its frame is known before it shows
    if (wasVisible) w->show();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
    FBorderIcons = Value;
    // Without dropping the replaced style, WindowStyle would go on returning it and the new icons
    // would have no effect.
    FStyleOverride.reset();
    ApplyWindowFlags();
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    FBorderStyle = Value;
    FStyleOverride.reset();
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle Value) {
    // Anything other than fsStayOnTop is stored as fsNormal, so reading the property back may give
    // a different value from the one set.
    FFormStyle = Value == fsStayOnTop ? fsStayOnTop : fsNormal;
    ApplyWindowFlags();
}

TWindowState TForm::WindowState() const {
    const Qt::WindowStates s = Widget()->windowState();
    // Minimized is tested first because Qt can report both states at once for a maximized window
    // that was then minimized.
    if (s & Qt::WindowMinimized) return wsMinimized;
    if (s & Qt::WindowMaximized) return wsMaximized;
    // A hidden window has no state of its own to report, so the one it will be shown with is
    // returned.
    return Widget()->isVisible() ? wsNormal : FWindowState;
}

void TForm::SetWindowState(TWindowState Value) {
    FWindowState = Value;
    // While hidden the value is only stored; ShowWidget picks the matching show call later.
    if (!Widget()->isVisible()) return;
    Widget()->setWindowState(Value == wsMinimized   ? Qt::WindowMinimized
                             : Value == wsMaximized ? Qt::WindowMaximized
                                                    : Qt::WindowNoState);
}

void TForm::SetIcon(const TIcon& Value) {
    FIcon.SetImage(Value.Image());
    Widget()->setWindowIcon(QIcon(QPixmap::fromImage(Value.Image())));
}

void TForm::SetActiveControl(TWinControl* Value) {
    if (Value != nullptr && !ContainsControl(Value))
        throw EInvalidOperation(
            QStringLiteral("%1 is not a control of %2").arg(Value->Name(), Name()));
    // The old control's notification is removed before the new one's is added, so setting the same
    // control again leaves it registered.
    if (FActiveControl != nullptr) FActiveControl->RemoveFreeNotification(this);
    FActiveControl = Value;
    if (Value == nullptr) return;
    Value->FreeNotification(this);
    // On a hidden form the focus waits: ShowWidget gives it to FActiveControl once the window is
    // up.
    if (Widget()->isVisible() && Value->CanFocus()) Value->SetFocus();
}

void TForm::SetMenu(TMainMenu* Value) {
    if (Value == FMenu) return;
    // The children keep their client positions while the menu bar comes or goes.
    std::vector<TRect> bounds;
    // Taken before the old menu is detached, since the place of the client area inside the widget
    // changes with the menu bar.
    for (int i = 0; i < ControlCount(); ++i) bounds.push_back(Controls(i)->BoundsRect());
    const int32_t clientHeight = ClientHeight();
    if (FMenu != nullptr) {
        FMenu->RemoveFreeNotification(this);
        FMenu->DetachFrom(*this);
    }
    FMenu = Value;
    if (Value != nullptr) {
        Value->FreeNotification(this);
        Value->AttachTo(*this);
        Value->MenuBar()->setGeometry(0, 0, Widget()->width(), MenuBarHeight());
    }
    for (int i = 0; i < ControlCount(); ++i) {
        const TRect& b = bounds[static_cast<size_t>(i)];
        // Placed again with the same client coordinates, which now count from the new client
        // origin.
        Controls(i)->PlaceWidget(b.left, b.top, b.right - b.left, b.bottom - b.top);
    }
    // Grows or shrinks the form by the bar. With a client height of 240 and a new bar of 22,
    // ClientHeight drops to 218, and asking for 240 again makes the widget 262 high.
    if (!ComponentState().Contains(csLoading)) SetClientSize(ClientWidth(), clientHeight);
    AlignControls();
}

void TForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // The free notifications requested by SetActiveControl and SetMenu end up here; clearing the
    // pointers keeps the form from using a component that has been removed.
    if (Operation != opRemove) return;
    if (AComponent == FActiveControl) FActiveControl = nullptr;
    if (AComponent == FMenu) FMenu = nullptr;
}

// ---- showing and closing ----

void TForm::SetCaption(const QString& Value) {
    TWinControl::SetCaption(Value);
    Widget()->setWindowTitle(Value);
}

void TForm::SetVisible(bool Value) {
    if (Value == Visible()) return;
    // Stored before the handlers run, so that they read the new value and a nested call with the
    // same value returns at once.
    StoreVisible(Value);
    if (ComponentState().Contains(csLoading)) return;  // shown after construction
    HandleShowingChanged();
    // An aligned child that appears or disappears changes the room left for its siblings.
    if (Parent() != nullptr && Align() != alNone) Parent()->AlignControls();
}

void TForm::HandleShowingChanged() {
    if (Visible()) {
        if (OnShow) OnShow(this);
        // Tested again because an OnShow handler may have hidden the form, in which case the
        // widget must stay hidden.
        if (Visible()) ShowWidget();
    } else {
        if (OnHide) OnHide(this);
        Widget()->hide();
    }
}

void TForm::ApplyPosition() {
    const QSize outer(Width(), Height());
    QRect area;
    switch (FPosition) {
        case poScreenCenter:
        case poDesktopCenter:
            if (const QScreen* s = QGuiApplication::primaryScreen()) area = s->geometry();
            break;
        case poMainFormCenter:
        case poOwnerFormCenter:
            // Both centring modes use the main form. The main form itself finds no area here and
            // stays where it was designed.
            if (auto* app = GuiApplication(); app && app->MainForm() && app->MainForm() != this) {
                TForm* m = app->MainForm();
                area = QRect(m->Left(), m->Top(), m->Width(), m->Height());
            }
            break;
        default:
            return;
    }
    if (area.isEmpty()) return;
    // Centres the outer size: on a 1920 by 1080 screen a form of 320 by 240 goes to 800, 420. On
    // an area smaller than the form the offset is negative and it overhangs on both sides.
    SetBounds(area.left() + (area.width() - outer.width()) / 2,
              area.top() + (area.height() - outer.height()) / 2, outer.width(), outer.height());
}

void TForm::ShowWidget() {
    // The position setting applies to the first showing only, so a form that was moved, hidden and
    // shown again returns to where it was left.
    if (!FShownOnce && Parent() == nullptr) ApplyPosition();
    FShownOnce = true;
    QWidget* w = Widget();
    switch (FWindowState) {
        case wsMinimized:
            w->showMinimized();
            break;
        case wsMaximized:
            w->showMaximized();
            break;
        default:
            w->show();
            break;
    }
    // Takes the position after showing as the reference, so that the Move case does not take it
    // for a drag.
    FLastPos = w->pos();
    if (FActiveControl != nullptr && FActiveControl->CanFocus()) FActiveControl->SetFocus();
}

void TForm::Show() {
    SetVisible(true);
    // Runs even when the form was already visible, so Show also brings an open window to the
    // front.
    if (Parent() == nullptr) {
        Widget()->raise();
        Widget()->activateWindow();
    } else {
        BringToFront();
    }
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

void TForm::Close() {
    // A modal form is not closed here. Setting a result ends the inner loop, and ShowModal then
    // asks CloseQuery and DoClose itself, so they are not asked twice. A result already set is
    // kept.
    if (FModalLoop != nullptr) {
        if (FModalResult == mrNone) SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    // With caNone the close is called off before anything has changed, including the program's end
    // when this is the main form.
    if (action == caNone) return;
    auto* app = GuiApplication();
    if (app != nullptr && app->MainForm() == this) app->Terminate();
    switch (action) {
        case caHide:
            Hide();
            break;
        case caMinimize:
            Widget()->showMinimized();
            break;
        case caFree:
            Release();
            break;
        default:
            break;
    }
}

void TForm::Release() {
    Hide();
    // Deletion waits for the event loop, so a handler of this very form can call Release and still
    // return into live code. The weak pointer covers the case that something else deletes the form
    // first.
    QTimer::singleShot(0, [alive = std::weak_ptr<int>(FAlive), this] {
        if (!alive.expired()) delete this;
    });
}

void TForm::SetModalResult(TModalResult Value) {
    FModalResult = Value;
    // Setting mrNone only clears the result; any other value also wakes ShowModal.
    if (FModalLoop != nullptr && Value != mrNone) FModalLoop->quit();
}

TModalResult TForm::ShowModal() {
    if (Visible() || FModalLoop != nullptr)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    const std::weak_ptr<int> alive(FAlive);
    QEventLoop loop;
    // Points at a local variable, so it has to be cleared on every way out on which the form still
    // exists.
    FModalLoop = &loop;
    FModalResult = mrNone;
    // Set before Show, because Qt applies a change of modality only to a window that is not
    // visible.
    Widget()->setWindowModality(Qt::ApplicationModal);
    TCloseAction action = caHide;
    try {
        Show();
        for (;;) {
            // A handler run by Show may already have set a result. Its quit came before exec and
            // would be lost, so entering the loop would wait with nothing left to end it.
            if (FModalResult == mrNone) loop.exec();
            if (alive.expired()) return mrCancel;  // freed while it ran
            action = caHide;
            if (CloseQuery()) {
                DoClose(action);
            } else {
                action = caNone;
            }
            if (action != caNone) break;
            // The close was refused, so the result is cleared and the next round waits in the loop
            // again instead of asking at once.
            FModalResult = mrNone;
        }
    } catch (...) {
        // A handler that raises ends the modal state; the loop it pointed at is gone.
        if (!alive.expired()) {
            // The members are touched only while the form exists; the exception travels on in
            // either case.
            FModalLoop = nullptr;
            Widget()->setWindowModality(Qt::NonModal);
        }
        throw;
    }
    // Cleared before Hide, so that a Close called from an OnHide handler no longer takes the modal
    // branch.
    FModalLoop = nullptr;
    Hide();
    Widget()->setWindowModality(Qt::NonModal);
    const TModalResult result = FModalResult;
    if (action == caFree) Release();
    return result;
}

// ---- system commands ----

void TForm::SystemCommand(uint32_t CmdType) {
    TWMSysCommand message;
    message.CmdType = CmdType;
    HandleSysCommand(message);
}

void TForm::HandleSysCommand(TWMSysCommand& Message) {
    Message.Result = 1;
    QWidget* w = Widget();
    // The low four bits of a system command carry extra detail, so SC_MOVE | HTCAPTION is matched
    // as SC_MOVE.
    switch (Message.CmdType & 0xFFF0) {
        case SC_MOVE:
            FMoving = true;  // the window may move; a move that comes without this goes back
            // Only a bare SC_MOVE starts a move. With HTCAPTION in the low bits the window system
            // is already dragging the window, and starting again would interfere.
            if ((Message.CmdType & 0xF) == 0 && w->windowHandle() != nullptr)
                w->windowHandle()->startSystemMove();
            break;
        case SC_SIZE:
            if (w->windowHandle() != nullptr)
                w->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
            break;
        case SC_MINIMIZE:
            w->showMinimized();
            break;
        case SC_MAXIMIZE:
            w->showMaximized();
            break;
        case SC_RESTORE:
            w->showNormal();
            break;
        case SC_CLOSE:
            Close();
            break;
        default:
            // Zero tells the caller that the command was not handled here.
            Message.Result = 0;
            break;
    }
}

// ---- window events ----

bool TForm::WidgetEvent(QWidget& Target, QEvent& Event) {
    if (&Target == Widget()) {
        switch (Event.type()) {
            case QEvent::Close:
                // The window's close button, and an application quitting, ask like Close does;
                // hiding is Close's decision. A window that stays open keeps the quit from
                // ending the program, one that closed lets it go on.
                Close();
                Event.setAccepted(!Widget()->isVisible());
                return true;
            case QEvent::Move:
                // Skips children, hidden windows and the form's own changes, leaving moves made
                // from outside.
                if (Parent() == nullptr && Widget()->isVisible() && !FInResize) {
                    const QPoint now = Widget()->pos();
                    if (now != FLastPos && !FMoving) {
                        // Moved by the window system (caption drag): ask as the move command.
                        TWMSysCommand message;
                        message.CmdType = SC_MOVE | HTCAPTION;
                        HandleSysCommand(message);
                    }
                    if (FMoving) {
                        // The move was allowed, so this becomes the position a later refused move
                        // returns to.
                        FLastPos = now;
                    } else if (now != FLastPos) {
                        // The flag keeps the Move event caused by going back from being handled as
                        // another move.
                        FInResize = true;
                        Widget()->move(FLastPos);
                        FInResize = false;
                    }
                    // One permission covers one Move event, so every further step of a drag asks
                    // again.
                    FMoving = false;
                }
                return false;
            case QEvent::Resize:
                if (Parent() == nullptr && !FInResize && Widget()->isVisible()) {
                    int32_t w = Width();
                    int32_t h = Height();
                    const auto& old = static_cast<QResizeEvent&>(Event).oldSize();
                    bool resize = true;
                    CanResize(w, h, resize);
                    // CanResize works on outer sizes while the widget is sized without its frame:
                    // a width raised to 400 with side frames of 8 each asks for 384.
                    const QMargins m = FrameMargins();
                    QSize want(w - m.left() - m.right(), h - m.top() - m.bottom());
                    // A refusal goes back to the previous size, unless this is the first resize
                    // and there is none.
                    if (!resize && old.isValid()) want = old;
                    // Resizes only on a difference, with the guard set so that the correction does
                    // not ask CanResize again.
                    if (want != Widget()->size()) {
                        FInResize = true;
                        Widget()->resize(want);
                        FInResize = false;
                    }
                }
                if (FMenu != nullptr && FMenu->MenuBar() != nullptr)
                    FMenu->MenuBar()->setGeometry(0, 0, Widget()->width(), MenuBarHeight());
                // Leaves the switch instead of returning, so that TWinControl::WidgetEvent also
                // sees the resize.
                break;
            case QEvent::WindowActivate:
                if (OnActivate) OnActivate(this);
                break;
            case QEvent::LayoutRequest:
                break;
            default:
                break;
        }
    }
    return TWinControl::WidgetEvent(Target, Event);
}

void TForm::Paint(QPainter& Painter) {
    Painter.fillRect(Widget()->rect(), QColorOf(EffectiveColor()));
}

// ---- streaming ----

std::vector<TComponent*> TForm::StreamedChildren() const {
    std::vector<TComponent*> children = TWinControl::StreamedChildren();
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        // Adds owned components that have no parent component and would not be found by walking
        // the controls. Those with a parent are skipped so that they are not listed twice here.
        if (c->GetParentComponent() == nullptr) children.push_back(c);
    }
    return children;
}

TPropList TForm::DeclareProperties() {
    using P = TProps<TForm>;
    return {
        P::Ref<TWinControl>("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl),
        P::Set("BorderIcons", BorderIconsInfo, &TForm::BorderIcons, &TForm::SetBorderIcons,
               TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits()),
        P::Enum("BorderStyle", BorderStyleInfo, &TForm::BorderStyle, &TForm::SetBorderStyle,
                bsSizeable),
        P::Int("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight),
        P::Int("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth),
        P::Enum("FormStyle", FormStyleInfo, &TForm::FormStyle, &TForm::SetFormStyle, fsNormal),
        P::Ref<TMainMenu>("Menu", &TForm::Menu, &TForm::SetMenu),
        P::Enum("Position", PositionInfo, &TForm::Position, &TForm::SetPosition, poDesigned),
        P::Bool("Scaled", &TForm::Scaled, &TForm::SetScaled, true),
        P::Enum("WindowState", WindowStateInfo, &TForm::WindowState, &TForm::SetWindowState,
                wsNormal),
        P::Event("OnActivate", &TForm::OnActivate),
        P::Event("OnCanResize", &TForm::OnCanResize),
        P::Event("OnClose", &TForm::OnClose),
        P::Event("OnCloseQuery", &TForm::OnCloseQuery),
        P::Event("OnCreate", &TForm::OnCreate),
        P::Event("OnDestroy", &TForm::OnDestroy),
        P::Event("OnHide", &TForm::OnHide),
        P::Event("OnShow", &TForm::OnShow),
    };
}

// ---- window-system functions ----

namespace {
QPointer<QWidget>& LockedWindow() {
    // A QPointer turns null when its widget is destroyed, so a window that goes away while locked
    // is not touched later.
    static QPointer<QWidget> locked;
    return locked;
}
}  // namespace

bool LockWindowUpdate(TWinControl* Window) {
    QPointer<QWidget>& locked = LockedWindow();
    // One window at most is locked: null or a different window releases the old one first, while
    // the same window again stays locked without a repaint in between.
    if (locked && (Window == nullptr || locked != Window->Widget())) {
        locked->setUpdatesEnabled(true);  // repaints it once
        locked = nullptr;
    }
    if (Window != nullptr) {
        locked = Window->Widget();
        locked->setUpdatesEnabled(false);
    }
    return true;
}

int32_t GetWindowLongW(TForm& Form, int32_t Index) {
    if (Index != GWL_STYLE) return 0;
    // The cast keeps the bits, so a style with the top bit set, such as WS_POPUP, comes back as a
    // negative number.
    return static_cast<int32_t>(Form.WindowStyle());
}

int32_t SetWindowLongW(TForm& Form, int32_t Index, int32_t Value) {
    if (Index != GWL_STYLE) return 0;
    // Read before the change, because the caller gets the former style back and can restore it
    // with a second call.
    const int32_t previous = static_cast<int32_t>(Form.WindowStyle());
    Form.SetWindowStyle(static_cast<uint32_t>(Value));
    return previous;
}

}  // namespace qv
