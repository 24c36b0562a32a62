// TControl: the widget a control owns, its place in the parent tree, bounds, colour and font.

#include "platform/ui/Control.h"

#include "platform/core/Exception.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/fonts/FontFace_p.h"
#include "platform/ui/ControlWidget_p.h"

#include <QApplication>
#include <QPalette>
#include <QThread>

#include <algorithm>

namespace qv {

namespace {

// Qt widgets, and so every window and control, live on the thread of the application object.
void RequireGuiThread() {
    // With no application object yet, instance() is null and the check passes, so a control built
    // that early is not refused.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() != app->thread())
        throw EInvalidOperation(QStringLiteral(
            "Windows and controls belong to the GUI thread; this one was created on another "
            "thread (engines, printing and export work on any thread, preview windows do not)"));
}

}  // namespace

// The OnChange handler goes in before SetWidget, and derived constructors may then swap the plain
// widget for a Qt one of their own kind. Virtual calls made from here reach TControl's own
// versions, because the derived part does not exist yet.
TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    RequireGuiThread();
    FFont.OnChange = [this] { FontChanged(); };
    SetWidget(new ControlWidget(*this));
}

// The teardown order matters: a running drag ends and the parent lets go of the control while its
// widget still exists, and the event filter dies before the widget, so events raised by deleting
// the widget cannot reach a half-destroyed control.
TControl::~TControl() {
    Destroying();
    EndDrag(false);
    if (FParent != nullptr) FParent->RemoveControl(this);
    UnmapControl(this);
    FFilter.reset();  // no more events for a control that is going away
    if (FWidget) {
        // A ControlWidget was built with a reference to this control, so it is detached before
        // deletion. Other widget kinds hold no such reference.
        if (auto* plain = dynamic_cast<ControlWidget*>(FWidget)) plain->Detach();
        delete FWidget;
    }
}

// Replaces the widget and deletes the old one. Qt deletes child widgets along with their parent,
// so call this before any child control has put its widget inside. Only font and colour are
// reapplied; bounds, cursor and hint are not carried over.
void TControl::SetWidget(QWidget* AWidget) {
    if (FWidget) {
        // The mapping goes first, so that it does not keep a pointer to a deleted widget.
        MapWidget(FWidget, nullptr);
        delete FWidget;
    }
    FWidget = AWidget;
    FWidget->hide();
    // Without this, Qt would pass a mouse event the widget ignores on to the parent widget, and
    // the parent control would see it as its own.
    FWidget->setAttribute(Qt::WA_NoMousePropagation, true);
    if (!FFilter) FFilter = std::make_unique<ControlEventFilter>(*this);
    WatchWidget(FWidget);
    ApplyFont();
    ApplyColor();
}

// FFilter must exist by now, which SetWidget ensures. Mouse tracking makes Qt report moves while
// no button is held.
void TControl::WatchWidget(QWidget* AWidget) {
    AWidget->installEventFilter(FFilter.get());
    AWidget->setMouseTracking(true);
    MapWidget(AWidget, this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// A null AParent is allowed and takes the control out of its parent; a component that is not a
// TWinControl is refused before anything changes.
void TControl::SetParentComponent(TComponent* AParent) {
    auto* parent = dynamic_cast<TWinControl*>(AParent);
    if (AParent != nullptr && parent == nullptr) {
        throw EComponentError(
            QStringLiteral("%1 cannot hold the control %2").arg(AParent->ClassName(), Name()));
    }
    SetParent(parent);
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent == this)
        throw EComponentError(QStringLiteral("A control cannot be its own parent"));
    // Walks from the new parent up to the root. Meeting this control on the way means the move
    // would close a loop, and walks such as EffectiveColor would then never end.
    for (const TWinControl* p = AParent; p != nullptr; p = p->Parent()) {
        if (p == this) throw EComponentError(QStringLiteral("A control cannot hold its parent"));
    }
    // Read before FParent changes, because Left and Top subtract the current parent's offset. With
    // an old offset of -30 and the widget at y -10, Top is 20; a new parent with offset 0 then
    // gets the widget at y 20.
    const TRect bounds = BoundsRect();
    if (FParent != nullptr) FParent->RemoveControl(this);
    FParent = AParent;
    if (FParent != nullptr) {
        FWidget->setParent(FParent->ClientWidget());
        FParent->InsertControl(this);
        // PlaceWidget does not ask for a layout, so the parent is consulted just once, by AlignFor
        // below, when font and colour are settled too.
        PlaceWidget(bounds.left, bounds.top, bounds.right - bounds.left,
                    bounds.bottom - bounds.top);
        // Qt hides a widget when its parent changes, so the wanted state has to be applied again.
        FWidget->setVisible(FVisible);
        ParentFontChanged();
        ParentColorChanged();
        FParent->AlignFor(*this);
    } else {
        // A Qt widget without parent is a window of its own, so it must not stay visible.
        FWidget->hide();
        FWidget->setParent(nullptr);
    }
}

// ---- bounds ----

int32_t TControl::Left() const {
    // The inverse of PlaceWidget: with a scroll offset of -40 and the widget at x -30, Left is 10,
    // and it stays 10 as the parent scrolls.
    const int32_t offset = FParent ? FParent->ChildOffset().x() : 0;
    return FWidget->x() - offset;
}

int32_t TControl::Top() const {
    const int32_t offset = FParent ? FParent->ChildOffset().y() : 0;
    return FWidget->y() - offset;
}

int32_t TControl::Width() const { return FWidget->width(); }
int32_t TControl::Height() const { return FWidget->height(); }

TRect TControl::BoundsRect() const {
    return TRect{Left(), Top(), Left() + Width(), Top() + Height()};
}

void TControl::PlaceWidget(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    const QPoint offset = FParent ? FParent->ChildOffset() : QPoint();
    // Negative sizes become 0, so a width of -5 gives an empty widget.
    FWidget->setGeometry(ALeft + offset.x(), ATop + offset.y(), std::max(0, AWidth),
                         std::max(0, AHeight));
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
    PlaceWidget(ALeft, ATop, AWidth, AHeight);
    RequestAlign();
}

void TControl::SetClientSize(int32_t AWidth, int32_t AHeight) {
    // Keeps the difference between outer and client size: with Width 200 and ClientWidth 196,
    // asking for 300 sets Width to 304.
    SetBounds(Left(), Top(), Width() + AWidth - ClientWidth(), Height() + AHeight - ClientHeight());
}

TPoint TControl::ClientToScreen(TPoint P) const {
    const QPoint g = ClientOriginWidget()->mapToGlobal(QPoint(P.x, P.y));
    return TPoint{g.x(), g.y()};
}

TPoint TControl::ScreenToClient(TPoint P) const {
    const QPoint l = ClientOriginWidget()->mapFromGlobal(QPoint(P.x, P.y));
    return TPoint{l.x(), l.y()};
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    RequestAlign();
}

// Only records the set. No layout is requested, so the control stays where it is for now.
void TControl::SetAnchors(TAnchors Value) { FAnchors = Value; }

void TControl::RequestAlign() {
    // Silent while the parent has FAligning set, so that bounds changed during its layout pass do
    // not start another one.
    if (FParent != nullptr && !FParent->FAligning) FParent->ChildBoundsChanged(this);
}

// ---- state ----

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    // Without a parent only the flag is kept; SetParent applies it later.
    if (FParent != nullptr) {
        FWidget->setVisible(Value);
        // An aligned control takes up or gives back space, so its siblings must be laid out again.
        if (FAlign != alNone) FParent->AlignControls();
    }
}

bool TControl::Showing() const { return FWidget->isVisible(); }

void TControl::SetEnabled(bool Value) {
    FEnabled = Value;
    FWidget->setEnabled(Value);
    Invalidate();
}

void TControl::SetCursor(TCursor Value) {
    FCursor = Value;
    // An unset cursor lets Qt use the parent widget's, whereas setting an arrow would override it.
    if (Value == crDefault) {
        FWidget->unsetCursor();
    } else {
        FWidget->setCursor(CursorShapeOf(Value));
    }
}

void TControl::SetHint(const QString& Value) {
    FHint = Value;
    // FHint keeps the text while hints are off, so SetShowHint can bring it back by calling
    // SetHint again.
    FWidget->setToolTip(FShowHint ? FHint : QString());
}

void TControl::SetShowHint(bool Value) {
    FShowHint = Value;
    SetHint(FHint);
}

void TControl::SetCaption(const QString& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    Invalidate();
}

// ---- colour and font ----

void TControl::SetColor(TColor Value) {
    FColor = Value;
    // Must be cleared before ApplyColor, which asks EffectiveColor and would otherwise still get
    // the parent's colour.
    FParentColor = false;
    ApplyColor();
}

void TControl::SetParentColor(bool Value) {
    // FColor is left alone, so switching this off returns to the control's own colour.
    FParentColor = Value;
    ParentColorChanged();
}

TColor TControl::EffectiveColor() const {
    // Climbs until a control with ParentColor off, or one without parent, supplies its FColor.
    return FParentColor && FParent ? FParent->EffectiveColor() : FColor;
}

void TControl::ParentColorChanged() {
    ApplyColor();
    if (auto* self = dynamic_cast<TWinControl*>(this)) {
        for (int i = 0; i < self->ControlCount(); ++i) self->Controls(i)->ParentColorChanged();
    }
}

void TControl::ApplyColor() {
    QPalette pal = FWidget->palette();
    pal.setColor(QPalette::Window, QColorOf(EffectiveColor()));
    FWidget->setPalette(pal);
    Invalidate();
}

void TControl::SetParentFont(bool Value) {
    FParentFont = Value;
    ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (FParentFont && FParent != nullptr) {
        // Marks the copy as coming from the parent; otherwise a change notice from Assign would
        // make FontChanged clear FParentFont and cut the link just used.
        FFontFromParent = true;
        FFont.Assign(FParent->Font());
        FFontFromParent = false;
    }
    ApplyFont();
}

void TControl::FontChanged() {
    if (!FFontFromParent) FParentFont = false;
    ApplyFont();
}

void TControl::ApplyFont() {
    FWidget->setFont(QFontOf(FFont));
    QPalette pal = FWidget->palette();
    // Both text roles are set because Qt's buttons draw with ButtonText and labels with
    // WindowText.
    pal.setColor(QPalette::WindowText, QColorOf(FFont.Color()));
    pal.setColor(QPalette::ButtonText, QColorOf(FFont.Color()));
    FWidget->setPalette(pal);
    // While TControl's constructor runs this cast gives null, so the child list is not touched
    // before it exists.
    if (auto* self = dynamic_cast<TWinControl*>(this)) {
        for (int i = 0; i < self->ControlCount(); ++i) {
            TControl* child = self->Controls(i);
            // The child copies this font and runs its own ApplyFont, which carries the change
            // further down. A child with its own font ends the walk for its branch.
            if (child->FParentFont) child->ParentFontChanged();
        }
    }
    Invalidate();
}

// ---- z-order and painting ----

void TControl::BringToFront() {
    if (FParent == nullptr) {
        FWidget->raise();
        return;
    }
    auto& list = FParent->FControls;
    const auto it = std::find(list.begin(), list.end(), this);
    // Moves this control to the end and keeps the others in order: bringing B forward turns A, B,
    // C into A, C, B. The control must be in its parent's list, or it + 1 would run past the end.
    std::rotate(it, it + 1, list.end());
    FParent->RestackWidgets();
}

void TControl::SendToBack() {
    if (FParent == nullptr) {
        FWidget->lower();
        return;
    }
    auto& list = FParent->FControls;
    const auto it = std::find(list.begin(), list.end(), this);
    // The mirror case: sending C back turns A, B, C into C, A, B.
    std::rotate(list.begin(), it, it + 1);
    FParent->RestackWidgets();
}

void TControl::Invalidate() {
    // update() only schedules painting, so several property changes in a row can share one
    // repaint.
    if (FWidget) FWidget->update();
}

void TControl::Repaint() { FWidget->repaint(); }

void TControl::Paint(QPainter& /*Painter*/) {}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::Loaded() {
    TComponent::Loaded();
    // Align and bounds may have been read after SetParent ran its layout, so the parent looks at
    // this control again.
    if (FParent != nullptr) FParent->AlignFor(*this);
}

// ---- property table ----

TPropList TControl::DeclareProperties() {
    using P = TProps<TControl>;
    // Color is stored only while ParentColor is off, since reading it back runs SetColor, which
    // clears ParentColor.
    TPropList list{
        P::Int("Left", &TControl::Left, &TControl::SetLeft),
        P::Int("Top", &TControl::Top, &TControl::SetTop),
        P::StoredWhen(P::Int("Width", &TControl::Width, &TControl::SetWidth),
                      &TControl::SizeStored),
        P::StoredWhen(P::Int("Height", &TControl::Height, &TControl::SetHeight),
                      &TControl::SizeStored),
        P::Enum("Align", AlignInfo, &TControl::Align, &TControl::SetAlign, alNone),
        P::Set("Anchors", AnchorsInfo, &TControl::Anchors, &TControl::SetAnchors,
               TAnchors{akLeft, akTop}.Bits()),
        P::String("Caption", &TControl::Caption, &TControl::SetCaption),
        P::StoredWhen(P::Colour("Color", &TControl::Color, &TControl::SetColor, clBtnFace),
                      [](const TControl& c) { return !c.ParentColor(); }),
        P::Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false),
        P::Int("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault),
        P::Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true),
    };
    // Font values follow the same rule: setting one on load goes through FontChanged and would
    // clear ParentFont.
    AppendFontProps<TControl>(
        list, QStringLiteral("Font"), [](TControl& c) -> TFont& { return c.Font(); },
        [](const TControl& c) { return !c.ParentFont(); });
    TPropList rest{
        // A window without parent has no font to follow.
        P::StoredWhen(P::Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true),
                      [](const TControl& c) { return c.Parent() != nullptr; }),
        P::String("Hint", &TControl::Hint, &TControl::SetHint),
        P::Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false),
        // Windows are shown by code, not by their definition.
        P::StoredWhen(P::Bool("Visible", &TControl::Visible, &TControl::SetVisible, true),
                      [](const TControl& c) { return c.Parent() != nullptr; }),
        P::Event("OnClick", &TControl::OnClick),
        P::Event("OnDblClick", &TControl::OnDblClick),
        P::Event("OnDragDrop", &TControl::OnDragDrop),
        P::Event("OnDragOver", &TControl::OnDragOver),
        P::Event("OnEndDrag", &TControl::OnEndDrag),
        P::Event("OnMouseDown", &TControl::OnMouseDown),
        P::Event("OnMouseMove", &TControl::OnMouseMove),
        P::Event("OnMouseUp", &TControl::OnMouseUp),
        P::Event("OnMouseWheel", &TControl::OnMouseWheel),
        P::Event("OnResize", &TControl::OnResize),
    };
    list.insert(list.end(), std::make_move_iterator(rest.begin()),
                std::make_move_iterator(rest.end()));
    return list;
}

// ---- conversions ----

Qt::CursorShape CursorShapeOf(TCursor Cursor) {
    switch (Cursor) {
        case crNone:
            return Qt::BlankCursor;
        case crCross:
            return Qt::CrossCursor;
        case crIBeam:
            return Qt::IBeamCursor;
        // Qt names diagonals by their slope: BDiag runs like a slash, from north-east to
        // south-west, and FDiag the other way.
        case crSizeNESW:
            return Qt::SizeBDiagCursor;
        case crSizeNS:
            return Qt::SizeVerCursor;
        case crSizeNWSE:
            return Qt::SizeFDiagCursor;
        case crSizeWE:
            return Qt::SizeHorCursor;
        case crUpArrow:
            return Qt::UpArrowCursor;
        case crHourGlass:
            return Qt::WaitCursor;
        case crDrag:
            return Qt::DragMoveCursor;
        case crNoDrop:
        case crNo:
            return Qt::ForbiddenCursor;
        case crHSplit:
            return Qt::SplitHCursor;
        case crVSplit:
            return Qt::SplitVCursor;
        case crMultiDrag:
            return Qt::DragCopyCursor;
        case crAppStart:
            return Qt::BusyCursor;
        case crHelp:
            return Qt::WhatsThisCursor;
        case crHandPoint:
            return Qt::PointingHandCursor;
        case crSizeAll:
            return Qt::SizeAllCursor;
        // Cursor is a plain number in the property table, so a value without a case here ends up
        // as the arrow.
        default:
            return Qt::ArrowCursor;
    }
}

QColor QColorOf(TColor Color) {
    // COLORREF keeps red in the lowest byte, unlike Qt's packed colours, so the channels are
    // passed one by one: 0x0000FF becomes QColor(255, 0, 0).
    const COLORREF rgb = ColorToRGB(Color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QFont QFontOf(const TFont& Font) {
    QFont f(FontFace::SubstituteFamily(Font.Name()));
    // The sign of Height is dropped, so -13 and 13 both give 13 pixels. Zero keeps Qt's default
    // size, because setPixelSize needs a positive value.
    if (Font.Height() != 0) f.setPixelSize(std::abs(Font.Height()));
    f.setBold(Font.Style().Contains(fsBold));
    f.setItalic(Font.Style().Contains(fsItalic));
    f.setUnderline(Font.Style().Contains(fsUnderline));
    f.setStrikeOut(Font.Style().Contains(fsStrikeOut));
    return f;
}

// Shift held with the left button down gives ssShift and ssLeft. ssDouble is not set here, as
// neither argument tells of a double click.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
    TShiftState s;
    if (Modifiers & Qt::ShiftModifier) s.Include(ssShift);
    if (Modifiers & Qt::AltModifier) s.Include(ssAlt);
    if (Modifiers & Qt::ControlModifier) s.Include(ssCtrl);
    if (Buttons & Qt::LeftButton) s.Include(ssLeft);
    if (Buttons & Qt::RightButton) s.Include(ssRight);
    if (Buttons & Qt::MiddleButton) s.Include(ssMiddle);
    return s;
}

}  // namespace qv
