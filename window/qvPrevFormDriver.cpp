// Engines find, create and drive preview windows through this driver.
#include "window/qvPrevFormDriver_p.h"

#include "window/qvPrevForm.h"

namespace qv::prevform {

namespace {

// Turns the engines' calls on plain components into calls on the preview window classes. IsWindow
// and IsPreviewForm test with dynamic_cast and answer false for null. Most other methods cast
// statically without a test, so the caller must pass a component of the right kind, such as one
// made by CreatePreviewForm.
TqvPrevForm& Preview(TComponent* Form) { return static_cast<TqvPrevForm&>(*Form); }

}  // namespace

bool FormDriver::IsWindow(const TComponent* Component) const {
    return dynamic_cast<const TForm*>(Component) != nullptr;
}

bool FormDriver::IsPreviewForm(const TComponent* Component) const {
    return dynamic_cast<const TqvPrevForm*>(Component) != nullptr;
}

TComponent* FormDriver::CreatePreviewForm(TCustomqvPrev& Owner) {
    return TForm::Create<TqvPrevForm>(&Owner);
}

void FormDriver::BindPreviewForm(TComponent* Form, TCustomqvPrev* Prev) {
    Preview(Form).SetqvPrev(Prev);
}

bool FormDriver::Visible(const TComponent* Form) const {
    return static_cast<const TForm*>(Form)->Visible();
}

void FormDriver::Show(TComponent* Form) { Preview(Form).Show(); }

void FormDriver::Hide(TComponent* Form) { static_cast<TForm*>(Form)->Hide(); }

// Accepts a form of either kind, so the dynamic cast picks which class's ShowModal runs.
void FormDriver::ShowModal(TComponent* Form) {
    if (auto* preview = dynamic_cast<TqvPrevForm*>(Form))
        preview->ShowModal();
    else
        static_cast<TForm*>(Form)->ShowModal();
}

void FormDriver::DrawMetaImage(TComponent* Form) { Preview(Form).DrawMetaImage(); }

// The window stands in as the sender, since the driver call names no button.
void FormDriver::CloseBtnClick(TComponent* Form) { Preview(Form).CloseBtnClick(Form); }

void FormDriver::CloseWindow(TComponent* Form) { static_cast<TForm*>(Form)->Close(); }

void FormDriver::PrintBtnClick(TComponent* Form, TComponent* Sender) {
    Preview(Form).PrintBtnClick(Sender);
}

// Shape1 follows the image's flag; Shape2 has its own, so the image can show without it.
void FormDriver::SetImageVisible(TComponent* Form, bool Image, bool Shade) {
    TqvPrevForm& form = Preview(Form);
    form.Image1->SetVisible(Image);
    form.Shape1->SetVisible(Image);
    form.Shape2->SetVisible(Shade);
}

}  // namespace qv::prevform
