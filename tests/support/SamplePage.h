#pragma once

// The sample document of the engine and window tests: a frame, a heading and ruled rows of
// Japanese text on every page, and a hatched ellipse that moves with the page number.

#include "engine/qvPrev.h"
#include "platform/graphics/dc/Canvas.h"

#include <QString>

#include <cstdint>

namespace qv::test {

// Draws page `page` of the sample document on the engine's open page.
inline void DrawSamplePage(TCustomqvPrev& prev, int32_t page) {
    TCanvas& canvas = *prev.Canvas();
    const int32_t left = prev.LeftOffset() + 100;
    const int32_t right = prev.RightOffset() - 100;
    canvas.Pen().SetWidth(5);
    canvas.Pen().SetColor(clNavy);
    canvas.Rectangle(left, 200, right, 2700);
    canvas.Font().SetName(QStringLiteral("ＭＳ 明朝"));
    canvas.Font().SetHeight(-71);
    canvas.TextOut(left + 50, 250, QStringLiteral("印刷プレビュー 第%1頁").arg(page));
    canvas.Font().SetHeight(-37);
    for (int32_t row = 0; row < 20; ++row) {
        const int32_t y = 450 + row * 100;
        canvas.MoveTo(left, y);
        canvas.LineTo(right, y);
        canvas.TextOut(left + 50, y + 20,
                       QStringLiteral("%1行目：日本語の文書を頁単位で表示する").arg(row + 1));
    }
    canvas.Brush().SetStyle(bsDiagCross);
    canvas.Brush().SetColor(clRed);
    canvas.Ellipse(right - 400 - page * 100, 2300, right - 100, 2600);
}

// Records the sample document with `pages` pages.
inline void RecordSample(TCustomqvPrev& prev, int32_t pages) {
    prev.BeginDoc();
    for (int32_t page = 1; page <= pages; ++page) {
        if (page > 1) prev.NewPage();
        DrawSamplePage(prev, page);
    }
    prev.EndDoc();
}

}  // namespace qv::test
