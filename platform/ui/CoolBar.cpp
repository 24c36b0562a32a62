// TCoolBar: a bevelled strip along the top that holds tool buttons.

#include "platform/ui/CoolBar.h"

#include "platform/ui/Frame3D_p.h"

#include <QPainter>

namespace qv {

TCoolBar::TCoolBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetAlign(alTop);
    Widget()->resize(150, 75);
}

void TCoolBar::Paint(QPainter& Painter) {
    QRect r(0, 0, Width(), Height());
    Painter.fillRect(r, QColorOf(EffectiveColor()));
    FrameBevel(Painter, r, true, 1);
}

}  // namespace qv
