#pragma once

// Buttons: the speed button (glyph and caption, never focused) and the push button.

#include "platform/ui/Control.h"
#include "platform/ui/StoredImage.h"

class QPushButton;

namespace qv {

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
inline const TEnumType ButtonLayoutInfo{
    "TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};

class TSpeedButton : public TGraphicControl {
    QV_COMPONENT(TSpeedButton, TGraphicControl)
  public:
    explicit TSpeedButton(TComponent* AOwner);

    // NumGlyphs images side by side: up, disabled, (clicked, down).
    const TStoredImage& Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& Value);
    int32_t NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int32_t Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int32_t Spacing() const { return FSpacing; }  // between glyph and caption
    void SetSpacing(int32_t Value);
    int32_t Margin() const { return FMargin; }  // -1: glyph and caption centred
    void SetMargin(int32_t Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The glyph image shown for the present state (the disabled one while disabled).
    QImage CurrentGlyph() const;
    // Whether the button is drawn pressed.
    bool Pressed() const { return FPressed; }

    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void Paint(QPainter& Painter) override;
    void DefineProperties(TFiler& Filer) override;
    static TPropList DeclareProperties();

  private:
    TStoredImage FGlyph;
    int32_t FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    int32_t FSpacing = 4;
    int32_t FMargin = -1;
    bool FFlat = false;
    bool FTransparent = true;
    bool FPressed = false;
};

class TButton : public TWinControl {
    QV_COMPONENT(TButton, TWinControl)
  public:
    explicit TButton(TComponent* AOwner);

    // Clicking sets the form's modal result to this value (when not mrNone).
    int32_t ModalResult() const { return FModalResult; }
    void SetModalResult(int32_t Value) { FModalResult = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    void SetCaption(const QString& Value) override;
    void Click() override;
    static TPropList DeclareProperties();

  private:
    QPushButton* FButton;
    int32_t FModalResult = 0;
    bool FDefault = false;
};

}  // namespace qv
