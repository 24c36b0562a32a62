// Text that needs a font of its own: justified across a box, justified down a vertical
// column, one character per cell, and rotated or condensed text; plus the two boxed
// operations that fall back to justified text when the text does not fit.

#include "engine/SelectedFont_p.h"
#include "engine/TateChuYoko_p.h"
#include "engine/qvPrev.h"
#include "engine/qvPrevDrawLayout_p.h"
#include "engine/qvPrev_p.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace qv {

namespace {

using drawlayout::ClampToInt32;

// The canvas font's logical font with the given average width (percent of the font's own
// average character width), escapement (none: the font's own) and, for vertical writing, the
// "@" face name; antialiased.
LOGFONTW DerivedLogFont(TCanvas& canvas, int32_t widthPercent, std::optional<int32_t> escapement,
                        bool vertical) {
    HDC dc = canvas.Handle();
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    LOGFONTW lf{};
    GetObjectW(canvas.Font().Handle(), static_cast<int>(sizeof(lf)), &lf);
    lf.lfHeight = canvas.Font().Height();
    lf.lfWidth =
        TCustomqvPrev::Roundoff(static_cast<double>(tm.tmAveCharWidth) * widthPercent / 100.0);
    if (escapement) lf.lfEscapement = *escapement;
    lf.lfQuality = ANTIALIASED_QUALITY;
    if (vertical) {
        // "@" selects the vertical-writing form; the face name holds 31 units at most.
        QString face = QStringLiteral("@") + canvas.Font().Name();
        qsizetype len = std::min<qsizetype>(face.size(), LF_FACESIZE - 1);
        if (len < face.size() && face[len - 1].isHighSurrogate()) --len;
        face.truncate(len);
        std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
        std::copy_n(reinterpret_cast<const char16_t*>(face.utf16()), face.size(), lf.lfFaceName);
    }
    return lf;
}

int32_t ExtentOf(HDC dc, QStringView text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<int>(text.size()), &size);
    return size.cx;
}

bool DrawUnits(HDC dc, int32_t x, int32_t y, QStringView text) {
    return TextOutW(dc, x, y, reinterpret_cast<const char16_t*>(text.utf16()),
                    static_cast<int>(text.size()));
}

// Draws the characters one by one along x (or, for a vertical font, along y) from start so
// that the run fills room exactly; the other coordinate stays at across.
void JustifiedRun(HDC dc, const std::vector<QStringView>& chars, const QString& text, int32_t start,
                  int32_t across, int64_t room, bool vertical) {
    std::vector<int32_t> widths;
    widths.reserve(chars.size());
    for (QStringView ch : chars) widths.push_back(ExtentOf(dc, ch));
    const int64_t total = ExtentOf(dc, text);
    const std::vector<int32_t> starts = drawlayout::JustifiedStarts(start, widths, total, room);
    for (size_t i = 0; i < chars.size(); ++i) {
        SetBkMode(dc, TRANSPARENT);
        if (vertical)
            DrawUnits(dc, across, starts[i], chars[i]);
        else
            DrawUnits(dc, starts[i], across, chars[i]);
    }
}

// Text filling the box exactly: across it at its middle height, or (vertical) down it at
// its middle column. A single character is centred instead.
void JustifiedInBox(TCustomqvPrev& prev, int32_t x1, int32_t x2, int32_t y1, int32_t y2,
                    const QString& text, const tatechuyoko::TColumnText* column) {
    TCanvas* canvas = prev.Canvas();
    if (!canvas) return;
    const bool vertical = column != nullptr;
    // Runs set across the column count as one cell each.
    const QString& measured = vertical ? column->Measuring() : text;
    const std::vector<QStringView> chars = drawlayout::Characters(measured);
    if (chars.size() <= 1) {
        prev.TextRectCC(x1, x2, y1, y2, vertical && column->Changed() ? column->Plain() : text);
        return;
    }
    const TSize natural = canvas->TextExtent(measured);
    int32_t start = std::min(x1, x2);
    int64_t room = std::abs(int64_t{x2} - x1);
    int32_t across =
        TCustomqvPrev::Roundoff(std::abs(static_cast<double>(y1) + y2) / 2.0 - natural.cy / 2.0);
    if (vertical) {
        start = y1;
        room = std::abs(int64_t{y2} - y1);
        // The rotated column extends from x towards smaller x by the cell height.
        across = TCustomqvPrev::Roundoff(std::abs(static_cast<double>(x1) + x2) / 2.0 +
                                         natural.cy / 2.0);
    }
    const int32_t pct = drawlayout::FitPercent(room, natural.cx, vertical);
    const std::optional<int32_t> escapement =
        vertical ? std::optional<int32_t>(2700) : std::nullopt;
    const LOGFONTW lf = DerivedLogFont(*canvas, pct, escapement, vertical);
    HDC dc = canvas->Handle();
    const SelectedFont font(dc, lf);
    if (vertical && column->Changed())
        tatechuyoko::DrawColumn(dc, lf, *column, start, across, natural.cy, room);
    else
        JustifiedRun(dc, chars, text, start, across, room, vertical);
}

// Escapement in tenths of a degree; a turn is 3600, so out-of-range angles are reduced.
int32_t EscapementOf(int32_t degrees) {
    int64_t tenths = int64_t{degrees} * 10;
    if (tenths > std::numeric_limits<int32_t>::max() ||
        tenths < std::numeric_limits<int32_t>::min())
        tenths %= 3600;
    return static_cast<int32_t>(tenths);
}

using BoxedTextOp = void (TCustomqvPrev::*)(int32_t, int32_t, int32_t, int32_t, const QString&);

// Text narrower than the box goes into it by `boxed`; any other is justified across it.
void BoxedOrJustified(TCustomqvPrev& prev, BoxedTextOp boxed, int32_t x1, int32_t x2, int32_t y1,
                      int32_t y2, const QString& text) {
    TCanvas* canvas = prev.Canvas();
    if (!canvas) return;
    if (canvas->TextWidth(text) < std::abs(int64_t{x2} - x1))
        (prev.*boxed)(x1, x2, y1, y2, text);
    else
        prev.TextRectJust(x1, x2, y1, y2, text);
}

}  // namespace

void TCustomqvPrev::TextRectJust(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                                 const QString& Text) {
    JustifiedInBox(*this, X1, X2, Y1, Y2, Text, nullptr);
}

void TCustomqvPrev::TextRectJustTate(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                                     const QString& Text) {
    if (!FState->FCanvas) return;
    const tatechuyoko::TColumnText column(Text, FState->FComposition);
    JustifiedInBox(*this, X1, X2, Y1, Y2, Text, &column);
}

void TCustomqvPrev::TextRectFit(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, int32_t Cnt,
                                const QString& Text) {
    // Without a cell there is nothing to fill.
    if (!FState->FCanvas || Cnt <= 0) return;
    const std::vector<QStringView> chars = drawlayout::Characters(Text);
    const int64_t cell = drawlayout::RoundHalfEven(std::abs(int64_t{X2} - X1), Cnt);
    const int64_t skip = std::max<int64_t>(int64_t{Cnt} - static_cast<int64_t>(chars.size()), 0);
    const int64_t left = int64_t{X1} + Roundoff(static_cast<double>(cell) / 2.0);
    const int32_t yc = Roundoff((static_cast<double>(Y1) + Y2) / 2.0);
    for (size_t i = 0; i < chars.size(); ++i) {
        const int64_t xc = (skip + static_cast<int64_t>(i)) * cell + left;
        TextOutCC(ClampToInt32(xc), yc, chars[i].toString());
    }
}

void TCustomqvPrev::TextSpecial(int32_t X, int32_t Y, int32_t R, int32_t V, const QString& Text) {
    if (!FState->FCanvas) return;
    TCanvas& canvas = *FState->FCanvas;
    const LOGFONTW lf = DerivedLogFont(canvas, V, EscapementOf(R), false);
    canvas.Brush().SetStyle(bsClear);
    HDC dc = canvas.Handle();
    SetBkMode(dc, TRANSPARENT);
    // An "@" face running down is a vertical column: runs set across it get their cells.
    const tatechuyoko::TColumnText column(Text, FState->FComposition);
    const bool across = column.Changed() && tatechuyoko::RunsDown(lf);
    const int32_t columnWidth = across ? canvas.TextExtent(column.Measuring()).cy : 0;
    const SelectedFont font(dc, lf);
    if (across)
        tatechuyoko::DrawColumn(dc, lf, column, Y, X, columnWidth, std::nullopt);
    else
        DrawUnits(dc, X, Y, Text);
}

void TCustomqvPrev::TextRectLCEx(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                                 const QString& Text) {
    BoxedOrJustified(*this, &TCustomqvPrev::TextRectLC, X1, X2, Y1, Y2, Text);
}

void TCustomqvPrev::TextRectCCEx(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                                 const QString& Text) {
    BoxedOrJustified(*this, &TCustomqvPrev::TextRectCC, X1, X2, Y1, Y2, Text);
}

}  // namespace qv
