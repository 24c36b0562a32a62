#pragma once

// Sample 3: a preview window with its own engine whose three picture pages are drawn on demand.

#include "window/qvPrevForm.h"

namespace demo {

class TqvPrevForm3 : public qv::TqvPrevForm {
    QV_COMPONENT(TqvPrevForm3, qv::TqvPrevForm)
  public:
    explicit TqvPrevForm3(qv::TComponent* AOwner);

    qv::TqvPrev* qvPrev1 = nullptr;

    // Takes the place of the base window's show event.
    void FormShow(qv::TComponent* Sender);

  private:
    void DrawPage();

    qv::TCustomqvPrev* PV = nullptr;
};

extern TqvPrevForm3* qvPrevForm3;

}  // namespace demo
