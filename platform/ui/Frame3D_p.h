#pragma once

// Private to the toolkit: not installed and not part of its API.
// Internal: three-dimensional frames as the classic controls draw them.

#include <QColor>
#include <QRect>

class QPainter;

namespace qv {

// Draws Width rings inside Rect (top/left in TopLeft, bottom/right in BottomRight) and shrinks
// Rect by them.
void Frame3D(QPainter& Painter, QRect& Rect, const QColor& TopLeft, const QColor& BottomRight,
             int Width);
// A raised (highlight above shadow) or lowered bevel of Width rings.
void FrameBevel(QPainter& Painter, QRect& Rect, bool Raised, int Width);

}  // namespace qv
