// TWinControl: child controls in z-order, alignment and anchoring, keyboard focus.

#include "platform/ui/Control.h"

#include <algorithm>

namespace qv {

// Keeps the child controls in one list, FControls, ordered from bottom to top, and bases stacking,
// hit testing, layout and streaming on it. AlignControls does the layout: it first moves or
// stretches anchored children by the change in client size, then docks the aligned ones in the
// space available. FLastClientSize carries the size from one pass to the next.
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    Destroying();
    // Children stay with their owner; they only lose their place on screen.
    while (!FControls.empty()) FControls.back()->SetParent(nullptr);
}

TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount())
        throw EListError(QStringLiteral("Control index out of bounds (%1)").arg(Index));
    return FControls[static_cast<size_t>(Index)];
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    // The walk starts at Control itself, so a control contains itself; null gives false.
    for (const TControl* c = Control; c != nullptr; c = c->Parent()) {
        if (c == this) return true;
    }
    return false;
}

void TWinControl::InsertControl(TControl* Control) {
    FControls.push_back(Control);
    // The others keep their order: only the new one goes on top (restacking all of them for
    // each new control made reading a large definition cubic).
    Control->Widget()->raise();
}

void TWinControl::RemoveControl(TControl* Control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
}

void TWinControl::AlignFor(const TControl& Child) {
    // A negative width means that no client size has been recorded yet. Even an unaligned child
    // then starts a pass, so that later anchoring has a size to measure from.
    if (Child.Align() != alNone || FLastClientSize.width() < 0) AlignControls();
}

void TWinControl::RestackWidgets() {
    // Raising from the bottom of the list upwards leaves the last child on top, as in FControls.
    for (TControl* c : FControls) c->Widget()->raise();
}

TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled) const {
    // Runs backwards so that the topmost child under the point wins.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || (!c->Enabled() && !AllowDisabled)) continue;
        const TRect b = c->BoundsRect();
        if (P.x < b.left || P.x >= b.right || P.y < b.top || P.y >= b.bottom) continue;
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            // The point is made relative to the child: x = 35 in a child at left 30 becomes 5. The
            // deepest match is returned, or the child itself when nothing inside it is hit.
            if (TControl* inner = w->ControlAtPos(TPoint{P.x - b.left, P.y - b.top}, AllowDisabled))
                return inner;
        }
        return c;
    }
    return nullptr;
}

void TWinControl::SetTabStop(bool Value) {
    FTabStop = Value;
    Widget()->setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
}

void TWinControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

bool TWinControl::CanFocus() const {
    // Qt also reports a widget as disabled when one of its ancestors is.
    return Widget()->isEnabled() && Widget()->focusPolicy() != Qt::NoFocus;
}

void TWinControl::Resize() { TControl::Resize(); }

void TWinControl::AlignControls() {
    // Placing a child can lead back here through ChildBoundsChanged; the flag ends such a nested
    // call at once.
    if (FAligning) return;
    FAligning = true;
    const int32_t cw = ClientWidth();
    const int32_t ch = ClientHeight();
    // While loading, a change in size moves no anchored child, but the new size is still recorded
    // below.
    const bool anchoring = FLastClientSize.width() >= 0 && !ComponentState().Contains(csLoading);
    const int32_t dw = anchoring ? cw - FLastClientSize.width() : 0;
    const int32_t dh = anchoring ? ch - FLastClientSize.height() : 0;
    FLastClientSize = QSize(cw, ch);
    if (dw != 0 || dh != 0) {
        for (TControl* c : FControls) {
            if (c->Align() != alNone) continue;
            const TAnchors a = c->Anchors();
            int32_t l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
            // If the client area grows by 20, akRight alone moves the child 20 to the right,
            // akLeft with akRight makes it 20 wider, and without akRight it stays as it is.
            if (a.Contains(akRight)) (a.Contains(akLeft) ? w : l) += dw;
            if (a.Contains(akBottom)) (a.Contains(akTop) ? h : t) += dh;
            c->PlaceWidget(l, t, w, h);
        }
    }
    TRect r = AlignRect();
    // The order of kinds decides who gets the corners: top and bottom span the full width, left
    // and right the height between them. In a 200 by 100 area, an alTop child 20 high leaves an
    // alLeft child 50 wide a height of 80, and alClient gets 150 by 80.
    for (const TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : FControls) {
            if (c->Align() != kind || !c->Visible()) continue;
            const int32_t w = c->Width();
            const int32_t h = c->Height();
            // Aligned children can need more room than there is, which turns r inside out; the
            // sizes then stop at 0.
            const int32_t rw = std::max(0, r.right - r.left);
            const int32_t rh = std::max(0, r.bottom - r.top);
            switch (kind) {
                case alTop:
                    c->PlaceWidget(r.left, r.top, rw, h);
                    r.top += h;
                    break;
                case alBottom:
                    c->PlaceWidget(r.left, r.bottom - h, rw, h);
                    r.bottom -= h;
                    break;
                case alLeft:
                    c->PlaceWidget(r.left, r.top, w, rh);
                    r.left += w;
                    break;
                case alRight:
                    c->PlaceWidget(r.right - w, r.top, w, rh);
                    r.right -= w;
                    break;
                default:
                    // Takes nothing off r, so several alClient children cover the same space.
                    c->PlaceWidget(r.left, r.top, rw, rh);
                    break;
            }
        }
    }
    FAligning = false;
}

void TWinControl::ChildBoundsChanged(TControl* Child) {
    if (Child->Align() != alNone) AlignControls();
}

std::vector<TComponent*> TWinControl::StreamedChildren() const {
    std::vector<TComponent*> children;
    for (TControl* c : FControls) {
        // A child goes with this control if it is owned by it or shares its owner. The null check
        // keeps two controls without an owner from counting as sharing one.
        if (c->Owner() == this || (c->Owner() == Owner() && Owner() != nullptr))
            children.push_back(c);
    }
    return children;
}

TPropList TWinControl::DeclareProperties() {
    using P = TProps<TWinControl>;
    return {
        P::Bool("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered,
                false),
        P::Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false),
    };
}

}  // namespace qv
