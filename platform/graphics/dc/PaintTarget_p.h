#pragma once

// Private to the toolkit: not installed and not part of its API.
// What a device context hands to the surface below it: primitives already in the surface's
// coordinates, with pens, brushes and fonts resolved. The QPainter target paints them; the
// EMF writer turns them into records.

#include "platform/graphics/GdiTypes.h"
#include "platform/graphics/fonts/FontFace_p.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QStringView>
#include <QTransform>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace qv {

struct DevicePen {
    uint32_t style = PS_SOLID;
    QColor color;
    double width = 0;  // target units; 0 = one pixel whatever the scale
    uint32_t endCap = PS_ENDCAP_FLAT;
    uint32_t join = PS_JOIN_MITER;
    double miterLimit = 10;
    std::vector<double> dashes;  // in pen widths, dash then gap; replaces the style's pattern
    bool IsNull() const { return style == PS_NULL; }
};

// The dash pattern of a pen style, in pen widths (dash, gap, ...); empty for a solid line.
std::span<const double> StyleDashes(uint32_t style);

struct DeviceBrush {
    uint32_t style = BS_SOLID;
    QColor color;
    uint32_t hatch = 0;
    QImage pattern;  // BS_DIBPATTERN: the tile, in target pixels
    bool IsNull() const { return style == BS_NULL; }
};

struct DeviceBackground {
    bool opaque = true;
    QColor color;
};

struct DeviceText {
    std::shared_ptr<const FontInstance> font;  // realised at the target's size
    struct Glyph {
        const FontFace* face;
        uint32_t index;
        QPointF position;  // run space: the glyph's origin, or its em box centre when upright
        bool upright;      // a full-width character of a vertical font, standing upright
    };
    QTransform transform;  // run space (x along the baseline from the reference, y down) -> target
    QStringView text;
    std::vector<double> offsets;  // run-space x of every UTF-16 unit's origin, then the end
    double baseline = 0;          // run-space y of the baseline
    std::vector<Glyph> glyphs;
    QColor color;
    bool underline = false;
    bool strikeOut = false;
    std::optional<QPolygonF> opaqueBox;  // filled with boxColor first (target units)
    QColor boxColor;
};

enum class ShapeKind { Rectangle, Ellipse };

// Where a shape of the classic interface is outlined and filled: the right and bottom edges of
// box are exclusive; without a pen the interior shrinks by one.
struct ShapeBoxes {
    QRectF outline;
    QRectF interior;
};
inline ShapeBoxes ShapeBoxesOf(const QPolygonF& box, bool withPen) {
    const QRectF r = box.boundingRect();
    const QRectF outline(r.x(), r.y(), r.width() - 1, r.height() - 1);
    return {outline, withPen ? r : outline};
}

class PaintTarget {
  public:
    virtual ~PaintTarget() = default;
    virtual void SetClip(const std::optional<QPolygonF>& clip) = 0;
    // A clip of any shape (target units); replaces the clip SetClip gave.
    virtual void SetClipPath(const QPainterPath& clip) = 0;
    // How pens, brushes and images mix with what is drawn (R2_COPYPEN by default).
    virtual void SetRop2(int rop2) = 0;
    // Fills path (with its fill rule) with brush, then strokes it with pen.
    virtual void Path(const QPainterPath& path, const DevicePen& pen, const DeviceBrush& brush,
                      const DeviceBackground& bk) = 0;
    virtual void Polyline(std::span<const QPointF> points, const DevicePen& pen,
                          const DeviceBackground& bk) = 0;
    virtual void Shape(ShapeKind kind, const QPolygonF& box, const DevicePen& pen,
                       const DeviceBrush& brush, const DeviceBackground& bk) = 0;
    virtual void Fill(const QPolygonF& box, const DeviceBrush& brush,
                      const DeviceBackground& bk) = 0;
    virtual void Text(const DeviceText& text) = 0;
    // Draws the source part of image into the parallelogram target (top-left, top-right,
    // bottom-left corners).
    virtual void Image(const QImage& image, const QRect& source, const QPolygonF& target) = 0;
};

// Paints through a QPainter the caller keeps active. device: the context's device pixel ->
// painter coordinates.
std::unique_ptr<PaintTarget> MakePainterTarget(QPainter& painter, const QTransform& device);
// Paints through its own painter (device pixels are painter pixels); painting ends with the
// target.
std::unique_ptr<PaintTarget> MakePainterTarget(std::unique_ptr<QPainter> painter);

}  // namespace qv
