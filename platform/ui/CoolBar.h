#pragma once

// The tool-bar strip that holds buttons.

#include "platform/ui/Control.h"

namespace qv {

// A strip along an edge holding tool buttons (no bands).
class TCoolBar : public TWinControl {
    QV_COMPONENT(TCoolBar, TWinControl)
  public:
    explicit TCoolBar(TComponent* AOwner);
    void Paint(QPainter& Painter) override;
};

}  // namespace qv
