// TPanel: bevels, border, background and caption.

#include "platform/ui/Panel.h"

#include "platform/ui/Frame3D_p.h"

#include <QPainter>

namespace qv {

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) { Widget()->resize(185, 41); }

// A bevel takes room from the children as well as changing the picture, so the setters for the
// frame's parts realign before repainting.
void TPanel::SetBevelInner(TBevelCut Value) {
    FBevelInner = Value;
    AlignControls();
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    FBevelOuter = Value;
    AlignControls();
    Invalidate();
}

void TPanel::SetBevelWidth(int32_t Value) {
    // At least 1: a bevel is switched off with bvNone, not with a width of zero.
    FBevelWidth = std::max(1, Value);
    AlignControls();
    Invalidate();
}

void TPanel::SetBorderWidth(int32_t Value) {
    FBorderWidth = std::max(0, Value);
    AlignControls();
    Invalidate();
}

void TPanel::SetBorderStyle(TFormBorderStyle Value) {
    // The type is shared with forms; any style other than bsSingle is stored as bsNone.
    FBorderStyle = Value == bsSingle ? bsSingle : bsNone;
    AlignControls();
    Invalidate();
}

void TPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Invalidate();
}

void TPanel::SetParentBackground(bool Value) {
    FParentBackground = Value;
    Invalidate();
}

// The area left for aligned children. A border of 2, the single line and one bevel of width 1 give
// an inset of 4, so a client area of 185 x 41 yields 4, 4, 181, 37. In a panel smaller than its
// frame the maximum keeps right and bottom from falling below left and top.
TRect TPanel::AlignRect() const {
    int32_t inset = FBorderWidth + (FBorderStyle == bsSingle ? 1 : 0);
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    return TRect{inset, inset, std::max(inset, ClientWidth() - inset),
                 std::max(inset, ClientHeight() - inset)};
}

// Draws from the outside in: line, outer bevel, border, inner bevel, caption. These are the parts
// AlignRect adds up, so a change of thickness has to be made in both, or children would cover the
// frame.
void TPanel::Paint(QPainter& Painter) {
    QRect r(0, 0, Width(), Height());
    const TColor back =
        FParentBackground && Parent() ? Parent()->EffectiveColor() : EffectiveColor();
    Painter.fillRect(r, QColorOf(back));
    if (FBorderStyle == bsSingle) {
        Frame3D(Painter, r, QColorOf(clWindowFrame), QColorOf(clWindowFrame), 1);
    }
    if (FBevelOuter != bvNone) FrameBevel(Painter, r, FBevelOuter == bvRaised, FBevelWidth);
    // The border is a plain gap, painted in the background colour.
    Frame3D(Painter, r, QColorOf(back), QColorOf(back), FBorderWidth);
    if (FBevelInner != bvNone) FrameBevel(Painter, r, FBevelInner == bvRaised, FBevelWidth);
    if (Caption().isEmpty()) return;
    Painter.setFont(Widget()->font());
    Painter.setPen(QColorOf(Font().Color()));
    const Qt::Alignment h = FAlignment == taLeftJustify    ? Qt::AlignLeft
                            : FAlignment == taRightJustify ? Qt::AlignRight
                                                           : Qt::AlignHCenter;
    // With TextShowMnemonic an ampersand in the caption underlines the next character instead of
    // being printed.
    Painter.drawText(r, static_cast<int>(h | Qt::AlignVCenter | Qt::TextShowMnemonic), Caption());
}

TPropList TPanel::DeclareProperties() {
    using P = TProps<TPanel>;
    // The defaults repeat the field initialisers in Panel.h; the two have to agree for a new panel
    // to start with the declared defaults.
    return {
        P::Enum("Alignment", AlignmentInfo, &TPanel::Alignment, &TPanel::SetAlignment, taCenter),
        P::Enum("BevelInner", BevelCutInfo, &TPanel::BevelInner, &TPanel::SetBevelInner, bvNone),
        P::Enum("BevelOuter", BevelCutInfo, &TPanel::BevelOuter, &TPanel::SetBevelOuter, bvRaised),
        P::Int("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1),
        P::Int("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0),
        P::Enum("BorderStyle", BorderStyleInfo, &TPanel::BorderStyle, &TPanel::SetBorderStyle,
                bsNone),
        P::Bool("ParentBackground", &TPanel::ParentBackground, &TPanel::SetParentBackground, false),
    };
}

}  // namespace qv
