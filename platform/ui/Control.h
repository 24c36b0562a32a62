#pragma once

// TControl and TWinControl: components that own a Qt widget and sit in a tree of parents, with
// bounds, alignment, anchors, z-order, colour, font, cursor, mouse, wheel and drag events.
//
// A control's widget lives inside its parent's client widget; Left and Top are relative to the
// parent's client origin (which moves with the scroll position of a scroll box). Children are
// drawn in z-order: later siblings above earlier ones.

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/FormTypes.h"
#include "platform/graphics/dc/Canvas.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QEvent;

namespace qv {

class TWinControl;
class TForm;

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSmallSet<TAnchorKind>;
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSmallSet<TShiftStateItem>;
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

inline const TEnumType AlignInfo{"TAlign",
                                 {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}};
inline const TEnumType AnchorKindInfo{"TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}};
inline const TSetType AnchorsInfo{&AnchorKindInfo, 8};
inline const TEnumType FontStyleInfo{"TFontStyle",
                                     {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
inline const TSetType FontStylesInfo{&FontStyleInfo, 8};

using TMouseEvent =
    TEvent<void(TComponent* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = TEvent<void(TComponent* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
// MousePos in screen coordinates; WheelDelta in 120ths of a notch.
using TMouseWheelEvent = TEvent<void(TComponent* Sender, TShiftState Shift, int32_t WheelDelta,
                                     TPoint MousePos, bool& Handled)>;
using TDragOverEvent = TEvent<void(TComponent* Sender, TComponent* Source, int32_t X, int32_t Y,
                                   TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TComponent* Sender, TComponent* Source, int32_t X, int32_t Y)>;
using TEndDragEvent = TEvent<void(TComponent* Sender, TComponent* Target, int32_t X, int32_t Y)>;

class TControl : public TComponent {
    QV_COMPONENT(TControl, TComponent)
  public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    QWidget* Widget() const { return FWidget; }
    // The widget whose origin is this control's client origin (mouse coordinates are there).
    virtual QWidget* ClientOriginWidget() const { return FWidget; }

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* AParent) override;
    bool HasParent() const { return FParent != nullptr; }

    virtual int32_t Left() const;
    virtual int32_t Top() const;
    virtual int32_t Width() const;
    virtual int32_t Height() const;
    void SetLeft(int32_t Value) { SetBounds(Value, Top(), Width(), Height()); }
    void SetTop(int32_t Value) { SetBounds(Left(), Value, Width(), Height()); }
    void SetWidth(int32_t Value) { SetBounds(Left(), Top(), Value, Height()); }
    void SetHeight(int32_t Value) { SetBounds(Left(), Top(), Width(), Value); }
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect BoundsRect() const;
    virtual int32_t ClientWidth() const { return Width(); }
    virtual int32_t ClientHeight() const { return Height(); }
    void SetClientWidth(int32_t Value) { SetClientSize(Value, ClientHeight()); }
    void SetClientHeight(int32_t Value) { SetClientSize(ClientWidth(), Value); }
    virtual void SetClientSize(int32_t AWidth, int32_t AHeight);
    TRect ClientRect() const { return TRect{0, 0, ClientWidth(), ClientHeight()}; }
    // Whether Width and Height go into a definition.
    virtual bool SizeStored() const { return true; }
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to a shown window visible too.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // Changing an attribute of Font clears ParentFont; with ParentFont the parent's font is used.
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    QString Caption() const { return FCaption; }
    virtual void SetCaption(const QString& Value);

    void BringToFront();
    void SendToBack();
    void Invalidate();
    void Repaint();  // at once
    void Update() { Repaint(); }

    // Drag and drop inside the application. Immediate starts at once; otherwise after the
    // pointer moved 5 pixels with the button down.
    void BeginDrag(bool Immediate, int32_t Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TNotifyEvent OnResize;

    static TPropList DeclareProperties();

    // Input as the widget layer delivers it; overridable like the platform's dynamic methods.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    virtual void Click();
    // Fires OnMouseWheel here, then in each parent, until one handles it.
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    virtual void DragOver(TComponent* Source, int32_t X, int32_t Y, TDragState State, bool& Accept);
    virtual void DragDrop(TComponent* Source, int32_t X, int32_t Y);
    virtual void DoEndDrag(TComponent* Target, int32_t X, int32_t Y);
    // The widget's size changed.
    virtual void Resize();
    // Draws the control (controls that paint themselves); the painter is on the widget.
    virtual void Paint(QPainter& Painter);
    // Events of the control's widgets before Qt handles them; true when consumed.
    virtual bool WidgetEvent(QWidget& Target, QEvent& Event);

    // The colour and font actually in use (ParentColor/ParentFont resolved).
    TColor EffectiveColor() const;
    void Loaded() override;
    void ParentFontChanged();
    void ParentColorChanged();
    // Sets the widget's geometry for these bounds without realigning (used by layout code).
    void PlaceWidget(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

  protected:
    // Takes the control's widget; controls that use a Qt widget of their own kind install it
    // from their constructor (the default is a plain widget that paints through Paint).
    void SetWidget(QWidget* AWidget);
    // The widget font and palette from Font and Color.
    virtual void ApplyFont();
    virtual void ApplyColor();
    void RequestAlign();
    // Records the visible state without touching the widget (windows show through their own
    // path).
    void StoreVisible(bool Value) { FVisible = Value; }
    // Hands AWidget's events to WidgetEvent too and maps it back to this control.
    void WatchWidget(QWidget* AWidget);

  private:
    friend class TWinControl;
    void FontChanged();

    QWidget* FWidget = nullptr;  // owned; deleted with the control
    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    bool FVisible = true;
    bool FEnabled = true;
    TCursor FCursor = crDefault;
    QString FHint;
    bool FShowHint = false;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TFont FFont;
    bool FParentFont = true;
    bool FFontFromParent = false;
    QString FCaption;
    std::unique_ptr<QObject> FFilter;
};

class TWinControl : public TControl {
    QV_COMPONENT(TWinControl, TControl)
  public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // Where child widgets go, and how far a child's widget position is from its Left/Top.
    virtual QWidget* ClientWidget() const { return Widget(); }
    virtual QPoint ChildOffset() const { return {}; }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const;  // EListError when out of range; z-order
    bool ContainsControl(const TControl* Control) const;
    // The deepest visible, enabled child control under P (client coordinates), or null.
    TControl* ControlAtPos(TPoint P, bool AllowDisabled = false) const;

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    void SetFocus();
    bool Focused() const;
    bool CanFocus() const;

    // Lays out the aligned children in AlignRect and moves the anchored ones.
    virtual void AlignControls();
    // The part of the client area that aligned children fill.
    virtual TRect AlignRect() const { return ClientRect(); }
    // A child's bounds changed by themselves (not through alignment).
    virtual void ChildBoundsChanged(TControl* Child);
    void Resize() override;
    std::vector<TComponent*> StreamedChildren() const override;

    static TPropList DeclareProperties();

  private:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);
    void RestackWidgets();
    // After Child arrived or finished loading: only an aligned child moves the others (or the
    // first one, which takes the size anchors start from), so adding many is not quadratic.
    void AlignFor(const TControl& Child);

    std::vector<TControl*> FControls;
    bool FDoubleBuffered = false;
    bool FTabStop = false;
    bool FAligning = false;
    QSize FLastClientSize{-1, -1};
};

// Control that takes no keyboard focus and paints itself (shapes, images, speed buttons).
using TGraphicControl = TControl;

// The Qt cursor shape for a cursor number.
Qt::CursorShape CursorShapeOf(TCursor Cursor);
// QColor of a TColor (system colours from the palette of the widget style).
QColor QColorOf(TColor Color);
// QFont for a logical font (face names through the substitution table).
QFont QFontOf(const TFont& Font);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);

// Property-table entries of a font reached through Get(T&) as sub-object values "Prefix.Name",
// "Prefix.Height", ...; written only when Stored(const T&) says so.
template <class T, class G, class S>
void AppendFontProps(TPropList& List, const QString& Prefix, G Get, S Stored) {
    using P = TProps<T>;
    const auto font = [Get](const T& c) -> TFont& { return std::invoke(Get, const_cast<T&>(c)); };
    std::vector<TPropInfo> props{
        P::Int(
            Prefix + ".Charset", [font](const T& c) { return int32_t{font(c).Charset()}; },
            [font](T& c, int32_t v) { font(c).SetCharset(static_cast<uint8_t>(v)); }),
        P::Colour(
            Prefix + ".Color", [font](const T& c) { return font(c).Color(); },
            [font](T& c, TColor v) { font(c).SetColor(v); }),
        P::Int(
            Prefix + ".Height", [font](const T& c) { return font(c).Height(); },
            [font](T& c, int32_t v) { font(c).SetHeight(v); }),
        P::String(
            Prefix + ".Name", [font](const T& c) { return font(c).Name(); },
            [font](T& c, const QString& v) { font(c).SetName(v); }),
        P::Set(
            Prefix + ".Style", FontStylesInfo,
            [font](const T& c) { return uint32_t{font(c).Style().Bits()}; },
            [font](T& c, uint32_t v) {
                TFontStyles s;
                for (int i = 0; i < 4; ++i)
                    if ((v >> i & 1u) != 0) s.Include(static_cast<TFontStyle>(i));
                font(c).SetStyle(s);
            }),
    };
    // A stored font is written whole, defaults too: read into a control, it starts from its
    // parent's font, so a value left out would come back as the parent's.
    for (TPropInfo& p : props) List.push_back(P::StoredWhen(std::move(p), Stored));
}

}  // namespace qv
