// The engine's preview window, reached through the registered window driver.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"

#include "engine/AsciiCase_p.h"
#include "engine/qvPrevMessages_p.h"
#include "platform/core/Exception.h"

namespace qv {

namespace {

// Sets the re-entry guard again when it goes out of scope.
class DisplayGuard {
  public:
    // The flag ends up true whatever it was before, so a guard may be made only after checking
    // that the flag is true, as Show, ShowModal and Display do.
    explicit DisplayGuard(bool& flag) : flag_(flag) { flag_ = false; }
    ~DisplayGuard() { flag_ = true; }
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

  private:
    bool& flag_;
};

// Show and ShowModal have nothing to show in without a registered window type: say so.
IqvPrevFormDriver& RequireFormDriver() {
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (driver == nullptr)
        throw EInvalidOperation(QStringLiteral(
            "No preview window type is registered: link the window library (Qv::qv_window), "
            "which registers TqvPrevForm"));
    return *driver;
}

}  // namespace

void TCustomqvPrev::SetForm(TComponent* Value) {
    if (FState->FForm != nullptr && FState->FForm != Value) RemoveFreeNotification(FState->FForm);
    FState->FForm = Value;
    if (FState->FForm != nullptr) FreeNotification(FState->FForm);
}

// Tries the named component first, then a form already set, and creates one last. False can still
// leave FForm set to a window that is no preview form, and ShowModal relies on that.
bool TCustomqvPrev::AttachForm() {
    FState->FAutoCreateForm = false;
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (driver == nullptr) return false;
    if (!FState->FFormName.isEmpty()) {
        TComponent* found = nullptr;
        for (TComponent* c : Application().Components()) {
            if (SameTextAscii(c->Name(), FState->FFormName)) {
                found = c;
                break;
            }
        }
        // A name that matches nothing, or a component that is no window, shows nothing.
        if (found == nullptr || !driver->IsWindow(found)) return false;
        if (FState->FForm == nullptr) SetForm(found);
        if (!driver->IsPreviewForm(found) || !driver->IsPreviewForm(FState->FForm)) return false;
        driver->BindPreviewForm(FState->FForm, this);
        return true;
    }
    if (FState->FForm != nullptr) {
        FState->FFormName = FState->FForm->Name();
        if (!driver->IsPreviewForm(FState->FForm)) return false;
        driver->BindPreviewForm(FState->FForm, this);
        return true;
    }
    SetForm(driver->CreatePreviewForm(*this));
    FState->FFormName = FState->FForm->Name() + QStringLiteral("__") + Name();
    driver->BindPreviewForm(FState->FForm, this);
    FState->FAutoCreateForm = true;
    return true;
}

void TCustomqvPrev::Show() {
    if (!FState->fgDisplay) return;
    if (AcrobatOut()) {
        if (FState->FDrawType == dtCont) Print();
        return;
    }
    IqvPrevFormDriver& driver = RequireFormDriver();
    // Lowers the flag before PrepareDocument and the driver run, because a Show, ShowModal or
    // Display that finds it false gives up.
    DisplayGuard guard(FState->fgDisplay);
    if (FState->FIsPrevFormShow) {
        if (FState->FForm != nullptr && driver.IsPreviewForm(FState->FForm))
            driver.Show(FState->FForm);
    } else if (AttachForm()) {
        PrepareDocument();
        try {
            driver.Show(FState->FForm);
        } catch (...) {
            // The exception still reaches the caller, after a created form is deleted or a
            // supplied one hidden.
            AbandonForm();
            throw;
        }
        FState->FIsPrevFormShow = true;
    }
}

// Deletes the form only if AttachForm created it; a form supplied from outside is hidden and stays
// set for the next call.
void TCustomqvPrev::AbandonForm() {
    FState->FIsPrevFormShow = false;
    if (FState->FForm == nullptr) return;
    if (FState->FAutoCreateForm) {
        TComponent* form = FState->FForm;
        // Detach before deleting, so that FForm never points at a destroyed form.
        SetForm(nullptr);
        // A name left behind would make the next AttachForm search for the deleted form and return
        // false instead of creating a new one.
        FState->FFormName.clear();
        delete form;
    } else if (IqvPrevFormDriver* driver = PrevFormDriver()) {
        driver->Hide(FState->FForm);
    }
}

void TCustomqvPrev::ShowModal() {
    if (!FState->fgDisplay) return;
    if (AcrobatOut()) {
        if (FState->FDrawType == dtCont) Print();
        return;
    }
    IqvPrevFormDriver& driver = RequireFormDriver();
    if (FState->FIsPrevFormShow) {
        Application().MessageBox(QString::fromUtf16(prevmessages::kModalWhileShown),
                                 QString::fromUtf16(prevmessages::kCaption),
                                 MB_ICONWARNING | MB_OK);
        return;
    }
    DisplayGuard guard(FState->fgDisplay);
    if (AttachForm()) {
        PrepareDocument();
        // Set before the call, unlike in Show, because ShowModal returns only after the window has
        // closed.
        FState->FIsPrevFormShow = true;
        try {
            driver.ShowModal(FState->FForm);
        } catch (...) {
            AbandonForm();
            throw;
        }
        // Normally the window has let go of itself while closing.
        if (FState->FAutoCreateForm) AbandonForm();
    } else if (FState->FForm != nullptr) {
        // Reached when AttachForm refused but a form is set, such as a plain window found by name;
        // Show has no such branch and shows nothing then.
        try {
            PrepareDocument();
            FState->FIsPrevFormShow = true;
            driver.ShowModal(FState->FForm);
        } catch (...) {
            // Any failure is swallowed and ends as a closed window does: the engine stays usable.
        }
        // Runs after a normal close and after a failure alike; with FIsPrevFormShow left true, the
        // next ShowModal would only show the warning.
        FState->FViewWidth = 0;
        FState->FViewHeight = 0;
        FState->FIsPrevFormShow = false;
    }
}

void TCustomqvPrev::Close() {
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (AcrobatOut() || FState->FForm == nullptr || driver == nullptr) return;
    if (driver->IsPreviewForm(FState->FForm))
        driver->CloseBtnClick(FState->FForm);
    else
        driver->CloseWindow(FState->FForm);
}

bool TCustomqvPrev::Display(int32_t Page) {
    IqvPrevFormDriver* driver = PrevFormDriver();
    // The null checks come first, since the later tests hand the form to the driver. With
    // FPageCount at 3, pages 0 and 4 are refused and 1 to 3 pass.
    if (driver == nullptr || FState->FForm == nullptr || !driver->IsPreviewForm(FState->FForm) ||
        !driver->Visible(FState->FForm) || !FState->fgDisplay || Page < 1 ||
        Page > FState->FPageCount)
        return false;
    DisplayGuard guard(FState->fgDisplay);
    // DrawMetaImage is given no page, so the number is stored before it is called.
    FState->FPageNumber = Page;
    driver->DrawMetaImage(FState->FForm);
    return true;
}

void TCustomqvPrev::ExecutePrint() {
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (driver != nullptr && FState->FForm != nullptr && driver->IsPreviewForm(FState->FForm))
        driver->PrintBtnClick(FState->FForm, this);
}

void TCustomqvPrev::SetImageVisible(bool Value) {
    if (Value == FState->FImageVisible) return;
    // The value is kept even when no preview form is there to apply it to.
    FState->FImageVisible = Value;
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (driver == nullptr || FState->FForm == nullptr || !driver->IsPreviewForm(FState->FForm))
        return;
    driver->SetImageVisible(FState->FForm, Value, Value && FState->FImageShade);
    // Hiding needs no redraw; showing draws the current page again, as far as Display's own checks
    // allow.
    if (Value) Display(FState->FPageNumber);
}

}  // namespace qv
