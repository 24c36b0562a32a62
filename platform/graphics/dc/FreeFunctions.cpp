// The classic free drawing functions, each forwarding to its device context.

#include "platform/graphics/dc/DC.h"

#include <QStringView>

#include <algorithm>

namespace qv {
namespace {

// Forwards handle-style drawing calls to the methods of the device context behind the handle. A
// null context gives each call's failure value, such as false, 0, nullptr, RGN_ERROR, CLR_INVALID
// or GDI_ERROR, and the drawing state itself lives in the context, not here. Calls that take text
// turn pointer and count into a view without copying the characters, so the buffer must stay valid
// during the call. In that step a null pointer becomes an empty view, and a negative count means
// the text runs to its terminating zero.
QStringView View(const char16_t* text, int count) {
    if (!text) return {};
    if (count < 0) return QStringView(text);
    return QStringView(text, count);
}

}  // namespace

int SetMapMode(HDC dc, int mode) { return dc ? dc->SetMapMode(mode) : 0; }
int GetMapMode(HDC dc) { return dc ? dc->MapMode() : 0; }

bool SetWindowExtEx(HDC dc, int32_t cx, int32_t cy, SIZE* old) {
    if (!dc) return false;
    // The context's setter returns the value it replaced. The caller may pass a null old when that
    // value is of no interest, so it is written only on request; the three setters that follow
    // work the same way.
    const SIZE previous = dc->SetWindowExt(cx, cy);
    if (old) *old = previous;
    return true;
}

bool SetViewportExtEx(HDC dc, int32_t cx, int32_t cy, SIZE* old) {
    if (!dc) return false;
    const SIZE previous = dc->SetViewportExt(cx, cy);
    if (old) *old = previous;
    return true;
}

bool SetWindowOrgEx(HDC dc, int32_t x, int32_t y, POINT* old) {
    if (!dc) return false;
    const POINT previous = dc->SetWindowOrg(x, y);
    if (old) *old = previous;
    return true;
}

bool SetViewportOrgEx(HDC dc, int32_t x, int32_t y, POINT* old) {
    if (!dc) return false;
    const POINT previous = dc->SetViewportOrg(x, y);
    if (old) *old = previous;
    return true;
}

bool GetWindowExtEx(HDC dc, SIZE* size) {
    // Unlike the optional old of the setters, size is the only way out for the result, so a null
    // one fails the call.
    if (!dc || !size) return false;
    *size = dc->WindowExt();
    return true;
}

bool GetViewportExtEx(HDC dc, SIZE* size) {
    if (!dc || !size) return false;
    *size = dc->ViewportExt();
    return true;
}

bool GetWindowOrgEx(HDC dc, POINT* point) {
    if (!dc || !point) return false;
    *point = dc->WindowOrg();
    return true;
}

bool GetViewportOrgEx(HDC dc, POINT* point) {
    if (!dc || !point) return false;
    *point = dc->ViewportOrg();
    return true;
}

bool LPtoDP(HDC dc, POINT* points, int count) {
    // A null array is accepted with a count of zero or less: the loop then does not run and the
    // call still succeeds.
    if (!dc || (!points && count > 0)) return false;
    // Points are converted in place, so the caller's logical coordinates are overwritten.
    for (int i = 0; i < count; ++i) points[i] = dc->LPtoDP(points[i]);
    return true;
}

bool DPtoLP(HDC dc, POINT* points, int count) {
    if (!dc || (!points && count > 0)) return false;
    for (int i = 0; i < count; ++i) points[i] = dc->DPtoLP(points[i]);
    return true;
}

int SaveDC(HDC dc) { return dc ? dc->SaveDC() : 0; }
bool RestoreDC(HDC dc, int level) { return dc && dc->RestoreDC(level); }

int IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return dc ? dc->IntersectClipRect(left, top, right, bottom) : RGN_ERROR;
}

int GetClipBox(HDC dc, RECT* rect) { return dc ? dc->GetClipBox(rect) : RGN_ERROR; }
int SetBkMode(HDC dc, int mode) { return dc ? dc->SetBkMode(mode) : 0; }
int GetBkMode(HDC dc) { return dc ? dc->BkMode() : 0; }
COLORREF SetBkColor(HDC dc, COLORREF color) { return dc ? dc->SetBkColor(color) : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return dc ? dc->BkColor() : CLR_INVALID; }
COLORREF SetTextColor(HDC dc, COLORREF color) { return dc ? dc->SetTextColor(color) : CLR_INVALID; }
COLORREF GetTextColor(HDC dc) { return dc ? dc->TextColor() : CLR_INVALID; }
uint32_t SetTextAlign(HDC dc, uint32_t align) { return dc ? dc->SetTextAlign(align) : GDI_ERROR; }
uint32_t GetTextAlign(HDC dc) { return dc ? dc->TextAlign() : GDI_ERROR; }
int GetDeviceCaps(HDC dc, int index) { return dc ? dc->GetDeviceCaps(index) : 0; }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return dc ? dc->SelectObject(object) : nullptr; }
HGDIOBJ GetCurrentObject(HDC dc, uint32_t type) { return dc ? dc->CurrentObject(type) : nullptr; }

bool GetTextMetricsW(HDC dc, TEXTMETRICW* tm) {
    if (!dc || !tm) return false;
    *tm = dc->GetTextMetrics();
    return true;
}

bool GetCharWidthW(HDC dc, uint32_t first, uint32_t last, int32_t* widths) {
    // Both ends of the range are included, so widths needs last - first + 1 entries: 65 to 67
    // fills widths[0] to widths[2]. The upper limit is the last Unicode code point; it also keeps
    // ++ch from wrapping round, which with a last of 0xFFFFFFFF would make the loop endless.
    if (!dc || !widths || last < first || last > 0x10FFFF) return false;
    for (uint32_t ch = first; ch <= last; ++ch) widths[ch - first] = dc->CharWidth(ch);
    return true;
}

uint32_t GetKerningPairs(HDC dc, uint32_t count, KERNINGPAIR* pairs) {
    if (!dc) return 0;
    const std::vector<KERNINGPAIR> all = dc->KerningPairs();
    // Without a buffer the call is a query for the total, which lets a caller size the array
    // before asking again.
    if (!pairs || count == 0) return static_cast<uint32_t>(all.size());
    // With five pairs in the font, a count of 3 copies and returns 3, while a count of 8 copies
    // and returns 5.
    const size_t n = std::min<size_t>(count, all.size());
    std::copy_n(all.begin(), n, pairs);
    return static_cast<uint32_t>(n);
}

bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size) {
    // A negative count is refused here, before View would take it as a request to search for the
    // terminating zero. Null text with a count of 0 is measured as an empty string.
    if (!dc || !size || count < 0 || (!text && count > 0)) return false;
    *size = dc->TextExtent(View(text, count));
    return true;
}

bool TextOutW(HDC dc, int32_t x, int32_t y, const char16_t* text, int count) {
    if (!dc || count < 0 || (!text && count > 0)) return false;
    return dc->TextOut(x, y, View(text, count));
}

bool ExtTextOutW(HDC dc, int32_t x, int32_t y, uint32_t options, const RECT* rect,
                 const char16_t* text, uint32_t count, const int32_t* dx) {
    // Null text with a count of 0 passes, so options and rect still reach the context when there
    // are no characters.
    if (!dc || (!text && count > 0)) return false;
    return dc->ExtTextOut(x, y, options, rect, View(text, static_cast<int>(count)), dx);
}

int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, uint32_t format) {
    // A negative count is let through on purpose of View, which then reads up to the terminating
    // zero; null text fails even with a count of 0.
    if (!dc || !text || !rect) return 0;
    return dc->DrawText(View(text, count), rect, format);
}

bool MoveToEx(HDC dc, int32_t x, int32_t y, POINT* old) {
    if (!dc) return false;
    const POINT previous = dc->MoveTo(x, y);
    if (old) *old = previous;
    return true;
}

bool LineTo(HDC dc, int32_t x, int32_t y) { return dc && dc->LineTo(x, y); }

bool Polyline(HDC dc, const POINT* points, int count) {
    // A line needs two points. The test also stops negative counts, which the cast to size_t below
    // would turn into an enormous span.
    if (!dc || !points || count < 2) return false;
    return dc->Polyline(std::span<const POINT>(points, static_cast<size_t>(count)));
}

bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return dc && dc->Rectangle(left, top, right, bottom);
}

bool Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return dc && dc->Ellipse(left, top, right, bottom);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    // && binds tighter than ?:, so the whole chain, including the context's own result, chooses
    // between 1 and 0. The brush is passed on unchecked.
    return dc && rect && dc->FillRect(*rect, brush) ? 1 : 0;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return dc && rect && dc->FrameRect(*rect, brush) ? 1 : 0;
}

int StretchDIBits(HDC dc, int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight,
                  int32_t xSrc, int32_t ySrc, int32_t srcWidth, int32_t srcHeight, const void* bits,
                  const BITMAPINFO* info, uint32_t usage, uint32_t rop) {
    if (!dc) return 0;
    // Only dc is checked here; the bits, the header and both rectangles go on as given, and the
    // context's return value comes back unchanged.
    return dc->StretchDIBits(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
                             bits, info, usage, rop);
}

bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
    return dc && rect && dc->PlayMetafile(metafile, *rect);
}

}  // namespace qv
