/*
 * Describes the bar and the panels it holds in a collection. A panel knows its collection but not
 * the bar, and its setters report changes by that way alone. The bar holds the mode, the simple
 * text and the grip, and works out panel bounds on request.
 */
#pragma once

// The status bar with its panels.

#include "platform/ui/Panel.h"

class QSizeGrip;

namespace qv {

class TStatusPanel final : public TComponent {
    QV_COMPONENT(TStatusPanel, TComponent)
  public:
    explicit TStatusPanel(TCollection<TStatusPanel>& Collection)
        : TComponent(nullptr), FCollection(Collection) {}

    QString Text() const { return FText; }
    void SetText(const QString& Value);
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TBevelCut Bevel() const { return FBevel; }
    void SetBevel(TBevelCut Value);

    static TPropList DeclareProperties();

  private:
    // A reference, so the panel must not outlive the collection it was made for.
    TCollection<TStatusPanel>& FCollection;
    QString FText;
    // Has no effect on the last panel's own size, which PanelRect stretches to the right edge.
    int32_t FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TBevelCut FBevel = bvLowered;
};

class TStatusBar : public TWinControl {
    QV_COMPONENT(TStatusBar, TWinControl)
  public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TCollection<TStatusPanel>& Panels() { return FPanels; }
    const TCollection<TStatusPanel>& Panels() const { return FPanels; }
    // One text over the whole bar instead of the panels.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    QString SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);

    // Bounds of panel Index in the bar (the last one reaches the right edge).
    QRect PanelRect(int Index) const;
    void Paint(QPainter& Painter) override;
    void Resize() override;
    static TPropList DeclareProperties();

  private:
    TCollection<TStatusPanel> FPanels;
    bool FSimplePanel = false;
    QString FSimpleText;
    bool FSizeGrip = true;
    // Created as a Qt child of the bar's widget, which deletes it; the destructor has nothing to
    // do for it.
    QSizeGrip* FGrip;
};

}  // namespace qv
