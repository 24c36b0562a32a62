#pragma once

// Panels, scroll boxes, picture controls and shapes.

#include "platform/graphics/images/Picture.h"
#include "platform/ui/Control.h"

#include <QPixmap>

class QScrollArea;
class QScrollBar;

namespace qv {

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
inline const TEnumType BevelCutInfo{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
inline const TEnumType AlignmentInfo{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};

class TPanel : public TWinControl {
    QV_COMPONENT(TPanel, TWinControl)
  public:
    explicit TPanel(TComponent* AOwner);

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int32_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int32_t Value);
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t Value);
    // bsNone or bsSingle (a one-pixel line inside the bounds).
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // With ParentBackground the panel shows its parent's colour instead of its own.
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool Value);

    TRect AlignRect() const override;
    void Paint(QPainter& Painter) override;
    static TPropList DeclareProperties();

  private:
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int32_t FBevelWidth = 1;
    int32_t FBorderWidth = 0;
    TFormBorderStyle FBorderStyle = bsNone;
    TAlignment FAlignment = taCenter;
    bool FParentBackground = false;
};

// One scroll bar of a scroll box.
class TControlScrollBar {
  public:
    TControlScrollBar(class TScrollBox& Box, Qt::Orientation Orientation);
    int32_t Position() const;
    void SetPosition(int32_t Value);  // kept within the range
    int32_t Range() const { return FRange; }
    void SetRange(int32_t Value);  // used while the box does not scroll automatically
    int32_t Margin() const { return FMargin; }
    void SetMargin(int32_t Value);
    bool Tracking() const;
    void SetTracking(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool IsScrollBarVisible() const;  // shown at this moment
    int32_t Increment() const;
    void SetIncrement(int32_t Value);

  private:
    friend class TScrollBox;
    QScrollBar& Bar() const;
    TScrollBox& FBox;
    Qt::Orientation FOrientation;
    int32_t FRange = 0;
    int32_t FMargin = 0;
    bool FVisible = true;
};

class TScrollBox : public TWinControl {
    QV_COMPONENT(TScrollBox, TWinControl)
  public:
    explicit TScrollBox(TComponent* AOwner);

    QWidget* ClientWidget() const override { return FContents; }
    QWidget* ClientOriginWidget() const override;
    QPoint ChildOffset() const override;
    int32_t ClientWidth() const override;
    int32_t ClientHeight() const override;

    TControlScrollBar& HorzScrollBar() { return FHorz; }
    TControlScrollBar& VertScrollBar() { return FVert; }
    const TControlScrollBar& HorzScrollBar() const { return FHorz; }
    const TControlScrollBar& VertScrollBar() const { return FVert; }
    // The scroll range follows the children's extent plus each bar's margin.
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    // Scrolls so that Control is inside the visible area.
    void ScrollInView(TControl* Control);

    void AlignControls() override;
    void ChildBoundsChanged(TControl* Child) override;
    void UpdateScrollRange();
    void Paint(QPainter& Painter) override;
    static TPropList DeclareProperties();

  protected:
    void ApplyColor() override;

  private:
    friend class TControlScrollBar;
    QScrollArea* FArea;
    QWidget* FContents;
    TControlScrollBar FHorz;
    TControlScrollBar FVert;
    bool FAutoScroll = true;
    bool FUpdatingRange = false;
    TFormBorderStyle FBorderStyle = bsSingle;
};

// A picture stretched to the control's bounds (or drawn at its size). A metafile is played back
// at the control's size times the device pixel ratio and kept as a pixmap until the size or the
// picture changes.
class TImage : public TGraphicControl {
    QV_COMPONENT(TImage, TGraphicControl)
  public:
    explicit TImage(TComponent* AOwner);

    TPicture& Picture() { return FPicture; }
    // Takes a copy of Graphic (shared records for a metafile); null empties the picture.
    void SetGraphic(const TGraphic* Graphic);
    // Call after changing the graphic held by Picture() in place.
    void PictureChanged();
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    // Playbacks of the metafile so far (each size change or new picture makes one).
    int PlaybackCount() const { return FPlaybacks; }

    void Paint(QPainter& Painter) override;
    static TPropList DeclareProperties();

  private:
    QRect DestRect() const;
    TPicture FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FTransparent = false;
    QPixmap FCache;
    QSize FCacheSize;
    qreal FCacheRatio = 0;
    int FPlaybacks = 0;
};

enum TShapeType : uint8_t {
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};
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
