// The preview window's commands: print through the print dialog, printer set-up, page and
// screen copies, the screen hard copy, and the close path with the engine's events.
#include "engine/qvPrev_p.h"
#include "window/qvPrevForm.h"

#include "engine/qvPrevMessages_p.h"
#include "platform/printing/Printer.h"
#include "platform/printing/StandardDialogs.h"
#include "platform/ui/dialogs/Clipboard.h"
#include "printer/qvSetPrinter.h"
#include "window/qvPrevFormGeometry_p.h"

#include <QCoreApplication>

namespace qv {

namespace {

const auto kPrintCaption = u"　印刷";
const auto kNoPrinterSetup = u"プリンタがインストールされていないので設定できません．　　";
const auto kSetupCaption = u"　プリンタと用紙の設定";

const auto kPrintFailed = u"印刷できませんでした．";
const auto kNoScreenCopy = u"画面をコピーできませんでした．";

// An Exception already carries its message as a QString; for other exceptions what() is read as
// UTF-8.
QString ErrorText(const std::exception& Error) {
    if (const auto* e = dynamic_cast<const Exception*>(&Error)) return e->Message();
    return QString::fromUtf8(Error.what());
}

void ReportPrintError(const QString& Text) {
    Application().MessageBox(Text, QString::fromUtf16(kPrintCaption), MB_ICONERROR | MB_OK);
}

void Inform(const char16_t* Text, const char16_t* Caption) {
    Application().MessageBox(QString::fromUtf16(Text), QString::fromUtf16(Caption),
                             MB_ICONINFORMATION | MB_OK);
}

}  // namespace

void TqvPrevForm::BindDialogs() {
    PrintDialog1 = &Child<TPrintDialog>(QStringLiteral("PrintDialog1"));
    PrinterSetupDialog1 = &Child<TPrinterSetupDialog>(QStringLiteral("PrinterSetupDialog1"));
}

// Lets the engine's handler decide, asks for a page range, prints, then puts printer settings,
// page and view back. Failures are reported here and do not reach the caller, so the clean-up at
// the end runs after them as well.
void TqvPrevForm::PrintBtnClick(TComponent* /*Sender*/) {
    if (FPrev == nullptr) return;
    TCustomqvPrev& e = *FPrev;
    bool canPrint = !StateOf(e).FNoPrinter;
    // A handler that leaves or sets canPrint to false ends the command without a message. One that
    // sets it to true on a machine with no printer still stops at the check below, which does show
    // one.
    if (e.OnPrintButtonClick()) {
        e.OnPrintButtonClick()(this, canPrint);
        if (!canPrint) return;
    }
    if (StateOf(e).FNoPrinter) {
        Inform(prevmessages::kNoPrinter, kPrintCaption);
        return;
    }
    // Kept because printing may leave the engine on another page; it is set again before the
    // redraw.
    const int32_t page = e.PageNumber();
    // Clears the range of an earlier print. It stays 0 to 0 if the dialog is cancelled or returns
    // a range that is neither all pages nor page numbers.
    e.SetPrintFromPage(0);
    e.SetPrintToPage(0);
    PrintDialog1->SetOptions(TPrintDialogOptions{poPageNums});
    // The dialog proposes the shown page and allows the whole document: on page 3 of 8 it reads 3
    // to 3 within 1 to 8. Choosing all pages then prints 1 to 8.
    PrintDialog1->SetFromPage(page);
    PrintDialog1->SetToPage(page);
    PrintDialog1->SetMinPage(1);
    PrintDialog1->SetMaxPage(e.PageCount());
    if (!PrintDialog1->Execute()) return;
    // Taken before printing, so that ShowHandedOverJob() can tell a new job from an older one.
    const uint64_t jobsBefore = Printer().LastHandedOverJob().Serial;
    // Blocks a second click during the print; the repaint makes that visible at once.
    // DrawMetaImage() refreshes the buttons afterwards.
    SetBtnEnabled(PrintBtn, false);
    Repaint();
    // The cancel handler stands ahead of the general ones, which would show the user's own
    // cancellation as an error.
    try {
        e.qvSetPrinter()->GetPrinterInfo(false);
        if (PrintDialog1->PrintRange() == prAllPages) {
            e.SetPrintFromPage(PrintDialog1->MinPage());
            e.SetPrintToPage(PrintDialog1->MaxPage());
        } else if (PrintDialog1->PrintRange() == prPageNums) {
            e.SetPrintFromPage(PrintDialog1->FromPage());
            e.SetPrintToPage(PrintDialog1->ToPage());
        }
        e.Print();
    } catch (const EPrintCancelled&) {
        // The user said no (a save dialog cancelled): nothing to report.
    } catch (const std::exception& error) {
        // A failed print must not look like a successful one.
        ReportPrintError(ErrorText(error));
    } catch (...) {
        // Whatever a handler raised, the window comes back as it was before the print.
        ReportPrintError(QString::fromUtf16(kPrintFailed));
    }
    // Goes back to the settings saved at the last set-up, so choices made in the print dialog hold
    // for this one print.
    e.LoadPrinterSettings(StateOf(e).FSavePrinterNameStr);
    e.SetPageNumber(page);
    DrawMetaImage();
    // Has to follow DrawMetaImage(), because drawing a page takes the note away.
    ShowHandedOverJob(jobsBefore);
    Application().SetScreenCursor(crDefault);
    Repaint();
}

void TqvPrevForm::ShowHandedOverJob(uint64_t JobsBefore) {
    const TPrinter::HandedOverJob& job = Printer().LastHandedOverJob();
    // An unchanged serial means no job was handed over: with 4 before and 4 now the status bar is
    // left alone, with 5 the note appears. A cancelled or failed print therefore claims nothing.
    if (job.Serial == JobsBefore) return;
    // %n: English counts a page and pages apart.
    StatusBar->Panels()[1].SetText(
        job.File.isEmpty() ? QCoreApplication::translate("qvPrevForm", " %n 頁を %1 に送りました",
                                                         nullptr, job.Pages)
                                 .arg(job.Printer)
                           : QCoreApplication::translate("qvPrevForm", " %n 頁を %1 に保存しました",
                                                         nullptr, job.Pages)
                                 .arg(job.File));
    // Marks the panel as holding a note and not the usual page text, for the next page drawn to
    // replace.
    JobNoteShown = true;
}

void TqvPrevForm::PrinterSetBtnClick(TComponent* Sender) {
    if (FPrev == nullptr) return;
    TCustomqvPrev& e = *FPrev;
    if (StateOf(e).FNoPrinter) {
        Inform(kNoPrinterSetup, kSetupCaption);
        return;
    }
    // A null Sender skips the dialog and applies the printer's present settings; with a sender,
    // cancelling the dialog changes nothing.
    if (Sender != nullptr && !e.qvSetPrinter()->ShowSetupDialog()) return;
    // Runs on success and on failure. The page is fitted while drawing is still locked and the
    // lock is lifted last, so the user sees one finished picture.
    const auto closing = [this] {
        PageWholeBtnClick(nullptr);
        LockWindowUpdate(nullptr);
    };
    try {
        SetBtnEnabled(PrinterSetBtn, false);
        e.qvSetPrinter()->GetPrinterInfo(false);
        // Becomes the state that printing and the hard copy return to when they are done.
        StateOf(e).FSavePrinterNameStr = e.SavePrinterSettings();
        e.UpdatePaperInfo();
        // The view takes its size from the paper, so UpdatePaperInfo() must have run first.
        e.SetViewWidth(e.PaperWidth());
        e.SetViewHeight(e.PaperHeight());
        // Called before the page is drawn, so what the handler changes in the engine is part of
        // the new view, and before the lock, so its own windows can paint.
        if (e.OnPrinterSetupDialog()) e.OnPrinterSetupDialog()(this);
        LockWindowUpdate(this);
        DrawMetaImage();
    } catch (...) {
        // Without this the window would stay locked after an exception.
        closing();
        throw;
    }
    closing();
}

void TqvPrevForm::ActionPageCopyExecute(TComponent* /*Sender*/) {
    if (FPrev == nullptr || StateOf(*FPrev).FMetaImage == nullptr) return;
    // The engine may still return no page; the clipboard then keeps what it had.
    if (const TMetafile* page = FPrev->GetMetaImage(FPrev->PageNumber()))
        Clipboard::PutMetafile(*page);
    Application().ProcessMessages();
}

void TqvPrevForm::ActionDispCopyExecute(TComponent* /*Sender*/) {
    // Copies whichever window is active, so it needs no engine.
    Clipboard::CopyActiveWindow();
    Application().ProcessMessages();
}

// Copies the active window to the clipboard, reads it back as a bitmap and prints that on one
// page. It stops before the dialog if either the capture or the reading fails.
void TqvPrevForm::ActionHardCopyExecute(TComponent* /*Sender*/) {
    if (FPrev == nullptr) return;
    // A capture that failed leaves an older image on the clipboard: that one is not printed.
    const bool captured = Clipboard::CopyActiveWindow();
    Application().ProcessMessages();
    if (!captured) {
        ReportPrintError(QString::fromUtf16(kNoScreenCopy));
        return;
    }
    TBitmap bitmap;
    try {
        Clipboard::GetBitmap(bitmap);
    } catch (const Exception& error) {
        // No bitmap came: reported, and no print dialog.
        ReportPrintError(error.Message());
        return;
    }
    const uint64_t jobsBefore = Printer().LastHandedOverJob().Serial;
    // Shared by all ways out once the dialog has been prepared. The note comes after the redraw
    // for the same reason as in PrintBtnClick().
    const auto restore = [this, jobsBefore] {
        FPrev->LoadPrinterSettings(StateOf(*FPrev).FSavePrinterNameStr);
        DrawMetaImage();
        ShowHandedOverJob(jobsBefore);
        Application().ProcessMessages();
    };
    // The hard copy is one page: its range reads 1 to 1.
    PrintDialog1->SetMinPage(1);
    PrintDialog1->SetMaxPage(1);
    PrintDialog1->SetFromPage(1);
    PrintDialog1->SetToPage(1);
    try {
        if (PrintDialog1->Execute()) {
            FPrev->qvSetPrinter()->GetPrinterInfo(false);
            // With AcrobatOut() set no job is begun here, even though the dialog was confirmed.
            if (!FPrev->AcrobatOut()) {
                TPrinter& printer = Printer();
                const RECT target =
                    prevform::HardCopyRect(printer.PageWidth(), bitmap.Width(), bitmap.Height());
                // Stands outside the inner try: if the job cannot begin, there is none to end.
                printer.BeginDoc();
                try {
                    printer.Canvas().StretchDraw(target, bitmap);
                    Application().ProcessMessages();
                } catch (...) {
                    // Ends the job that was begun, so the printer is not left in the middle of a
                    // document, then passes the error on.
                    printer.EndDoc();
                    throw;
                }
                printer.EndDoc();
            }
        }
    } catch (const EPrintCancelled&) {
        // Cancelled in the save dialog: nothing printed, nothing to report.
    } catch (...) {
        // Other errors go on to the caller, unlike in PrintBtnClick(), but only after the view and
        // settings are back.
        restore();
        throw;
    }
    restore();
}

void TqvPrevForm::CloseBtnClick(TComponent* /*Sender*/) { Close(); }

void TqvPrevForm::FormCloseQuery(TComponent* /*Sender*/, bool& CanClose) {
    if (FPrev == nullptr) return;
    if (FPrev->OnFormCloseQuery()) FPrev->OnFormCloseQuery()(this, CanClose);
    // The view size is cleared only once closing is agreed; a handler that refuses leaves the view
    // as it was.
    if (CanClose) {
        FPrev->SetViewWidth(0);
        FPrev->SetViewHeight(0);
    }
}

// Empties the page view and, for a window the engine created itself, cuts the engine's link and
// has the window freed. An MDI child gets none of this and closes with the action its handler
// chose.
void TqvPrevForm::FormClose(TComponent* /*Sender*/, TCloseAction& Action) {
    if (FPrev == nullptr) return;
    if (FPrev->OnFormClose()) FPrev->OnFormClose()(this, Action);
    if (IsMDIChild()) return;
    Shape1->Hide();
    Shape2->Hide();
    Image1->SetGraphic(nullptr);
    StateOf(*FPrev).FIsPrevFormShow = false;
    if (StateOf(*FPrev).FAutoCreateForm) {
        // The engine has to forget the window before it is freed, or it would keep a pointer to a
        // dead one.
        FPrev->SetForm(nullptr);
        FPrev->SetFormName(QString());
        // Set after the engine's handler has run, so it overrides the action that handler chose.
        Action = caFree;
    }
}

// Reached through the destroy event the destructor raises. If the engine went first,
// Notification() has cleared FPrev and no event is passed on.
void TqvPrevForm::FormDestroy(TComponent* /*Sender*/) {
    if (FPrev != nullptr && FPrev->OnFormDestroy()) FPrev->OnFormDestroy()(this);
}

}  // namespace qv
