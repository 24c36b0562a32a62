// Paper geometry of the engine: page units, margins, inverse printing and canvas mapping.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"

#include "platform/printing/Printer.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Geometry used while nothing better is known: one dot per page unit on an A4 portrait sheet
// whose printable area is the whole sheet.
constexpr int32_t kFallbackResolution = 254;
constexpr int32_t kFallbackSheetWidth = 2100;
constexpr int32_t kFallbackSheetHeight = 2970;

// A x 254 / R: the whole-number product divided in floating point.
double ToUnits(int32_t pixels, int32_t resolution) {
    // The product is widened to 64 bits before the division because pixels x 254 can pass the
    // 32-bit range. With 254 units to the inch, 4960 pixels at 600 dots per inch give 1259840 /
    // 600 = 2099.73 units.
    return static_cast<double>(int64_t{pixels} * 254) / static_cast<double>(resolution);
}

// Used for sheet sizes, page sizes and far strips: 2099.73 becomes 2099.
int32_t TruncUnits(int32_t pixels, int32_t resolution) {
    return static_cast<int32_t>(std::trunc(ToUnits(pixels, resolution)));
}

// Used for the left and top offsets, so that a printable area never starts inside the unprintable
// strip: 100 pixels at 600 dots per inch are 42.33 units and become 43.
int32_t CeilUnits(int32_t pixels, int32_t resolution) {
    return static_cast<int32_t>(std::ceil(ToUnits(pixels, resolution)));
}

}  // namespace

// Reads the printer in pixels, derives the page-unit geometry from it, fills gaps with the
// fallback sheet and, in the designer, pulls the margins into range. SetCanvasMapping works from
// the fields written here, so a change of printer, sheet or direction has to pass through this
// method first.
void TCustomqvPrev::UpdatePaperInfo() {
    // A designed size counts only when both sides are positive and pages are drawn on demand; a
    // recorded document takes the printer's sheet.
    const bool designed = FState->FDesignedPaperWidth > 0 && FState->FDesignedPaperHeight > 0 &&
                          FState->FDrawType == dtStat;
    TqvSetPrinter& p = *FState->FqvSetPrinter;

    // A printer that reports no resolution or no sheet (removed while the program runs) is
    // treated like no printer: the last known geometry stays.
    const int32_t xRes = FState->FNoPrinter ? 0 : p.XResolution();
    const int32_t yRes = FState->FNoPrinter ? 0 : p.YResolution();
    const int32_t sheetW = FState->FNoPrinter ? 0 : p.PaperWidth();
    const int32_t sheetH = FState->FNoPrinter ? 0 : p.PaperHeight();
    if (xRes > 0 && yRes > 0 && sheetW > 0 && sheetH > 0) {
        FState->FqvPaperWidth = sheetW;
        FState->FqvPaperHeight = sheetH;
        // PaperLO, PaperTO, PaperRO and PaperBO are widths of the strips along the four edges.
        // RightOffset and BottomOffset are taken as positions from the left and top, hence the
        // subtraction. On a sheet 4960 wide with LeftOffset 100 and RightOffset 4880 the strips
        // are 100 and 80; inverse printing exchanges opposite strips, giving 80 and 100.
        if (!FState->FInversePrint) {
            FState->PaperLO = p.LeftOffset();
            FState->PaperTO = p.TopOffset();
            FState->PaperRO = FState->FqvPaperWidth - p.RightOffset();
            FState->PaperBO = FState->FqvPaperHeight - p.BottomOffset();
        } else {
            FState->PaperLO = FState->FqvPaperWidth - p.RightOffset();
            FState->PaperTO = FState->FqvPaperHeight - p.BottomOffset();
            FState->PaperRO = p.LeftOffset();
            FState->PaperBO = p.TopOffset();
        }
        FState->FXResolution = xRes;
        FState->FYResolution = yRes;
        FState->FqvPageWidth = p.PageWidth();
        FState->FqvPageHeight = p.PageHeight();
        if (!designed) {
            FState->FPaperWidth = TruncUnits(FState->FqvPaperWidth, FState->FXResolution);
            FState->FPaperHeight = TruncUnits(FState->FqvPaperHeight, FState->FYResolution);
        } else if (Printer().Orientation() == poPortrait) {
            FState->FPaperWidth = FState->FDesignedPaperWidth;
            FState->FPaperHeight = FState->FDesignedPaperHeight;
        } else {
            FState->FPaperWidth = FState->FDesignedPaperHeight;
            FState->FPaperHeight = FState->FDesignedPaperWidth;
        }
        FState->FLeftOffset = CeilUnits(FState->PaperLO, FState->FXResolution);
        FState->FTopOffset = CeilUnits(FState->PaperTO, FState->FYResolution);
        // Unlike the strip PaperRO, this is a position from the left edge: with a strip of 80
        // pixels (33.87 units, cut to 33) on a sheet of 2099 units it is 2066. The clipping and
        // the margin limits depend on that meaning.
        FState->FRightOffset =
            FState->FPaperWidth - TruncUnits(FState->PaperRO, FState->FXResolution);
        FState->FBottomOffset =
            FState->FPaperHeight - TruncUnits(FState->PaperBO, FState->FYResolution);
        // A designed sheet may differ from the one in the printer, so its page size comes from the
        // offsets and not from the printer's page.
        if (designed) {
            FState->FPageWidth = FState->FRightOffset - FState->FLeftOffset;
            FState->FPageHeight = FState->FBottomOffset - FState->FTopOffset;
        } else {
            FState->FPageWidth = TruncUnits(FState->FqvPageWidth, FState->FXResolution);
            FState->FPageHeight = TruncUnits(FState->FqvPageHeight, FState->FYResolution);
        }
    }

    // Neither a printer nor stored design values: keep the engine usable.
    if (FState->FXResolution <= 0) FState->FXResolution = kFallbackResolution;
    if (FState->FYResolution <= 0) FState->FYResolution = kFallbackResolution;
    // One missing side replaces both, together with the offsets, so the sheet stays consistent and
    // the ratio below has no zero divisor.
    if (FState->FPaperWidth <= 0 || FState->FPaperHeight <= 0) {
        FState->FPaperWidth = kFallbackSheetWidth;
        FState->FPaperHeight = kFallbackSheetHeight;
        FState->FLeftOffset = 0;
        FState->FTopOffset = 0;
        FState->FRightOffset = FState->FPaperWidth;
        FState->FBottomOffset = FState->FPaperHeight;
    }

    FState->ScaleMode = kqvScaleMode;
    FState->FPaperRatio =
        static_cast<double>(FState->FPaperHeight) / static_cast<double>(FState->FPaperWidth);

    // Only the designer forces margins out of the unprintable strips; at run time they stay as
    // set. Header and footer come last because their upper limits are the top and bottom margins
    // just raised.
    if (ComponentState().Contains(csDesigning)) {
        FState->FTopMargin = std::max(FState->FTopMargin, FState->FTopOffset);
        FState->FLeftMargin = std::max(FState->FLeftMargin, FState->FLeftOffset);
        FState->FRightMargin =
            std::max(FState->FRightMargin, FState->FPaperWidth - FState->FRightOffset);
        FState->FBottomMargin =
            std::max(FState->FBottomMargin, FState->FPaperHeight - FState->FBottomOffset);
        FState->FHeaderMargin = std::min(FState->FHeaderMargin, FState->FTopMargin);
        FState->FFooterMargin = std::min(FState->FFooterMargin, FState->FBottomMargin);
    }
}

void TCustomqvPrev::SetqvSetPrinter(TqvSetPrinter* Value) {
    // With no value or no printer the engine's own FTempSetPrinter steps in, since UpdatePaperInfo
    // dereferences the link even when there is no printer.
    TqvSetPrinter* const linked =
        Value != nullptr && !FState->FNoPrinter ? Value : FState->FTempSetPrinter;
    // The notification is withdrawn only when another component is really being left.
    // FTempSetPrinter is never registered, and linking the same component again keeps its
    // registration.
    if (FState->FqvSetPrinter != nullptr && FState->FqvSetPrinter != FState->FTempSetPrinter &&
        FState->FqvSetPrinter != linked)
        RemoveFreeNotification(FState->FqvSetPrinter);
    FState->FqvSetPrinter = linked;
    if (linked != FState->FTempSetPrinter) FreeNotification(linked);
    // Zero makes the next OpenPageCanvas take the view size from the new sheet.
    FState->FViewWidth = 0;
    FState->FViewHeight = 0;
    UpdatePaperInfo();
}

void TCustomqvPrev::SetMargin(int32_t Index, int32_t Value) {
    const bool designing = ComponentState().Contains(csDesigning);
    // The limits applied further down compare with the offsets, so these are refreshed before the
    // margin changes.
    if (designing) UpdatePaperInfo();
    int32_t* margin = nullptr;
    switch (Index) {
        case 1:
            margin = &FState->FTopMargin;
            break;
        case 2:
            margin = &FState->FBottomMargin;
            break;
        case 3:
            margin = &FState->FLeftMargin;
            break;
        case 4:
            margin = &FState->FRightMargin;
            break;
        case 5:
            margin = &FState->FHeaderMargin;
            break;
        case 6:
            margin = &FState->FFooterMargin;
            break;
        default:
            return;
    }
    if (*margin == Value) return;
    *margin = Value;
    if (!designing) return;
    // The new value is corrected after it is stored. With a top offset of 43, setting index 1 to
    // 20 leaves a top margin of 43, and a header margin of 60 then drops to 43 as well.
    switch (Index) {
        case 1:
            FState->FTopMargin = std::max(FState->FTopMargin, FState->FTopOffset);
            FState->FHeaderMargin = std::min(FState->FHeaderMargin, FState->FTopMargin);
            break;
        case 2:
            FState->FBottomMargin =
                std::max(FState->FBottomMargin, FState->FPaperHeight - FState->FBottomOffset);
            FState->FFooterMargin = std::min(FState->FFooterMargin, FState->FBottomMargin);
            break;
        case 3:
            FState->FLeftMargin = std::max(FState->FLeftMargin, FState->FLeftOffset);
            break;
        case 4:
            FState->FRightMargin =
                std::max(FState->FRightMargin, FState->FPaperWidth - FState->FRightOffset);
            break;
        case 5:
            FState->FHeaderMargin = std::min(FState->FHeaderMargin, FState->FTopMargin);
            break;
        case 6:
            FState->FFooterMargin = std::min(FState->FFooterMargin, FState->FBottomMargin);
            break;
        default:
            break;
    }
}

void TCustomqvPrev::SetInversePrint(bool Value) {
    if (Value == FState->FInversePrint) return;
    FState->FInversePrint = Value;
    // The strips are exchanged while the printer is read, so the geometry has to be derived again.
    UpdatePaperInfo();
}

void TCustomqvPrev::DesignedPaperSize(int32_t W, int32_t H) {
    // The 64-bit product is zero only if a side is zero; in 32 bits 65536 x 65536 would wrap to
    // zero too. An accepted size takes effect at the next UpdatePaperInfo.
    if (int64_t{W} * H == 0) return;
    FState->FDesignedPaperWidth = W;
    FState->FDesignedPaperHeight = H;
}

void TCustomqvPrev::SetCanvasMapping(TCanvas& ACanvas, bool PaintPaper) {
    HDC dc = ACanvas.Handle();
    // The printer's canvas is recognised by its address; any other canvas is mapped as a page
    // picture.
    if (&ACanvas == &Printer().Canvas()) {
        // The mode goes first because the extents are ignored under the fixed mapping modes.
        SetMapMode(dc, FState->ScaleMode);
        SetWindowExtEx(dc, FState->FPaperWidth, FState->FPaperHeight, nullptr);
        SetViewportExtEx(dc, FState->FqvPaperWidth, FState->FqvPaperHeight, nullptr);
        // Offsets beyond any sheet are held at 100 m, so the mapping stays computable.
        const int32_t offsetX = std::clamp(FState->FPrintOffsetX, -kqvMaxLength, kqvMaxLength);
        const int32_t offsetY = std::clamp(FState->FPrintOffsetY, -kqvMaxLength, kqvMaxLength);
        if (!FState->FInversePrint) {
            // A printer's device origin is the corner of the printable area, so the sheet corner
            // lies at minus the strip widths. A negative window origin moves the drawing right and
            // down for positive offsets; the inverse branch turns that direction round.
            SetWindowOrgEx(dc, -offsetX, -offsetY, nullptr);
            SetViewportOrgEx(dc, -FState->PaperLO, -FState->PaperTO, nullptr);
        } else {
            SetWindowOrgEx(dc, offsetX, offsetY, nullptr);
            // With a sheet of 4960, a page of 4780 and an exchanged PaperLO of 80 this is 4780 +
            // 80 - 4960 = -100, the strip physically on the left.
            SetViewportOrgEx(dc, FState->FqvPageWidth + FState->PaperLO - FState->FqvPaperWidth,
                             FState->FqvPageHeight + FState->PaperTO - FState->FqvPaperHeight,
                             nullptr);
        }
    } else {
        SetMapMode(dc, FState->ScaleMode);
        SetWindowExtEx(dc, FState->FViewWidth, FState->FViewHeight, nullptr);
        // MetaW and MetaH are measured in OpenPageCanvas, which therefore has to run before a page
        // picture is mapped.
        SetViewportExtEx(dc, FState->MetaW, FState->MetaH, nullptr);
        // The paper is painted before the clip is set, so that it also covers the unprintable
        // strips.
        if (PaintPaper) DrawPaper(ACanvas, FState->FViewWidth, FState->FViewHeight);
        if (FState->FViewClip)
            IntersectClipRect(dc, FState->FLeftOffset, FState->FTopOffset, FState->FRightOffset,
                              FState->FBottomOffset);
    }
    // DrawPaper leaves a filled brush behind; a clear one keeps later shapes from covering what is
    // under them.
    ACanvas.Brush().SetStyle(bsClear);
}

// A bin named in katakana (either width) or, as CUPS drivers name theirs, in English.
bool TCustomqvPrev::FeedsTractorPaper(const QString& BinName) {
    // Widening half-width katakana first lets one comparison serve both widths.
    if (ToZenkaku(BinName).contains(QStringLiteral("トラクタ"))) return true;
    QString ascii = BinName;
    for (QChar& c : ascii) {
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    }
    return ascii.contains(QStringLiteral("tractor"));
}

void TCustomqvPrev::DrawPaper(TCanvas& ACanvas, int32_t W, int32_t H) {
    if (FState->FPrinting) return;
    ACanvas.Brush().SetColor(FState->FPaperColor);
    ACanvas.FillRect(Rect(0, 0, W, H));
    // The handler draws over the fresh paper colour but under the sprocket holes.
    if (FState->FOnNoPrintDraw) FState->FOnNoPrintDraw(this, FState->FPageNumber);
    // Without a printer the bin name stored last decides about the holes.
    if (!FState->FNoPrinter) FState->FBinName = FState->FqvSetPrinter->BinName();
    if (!FeedsTractorPaper(FState->FBinName)) return;

    // The page is drawn with the pen it gets on paper, where no sprocket holes are drawn: a
    // silver dotted pen left behind would preview lines the printer prints black.
    TPen pagePen;
    pagePen.Assign(ACanvas.Pen());
    ACanvas.Pen().SetWidth(0);
    ACanvas.Pen().SetColor(clSilver);
    // Holes are 40 units across and 127 units, half an inch, apart. The test follows the drawing,
    // so the last pair starts at or below the sheet's end: for H = 2970 that is y = 3088, the 25th
    // pair.
    for (int32_t y = 40;; y += 127) {
        ACanvas.Brush().SetColor(clBtnFace);
        ACanvas.Ellipse(40, y, 80, y + 40);
        ACanvas.Ellipse(W - 40, y, W - 80, y + 40);
        if (y >= H) break;
    }
    ACanvas.Pen().SetStyle(psDot);
    ACanvas.MoveTo(127, 0);
    ACanvas.LineTo(127, H);
    ACanvas.MoveTo(W - 127, 0);
    ACanvas.LineTo(W - 127, H);
    // The holes changed the brush to the button colour, so the paper colour is put back along with
    // the pen.
    ACanvas.Brush().SetColor(FState->FPaperColor);
    ACanvas.Pen().Assign(pagePen);
}

}  // namespace qv
