#pragma once

// TPen, TBrush and TCanvas: the component layer's drawing surface over a device context.
// Changing an attribute of the canvas's font, pen or brush re-selects it into the context
// before the next drawing call.

#include "platform/graphics/Color.h"
#include "platform/graphics/dc/DC.h"
#include "platform/graphics/fonts/Font.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>

namespace qv {

class TGraphic;

using TPoint = POINT;
using TRect = RECT;
using TSize = SIZE;

constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return TRect{left, top, right, bottom};
}
constexpr TPoint Point(int32_t x, int32_t y) { return TPoint{x, y}; }

enum TPenStyle {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate
};

enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TPen {
  public:
    TPen() = default;
    ~TPen();
    TPen(const TPen&) = delete;
    TPen& operator=(const TPen&) = delete;
    void Assign(const TPen& source);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle value);
    int32_t Width() const { return width_; }
    void SetWidth(int32_t value);
    HPEN Handle() const;

    std::function<void()> OnChange;

  private:
    void Changed();
    TColor color_ = clBlack;
    TPenStyle style_ = psSolid;
    int32_t width_ = 1;
    mutable HPEN handle_ = nullptr;
};

class TBrush {
  public:
    TBrush() = default;
    ~TBrush();
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;
    void Assign(const TBrush& source);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle value);
    HBRUSH Handle() const;

    std::function<void()> OnChange;

  private:
    void Changed();
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    mutable HBRUSH handle_ = nullptr;
};

class TCanvas {
  public:
    // A canvas over dc (not owned; may be null and set later). A context that is not owned
    // must outlive the canvas, or be let go with SetHandle(nullptr) first.
    explicit TCanvas(HDC dc = nullptr);
    // A canvas that owns its context.
    explicit TCanvas(std::unique_ptr<DC> dc);
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The context with this canvas's font, pen and brush selected.
    HDC Handle();
    void SetHandle(HDC dc);

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value) { font_.Assign(value); }
    TPen& Pen() { return pen_; }
    const TPen& Pen() const { return pen_; }
    TBrush& Brush() { return brush_; }
    const TBrush& Brush() const { return brush_; }
    uint32_t CopyMode() const { return copyMode_; }
    void SetCopyMode(uint32_t value) { copyMode_ = value; }
    int32_t TextFlags() const { return textFlags_; }
    void SetTextFlags(int32_t value) { textFlags_ = value; }
    TPoint PenPos();
    void SetPenPos(TPoint value);

    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Polyline(std::span<const TPoint> points);
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Ellipse(const TRect& rect) { Ellipse(rect.left, rect.top, rect.right, rect.bottom); }
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void TextOut(int32_t x, int32_t y, const QString& text);
    void TextRect(const TRect& rect, int32_t x, int32_t y, const QString& text);
    TSize TextExtent(const QString& text);
    int32_t TextWidth(const QString& text) { return TextExtent(text).cx; }
    int32_t TextHeight(const QString& text) { return TextExtent(text).cy; }
    void Draw(int32_t x, int32_t y, const TGraphic& graphic);
    void StretchDraw(const TRect& rect, const TGraphic& graphic);

  protected:
    // For canvases that create their context later (the metafile canvas).
    void AdoptHandle(std::unique_ptr<DC> dc);
    void ReleaseOwnedHandle();

  private:
    enum StateBit : uint8_t { FontValid = 1, PenValid = 2, BrushValid = 4 };
    HDC RequiredState(uint8_t needed);
    void DeselectObjects();

    std::unique_ptr<DC> ownedDc_;
    HDC dc_ = nullptr;
    TFont font_;
    TPen pen_;
    TBrush brush_;
    uint32_t copyMode_ = SRCCOPY;
    int32_t textFlags_ = 0;
    uint8_t state_ = 0;
};

}  // namespace qv
