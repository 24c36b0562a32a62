// Printing the recorded or drawn pages of a document on the chosen printer.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"

#include "engine/qvPrevMessages_p.h"
#include "platform/core/Keyboard.h"
#include "platform/graphics/dc/DC.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Spooler_p.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <utility>

namespace qv {

namespace {

constexpr uint8_t kKeyDownToggled = 0x81;

// First and last page to print: either order, ends beyond the document cut to its last
// page, an end of 0 or less left open.
std::pair<int32_t, int32_t> PrintRange(int32_t from, int32_t to, int32_t pageCount) {
    int32_t first = std::min(std::min(from, to), pageCount);
    int32_t last = std::min(std::max(from, to), pageCount);
    if (first <= 0) first = 1;
    if (last <= 0) last = pageCount;
    return {first, last};
}

// Holds Ctrl down in the thread's keyboard state while it lives: the PDF printer's driver
// reads that while a job is produced. The old entry comes back however the job ends, so a
// failed job leaves no key stuck down.
class CtrlHeldDown {
  public:
    CtrlHeldDown(std::array<uint8_t, 256>& state, uint8_t& saved) : FState(state), FSaved(saved) {
        GetKeyboardState(FState.data());
        FSaved = FState[VK_CONTROL];
        FState[VK_CONTROL] = kKeyDownToggled;
        SetKeyboardState(FState.data());
    }
    ~CtrlHeldDown() {
        FState[VK_CONTROL] = FSaved;
        SetKeyboardState(FState.data());
    }
    CtrlHeldDown(const CtrlHeldDown&) = delete;
    CtrlHeldDown& operator=(const CtrlHeldDown&) = delete;

  private:
    std::array<uint8_t, 256>& FState;
    uint8_t& FSaved;
};

}  // namespace

void TCustomqvPrev::Print() {
    // The pages of a document still being recorded are not stored yet: they would print blank.
    if (Recording())
        throw EInvalidOperation(
            QStringLiteral("Print needs a finished document: call EndDoc before Print"));
    // A printer chosen earlier that has gone away (its queue removed, the server unreachable)
    // is an error: the job must not go elsewhere, nor the settings be replaced by another's.
    if (const std::optional<QString> missing = FState->FqvSetPrinter->MissingPrinter()) {
        throw EPrinter(QStringLiteral("The printer \"%1\" is not available").arg(*missing));
    }
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (FState->FForm == nullptr || driver == nullptr || !driver->Visible(FState->FForm))
        PrepareDocument();
    if (FState->FDrawType == dtNone) {
        Application().MessageBox(QString::fromUtf16(prevmessages::kNothingToDraw),
                                 QString::fromUtf16(prevmessages::kCaption),
                                 MB_ICONWARNING | MB_OK);
        return;
    }
    if (FState->FNoPrinter) {
        Application().MessageBox(QString::fromUtf16(prevmessages::kNoPrinter),
                                 QString::fromUtf16(prevmessages::kNoPrinterCaption),
                                 MB_ICONINFORMATION | MB_OK);
        return;
    }
    UpdatePaperInfo();
    const auto [first, last] =
        PrintRange(FState->FPrintFromPage, FState->FPrintToPage, FState->FPageCount);

    std::optional<CtrlHeldDown> ctrl;
    if (AcrobatOut()) ctrl.emplace(FState->KeyBoardState, FState->DefaultKeyState);

    TPrinter& printer = Printer();
    printer.SetTitle(FState->FTitle.isEmpty() ? Application().Title() + QStringLiteral("印刷")
                                              : FState->FTitle);
    printer.BeginDoc();
    FState->FPrinting = true;
    Application().SetScreenCursor(FState->FCursor);

    // Ends the job (a failed one is aborted: nothing of it is printed) and puts the engine back
    // even when ending fails; the first failure is the one that reaches the caller.
    const auto endJob = [this, &printer](std::exception_ptr failure) {
        try {
            SetMapMode(printer.Canvas().Handle(), MM_TEXT);
            if (failure) {
                printer.Abort();
            } else {
                printer.EndDoc();
            }
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        try {
            Application().ProcessMessages();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        FState->FPrinting = false;
        Application().SetScreenCursor(FState->SaveCursor);
        if (failure) std::rethrow_exception(failure);
    };

    std::exception_ptr failure;
    try {
        bool firstSheet = true;
        for (int64_t p = first; p <= last; ++p) {
            const auto page = static_cast<int32_t>(p);
            // Page numbers report code skipped while recording hold nothing: no blank sheets.
            if (FState->FDrawType == dtCont && !PageRecorded(page)) continue;
            if (!firstSheet) printer.NewPage();
            firstSheet = false;
            // Mapped before rendering: pictures of the page go straight onto the printer.
            TCanvas& canvas = printer.Canvas();
            SetCanvasMapping(canvas, true);
            if (const TMetafile* image = GetMetaImage(page)) {
                // The reversed rectangle turns the page by 180 degrees.
                const TRect target = FState->FInversePrint
                                         ? Rect(FState->FViewWidth, FState->FViewHeight, 0, 0)
                                         : Rect(0, 0, FState->FViewWidth, FState->FViewHeight);
                canvas.StretchDraw(target, *image);
            }
            Application().ProcessMessages();
            if (FState->FOnPrint) FState->FOnPrint(this, page);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    endJob(failure);
}

}  // namespace qv
