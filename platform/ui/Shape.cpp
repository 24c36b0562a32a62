// TShape: a rectangle, square, rounded rectangle or ellipse drawn with pen and brush.

#include "platform/ui/Shape.h"
#include "platform/graphics/dc/Surfaces.h"

#include <QPainter>

namespace qv {

// Draws one of six figures with a pen and a brush that the control holds itself. The constructor
// points the OnChange of both at Invalidate, so a change they report leads to a repaint just as
// SetShape does. Paint works out the figure's box from the pen width and hands it either to the Qt
// painter, for rounded corners, or to a canvas over the same painter.
TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    Widget()->resize(65, 65);
    Widget()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    FPen.OnChange = [this] { Invalidate(); };
    FBrush.OnChange = [this] { Invalidate(); };
}

void TShape::SetShape(TShapeType Value) {
    FShape = Value;
    Invalidate();
}

// The geometry of the classic control: the pen's width inside the bounds, squares centred.
void TShape::Paint(QPainter& Painter) {
    // With a pen of 3 in a control 65 wide, x is 1 and w is 63, so the box runs from 1 to 64.
    int32_t x = FPen.Width() / 2;
    int32_t y = x;
    int32_t w = Width() - FPen.Width() + 1;
    int32_t h = Height() - FPen.Width() + 1;
    // Width 0 would make w one more than Width(); taking 1 off brings the box back to the
    // control's own size.
    if (FPen.Width() == 0) {
        --w;
        --h;
    }
    const int32_t s = std::min(w, h);
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        // A square in a 100 by 60 box has s = 60, so x moves 20 to the right and y stays.
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    if (FShape == stRoundRect || FShape == stRoundSquare) {
        // The device context has no rounded rectangle: the painter draws it.
        Painter.setPen(FPen.Style() == psClear
                           ? QPen(Qt::NoPen)
                           : QPen(QColorOf(FPen.Color()), std::max(1, FPen.Width())));
        Painter.setBrush(FBrush.Style() == bsClear ? QBrush(Qt::NoBrush)
                                                   : QBrush(QColorOf(FBrush.Color())));
        // The half pixel puts the outline on pixel centres, and w - 1 keeps its far side on the
        // last one. The corner radius is an eighth of the shorter side, so 65 gives 8.125.
        Painter.drawRoundedRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1), s / 8.0, s / 8.0);
        return;
    }
    TCanvas canvas(CreatePainterDC(Painter, ScreenCaps()));
    canvas.Pen().Assign(FPen);
    canvas.Brush().Assign(FBrush);
    if (FShape == stEllipse || FShape == stCircle) {
        canvas.Ellipse(x, y, x + w, y + h);
    } else {
        canvas.Rectangle(x, y, x + w, y + h);
    }
}

TPropList TShape::DeclareProperties() {
    using P = TProps<TShape>;
    return {
        P::Colour(
            "Brush.Color", [](const TShape& s) { return s.Brush().Color(); },
            [](TShape& s, TColor v) { s.Brush().SetColor(v); }, clWhite),
        P::Enum(
            "Brush.Style", BrushStyleInfo, [](const TShape& s) { return s.Brush().Style(); },
            [](TShape& s, TBrushStyle v) { s.Brush().SetStyle(v); }, bsSolid),
        P::Colour(
            "Pen.Color", [](const TShape& s) { return s.Pen().Color(); },
            [](TShape& s, TColor v) { s.Pen().SetColor(v); }, clBlack),
        P::Enum(
            "Pen.Style", PenStyleInfo, [](const TShape& s) { return s.Pen().Style(); },
            [](TShape& s, TPenStyle v) { s.Pen().SetStyle(v); }, psSolid),
        P::Int(
            "Pen.Width", [](const TShape& s) { return s.Pen().Width(); },
            [](TShape& s, int32_t v) { s.Pen().SetWidth(v); }, 1),
        P::Enum("Shape", ShapeTypeInfo, &TShape::Shape, &TShape::SetShape, stRectangle),
    };
}

}  // namespace qv
