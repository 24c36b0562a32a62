/*
 * Describes a control that paints one figure, with the name tables that let the shape, pen style
 * and brush style be declared as properties. Pen and brush are handed out by mutable reference and
 * edited in place, so the control learns of a change only through the callbacks that its
 * constructor sets on them.
 */
#pragma once

// A shape control.

#include "platform/ui/Control.h"

namespace qv {

enum TShapeType : uint8_t {
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};
// The names stand in the order of TShapeType's values; a new kind has to be added at the same
// place in both.
inline const TEnumType ShapeTypeInfo{
    "TShapeType",
    {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}};
inline const TEnumType PenStyleInfo{"TPenStyle",
                                    {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                     "psClear", "psInsideFrame", "psUserStyle", "psAlternate"}};
inline const TEnumType BrushStyleInfo{"TBrushStyle",
                                      {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                       "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"}};

// A shape drawn with a pen and a brush; it never takes the mouse (events go to what is below).
class TShape : public TGraphicControl {
    QV_COMPONENT(TShape, TGraphicControl)
  public:
    explicit TShape(TComponent* AOwner);

    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    const TPen& Pen() const { return FPen; }
    const TBrush& Brush() const { return FBrush; }

    void Paint(QPainter& Painter) override;
    static TPropList DeclareProperties();

  private:
    TShapeType FShape = stRectangle;
    TPen FPen;
    TBrush FBrush;
};

}  // namespace qv
