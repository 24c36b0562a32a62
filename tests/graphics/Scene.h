/*
 * Draws one fixed page of lines, shapes, text, clipping and a bitmap, so that different targets
 * can be compared pixel by pixel. DrawScene sets its own mapping from page units to the given
 * pixel size, then works in page units alone. It selects its own pens, brushes and fonts, and
 * before returning puts the previous ones back and deletes its own.
 */
#pragma once

// A page with a little of everything, drawn in page units (0.1 mm) through the free functions.

#include "platform/graphics/dc/DC.h"

#include <algorithm>
#include <vector>

namespace qv::test {

// A negative height asks for the em size rather than the cell height. Escapement is in tenths of a
// degree, and the name must be shorter than lfFaceName, as its length is not checked.
inline LOGFONTW SceneFont(const char16_t* face, int32_t height, int32_t escapement = 0) {
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::copy_n(face, std::char_traits<char16_t>::length(face), lf.lfFaceName);
    return lf;
}

// Draws on dc whose device is `pixels` wide and high for a page of width x height units.
inline void DrawScene(HDC dc, SIZE page, SIZE pixels, bool withText = true) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, page.cx, page.cy, nullptr);
    SetViewportExtEx(dc, pixels.cx, pixels.cy, nullptr);

    HPEN dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 128));
    HGDIOBJ oldPen = SelectObject(dc, dotted);
    MoveToEx(dc, 50, 50, nullptr);
    LineTo(dc, 900, 50);
    const POINT zigzag[] = {{50, 100}, {200, 200}, {350, 100}, {500, 200}};
    Polyline(dc, zigzag, 4);
    HPEN wide = CreatePen(PS_SOLID, 8, RGB(200, 0, 0));
    SelectObject(dc, wide);
    DeleteObject(dotted);  // still selected until replaced
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, 100, 250, 500, 450);
    Ellipse(dc, 550, 250, 850, 450);
    HBRUSH solid = CreateSolidBrush(RGB(255, 220, 0));
    const RECT box{600, 500, 900, 600};
    FillRect(dc, &box, solid);
    FrameRect(dc, &box, hatch);

    const LOGFONTW gothicFace = SceneFont(u"ＭＳ Ｐゴシック", -37);
    // This exit repeats the cleanup at the end, so an object created above must be released in
    // both places.
    if (!withText) {
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(wide);
        DeleteObject(hatch);
        DeleteObject(solid);
        return;
    }
    HFONT gothic = CreateFontIndirectW(&gothicFace);
    HGDIOBJ oldFont = SelectObject(dc, gothic);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, 100, 500, u"印刷プレビュー Hg", 10);
    const int32_t dx[] = {40, 40, 40, 40, 40};
    ExtTextOutW(dc, 100, 560, 0, nullptr, u"ABCDE", 5, dx);
    RECT cell{100, 620, 400, 700};
    // The prefix underlines the F, && shows as one ampersand, and the 300 unit wide cell cuts the
    // rest.
    DrawTextW(dc, u"&File && more text that is cut", -1, &cell,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(200, 200, 255));
    TextOutW(dc, 500, 650, u"Opaque", 6);

    // The @ face turned by 270 degrees makes a column that runs downwards.
    const LOGFONTW verticalFace = SceneFont(u"@ＭＳ 明朝", -40, 2700);
    HFONT vertical = CreateFontIndirectW(&verticalFace);
    SelectObject(dc, vertical);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 980, 50, u"縦書き、「ー」", 7);

    SaveDC(dc);
    IntersectClipRect(dc, 100, 720, 300, 800);
    const RECT big{0, 700, 1000, 900};
    FillRect(dc, &big, solid);
    // Lifts the clip; otherwise the bitmap, which starts at x = 700, would fall outside it and
    // vanish.
    RestoreDC(dc, -1);

    // A 4 x 2 bitmap, bottom-up 24-bit rows padded to 4 bytes.
    struct {
        BITMAPINFOHEADER header;
    } info;
    info.header.biWidth = 4;
    info.header.biHeight = 2;
    info.header.biBitCount = 24;
    // Bytes run blue, green, red. The first row is the bottom one: red, green, blue, black; above
    // it lie white, grey, yellow, magenta.
    const uint8_t bits[] = {0,   0,   255, 0,   255, 0,   255, 0,   0,   0,   0, 0,
                            255, 255, 255, 128, 128, 128, 0,   255, 255, 255, 0, 255};
    StretchDIBits(dc, 700, 700, 200, 100, 0, 0, 4, 2, bits,
                  reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);

    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(gothic);
    DeleteObject(vertical);
    DeleteObject(wide);
    DeleteObject(hatch);
    DeleteObject(solid);
}

}  // namespace qv::test
