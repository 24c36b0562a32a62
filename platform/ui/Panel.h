/*
 * Declares a container control that paints a frame and a caption and keeps its aligned children
 * inside that frame. Each setter stores its value and asks for a repaint; those that alter the
 * thickness of the frame also realign the children. AlignRect and Paint read the same fields, one
 * to work out the free area and the other to draw around it.
 */
#pragma once

// A panel: a bevelled area that holds other controls.

#include "platform/ui/Control.h"

namespace qv {

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
// The names stand in the order of the enumerators, and so do those of AlignmentInfo; a new value
// has to be added to both lists at the same place.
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

}  // namespace qv
