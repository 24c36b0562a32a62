// Paper geometry of the engine: page units, margins, inverse printing and canvas mapping.

#include "engine/qvPrev.h"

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
    return static_cast<double>(int64_t{pixels} * 254) / static_cast<double>(resolution);
}

int32_t TruncUnits(int32_t pixels, int32_t resolution) {
    return static_cast<int32_t>(std::trunc(ToUnits(pixels, resolution)));
}

int32_t CeilUnits(int32_t pixels, int32_t resolution) {
    return static_cast<int32_t>(std::ceil(ToUnits(pixels, resolution)));
}

}  // namespace

void TCustomqvPrev::UpdatePaperInfo() {
    const bool designed =
        FDesignedPaperWidth > 0 && FDesignedPaperHeight > 0 && FDrawType == dtStat;
    TqvSetPrinter& p = *FqvSetPrinter;

    // A printer that reports no resolution or no sheet (removed while the program runs) is
    // treated like no printer: the last known geometry stays.
    const int32_t xRes = FNoPrinter ? 0 : p.XResolution();
    const int32_t yRes = FNoPrinter ? 0 : p.YResolution();
    const int32_t sheetW = FNoPrinter ? 0 : p.PaperWidth();
    const int32_t sheetH = FNoPrinter ? 0 : p.PaperHeight();
    if (xRes > 0 && yRes > 0 && sheetW > 0 && sheetH > 0) {
        FqvPaperWidth = sheetW;
        FqvPaperHeight = sheetH;
        if (!FInversePrint) {
            PaperLO = p.LeftOffset();
            PaperTO = p.TopOffset();
            PaperRO = FqvPaperWidth - p.RightOffset();
            PaperBO = FqvPaperHeight - p.BottomOffset();
        } else {
            PaperLO = FqvPaperWidth - p.RightOffset();
            PaperTO = FqvPaperHeight - p.BottomOffset();
            PaperRO = p.LeftOffset();
            PaperBO = p.TopOffset();
        }
        FXResolution = xRes;
        FYResolution = yRes;
        FqvPageWidth = p.PageWidth();
        FqvPageHeight = p.PageHeight();
        if (!designed) {
            FPaperWidth = TruncUnits(FqvPaperWidth, FXResolution);
            FPaperHeight = TruncUnits(FqvPaperHeight, FYResolution);
        } else if (Printer().Orientation() == poPortrait) {
            FPaperWidth = FDesignedPaperWidth;
            FPaperHeight = FDesignedPaperHeight;
        } else {
            FPaperWidth = FDesignedPaperHeight;
            FPaperHeight = FDesignedPaperWidth;
        }
        FLeftOffset = CeilUnits(PaperLO, FXResolution);
        FTopOffset = CeilUnits(PaperTO, FYResolution);
        FRightOffset = FPaperWidth - TruncUnits(PaperRO, FXResolution);
        FBottomOffset = FPaperHeight - TruncUnits(PaperBO, FYResolution);
        if (designed) {
            FPageWidth = FRightOffset - FLeftOffset;
            FPageHeight = FBottomOffset - FTopOffset;
        } else {
            FPageWidth = TruncUnits(FqvPageWidth, FXResolution);
            FPageHeight = TruncUnits(FqvPageHeight, FYResolution);
        }
    }

    // Neither a printer nor stored design values: keep the engine usable.
    if (FXResolution <= 0) FXResolution = kFallbackResolution;
    if (FYResolution <= 0) FYResolution = kFallbackResolution;
    if (FPaperWidth <= 0 || FPaperHeight <= 0) {
        FPaperWidth = kFallbackSheetWidth;
        FPaperHeight = kFallbackSheetHeight;
        FLeftOffset = 0;
        FTopOffset = 0;
        FRightOffset = FPaperWidth;
        FBottomOffset = FPaperHeight;
    }

    ScaleMode = kqvScaleMode;
    FPaperRatio = static_cast<double>(FPaperHeight) / static_cast<double>(FPaperWidth);

    if (ComponentState().Contains(csDesigning)) {
        FTopMargin = std::max(FTopMargin, FTopOffset);
        FLeftMargin = std::max(FLeftMargin, FLeftOffset);
        FRightMargin = std::max(FRightMargin, FPaperWidth - FRightOffset);
        FBottomMargin = std::max(FBottomMargin, FPaperHeight - FBottomOffset);
        FHeaderMargin = std::min(FHeaderMargin, FTopMargin);
        FFooterMargin = std::min(FFooterMargin, FBottomMargin);
    }
}

void TCustomqvPrev::SetqvSetPrinter(TqvSetPrinter* Value) {
    TqvSetPrinter* const linked = Value != nullptr && !FNoPrinter ? Value : FTempSetPrinter;
    if (FqvSetPrinter != nullptr && FqvSetPrinter != FTempSetPrinter && FqvSetPrinter != linked)
        RemoveFreeNotification(FqvSetPrinter);
    FqvSetPrinter = linked;
    if (linked != FTempSetPrinter) FreeNotification(linked);
    FViewWidth = 0;
    FViewHeight = 0;
    UpdatePaperInfo();
}

void TCustomqvPrev::SetMargin(int32_t Index, int32_t Value) {
    const bool designing = ComponentState().Contains(csDesigning);
    if (designing) UpdatePaperInfo();
    int32_t* margin = nullptr;
    switch (Index) {
        case 1:
            margin = &FTopMargin;
            break;
        case 2:
            margin = &FBottomMargin;
            break;
        case 3:
            margin = &FLeftMargin;
            break;
        case 4:
            margin = &FRightMargin;
            break;
        case 5:
            margin = &FHeaderMargin;
            break;
        case 6:
            margin = &FFooterMargin;
            break;
        default:
            return;
    }
    if (*margin == Value) return;
    *margin = Value;
    if (!designing) return;
    switch (Index) {
        case 1:
            FTopMargin = std::max(FTopMargin, FTopOffset);
            FHeaderMargin = std::min(FHeaderMargin, FTopMargin);
            break;
        case 2:
            FBottomMargin = std::max(FBottomMargin, FPaperHeight - FBottomOffset);
            FFooterMargin = std::min(FFooterMargin, FBottomMargin);
            break;
        case 3:
            FLeftMargin = std::max(FLeftMargin, FLeftOffset);
            break;
        case 4:
            FRightMargin = std::max(FRightMargin, FPaperWidth - FRightOffset);
            break;
        case 5:
            FHeaderMargin = std::min(FHeaderMargin, FTopMargin);
            break;
        case 6:
            FFooterMargin = std::min(FFooterMargin, FBottomMargin);
            break;
        default:
            break;
    }
}

void TCustomqvPrev::SetInversePrint(bool Value) {
    if (Value == FInversePrint) return;
    FInversePrint = Value;
    UpdatePaperInfo();
}

void TCustomqvPrev::DesignedPaperSize(int32_t W, int32_t H) {
    if (int64_t{W} * H == 0) return;
    FDesignedPaperWidth = W;
    FDesignedPaperHeight = H;
}

void TCustomqvPrev::SetCanvasMapping(TCanvas& ACanvas, bool PaintPaper) {
    HDC dc = ACanvas.Handle();
    if (&ACanvas == &Printer().Canvas()) {
        SetMapMode(dc, ScaleMode);
        SetWindowExtEx(dc, FPaperWidth, FPaperHeight, nullptr);
        SetViewportExtEx(dc, FqvPaperWidth, FqvPaperHeight, nullptr);
        // Offsets beyond any sheet are held at 100 m, so the mapping stays computable.
        const int32_t offsetX = std::clamp(FPrintOffsetX, -kqvMaxLength, kqvMaxLength);
        const int32_t offsetY = std::clamp(FPrintOffsetY, -kqvMaxLength, kqvMaxLength);
        if (!FInversePrint) {
            SetWindowOrgEx(dc, -offsetX, -offsetY, nullptr);
            SetViewportOrgEx(dc, -PaperLO, -PaperTO, nullptr);
        } else {
            SetWindowOrgEx(dc, offsetX, offsetY, nullptr);
            SetViewportOrgEx(dc, FqvPageWidth + PaperLO - FqvPaperWidth,
                             FqvPageHeight + PaperTO - FqvPaperHeight, nullptr);
        }
    } else {
        SetMapMode(dc, ScaleMode);
        SetWindowExtEx(dc, FViewWidth, FViewHeight, nullptr);
        SetViewportExtEx(dc, MetaW, MetaH, nullptr);
        if (PaintPaper) DrawPaper(ACanvas, FViewWidth, FViewHeight);
        if (FViewClip) IntersectClipRect(dc, FLeftOffset, FTopOffset, FRightOffset, FBottomOffset);
    }
    ACanvas.Brush().SetStyle(bsClear);
}

// A bin named in katakana (either width) or, as CUPS drivers name theirs, in English.
bool TCustomqvPrev::FeedsTractorPaper(const QString& BinName) {
    if (ToZenkaku(BinName).contains(QStringLiteral("トラクタ"))) return true;
    QString ascii = BinName;
    for (QChar& c : ascii) {
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    }
    return ascii.contains(QStringLiteral("tractor"));
}

void TCustomqvPrev::DrawPaper(TCanvas& ACanvas, int32_t W, int32_t H) {
    if (FPrinting) return;
    ACanvas.Brush().SetColor(FPaperColor);
    ACanvas.FillRect(Rect(0, 0, W, H));
    if (FOnNoPrintDraw) FOnNoPrintDraw(this, FPageNumber);
    if (!FNoPrinter) FBinName = FqvSetPrinter->BinName();
    if (!FeedsTractorPaper(FBinName)) return;

    // The page is drawn with the pen it gets on paper, where no sprocket holes are drawn: a
    // silver dotted pen left behind would preview lines the printer prints black.
    TPen pagePen;
    pagePen.Assign(ACanvas.Pen());
    ACanvas.Pen().SetWidth(0);
    ACanvas.Pen().SetColor(clSilver);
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
    ACanvas.Brush().SetColor(FPaperColor);
    ACanvas.Pen().Assign(pagePen);
}

}  // namespace qv
