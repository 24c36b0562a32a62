#pragma once

// A device context with the classic semantics: mapping modes with window/viewport extents and
// origins, a saved-state stack, clip intersection, background mode, text colour and alignment,
// selectable logical pens, brushes and fonts, text measuring and output, shapes, DIB stretching
// and metafile playback. One implementation serves every surface: a QPainter target (raster
// image, widget, PDF page), the metafile recorder, and information-only contexts that measure
// but never draw.

#include "platform/graphics/GdiTypes.h"
#include "platform/graphics/dc/GdiObjects.h"

#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <QTransform>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;
class QImage;
class QRect;

namespace qv {

// What GetDeviceCaps reports. The creator of a context supplies it (for a printer, the printing
// layer fills it from the device-mode block).
struct DeviceCaps {
    int32_t LogPixelsX = 96;
    int32_t LogPixelsY = 96;
    int32_t HorzRes = 0;  // printable width, device pixels
    int32_t VertRes = 0;
    int32_t PhysicalWidth = 0;  // whole sheet, device pixels
    int32_t PhysicalHeight = 0;
    int32_t PhysicalOffsetX = 0;  // printable area's corner from the sheet's corner
    int32_t PhysicalOffsetY = 0;
    int32_t BitsPixel = 32;
    int32_t Planes = 1;
    friend bool operator==(const DeviceCaps&, const DeviceCaps&) = default;
};

// Device x pixels per y pixel of the same length (2 on a 360 x 180 dpi printer).
inline double PixelAspectOf(const DeviceCaps& caps) {
    return caps.LogPixelsX > 0 && caps.LogPixelsY > 0
               ? static_cast<double>(caps.LogPixelsX) / caps.LogPixelsY
               : 1.0;
}

class FontInstance;
class MetafileRecorder;
class PaintTarget;
struct DevicePen;

class DC {
  public:
    struct State {
        int mapMode = MM_TEXT;
        POINT windowOrg;
        POINT viewportOrg;
        SIZE windowExt{1, 1};
        SIZE viewportExt{1, 1};
        QTransform base;             // device space of this context -> paint target
        std::optional<QRectF> clip;  // in paint-target units (after base); none = unclipped
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        COLORREF textColor = RGB(0, 0, 0);
        uint32_t textAlign = TA_LEFT | TA_TOP;
        POINT currentPos;
        std::shared_ptr<GdiObject> font;
        std::shared_ptr<GdiObject> pen;
        std::shared_ptr<GdiObject> brush;
        // Device x pixels per y pixel of the same length: glyphs are realised for a device of
        // square pixels and stretched by this, so they keep their shape on the paper.
        double pixelAspect = 1;
    };

    // Contexts come from the surface factories (Surfaces.h) and the metafile canvas.
    DC(const DeviceCaps& caps, std::unique_ptr<PaintTarget> target, MetafileRecorder* recorder);
    ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    const DeviceCaps& Caps() const { return caps_; }
    int GetDeviceCaps(int index) const;

    // Mapping.
    int SetMapMode(int mode);
    int MapMode() const { return state_.mapMode; }
    SIZE SetWindowExt(int32_t cx, int32_t cy);
    SIZE SetViewportExt(int32_t cx, int32_t cy);
    POINT SetWindowOrg(int32_t x, int32_t y);
    POINT SetViewportOrg(int32_t x, int32_t y);
    SIZE WindowExt() const { return state_.windowExt; }
    SIZE ViewportExt() const { return state_.viewportExt; }
    POINT WindowOrg() const { return state_.windowOrg; }
    POINT ViewportOrg() const { return state_.viewportOrg; }
    QPointF LogicalToDevice(QPointF p) const;
    QPointF DeviceToLogical(QPointF p) const;
    POINT LPtoDP(POINT p) const;
    POINT DPtoLP(POINT p) const;
    // Device units per logical unit along x and y (signed).
    double ScaleX() const;
    double ScaleY() const;
    // Square device units (ScaleY's size) per logical unit along x: what glyphs are measured in.
    double GlyphScaleX() const { return ScaleX() / state_.pixelAspect; }

    // State stack; RestoreDC(-1) is the last saved level.
    int SaveDC();
    bool RestoreDC(int level);
    int IntersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int GetClipBox(RECT* rect) const;

    int SetBkMode(int mode);
    int BkMode() const { return state_.bkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF BkColor() const { return state_.bkColor; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF TextColor() const { return state_.textColor; }
    uint32_t SetTextAlign(uint32_t align);
    uint32_t TextAlign() const { return state_.textAlign; }
    POINT CurrentPosition() const { return state_.currentPos; }

    // Objects.
    HGDIOBJ SelectObject(HGDIOBJ object);
    HGDIOBJ CurrentObject(uint32_t type) const;
    LOGFONTW CurrentLogFont() const;

    // Text.
    TEXTMETRICW GetTextMetrics() const;
    int32_t CharWidth(char32_t ch) const;
    std::vector<KERNINGPAIR> KerningPairs() const;
    SIZE TextExtent(QStringView text) const;
    // Logical advance of every UTF-16 unit; the second unit of a surrogate pair gets 0.
    std::vector<int32_t> Advances(QStringView text) const;
    bool TextOut(int32_t x, int32_t y, QStringView text);
    bool ExtTextOut(int32_t x, int32_t y, uint32_t options, const RECT* rect, QStringView text,
                    const int32_t* dx);
    int DrawText(QStringView text, RECT* rect, uint32_t format);

    // Shapes.
    POINT MoveTo(int32_t x, int32_t y);
    bool LineTo(int32_t x, int32_t y);
    bool Polyline(std::span<const POINT> points);
    bool Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool FillRect(const RECT& rect, HBRUSH brush);
    bool FrameRect(const RECT& rect, HBRUSH brush);
    int StretchDIBits(int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight,
                      int32_t xSrc, int32_t ySrc, int32_t srcWidth, int32_t srcHeight,
                      const void* bits, const BITMAPINFO* info, uint32_t usage, uint32_t rop);
    bool PlayMetafile(HENHMETAFILE metafile, const RECT& rect);
    // Draws the source part of an image into the logical rectangle (x, y, width, height).
    void DrawBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const QImage& image,
                    const QRect& source);

    // Resets mapping, objects and clip to the defaults (a new page of a print job).
    void ResetState();

  private:
    friend class MetafilePlayer;

    std::shared_ptr<const FontInstance> Font() const;
    QPointF ToTarget(QPointF logical) const;
    QPolygonF BoxToTarget(const RECT& r) const;
    void BeginPlayback(const QTransform& frame, double pixelAspect);
    bool SelectShared(const std::shared_ptr<GdiObject>& object);
    void PaintText(int32_t x, int32_t y, uint32_t options, const RECT* rect, QStringView text,
                   std::span<const int32_t> advances);
    void SyncClip();
    DevicePen CurrentDevicePen() const;
    bool FillOrFrame(bool frame, const RECT& rect, const std::shared_ptr<GdiObject>& brush);

    DeviceCaps caps_;
    std::unique_ptr<PaintTarget> target_;
    MetafileRecorder* recorder_ = nullptr;
    State state_;
    std::vector<State> saved_;
    struct FontCache {
        // Held, so that a new font cannot take the address of the one measured here.
        std::shared_ptr<const GdiObject> font;
        double sx = 0, sy = 0;
        std::shared_ptr<const FontInstance> instance;
    };
    mutable FontCache measureCache_;
};

// Free functions in the classic spelling; every one accepts a null HDC and fails softly.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
bool SetWindowExtEx(HDC dc, int32_t cx, int32_t cy, SIZE* old);
bool SetViewportExtEx(HDC dc, int32_t cx, int32_t cy, SIZE* old);
bool SetWindowOrgEx(HDC dc, int32_t x, int32_t y, POINT* old);
bool SetViewportOrgEx(HDC dc, int32_t x, int32_t y, POINT* old);
bool GetWindowExtEx(HDC dc, SIZE* size);
bool GetViewportExtEx(HDC dc, SIZE* size);
bool GetWindowOrgEx(HDC dc, POINT* point);
bool GetViewportOrgEx(HDC dc, POINT* point);
bool LPtoDP(HDC dc, POINT* points, int count);
bool DPtoLP(HDC dc, POINT* points, int count);
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int level);
int IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int GetClipBox(HDC dc, RECT* rect);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
uint32_t SetTextAlign(HDC dc, uint32_t align);
uint32_t GetTextAlign(HDC dc);
int GetDeviceCaps(HDC dc, int index);

HFONT CreateFontIndirectW(const LOGFONTW* lf);
HPEN CreatePen(uint32_t style, int32_t width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(uint32_t hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, uint32_t type);
bool DeleteObject(HGDIOBJ object);
// Copies the logical font, pen or brush of a handle; returns the bytes written (or needed when
// buffer is null), 0 for an unknown handle.
int GetObjectW(HGDIOBJ object, int size, void* buffer);

bool GetTextMetricsW(HDC dc, TEXTMETRICW* tm);
bool GetCharWidthW(HDC dc, uint32_t first, uint32_t last, int32_t* widths);
// With pairs null (or count 0) returns the number of pairs; otherwise copies up to count.
uint32_t GetKerningPairs(HDC dc, uint32_t count, KERNINGPAIR* pairs);
bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size);
bool TextOutW(HDC dc, int32_t x, int32_t y, const char16_t* text, int count);
bool ExtTextOutW(HDC dc, int32_t x, int32_t y, uint32_t options, const RECT* rect,
                 const char16_t* text, uint32_t count, const int32_t* dx);
// count -1: text is zero-terminated. Returns the height of the text drawn, 0 on failure.
int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, uint32_t format);

bool MoveToEx(HDC dc, int32_t x, int32_t y, POINT* old);
bool LineTo(HDC dc, int32_t x, int32_t y);
bool Polyline(HDC dc, const POINT* points, int count);
bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Returns the number of scan lines copied, 0 on failure.
int StretchDIBits(HDC dc, int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight,
                  int32_t xSrc, int32_t ySrc, int32_t srcWidth, int32_t srcHeight, const void* bits,
                  const BITMAPINFO* info, uint32_t usage, uint32_t rop);
bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);

// A screen information context (hwnd 0); release it with ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

}  // namespace qv
