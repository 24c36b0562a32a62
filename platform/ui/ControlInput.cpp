// Input of controls: mouse buttons and moves, the wheel, and dragging one control over others.

#include "platform/ui/Control.h"

#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace qv {

namespace {

// The one drag under way in the application.
struct DragState {
    TControl* Source = nullptr;
    // Set before the target's DragOver runs and cleared by EndDrag when that control drops out, so
    // a null here after a handler call means the target is gone.
    TControl* Target = nullptr;
    bool Accepted = false;
    bool Started = false;  // false: waiting for the pointer to pass the threshold
    // True while EndDrag is calling out to DragDrop, so that a nested EndDrag does not finish the
    // same drag twice.
    bool Finishing = false;
    int32_t Threshold = 5;
    QPoint StartPos;  // global
    QPoint LastPos;   // global
    TCursor SavedCursor = crDefault;
};

DragState& Drag() {
    static DragState state;
    return state;
}

// Where the pointer was at the last mouse event any control saw (global).
QPoint& LastMousePos() {
    static QPoint pos;
    return pos;
}

TMouseButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton:
            return mbRight;
        case Qt::MiddleButton:
            return mbMiddle;
        // Extra buttons also land here and count as left in MouseDown and MouseUp. Click tests the
        // Qt button itself, so they do not click.
        default:
            return mbLeft;
    }
}

TPoint ClientPoint(const TControl& c, QPoint global) {
    return c.ScreenToClient({global.x(), global.y()});
}

// Moves the drag to a screen point: leave/enter/over events, accept state, cursor.
void DragMoveTo(QPoint global) {
    DragState& d = Drag();
    d.LastPos = global;
    TControl* target = FindControl(TPoint{global.x(), global.y()});
    // The old target hears of the leave before the new one hears of the enter. Its answer goes
    // into a throwaway flag, since a control being left cannot accept a drop.
    if (target != d.Target && d.Target != nullptr) {
        const TPoint p = ClientPoint(*d.Target, global);
        bool ignored = false;
        d.Target->DragOver(d.Source, p.x, p.y, dsDragLeave, ignored);
    }
    // Must be worked out before d.Target is overwritten, because the comparison with the old
    // target is what tells an enter from a move.
    const TDragState state = target != d.Target ? dsDragEnter : dsDragMove;
    d.Target = target;
    d.Accepted = false;
    if (target != nullptr) {
        const TPoint p = ClientPoint(*target, global);
        target->DragOver(d.Source, p.x, p.y, state, d.Accepted);
    }
    QApplication::changeOverrideCursor(CursorShapeOf(d.Accepted ? crDrag : crNoDrop));
}

// Pushes one override cursor. DragMoveTo only changes the top of that stack, and EndDrag pops it
// once if Started is set, so pushes and pops stay balanced.
void DragStart(QPoint global) {
    DragState& d = Drag();
    d.Started = true;
    QApplication::setOverrideCursor(CursorShapeOf(crDrag));
    DragMoveTo(global);
}

}  // namespace

void TControl::BeginDrag(bool Immediate, int32_t Threshold) {
    DragState& d = Drag();
    // There is one DragState for all controls, so a request made while a drag is under way is
    // ignored.
    if (d.Source != nullptr) return;
    d = DragState{};
    d.Source = this;
    d.Threshold = Threshold < 0 ? 5 : Threshold;
    // The call carries no position, so the drag begins where WidgetEvent last recorded the
    // pointer.
    d.StartPos = d.LastPos = LastMousePos();
    // With the mouse grabbed, moves and the release reach the source's widget even when the
    // pointer is over another control.
    FWidget->grabMouse();
    if (Immediate) DragStart(d.StartPos);
}

// True from BeginDrag on, even while the pointer has not yet passed the threshold.
bool TControl::Dragging() const { return Drag().Source == this; }

void TControl::EndDrag(bool Drop) {
    DragState& d = Drag();
    if (d.Source != this && d.Target != this) return;
    // Reached when a DragDrop handler calls back in. Only the loss of the target is recorded,
    // which the outer call checks once DragDrop returns.
    if (d.Finishing) {
        if (d.Target == this && d.Source != this) d.Target = nullptr;
        return;
    }
    if (d.Source != this) {  // the target goes away during the drag
        d.Target = nullptr;
        d.Accepted = false;
        return;
    }
    d.Finishing = true;
    const bool started = d.Started;
    // The target and position are copied out because the shared state is reset before DoEndDrag
    // runs.
    TControl* target = d.Accepted ? d.Target : nullptr;
    const QPoint at = d.LastPos;
    if (started) QApplication::restoreOverrideCursor();
    if (FWidget) FWidget->releaseMouse();
    if (started && Drop && target != nullptr) {
        const TPoint p = ClientPoint(*target, at);
        target->DragDrop(this, p.x, p.y);
        target = Drag().Target != nullptr ? target : nullptr;  // may have gone meanwhile
    }
    const TPoint p = target ? ClientPoint(*target, at) : TPoint{0, 0};
    // Reset before DoEndDrag, so that an OnEndDrag handler can begin a new drag without its state
    // being wiped afterwards.
    d = DragState{};
    // A drag that never passed the threshold ends without any event. Otherwise a null target tells
    // the handler that nothing took the drop.
    if (started && !ComponentState().Contains(csDestroying))
        DoEndDrag(Drop ? target : nullptr, p.x, p.y);
}

void TControl::DragOver(TComponent* Source, int32_t X, int32_t Y, TDragState State, bool& Accept) {
    // Having a handler counts as acceptance unless the handler sets Accept to false; a control
    // without one refuses every drag.
    Accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TComponent* Source, int32_t X, int32_t Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TComponent* Target, int32_t X, int32_t Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

// ---- mouse ----

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

// Offers the wheel to this control and then to each parent until one reports it handled. MousePos
// stays in screen coordinates all the way up, so no level has to convert it.
bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
    for (TControl* c = this; c != nullptr; c = c->Parent()) {
        bool handled = false;
        if (c->OnMouseWheel) c->OnMouseWheel(c, Shift, WheelDelta, MousePos, handled);
        if (handled) return true;
    }
    return false;
}

// The event filter returns this result to Qt: true stops the event here, false lets the widget
// process it as well.
bool TControl::WidgetEvent(QWidget& Target, QEvent& Event) {
    if (&Target == FWidget && Event.type() == QEvent::Resize) {
        if (auto* self = dynamic_cast<TWinControl*>(this)) self->AlignControls();
        Resize();
        return false;
    }
    // Input counts where the client origin is (the viewport of a scroll box).
    if (&Target != ClientOriginWidget()) return false;
    // False only when the control's own widget is some other Qt class. Such a widget must still
    // get the event to work, and Click is not raised for it here.
    const bool ownWidget = dynamic_cast<ControlWidget*>(&Target) != nullptr || &Target != FWidget;
    switch (Event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            auto& e = static_cast<QMouseEvent&>(Event);
            const QPoint global = e.globalPosition().toPoint();
            // Stored before any handler runs, so that BeginDrag called from OnMouseDown starts at
            // this very press.
            LastMousePos() = global;
            DragState& d = Drag();
            if (d.Source == this) {
                if (Event.type() == QEvent::MouseMove) {
                    // The distance is horizontal plus vertical and must exceed the threshold: with
                    // 5, a move by 3 and 2 still waits, while 3 and 3 makes 6 and starts the drag.
                    if (!d.Started && (global - d.StartPos).manhattanLength() > d.Threshold)
                        DragStart(global);
                    else if (d.Started)
                        DragMoveTo(global);
                } else if (Event.type() == QEvent::MouseButtonRelease) {
                    DragMoveTo(global);
                    EndDrag(true);
                }
                return true;
            }
            if (!FEnabled) return false;
            const TPoint p = ClientPoint(*this, global);
            const TShiftState shift = ShiftStateOf(e.modifiers(), e.buttons());
            if (Event.type() == QEvent::MouseMove) {
                MouseMove(shift, p.x, p.y);
            } else if (Event.type() == QEvent::MouseButtonRelease) {
                MouseUp(ButtonOf(e.button()), shift, p.x, p.y);
                // Letting go outside the client area cancels the click. The right and bottom edges
                // are exclusive: with a client width of 100, x = 99 clicks and x = 100 does not.
                if (ownWidget && e.button() == Qt::LeftButton && 0 <= p.x && p.x < ClientWidth() &&
                    0 <= p.y && p.y < ClientHeight()) {
                    Click();
                }
            } else {
                TShiftState s = shift;
                // Qt sends a double click in place of the second press, so MouseDown is still
                // called, marked with ssDouble, after OnDblClick.
                if (Event.type() == QEvent::MouseButtonDblClick) {
                    s.Include(ssDouble);
                    if (OnDblClick) OnDblClick(this);
                }
                MouseDown(ButtonOf(e.button()), s, p.x, p.y);
            }
            if (!ownWidget) return false;
            Event.accept();
            return true;
        }
        case QEvent::Wheel: {
            auto& e = static_cast<QWheelEvent&>(Event);
            const QPoint global = e.globalPosition().toPoint();
            // Falls back to the horizontal angle when there is no vertical one, so a sideways turn
            // of 120 is reported as 120 rather than 0.
            const int32_t delta = e.angleDelta().y() != 0 ? e.angleDelta().y() : e.angleDelta().x();
            if (DoMouseWheel(ShiftStateOf(e.modifiers(), e.buttons()), delta,
                             TPoint{global.x(), global.y()})) {
                Event.accept();
                return true;
            }
            // Not handled: the parents have had their turn; the widget may scroll by itself
            // (control widgets do not pass mouse events on to their parents).
            return false;
        }
        default:
            return false;
    }
}

}  // namespace qv
