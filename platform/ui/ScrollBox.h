#pragma once

// A scroll box: a scrolled area with its two scroll bars.

#include "platform/ui/Control.h"

class QScrollArea;
class QScrollBar;

namespace qv {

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

}  // namespace qv
