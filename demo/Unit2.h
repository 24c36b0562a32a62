#pragma once

// Sample 2: a preview window with its own engine that records the text-in-rectangles page.

#include "window/qvPrevForm.h"

namespace demo {

class TqvPrevForm2 : public qv::TqvPrevForm {
    QV_COMPONENT(TqvPrevForm2, qv::TqvPrevForm)
  public:
    explicit TqvPrevForm2(qv::TComponent* AOwner);

    qv::TqvPrev* qvPrev1 = nullptr;

    void qvPrev1FormShow(qv::TComponent* Sender);

  private:
    qv::TCustomqvPrev* PV = nullptr;
};

extern TqvPrevForm2* qvPrevForm2;

}  // namespace demo
