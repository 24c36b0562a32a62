#pragma once

// Private to the toolkit: not installed and not part of its API.
// The engine's state. The engine, its preview window and the tests reach it as close
// companions; keeping it out of qvPrev.h spares the users of that header a rebuild.

#include "engine/qvPrev.h"
#include "platform/graphics/images/Icon.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "printer/qvSetPrinter.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

struct TCustomqvPrevState {
    QString FAboutVCL;
    bool FNoPrinter = false;
    bool FUseOriginPaperSize = false;
    TqvSetPrinter* FTempSetPrinter = nullptr;  // owned through the component model
    QString FPrinterName;
    QString FPaperName;
    QString FBinName;
    int32_t FOrientation = 0;
    int32_t FPaperNumber = 0;
    TqvSetPrinter* FqvSetPrinter = nullptr;
    QString FSavePrinterNameStr;
    int32_t PaperLO = 0;
    int32_t PaperTO = 0;
    int32_t PaperRO = 0;
    int32_t PaperBO = 0;
    TqvPrevBtnOptions FBtnOptions;
    TqvPrevViewOptions FViewOptions;
    std::unique_ptr<TMetafile> FMetaImage;
    std::vector<std::unique_ptr<TMetafile>> MetaImageList;
    std::unique_ptr<TMetafileCanvas> FCanvas;
    int32_t MetaW = 0;
    int32_t MetaH = 0;
    bool fgDisplay = true;
    TPrevProc FProcName;
    TCursor FCursor = crHourGlass;
    QString FTitle;
    TCursor SaveCursor = crDefault;
    std::array<uint8_t, 256> KeyBoardState{};
    uint8_t DefaultKeyState = 0;
    bool FAutoCreateForm = false;
    bool FIsPrevFormShow = false;
    TComponent* FForm = nullptr;
    QString FFormName;
    TComponent* FFormParent = nullptr;
    int32_t FFormLeft = 20;
    int32_t FFormTop = 20;
    int32_t FFormWidth = 0;
    int32_t FFormHeight = 0;
    TqvPrevFormWindowState FFormWindowState = fwNormal;
    std::unique_ptr<TIcon> FFormIcon;
    TBorderIcons FFormBorderIcons;
    TFormBorderStyle FFormBorderStyle = bsSizeable;
    TPosition FFormPosition = poDefault;
    bool FFormCanMove = true;
    bool FFormCanResize = true;
    bool FFormStatusBar = true;
    QString FStatusBarText;
    bool FFormIconBar = true;
    TColor FFormColor = clBtnFace;
    TqvPrevDrawType FDrawType = dtNone;
    TColor FPaperColor = clWhite;
    TqvPrevZoomType FZoomtype = ztWholePage;
    int32_t FqvPaperWidth = 0;
    int32_t FqvPaperHeight = 0;
    int32_t FqvPageWidth = 0;
    int32_t FqvPageHeight = 0;
    int32_t FXResolution = 0;
    int32_t FYResolution = 0;
    int32_t FPaperWidth = 0;
    int32_t FPageWidth = 0;
    int32_t FPageHeight = 0;
    int32_t FPaperHeight = 0;
    int32_t FTopOffset = 0;
    int32_t FBottomOffset = 0;
    int32_t FLeftOffset = 0;
    int32_t FRightOffset = 0;
    int32_t FPrintOffsetX = 0;
    int32_t FPrintOffsetY = 0;
    int32_t FPrintFromPage = 0;
    int32_t FPrintToPage = 0;
    double FPaperRatio = 0.0;
    double FViewPaperRatio = 0.0;
    int32_t FViewWidth = 0;
    int32_t FViewHeight = 0;
    bool FViewClip = true;
    int32_t FPageCount = 1;
    int32_t FPageNumber = 1;
    bool FImageDrag = true;
    bool FImageVisible = true;
    bool FImageShade = true;
    bool FInversePrint = false;
    TJapaneseComposition FComposition;
    int32_t ScaleMode = 0;
    bool FPrinting = false;
    TNotifyEvent FOnFormShow;
    TCloseEvent FOnFormClose;
    TNotifyEvent FOnClose;
    TCloseQueryEvent FOnFormCloseQuery;
    TNotifyEvent FOnFormDestroy;
    TqvPrevPageEvent FOnResize;
    TqvPrevPageEvent FOnPrint;
    TNotifyEvent FOnPrinterSetupDialog;
    TqvPrintButtonEvent FOnPrintButtonClick;
    TqvPrevPageEvent FOnBeforeView;
    TqvPrevPageEvent FOnAfterView;
    TqvPrevPageEvent FOnNoPrintDraw;
    // Slots of stored forms: nothing calls them and no property exposes them, but the state
    // keeps them as the component always had them. Do not remove.
    THeaderDrawEvent FOnHeader;
    THeaderDrawEvent FOnFooter;
    TStartDrawEvent FOnReportStart;
    THeaderDrawEvent FOnReportEnd;
    int32_t FLeftMargin = 0;
    int32_t FTopMargin = 0;
    int32_t FRightMargin = 0;
    int32_t FBottomMargin = 0;
    int32_t FHeaderMargin = 0;
    int32_t FFooterMargin = 0;
    int32_t FDesignedPaperWidth = 0;
    int32_t FDesignedPaperHeight = 0;
};

// The state of Engine, for the engine's close companions.
inline TCustomqvPrevState& StateOf(const TCustomqvPrev& Engine) { return *Engine.FState; }

}  // namespace qv
