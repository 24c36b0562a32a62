// The engine's settings and run-time values that are read and written as they are stored.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"

namespace qv {

// Passes the engine's settings, form look, event handlers and run-time values in and out of the
// state object behind FState. A setter only stores its value: it checks no range and redraws
// nothing, so a change takes effect when later code reads it. The print job is one such reader and
// takes its title, cursor, page range, page turn and page event from here. Strings and events are
// returned by reference into that state, so a caller who needs the old value after a set must copy
// it first. Recording is the one method that works out its answer instead of returning a stored
// value.
bool TCustomqvPrev::ImageDrag() const { return FState->FImageDrag; }

void TCustomqvPrev::SetImageDrag(bool Value) { FState->FImageDrag = Value; }

bool TCustomqvPrev::ImageShade() const { return FState->FImageShade; }

void TCustomqvPrev::SetImageShade(bool Value) { FState->FImageShade = Value; }

TColor TCustomqvPrev::FormColor() const { return FState->FFormColor; }

void TCustomqvPrev::SetFormColor(TColor Value) { FState->FFormColor = Value; }

const QString& TCustomqvPrev::AboutVCL() const { return FState->FAboutVCL; }

// Print asks the object behind this pointer for a missing printer before anything else touches the
// job, and does so without a null test, so the pointer must be set by then.
TqvSetPrinter* TCustomqvPrev::qvSetPrinter() const { return FState->FqvSetPrinter; }

int32_t TCustomqvPrev::LeftMargin() const { return FState->FLeftMargin; }

int32_t TCustomqvPrev::TopMargin() const { return FState->FTopMargin; }

int32_t TCustomqvPrev::RightMargin() const { return FState->FRightMargin; }

int32_t TCustomqvPrev::BottomMargin() const { return FState->FBottomMargin; }

int32_t TCustomqvPrev::HeaderMargin() const { return FState->FHeaderMargin; }

int32_t TCustomqvPrev::FooterMargin() const { return FState->FFooterMargin; }

// Print cuts both ends of its page range to this count and uses it as the last page when both ends
// are 0 or less.
int32_t TCustomqvPrev::PageCount() const { return FState->FPageCount; }

TqvPrevBtnOptions TCustomqvPrev::BtnOptions() const { return FState->FBtnOptions; }

// Replaces the whole set. To change one option, read the set, alter it and write it back.
void TCustomqvPrev::SetBtnOptions(TqvPrevBtnOptions Value) { FState->FBtnOptions = Value; }

TqvPrevViewOptions TCustomqvPrev::ViewOptions() const { return FState->FViewOptions; }

void TCustomqvPrev::SetViewOptions(TqvPrevViewOptions Value) { FState->FViewOptions = Value; }

const QString& TCustomqvPrev::Title() const { return FState->FTitle; }

// An empty title is valid: Print then names the job with the application's title followed by a
// fixed suffix. The title is read just before the job begins, so a later change does not rename a
// running job.
void TCustomqvPrev::SetTitle(const QString& Value) { FState->FTitle = Value; }

// Print shows this shape as the screen cursor while the job runs and puts the saved cursor back at
// the end, also when the job fails.
TCursor TCustomqvPrev::Cursor() const { return FState->FCursor; }

int32_t TCustomqvPrev::FormLeft() const { return FState->FFormLeft; }

void TCustomqvPrev::SetFormLeft(int32_t Value) { FState->FFormLeft = Value; }

int32_t TCustomqvPrev::FormTop() const { return FState->FFormTop; }

void TCustomqvPrev::SetFormTop(int32_t Value) { FState->FFormTop = Value; }

int32_t TCustomqvPrev::FormWidth() const { return FState->FFormWidth; }

void TCustomqvPrev::SetFormWidth(int32_t Value) { FState->FFormWidth = Value; }

int32_t TCustomqvPrev::FormHeight() const { return FState->FFormHeight; }

void TCustomqvPrev::SetFormHeight(int32_t Value) { FState->FFormHeight = Value; }

const QString& TCustomqvPrev::FormName() const { return FState->FFormName; }

void TCustomqvPrev::SetFormName(const QString& Value) { FState->FFormName = Value; }

// The state keeps ownership and hands out a plain pointer, so the caller must not delete it and
// must allow for null.
const TIcon* TCustomqvPrev::FormIcon() const { return FState->FFormIcon.get(); }

bool TCustomqvPrev::FormIconBar() const { return FState->FFormIconBar; }

void TCustomqvPrev::SetFormIconBar(bool Value) { FState->FFormIconBar = Value; }

TBorderIcons TCustomqvPrev::FormBorderIcons() const { return FState->FFormBorderIcons; }

void TCustomqvPrev::SetFormBorderIcons(TBorderIcons Value) { FState->FFormBorderIcons = Value; }

TFormBorderStyle TCustomqvPrev::FormBorderStyle() const { return FState->FFormBorderStyle; }

void TCustomqvPrev::SetFormBorderStyle(TFormBorderStyle Value) { FState->FFormBorderStyle = Value; }

TPosition TCustomqvPrev::FormPosition() const { return FState->FFormPosition; }

// Kept apart from FormLeft and FormTop: setting one leaves the others as they were.
void TCustomqvPrev::SetFormPosition(TPosition Value) { FState->FFormPosition = Value; }

bool TCustomqvPrev::FormCanMove() const { return FState->FFormCanMove; }

void TCustomqvPrev::SetFormCanMove(bool Value) { FState->FFormCanMove = Value; }

bool TCustomqvPrev::FormCanResize() const { return FState->FFormCanResize; }

void TCustomqvPrev::SetFormCanResize(bool Value) { FState->FFormCanResize = Value; }

TqvPrevFormWindowState TCustomqvPrev::FormWindowState() const { return FState->FFormWindowState; }

void TCustomqvPrev::SetFormWindowState(TqvPrevFormWindowState Value) {
    FState->FFormWindowState = Value;
}

bool TCustomqvPrev::FormStatusBar() const { return FState->FFormStatusBar; }

void TCustomqvPrev::SetFormStatusBar(bool Value) { FState->FFormStatusBar = Value; }

const QString& TCustomqvPrev::StatusBarText() const { return FState->FStatusBarText; }

// Does not touch the FormStatusBar flag, so the text is kept while the bar is switched off.
void TCustomqvPrev::SetStatusBarText(const QString& Value) { FState->FStatusBarText = Value; }

TColor TCustomqvPrev::PaperColor() const { return FState->FPaperColor; }

void TCustomqvPrev::SetPaperColor(TColor Value) { FState->FPaperColor = Value; }

bool TCustomqvPrev::ViewClip() const { return FState->FViewClip; }

void TCustomqvPrev::SetViewClip(bool Value) { FState->FViewClip = Value; }

int32_t TCustomqvPrev::PrintOffsetX() const { return FState->FPrintOffsetX; }

void TCustomqvPrev::SetPrintOffsetX(int32_t Value) { FState->FPrintOffsetX = Value; }

int32_t TCustomqvPrev::PrintOffsetY() const { return FState->FPrintOffsetY; }

void TCustomqvPrev::SetPrintOffsetY(int32_t Value) { FState->FPrintOffsetY = Value; }

TqvPrevZoomType TCustomqvPrev::ZoomType() const { return FState->FZoomtype; }

void TCustomqvPrev::SetZoomType(TqvPrevZoomType Value) { FState->FZoomtype = Value; }

// When true, Print passes the target rectangle with its corners swapped. A view of 2000 by 2900
// gives (2000, 2900, 0, 0), so the page's top left lands at the bottom right.
bool TCustomqvPrev::InversePrint() const { return FState->FInversePrint; }

const TNotifyEvent& TCustomqvPrev::OnFormShow() const { return FState->FOnFormShow; }

// The handler comes by value and is moved into a new event, which replaces the one stored before.
// The other event setters work the same way.
void TCustomqvPrev::SetOnFormShow(HandlerOf<TNotifyEvent> Value) {
    FState->FOnFormShow = TNotifyEvent(std::move(Value));
}

const TCloseEvent& TCustomqvPrev::OnFormClose() const { return FState->FOnFormClose; }

void TCustomqvPrev::SetOnFormClose(HandlerOf<TCloseEvent> Value) {
    FState->FOnFormClose = TCloseEvent(std::move(Value));
}

const TCloseQueryEvent& TCustomqvPrev::OnFormCloseQuery() const {
    return FState->FOnFormCloseQuery;
}

void TCustomqvPrev::SetOnFormCloseQuery(HandlerOf<TCloseQueryEvent> Value) {
    FState->FOnFormCloseQuery = TCloseQueryEvent(std::move(Value));
}

const TNotifyEvent& TCustomqvPrev::OnFormDestroy() const { return FState->FOnFormDestroy; }

void TCustomqvPrev::SetOnFormDestroy(HandlerOf<TNotifyEvent> Value) {
    FState->FOnFormDestroy = TNotifyEvent(std::move(Value));
}

const TqvPrevPageEvent& TCustomqvPrev::OnBeforeView() const { return FState->FOnBeforeView; }

void TCustomqvPrev::SetOnBeforeView(HandlerOf<TqvPrevPageEvent> Value) {
    FState->FOnBeforeView = TqvPrevPageEvent(std::move(Value));
}

const TqvPrevPageEvent& TCustomqvPrev::OnAfterView() const { return FState->FOnAfterView; }

void TCustomqvPrev::SetOnAfterView(HandlerOf<TqvPrevPageEvent> Value) {
    FState->FOnAfterView = TqvPrevPageEvent(std::move(Value));
}

const TqvPrevPageEvent& TCustomqvPrev::OnResize() const { return FState->FOnResize; }

void TCustomqvPrev::SetOnResize(HandlerOf<TqvPrevPageEvent> Value) {
    FState->FOnResize = TqvPrevPageEvent(std::move(Value));
}

const TqvPrevPageEvent& TCustomqvPrev::OnPrint() const { return FState->FOnPrint; }

// Print calls this after a page has been drawn and messages processed, with the job still open.
// Recorded documents skip pages that hold nothing, and no call is made for those. An exception
// from the handler aborts the whole job and then reaches the caller of Print.
void TCustomqvPrev::SetOnPrint(HandlerOf<TqvPrevPageEvent> Value) {
    FState->FOnPrint = TqvPrevPageEvent(std::move(Value));
}

const TqvPrevPageEvent& TCustomqvPrev::OnNoPrintDraw() const { return FState->FOnNoPrintDraw; }

void TCustomqvPrev::SetOnNoPrintDraw(HandlerOf<TqvPrevPageEvent> Value) {
    FState->FOnNoPrintDraw = TqvPrevPageEvent(std::move(Value));
}

const TNotifyEvent& TCustomqvPrev::OnPrinterSetupDialog() const {
    return FState->FOnPrinterSetupDialog;
}

void TCustomqvPrev::SetOnPrinterSetupDialog(HandlerOf<TNotifyEvent> Value) {
    FState->FOnPrinterSetupDialog = TNotifyEvent(std::move(Value));
}

const TqvPrintButtonEvent& TCustomqvPrev::OnPrintButtonClick() const {
    return FState->FOnPrintButtonClick;
}

void TCustomqvPrev::SetOnPrintButtonClick(HandlerOf<TqvPrintButtonEvent> Value) {
    FState->FOnPrintButtonClick = TqvPrintButtonEvent(std::move(Value));
}

bool TCustomqvPrev::ImageVisible() const { return FState->FImageVisible; }

const TPrevProc& TCustomqvPrev::ProcName() const { return FState->FProcName; }

// Print calls PrepareDocument unless this form exists and the form driver reports it visible.
TComponent* TCustomqvPrev::Form() const { return FState->FForm; }

TComponent* TCustomqvPrev::FormParent() const { return FState->FFormParent; }

void TCustomqvPrev::SetFormParent(TComponent* Value) { FState->FFormParent = Value; }

void TCustomqvPrev::SetViewPaperRatio(double Value) { FState->FViewPaperRatio = Value; }

// Reads a different field from the one SetViewPaperRatio writes, so it does not return the value
// set there.
double TCustomqvPrev::PaperRatio() const { return FState->FPaperRatio; }

int32_t TCustomqvPrev::PrintFromPage() const { return FState->FPrintFromPage; }

// Any number may be stored, as Print sorts and cuts the range itself. With 10 pages, from 5 and to
// 2 prints pages 2 to 5, and from 0 and to 0 prints 1 to 10.
void TCustomqvPrev::SetPrintFromPage(int32_t Value) { FState->FPrintFromPage = Value; }

int32_t TCustomqvPrev::PrintToPage() const { return FState->FPrintToPage; }

// A 0 here does not mean "to the end" when the first page is set: from 3 and to 0 sorts to 0 and 3
// and prints pages 1 to 3.
void TCustomqvPrev::SetPrintToPage(int32_t Value) { FState->FPrintToPage = Value; }

int32_t TCustomqvPrev::PageNumber() const { return FState->FPageNumber; }

// The number is not compared with PageCount here.
void TCustomqvPrev::SetPageNumber(int32_t Value) { FState->FPageNumber = Value; }

bool TCustomqvPrev::UseOriginPaperSize() const { return FState->FUseOriginPaperSize; }

void TCustomqvPrev::SetUseOriginPaperSize(bool Value) { FState->FUseOriginPaperSize = Value; }

int32_t TCustomqvPrev::PaperWidth() const { return FState->FPaperWidth; }

int32_t TCustomqvPrev::PaperHeight() const { return FState->FPaperHeight; }

int32_t TCustomqvPrev::PageWidth() const { return FState->FPageWidth; }

int32_t TCustomqvPrev::PageHeight() const { return FState->FPageHeight; }

// Print stretches each page image to this width and to ViewHeight, in the units of the mapped
// printer canvas.
int32_t TCustomqvPrev::ViewWidth() const { return FState->FViewWidth; }

int32_t TCustomqvPrev::ViewHeight() const { return FState->FViewHeight; }

int32_t TCustomqvPrev::TopOffset() const { return FState->FTopOffset; }

int32_t TCustomqvPrev::BottomOffset() const { return FState->FBottomOffset; }

int32_t TCustomqvPrev::RightOffset() const { return FState->FRightOffset; }

int32_t TCustomqvPrev::LeftOffset() const { return FState->FLeftOffset; }

// True from the start of the job until it has been ended or aborted, so also inside OnPrint
// handlers. While it is true, StretchDrawBitmap draws on the printer's canvas instead of the page
// canvas.
bool TCustomqvPrev::Printing() const { return FState->FPrinting; }

// Both tests are needed: the draw type stays dtCont when Print runs through a finished recording,
// and only the open canvas marks one still in progress. Print throws while this is true.
bool TCustomqvPrev::Recording() const {
    return FState->FDrawType == dtCont && FState->FCanvas != nullptr;
}

const TNotifyEvent& TCustomqvPrev::OnClose() const { return FState->FOnClose; }

void TCustomqvPrev::SetOnClose(HandlerOf<TNotifyEvent> Value) {
    FState->FOnClose = TNotifyEvent(std::move(Value));
}

TLineBreakStrictness TCustomqvPrev::LineBreakStrictness() const {
    return FState->FComposition.LineBreaking.Strictness;
}

// Strictness and hanging punctuation are separate fields of the same line breaking settings, so
// changing one keeps the other.
void TCustomqvPrev::SetLineBreakStrictness(TLineBreakStrictness Value) {
    FState->FComposition.LineBreaking.Strictness = Value;
}

bool TCustomqvPrev::HangingPunctuation() const {
    return FState->FComposition.LineBreaking.HangingPunctuation;
}

void TCustomqvPrev::SetHangingPunctuation(bool Value) {
    FState->FComposition.LineBreaking.HangingPunctuation = Value;
}

bool TCustomqvPrev::TateChuYoko() const { return FState->FComposition.TateChuYoko; }

void TCustomqvPrev::SetTateChuYoko(bool Value) { FState->FComposition.TateChuYoko = Value; }

bool TCustomqvPrev::TateChuYokoLatin() const { return FState->FComposition.TateChuYokoLatin; }

// Stored apart from TateChuYoko: switching either one leaves the other unchanged.
void TCustomqvPrev::SetTateChuYokoLatin(bool Value) {
    FState->FComposition.TateChuYokoLatin = Value;
}

// A whole number as stored, not a fraction, so code that scales by it has to divide by 100.
int32_t TCustomqvPrev::RubySizePercent() const { return FState->FComposition.RubySizePercent; }

}  // namespace qv
