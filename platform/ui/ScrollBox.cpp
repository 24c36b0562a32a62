// TScrollBox: a scroll area whose range follows its children, with two scroll bars.

#include "platform/ui/ScrollBox.h"
#include "platform/ui/ControlWidget_p.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace qv {

// ---- scroll bars ----

TControlScrollBar::TControlScrollBar(TScrollBox& Box, Qt::Orientation Orientation)
    : FBox(Box), FOrientation(Orientation) {}

// The Qt bars belong to the scroll area. Position, tracking and step are read from and written to
// them directly, while range, margin and visibility are kept in this object.
QScrollBar& TControlScrollBar::Bar() const {
    return *(FOrientation == Qt::Horizontal ? FBox.FArea->horizontalScrollBar()
                                            : FBox.FArea->verticalScrollBar());
}

int32_t TControlScrollBar::Position() const { return Bar().value(); }

// Qt clamps the value to the bar's current range, so a position set before the contents have grown
// is cut short.
void TControlScrollBar::SetPosition(int32_t Value) { Bar().setValue(Value); }

// Has an effect on the contents only while AutoScroll is off; otherwise the children decide.
// Negative values become 0.
void TControlScrollBar::SetRange(int32_t Value) {
    FRange = std::max(0, Value);
    FBox.UpdateScrollRange();
}

void TControlScrollBar::SetMargin(int32_t Value) {
    FMargin = std::max(0, Value);
    FBox.UpdateScrollRange();
}

bool TControlScrollBar::Tracking() const { return Bar().hasTracking(); }
void TControlScrollBar::SetTracking(bool Value) { Bar().setTracking(Value); }

// True means shown when needed, not at all times. False also ends scrolling in that direction, as
// UpdateScrollRange then drops the extent.
void TControlScrollBar::SetVisible(bool Value) {
    FVisible = Value;
    const auto policy = Value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (FOrientation == Qt::Horizontal) {
        FBox.FArea->setHorizontalScrollBarPolicy(policy);
    } else {
        FBox.FArea->setVerticalScrollBarPolicy(policy);
    }
    FBox.UpdateScrollRange();
}

// Whether the bar is on screen now, as opposed to merely being allowed to appear.
bool TControlScrollBar::IsScrollBarVisible() const { return FVisible && Bar().isVisible(); }
int32_t TControlScrollBar::Increment() const { return Bar().singleStep(); }
void TControlScrollBar::SetIncrement(int32_t Value) { Bar().setSingleStep(Value); }

// ---- box ----

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FArea(new QScrollArea),
      FContents(new ControlWidget(*this)),
      FHorz(*this, Qt::Horizontal),
      FVert(*this, Qt::Vertical) {
    // UpdateScrollRange sizes the contents; with a resizable widget the area would do so itself
    // and the two would compete.
    FArea->setWidgetResizable(false);
    FArea->setWidget(FContents);
    FArea->setFrameShape(QFrame::StyledPanel);
    FArea->viewport()->setAutoFillBackground(false);
    FContents->setAutoFillBackground(false);
    SetWidget(FArea);
    FArea->resize(185, 41);
    FContents->setMouseTracking(true);
    WatchWidget(FArea->viewport());
    MapWidget(FContents, this);
    // A bar that appears or goes changes the viewport, and the contents must never be smaller than
    // that. With FContents as context the connections end when it is destroyed.
    for (QScrollBar* bar : {FArea->horizontalScrollBar(), FArea->verticalScrollBar()}) {
        QObject::connect(bar, &QScrollBar::rangeChanged, FContents,
                         [this] { UpdateScrollRange(); });
    }
}

QWidget* TScrollBox::ClientOriginWidget() const { return FArea->viewport(); }

// How far the contents are scrolled: with the vertical bar at 30, a child at y 100 in the contents
// shows at 70 in the viewport.
QPoint TScrollBox::ChildOffset() const {
    return QPoint(FArea->horizontalScrollBar()->value(), FArea->verticalScrollBar()->value());
}

// The viewport leaves out the frame and any bars showing, so the client size shrinks when a bar
// appears.
int32_t TScrollBox::ClientWidth() const { return FArea->viewport()->width(); }
int32_t TScrollBox::ClientHeight() const { return FArea->viewport()->height(); }

void TScrollBox::SetAutoScroll(bool Value) {
    FAutoScroll = Value;
    UpdateScrollRange();
}

void TScrollBox::SetBorderStyle(TFormBorderStyle Value) {
    FBorderStyle = Value == bsSingle ? bsSingle : bsNone;
    FArea->setFrameShape(FBorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TScrollBox::ScrollInView(TControl* Control) {
    // Direct children only; a control nested deeper, or in another parent, is ignored.
    if (Control == nullptr || Control->Parent() != this) return;
    FArea->ensureWidgetVisible(Control->Widget(), 0, 0);
}

void TScrollBox::AlignControls() {
    TWinControl::AlignControls();
    // Has to follow the inherited call, which may move children, since the range is measured from
    // where they end up.
    UpdateScrollRange();
}

void TScrollBox::ChildBoundsChanged(TControl* Child) {
    TWinControl::ChildBoundsChanged(Child);
    UpdateScrollRange();
}

// The contents cover the viewport and, while scrolling automatically, every visible child plus
// the margins; a hidden bar does not scroll.
void TScrollBox::UpdateScrollRange() {
    // Resizing the contents changes the bars' ranges, and their rangeChanged signal calls this
    // method again; the flag stops that recursion.
    if (FUpdatingRange || FContents == nullptr) return;
    FUpdatingRange = true;
    int32_t w = FHorz.FRange;
    int32_t h = FVert.FRange;
    if (FAutoScroll) {
        // The fixed ranges are discarded here, so with AutoScroll on and no visible child the
        // contents just fill the viewport.
        w = h = 0;
        for (int i = 0; i < ControlCount(); ++i) {
            const TControl* c = Controls(i);
            if (!c->Visible()) continue;
            const QRect g = c->Widget()->geometry();
            // QRect::right() is the last pixel inside, hence the + 1: a child at 10 with width 50
            // gives 59 + 1, and a margin of 8 makes the width 68.
            w = std::max(w, g.right() + 1 + FHorz.FMargin);
            h = std::max(h, g.bottom() + 1 + FVert.FMargin);
        }
    }
    if (!FHorz.FVisible) w = 0;
    if (!FVert.FVisible) h = 0;
    // If 68 is needed and the viewport is 181 wide, the contents become 181 wide and there is
    // nothing to scroll. Filling the viewport also lets Paint cover the whole of it.
    const QSize size(std::max(w, ClientWidth()), std::max(h, ClientHeight()));
    if (FContents->size() != size) FContents->resize(size);
    FUpdatingRange = false;
}

void TScrollBox::ApplyColor() {
    TWinControl::ApplyColor();
    if (FContents == nullptr) return;
    // The viewport and the contents are separate widgets, so both get the colour.
    QPalette pal = FArea->viewport()->palette();
    pal.setColor(QPalette::Window, QColorOf(EffectiveColor()));
    FArea->viewport()->setPalette(pal);
    FArea->viewport()->setAutoFillBackground(true);
    FContents->setPalette(pal);
}

void TScrollBox::Paint(QPainter& Painter) {
    Painter.fillRect(FContents->rect(), QColorOf(EffectiveColor()));
}

TPropList TScrollBox::DeclareProperties() {
    using P = TProps<TScrollBox>;
    // The getters receive a const box but the setters need a bar they can change, so one accessor
    // casts the const away and serves both.
    const auto bar = [](bool horz) {
        return [horz](const TScrollBox& b) -> TControlScrollBar& {
            auto& box = const_cast<TScrollBox&>(b);
            return horz ? box.FHorz : box.FVert;
        };
    };
    TPropList list{
        P::Bool("AutoScroll", &TScrollBox::AutoScroll, &TScrollBox::SetAutoScroll, true),
        P::Enum("BorderStyle", BorderStyleInfo, &TScrollBox::BorderStyle,
                &TScrollBox::SetBorderStyle, bsSingle),
    };
    // Both bars get the same four properties under dotted names such as "HorzScrollBar.Margin".
    // The lambdas hold get by value because the list outlives this loop.
    for (const bool horz : {true, false}) {
        const QString prefix =
            horz ? QStringLiteral("HorzScrollBar.") : QStringLiteral("VertScrollBar.");
        const auto get = bar(horz);
        list.push_back(P::Int(
            prefix + "Margin", [get](const TScrollBox& b) { return get(b).Margin(); },
            [get](TScrollBox& b, int32_t v) { get(b).SetMargin(v); }, 0));
        list.push_back(P::Int(
            prefix + "Range", [get](const TScrollBox& b) { return get(b).Range(); },
            [get](TScrollBox& b, int32_t v) { get(b).SetRange(v); }, 0));
        list.push_back(P::Bool(
            prefix + "Tracking", [get](const TScrollBox& b) { return get(b).Tracking(); },
            [get](TScrollBox& b, bool v) { get(b).SetTracking(v); }, true));
        list.push_back(P::Bool(
            prefix + "Visible", [get](const TScrollBox& b) { return get(b).Visible(); },
            [get](TScrollBox& b, bool v) { get(b).SetVisible(v); }, true));
    }
    return list;
}

}  // namespace qv
