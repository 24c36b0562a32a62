// A document of the engine: begin, pages recorded or drawn, end, and the page pictures.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"

#include "platform/graphics/metafiles/Metafile.h"
#include "platform/printing/Printer.h"

#include <algorithm>

namespace qv {

namespace {

// Default character height of a page canvas: 10.5 points in page units, rounded.
constexpr int32_t kDefaultFontHeight = -37;

// Puts the screen cursor back when it goes out of scope.
class CursorRestore {
  public:
    explicit CursorRestore(TCursor saved) : saved_(saved) {}
    ~CursorRestore() { Application().SetScreenCursor(saved_); }
    CursorRestore(const CursorRestore&) = delete;
    CursorRestore& operator=(const CursorRestore&) = delete;

  private:
    TCursor saved_;
};

// Copies what a page carries over to the next one. The font's pixels-per-inch is taken over
// first so that the copy keeps the height and logical font exactly.
void CopyDrawingState(TCanvas& from, TCanvas& to) {
    to.Font().SetPixelsPerInch(from.Font().PixelsPerInch());
    to.Font().Assign(from.Font());
    to.Font().SetHeight(from.Font().Height());
    to.Pen().Assign(from.Pen());
    to.Brush().Assign(from.Brush());
    to.SetCopyMode(from.CopyMode());
    to.SetTextFlags(from.TextFlags());
}

// Closes the page canvas when it goes out of scope; what it recorded stays in the metafile.
class CanvasCloser {
  public:
    explicit CanvasCloser(std::unique_ptr<TMetafileCanvas>& canvas) : canvas_(canvas) {}
    ~CanvasCloser() { canvas_.reset(); }
    CanvasCloser(const CanvasCloser&) = delete;
    CanvasCloser& operator=(const CanvasCloser&) = delete;

  private:
    std::unique_ptr<TMetafileCanvas>& canvas_;
};

}  // namespace

void TCustomqvPrev::PreparePrinter() {
    if (!FState->FNoPrinter) {
        if (FState->FUseOriginPaperSize) {
            FState->FqvSetPrinter->SetPaperNumber(static_cast<uint16_t>(FState->FPaperNumber));
            FState->FqvSetPrinter->SetOrientation(FState->FOrientation == 0 ? poPortrait
                                                                            : poLandscape);
        } else if (FState->FqvSetPrinter->Name() != QLatin1String("Default")) {
            FState->FqvSetPrinter->CallSetting();
        }
        FState->FSavePrinterNameStr = SavePrinterSettings();
    }
    if (!FState->FSavePrinterNameStr.isEmpty()) LoadPrinterSettings(FState->FSavePrinterNameStr);
    UpdatePaperInfo();
}

void TCustomqvPrev::BeginDoc() {
    Application().SetScreenCursor(FState->FCursor);
    // The busy cursor stays for the recording (EndDoc puts it back) unless this fails.
    try {
        PreparePrinter();
        FState->FBtnOptions.Exclude(boPrinterSetBtn);
        ClearPages();
        FState->FDrawType = dtCont;
        FState->FPageNumber = 1;
        FState->FPageCount = 1;
        FState->FPrintFromPage = 1;
        OpenPageCanvas(true);
        SetCanvasMapping(*FState->FCanvas, false);
    } catch (...) {
        Application().SetScreenCursor(FState->SaveCursor);
        throw;
    }
}

void TCustomqvPrev::StorePage() {
    // Report code may have set PageNumber to anything; page slots run from 1 to the limit.
    const auto index = static_cast<size_t>(std::clamp(FState->FPageNumber, 1, kqvMaxPages) - 1);
    std::unique_ptr<TMetafile> copy = CopyMetafile(*FState->FMetaImage);
    if (FState->MetaImageList.size() <= index) FState->MetaImageList.resize(index + 1);
    FState->MetaImageList[index] = std::move(copy);
}

bool TCustomqvPrev::PageRecorded(int32_t Page) const {
    const auto index = static_cast<size_t>(std::max(Page, 1) - 1);
    return index < FState->MetaImageList.size() && FState->MetaImageList[index] != nullptr;
}

void TCustomqvPrev::NewPage() {
    // Nothing is being recorded: on demand, before BeginDoc or after EndDoc.
    if (FState->FDrawType != dtCont || !FState->FCanvas) return;
    TCanvas saved;
    CopyDrawingState(*FState->FCanvas, saved);
    FState->FCanvas.reset();
    StorePage();
    if (FState->FPageNumber < kqvMaxPages) ++FState->FPageNumber;
    OpenPageCanvas(false);
    CopyDrawingState(saved, *FState->FCanvas);
    SetCanvasMapping(*FState->FCanvas, false);
}

void TCustomqvPrev::EndDoc() {
    if (FState->FDrawType != dtCont || !FState->FCanvas) return;
    CursorRestore cursor(FState->SaveCursor);
    FState->FCanvas.reset();
    StorePage();
    FState->FPageCount = std::clamp(FState->FPageNumber, 1, kqvMaxPages);
    FState->FPageNumber = 1;
    FState->FPrintToPage = FState->FPageCount;
}

void TCustomqvPrev::SetProcName(TPrevProc Value) {
    FState->FProcName = std::move(Value);
    if (!FState->FProcName) return;
    PreparePrinter();
    ClearPages();
    FState->FDrawType = dtStat;
    OpenPageCanvas(true);
    SetCanvasMapping(*FState->FCanvas, true);
}

void TCustomqvPrev::OpenPageCanvas(bool CreateNew) {
    // The canvas draws into the working metafile; it goes first.
    FState->FCanvas.reset();
    if (CreateNew || !FState->FMetaImage) FState->FMetaImage = std::make_unique<TMetafile>();
    // 0 stands for the sheet size, also when a window has reset the view since the set-up.
    if (FState->FViewWidth == 0) FState->FViewWidth = FState->FPaperWidth;
    if (FState->FViewHeight == 0) FState->FViewHeight = FState->FPaperHeight;
    FState->FViewPaperRatio = ViewPaperRatio();
    FState->FMetaImage->SetMMWidth(FState->FViewWidth * 10);
    FState->FMetaImage->SetMMHeight(FState->FViewHeight * 10);
    HDC reference = FState->FNoPrinter ? nullptr : Printer().Handle();
    { TMetafileCanvas frame(*FState->FMetaImage, reference); }
    FState->MetaW = FState->FMetaImage->Width();
    FState->MetaH = FState->FMetaImage->Height();
    FState->FCanvas = std::make_unique<TMetafileCanvas>(*FState->FMetaImage, reference);
    FState->FCanvas->Font().SetPixelsPerInch(FState->FXResolution);
    FState->FCanvas->Font().SetHeight(kDefaultFontHeight);
    FixFontWidth(*FState->FCanvas);
    Application().ProcessMessages();
}

TMetafile* TCustomqvPrev::GetMetaImage(int32_t Page) {
    const int32_t p = Page <= 0 ? 1 : std::min(Page, FState->FPageCount);
    if (FState->FDrawType == dtCont) {
        // While a page is still being recorded its canvas must stay; pages not stored yet
        // have no picture.
        if (FState->FCanvas) return nullptr;
        const auto index = static_cast<size_t>(p - 1);
        if (index >= FState->MetaImageList.size() || !FState->MetaImageList[index]) return nullptr;
        const TMetafile& page = *FState->MetaImageList[index];
        OpenPageCanvas(false);
        {
            CanvasCloser closer(FState->FCanvas);
            SetCanvasMapping(*FState->FCanvas, !FState->FPrinting);
            FState->FCanvas->StretchDraw(Rect(0, 0, FState->FViewWidth, FState->FViewHeight), page);
            if (FState->FOnBeforeView) FState->FOnBeforeView(this, p);
        }
        return FState->FMetaImage.get();
    }
    if (FState->FDrawType == dtStat) {
        FState->FPageNumber = p;
        FState->FCanvas.reset();
        Application().SetScreenCursor(FState->FCursor);
        CursorRestore cursor(FState->SaveCursor);
        UpdatePaperInfo();
        OpenPageCanvas(false);
        {
            CanvasCloser closer(FState->FCanvas);
            SetCanvasMapping(*FState->FCanvas, true);
            Application().ProcessMessages();
            if (FState->FProcName) FState->FProcName();
        }
        return FState->FMetaImage.get();
    }
    return nullptr;
}

void TCustomqvPrev::ClearPages() {
    // The canvas draws into the working metafile; it goes first.
    FState->FCanvas.reset();
    if (FState->FDrawType == dtCont) FState->MetaImageList.clear();
    FState->FMetaImage.reset();
}

std::unique_ptr<TMetafile> TCustomqvPrev::CopyMetafile(const TMetafile& Source) const {
    auto copy = std::make_unique<TMetafile>();
    copy->Assign(Source);
    return copy;
}

void TCustomqvPrev::FixFontWidth(TCanvas& ACanvas) {
    LOGFONTW lf{};
    GetObjectW(ACanvas.Font().Handle(), static_cast<int>(sizeof(lf)), &lf);
    if (lf.lfWidth != 0) return;
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(ACanvas.Handle(), &tm) || tm.tmHeight == 0) return;
    lf.lfWidth = (-lf.lfHeight * tm.tmAveCharWidth) / tm.tmHeight;
    ACanvas.Font().SetHandle(CreateFontIndirectW(&lf));
}

}  // namespace qv
