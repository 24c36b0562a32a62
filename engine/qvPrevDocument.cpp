// A document of the engine: begin, pages recorded or drawn, end, and the page pictures.

#include "engine/qvPrev.h"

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
    if (!FNoPrinter) {
        if (FUseOriginPaperSize) {
            FqvSetPrinter->SetPaperNumber(static_cast<uint16_t>(FPaperNumber));
            FqvSetPrinter->SetOrientation(FOrientation == 0 ? poPortrait : poLandscape);
        } else if (FqvSetPrinter->Name() != QLatin1String("Default")) {
            FqvSetPrinter->CallSetting();
        }
        FSavePrinterNameStr = SavePrinterSettings();
    }
    if (!FSavePrinterNameStr.isEmpty()) LoadPrinterSettings(FSavePrinterNameStr);
    UpdatePaperInfo();
}

void TCustomqvPrev::BeginDoc() {
    Application().SetScreenCursor(FCursor);
    // The busy cursor stays for the recording (EndDoc puts it back) unless this fails.
    try {
        PreparePrinter();
        FBtnOptions.Exclude(boPrinterSetBtn);
        ClearPages();
        FDrawType = dtCont;
        FPageNumber = 1;
        FPageCount = 1;
        FPrintFromPage = 1;
        OpenPageCanvas(true);
        SetCanvasMapping(*FCanvas, false);
    } catch (...) {
        Application().SetScreenCursor(SaveCursor);
        throw;
    }
}

void TCustomqvPrev::StorePage() {
    // Report code may have set PageNumber to anything; page slots run from 1 to the limit.
    const auto index = static_cast<size_t>(std::clamp(FPageNumber, 1, kqvMaxPages) - 1);
    std::unique_ptr<TMetafile> copy = CopyMetafile(*FMetaImage);
    if (MetaImageList.size() <= index) MetaImageList.resize(index + 1);
    MetaImageList[index] = std::move(copy);
}

bool TCustomqvPrev::PageRecorded(int32_t Page) const {
    const auto index = static_cast<size_t>(std::max(Page, 1) - 1);
    return index < MetaImageList.size() && MetaImageList[index] != nullptr;
}

void TCustomqvPrev::NewPage() {
    // Nothing is being recorded: on demand, before BeginDoc or after EndDoc.
    if (FDrawType != dtCont || !FCanvas) return;
    TCanvas saved;
    CopyDrawingState(*FCanvas, saved);
    FCanvas.reset();
    StorePage();
    if (FPageNumber < kqvMaxPages) ++FPageNumber;
    OpenPageCanvas(false);
    CopyDrawingState(saved, *FCanvas);
    SetCanvasMapping(*FCanvas, false);
}

void TCustomqvPrev::EndDoc() {
    if (FDrawType != dtCont || !FCanvas) return;
    CursorRestore cursor(SaveCursor);
    FCanvas.reset();
    StorePage();
    FPageCount = std::clamp(FPageNumber, 1, kqvMaxPages);
    FPageNumber = 1;
    FPrintToPage = FPageCount;
}

void TCustomqvPrev::SetProcName(TPrevProc Value) {
    FProcName = std::move(Value);
    if (!FProcName) return;
    PreparePrinter();
    ClearPages();
    FDrawType = dtStat;
    OpenPageCanvas(true);
    SetCanvasMapping(*FCanvas, true);
}

void TCustomqvPrev::OpenPageCanvas(bool CreateNew) {
    // The canvas draws into the working metafile; it goes first.
    FCanvas.reset();
    if (CreateNew || !FMetaImage) FMetaImage = std::make_unique<TMetafile>();
    // 0 stands for the sheet size, also when a window has reset the view since the set-up.
    if (FViewWidth == 0) FViewWidth = FPaperWidth;
    if (FViewHeight == 0) FViewHeight = FPaperHeight;
    FViewPaperRatio = ViewPaperRatio();
    FMetaImage->SetMMWidth(FViewWidth * 10);
    FMetaImage->SetMMHeight(FViewHeight * 10);
    HDC reference = FNoPrinter ? nullptr : Printer().Handle();
    { TMetafileCanvas frame(*FMetaImage, reference); }
    MetaW = FMetaImage->Width();
    MetaH = FMetaImage->Height();
    FCanvas = std::make_unique<TMetafileCanvas>(*FMetaImage, reference);
    FCanvas->Font().SetPixelsPerInch(FXResolution);
    FCanvas->Font().SetHeight(kDefaultFontHeight);
    FixFontWidth(*FCanvas);
    Application().ProcessMessages();
}

TMetafile* TCustomqvPrev::GetMetaImage(int32_t Page) {
    const int32_t p = Page <= 0 ? 1 : std::min(Page, FPageCount);
    if (FDrawType == dtCont) {
        // While a page is still being recorded its canvas must stay; pages not stored yet
        // have no picture.
        if (FCanvas) return nullptr;
        const auto index = static_cast<size_t>(p - 1);
        if (index >= MetaImageList.size() || !MetaImageList[index]) return nullptr;
        const TMetafile& page = *MetaImageList[index];
        OpenPageCanvas(false);
        {
            CanvasCloser closer(FCanvas);
            SetCanvasMapping(*FCanvas, !FPrinting);
            FCanvas->StretchDraw(Rect(0, 0, FViewWidth, FViewHeight), page);
            if (FOnBeforeView) FOnBeforeView(this, p);
        }
        return FMetaImage.get();
    }
    if (FDrawType == dtStat) {
        FPageNumber = p;
        FCanvas.reset();
        Application().SetScreenCursor(FCursor);
        CursorRestore cursor(SaveCursor);
        UpdatePaperInfo();
        OpenPageCanvas(false);
        {
            CanvasCloser closer(FCanvas);
            SetCanvasMapping(*FCanvas, true);
            Application().ProcessMessages();
            if (FProcName) FProcName();
        }
        return FMetaImage.get();
    }
    return nullptr;
}

void TCustomqvPrev::ClearPages() {
    // The canvas draws into the working metafile; it goes first.
    FCanvas.reset();
    if (FDrawType == dtCont) MetaImageList.clear();
    FMetaImage.reset();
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
