#pragma once

// Private to the toolkit: not installed and not part of its API.
// How engines reach preview windows: the window layer's side of the engine's driver interface.

#include "engine/qvPrev.h"

namespace qv::prevform {

class FormDriver final : public IqvPrevFormDriver {
  public:
    bool IsWindow(const TComponent* Component) const override;
    bool IsPreviewForm(const TComponent* Component) const override;
    TComponent* CreatePreviewForm(TCustomqvPrev& Owner) override;
    void BindPreviewForm(TComponent* Form, TCustomqvPrev* Prev) override;
    bool Visible(const TComponent* Form) const override;
    void Show(TComponent* Form) override;
    void Hide(TComponent* Form) override;
    void ShowModal(TComponent* Form) override;
    void DrawMetaImage(TComponent* Form) override;
    void CloseBtnClick(TComponent* Form) override;
    void CloseWindow(TComponent* Form) override;
    void PrintBtnClick(TComponent* Form, TComponent* Sender) override;
    void SetImageVisible(TComponent* Form, bool Image, bool Shade) override;
};

}  // namespace qv::prevform
