#pragma once

// Sample 1: a preview window with its own engine that records the anchored-text page.

#include "window/qvPrevForm.h"

namespace demo {

class TqvPrevForm1 : public qv::TqvPrevForm {
    QV_COMPONENT(TqvPrevForm1, qv::TqvPrevForm)
  public:
    explicit TqvPrevForm1(qv::TComponent* AOwner);

    qv::TqvPrev* qvPrev1 = nullptr;

    void qvPrev1FormShow(qv::TComponent* Sender);

  private:
    qv::TCustomqvPrev* PV = nullptr;
};

extern TqvPrevForm1* qvPrevForm1;

}  // namespace demo
