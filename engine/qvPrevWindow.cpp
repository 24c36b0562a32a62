// The engine's preview window, reached through the registered window driver.

#include "engine/qvPrev.h"

#include "engine/AsciiCase_p.h"
#include "engine/qvPrevMessages_p.h"

namespace qv {

namespace {

// Sets the re-entry guard again when it goes out of scope.
class DisplayGuard {
  public:
    explicit DisplayGuard(bool& flag) : flag_(flag) { flag_ = false; }
    ~DisplayGuard() { flag_ = true; }
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

  private:
    bool& flag_;
};

}  // namespace

void TCustomqvPrev::SetForm(TComponent* Value) {
    if (FForm != nullptr && FForm != Value) RemoveFreeNotification(FForm);
    FForm = Value;
    if (FForm != nullptr) FreeNotification(FForm);
}

bool TCustomqvPrev::AttachForm() {
    FAutoCreateForm = false;
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (driver == nullptr) return false;
    if (!FFormName.isEmpty()) {
        TComponent* found = nullptr;
        for (TComponent* c : Application().Components()) {
            if (SameTextAscii(c->Name(), FFormName)) {
                found = c;
                break;
            }
        }
        // A name that matches nothing, or a component that is no window, shows nothing.
        if (found == nullptr || !driver->IsWindow(found)) return false;
        if (FForm == nullptr) SetForm(found);
        if (!driver->IsPreviewForm(found) || !driver->IsPreviewForm(FForm)) return false;
        driver->BindPreviewForm(FForm, this);
        return true;
    }
    if (FForm != nullptr) {
        FFormName = FForm->Name();
        if (!driver->IsPreviewForm(FForm)) return false;
        driver->BindPreviewForm(FForm, this);
        return true;
    }
    SetForm(driver->CreatePreviewForm(*this));
    FFormName = FForm->Name() + QStringLiteral("__") + Name();
    driver->BindPreviewForm(FForm, this);
    FAutoCreateForm = true;
    return true;
}

void TCustomqvPrev::Show() {
    if (!fgDisplay) return;
    if (AcrobatOut()) {
        if (FDrawType == dtCont) Print();
        return;
    }
    DisplayGuard guard(fgDisplay);
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (FIsPrevFormShow) {
        if (driver != nullptr && FForm != nullptr && driver->IsPreviewForm(FForm))
            driver->Show(FForm);
    } else if (AttachForm()) {
        PrepareDocument();
        try {
            driver->Show(FForm);
        } catch (...) {
            AbandonForm();
            throw;
        }
        FIsPrevFormShow = true;
    }
}

void TCustomqvPrev::AbandonForm() {
    FIsPrevFormShow = false;
    if (FForm == nullptr) return;
    if (FAutoCreateForm) {
        TComponent* form = FForm;
        SetForm(nullptr);
        FFormName.clear();
        delete form;
    } else if (IqvPrevFormDriver* driver = PrevFormDriver()) {
        driver->Hide(FForm);
    }
}

void TCustomqvPrev::ShowModal() {
    if (!fgDisplay) return;
    if (AcrobatOut()) {
        if (FDrawType == dtCont) Print();
        return;
    }
    if (FIsPrevFormShow) {
        Application().MessageBox(QString::fromUtf16(prevmessages::kModalWhileShown),
                                 QString::fromUtf16(prevmessages::kCaption),
                                 MB_ICONWARNING | MB_OK);
        return;
    }
    DisplayGuard guard(fgDisplay);
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (AttachForm()) {
        PrepareDocument();
        FIsPrevFormShow = true;
        try {
            driver->ShowModal(FForm);
        } catch (...) {
            AbandonForm();
            throw;
        }
        // Normally the window has let go of itself while closing.
        if (FAutoCreateForm) AbandonForm();
    } else if (FForm != nullptr && driver != nullptr) {
        try {
            PrepareDocument();
            FIsPrevFormShow = true;
            driver->ShowModal(FForm);
        } catch (...) {
            // Any failure is swallowed and ends as a closed window does: the engine stays usable.
        }
        FViewWidth = 0;
        FViewHeight = 0;
        FIsPrevFormShow = false;
    }
}

void TCustomqvPrev::Close() {
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (AcrobatOut() || FForm == nullptr || driver == nullptr) return;
    if (driver->IsPreviewForm(FForm))
        driver->CloseBtnClick(FForm);
    else
        driver->CloseWindow(FForm);
}

bool TCustomqvPrev::Display(int32_t Page) {
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (driver == nullptr || FForm == nullptr || !driver->IsPreviewForm(FForm) ||
        !driver->Visible(FForm) || !fgDisplay || Page < 1 || Page > FPageCount)
        return false;
    DisplayGuard guard(fgDisplay);
    FPageNumber = Page;
    driver->DrawMetaImage(FForm);
    return true;
}

void TCustomqvPrev::ExecutePrint() {
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (driver != nullptr && FForm != nullptr && driver->IsPreviewForm(FForm))
        driver->PrintBtnClick(FForm, this);
}

void TCustomqvPrev::SetImageVisible(bool Value) {
    if (Value == FImageVisible) return;
    FImageVisible = Value;
    IqvPrevFormDriver* driver = PrevFormDriver();
    if (driver == nullptr || FForm == nullptr || !driver->IsPreviewForm(FForm)) return;
    driver->SetImageVisible(FForm, Value, Value && FImageShade);
    if (Value) Display(FPageNumber);
}

}  // namespace qv
