// Three-dimensional frames.

#include "platform/ui/Frame3D_p.h"

#include "platform/core/Colors.h"
#include "platform/ui/Control.h"

#include <QPainter>

namespace qv {

// Draws bevelled edges as nested one-pixel rings and hands back, through Rect, the area left
// inside them; FrameBevel picks the two system colours and their order, then leaves the drawing to
// Frame3D.
void Frame3D(QPainter& Painter, QRect& Rect, const QColor& TopLeft, const QColor& BottomRight,
             int Width) {
    for (int i = 0; i < Width && Rect.width() > 0 && Rect.height() > 0; ++i) {
        const int l = Rect.left(), t = Rect.top(), r = Rect.right(), b = Rect.bottom();
        Painter.fillRect(QRect(l, t, r - l + 1, 1), TopLeft);
        Painter.fillRect(QRect(l, t, 1, b - t + 1), TopLeft);
        // Drawn after the top and left edges, so the top-right and bottom-left corner pixels end
        // up in BottomRight.
        Painter.fillRect(QRect(l, b, r - l + 1, 1), BottomRight);
        Painter.fillRect(QRect(r, t, 1, b - t + 1), BottomRight);
        Rect.adjust(1, 1, -1, -1);
    }
}

void FrameBevel(QPainter& Painter, QRect& Rect, bool Raised, int Width) {
    const QColor light = QColorOf(clBtnHighlight);
    const QColor shadow = QColorOf(clBtnShadow);
    Frame3D(Painter, Rect, Raised ? light : shadow, Raised ? shadow : light, Width);
}

}  // namespace qv
