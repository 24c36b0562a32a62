// TStatusBar: panels of given widths with texts, a simple text mode and a size grip.

#include "platform/ui/StatusBar.h"

#include "platform/ui/Frame3D_p.h"

#include <QPainter>
#include <QSizeGrip>

namespace qv {

// Paints a bar that shows either a row of bevelled panels or one plain text, with a size grip in
// the corner. A panel's setters store the value and tell the collection, whose OnChange the bar
// has pointed at its own Invalidate. Positions are not stored: Paint asks PanelRect for them,
// which adds up the widths anew.
void TStatusPanel::SetText(const QString& Value) {
    FText = Value;
    FCollection.Changed();
}

void TStatusPanel::SetWidth(int32_t Value) {
    FWidth = Value;
    FCollection.Changed();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    FCollection.Changed();
}

void TStatusPanel::SetBevel(TBevelCut Value) {
    FBevel = Value;
    FCollection.Changed();
}

TPropList TStatusPanel::DeclareProperties() {
    using P = TProps<TStatusPanel>;
    return {
        P::Enum("Alignment", AlignmentInfo, &TStatusPanel::Alignment, &TStatusPanel::SetAlignment,
                taLeftJustify),
        P::Enum("Bevel", BevelCutInfo, &TStatusPanel::Bevel, &TStatusPanel::SetBevel, bvLowered),
        P::String("Text", &TStatusPanel::Text, &TStatusPanel::SetText),
        P::Int("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth),
    };
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner), FGrip(new QSizeGrip(Widget())) {
    FPanels.OnChange = [this] { Invalidate(); };
    SetAlign(alBottom);
    Widget()->resize(185, 19);
    // Puts the grip in its corner for the starting size, without waiting for a first resize.
    Resize();
}

// The callback captures this, and FPanels is destroyed only after this body. Clearing it first
// keeps a change reported during that time from reaching a bar that is half gone.
TStatusBar::~TStatusBar() { FPanels.OnChange = nullptr; }

void TStatusBar::SetSimplePanel(bool Value) {
    FSimplePanel = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const QString& Value) {
    FSimpleText = Value;
    Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
    FSizeGrip = Value;
    FGrip->setVisible(Value);
}

void TStatusBar::Resize() {
    const QSize hint = FGrip->sizeHint();
    // The grip keeps its preferred size, flush with the bottom right corner: a hint 16 wide in a
    // bar of 185 starts at 169.
    FGrip->setGeometry(Width() - hint.width(), Height() - hint.height(), hint.width(),
                       hint.height());
    FGrip->setVisible(FSizeGrip);
    TWinControl::Resize();
}

QRect TStatusBar::PanelRect(int Index) const {
    int32_t left = 0;
    // Index must name an existing panel. Widths of 50, 80 and 60 in a bar of 185 give left edges
    // 0, 50 and 130; the last panel then runs from 130 to 185.
    for (int i = 0; i < Index; ++i) left += FPanels[i].Width();
    const bool last = Index == FPanels.Count() - 1;
    const int32_t right = last ? Width() : left + FPanels[Index].Width();
    // When the earlier panels already fill the bar, the last one would get a negative width; it
    // gets 0.
    return QRect(left, 0, std::max(0, right - left), Height());
}

void TStatusBar::Paint(QPainter& Painter) {
    Painter.fillRect(QRect(0, 0, Width(), Height()), QColorOf(EffectiveColor()));
    Painter.setFont(Widget()->font());
    Painter.setPen(QColorOf(Font().Color()));
    const auto text = [&](QRect r, const QString& s, TAlignment a) {
        const Qt::Alignment h = a == taCenter         ? Qt::AlignHCenter
                                : a == taRightJustify ? Qt::AlignRight
                                                      : Qt::AlignLeft;
        Painter.drawText(r.adjusted(2, 0, -2, 0), static_cast<int>(h | Qt::AlignVCenter), s);
    };
    if (FSimplePanel) {
        text(QRect(0, 0, Width(), Height()), FSimpleText, taLeftJustify);
        return;
    }
    for (int i = 0; i < FPanels.Count(); ++i) {
        // Taking 2 pixels off the right leaves a gap between neighbours: a panel 50 wide is
        // painted 48 wide.
        QRect r = PanelRect(i).adjusted(0, 2, -2, 0);
        if (FPanels[i].Bevel() != bvNone) FrameBevel(Painter, r, FPanels[i].Bevel() == bvRaised, 1);
        // FrameBevel draws with the same painter, so the text colour is set again before each
        // text.
        Painter.setPen(QColorOf(Font().Color()));
        text(r, FPanels[i].Text(), FPanels[i].Alignment());
    }
}

TPropList TStatusBar::DeclareProperties() {
    using P = TProps<TStatusBar>;
    return {
        P::Collection("Panels", [](TStatusBar& b) -> TCollectionBase& { return b.FPanels; }),
        P::Bool("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel, false),
        P::String("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText),
        P::Bool("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip, true),
    };
}

}  // namespace qv
