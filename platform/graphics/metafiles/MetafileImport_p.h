#pragma once

// Private to the toolkit: not installed and not part of its API.
// What the EMF and WMF readers share: a checked frame, and the drawing state of a picture file
// while it is read (mapping and world transform, object table, path, clip, text and mixing
// settings). Every drawing call becomes a record in the picture's device pixels.

#include "platform/graphics/metafiles/MetafileRecorder_p.h"
#include "platform/graphics/metafiles/PictureBudget_p.h"

#include <QPainterPath>
#include <QTransform>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <variant>
#include <vector>

namespace qv {

struct ImportFrame {
    int32_t mmWidth = 0, mmHeight = 0, pixelWidth = 0, pixelHeight = 0;
    DeviceCaps caps;
    // False for sizes no picture has (empty, negative, beyond 100 m or 1,000,000 pixels).
    bool Set(int64_t mmW, int64_t mmH, int32_t dpiX, int32_t dpiY, int32_t devW, int32_t devH);
};

class ImportDevice {
  public:
    struct Pen {
        uint32_t style = PS_SOLID;  // with end cap and join bits
        double width = 0;           // logical units
        bool cosmetic = true;       // one device pixel whatever the width
        COLORREF color = 0;
        std::vector<double> user;  // PS_USERSTYLE dash and gap lengths, logical units
    };
    struct Brush {
        uint32_t style = BS_SOLID;
        COLORREF color = 0;
        uint32_t hatch = 0;
        QImage pattern;
    };
    // A region is kept in device pixels.
    using Object = std::variant<std::monostate, Pen, Brush, LOGFONTW, QPainterPath>;

    explicit ImportDevice(const ImportFrame& frame);
    ImportDevice(const ImportDevice&) = delete;
    ImportDevice& operator=(const ImportDevice&) = delete;

    // The device point (x, y) becomes the picture's corner.
    void SetOrigin(QPointF origin);

    // Mapping.
    void SetMapMode(int mode);
    void SetWindowExt(double cx, double cy);
    void SetViewportExt(double cx, double cy);
    void SetWindowOrg(double x, double y);
    void SetViewportOrg(double x, double y);
    void OffsetWindowOrg(double dx, double dy);
    void OffsetViewportOrg(double dx, double dy);
    void ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
    void ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
    void SetWorldTransform(const QTransform& t);
    // mode: 1 identity, 2 t then the current one, 3 the current one then t, 4 set.
    void ModifyWorldTransform(const QTransform& t, uint32_t mode);
    // Logical units to the picture's device pixels.
    const QTransform& ToDevice() const;

    void Save();
    void Restore(int32_t level);

    // Objects. An index beyond the table's bound is refused.
    void Create(uint32_t index, Object object);
    // The lowest free index (the old-style metafile's rule).
    void CreateNext(Object object);
    void Select(uint32_t index);
    void Delete(uint32_t index);
    const Object* Find(uint32_t index) const;

    // Settings.
    void SetBkMode(int mode);
    void SetBkColor(COLORREF color) { state_.bkColor = color & 0xFFFFFF; }
    void SetTextColor(COLORREF color) { state_.textColor = color & 0xFFFFFF; }
    void SetTextAlign(uint32_t align) { state_.textAlign = align; }
    void SetPolyFillMode(int mode);
    void SetRop2(int rop2);
    void SetMiterLimit(double limit);
    void SetArcDirection(int direction) { state_.clockwise = direction == 2; }
    void SetTextCharExtra(int32_t extra) { state_.charExtra = extra; }
    uint8_t FontCharset() const { return state_.font.lfCharSet; }

    // Drawing, in logical units.
    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void Polyline(std::span<const QPointF> points);
    void PolylineTo(std::span<const QPointF> points);
    void PolyBezier(std::span<const QPointF> points);
    void PolyBezierTo(std::span<const QPointF> points);
    // Points with their kinds: 6 move, 2 line, 4 Bézier (three in a row); bit 1 closes.
    void PolyDraw(std::span<const QPointF> points, std::span<const uint8_t> kinds);
    void Polygon(std::span<const QPointF> points);
    void PolyPolygon(std::span<const QPointF> points, std::span<const uint32_t> counts);
    void PolyPolyline(std::span<const QPointF> points, std::span<const uint32_t> counts);
    void Rectangle(const QRectF& box);
    void RoundRect(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void Arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end);
    void AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void SetPixel(QPointF p, COLORREF color);

    // Paths.
    void BeginPath();
    void EndPath() { inPath_ = false; }
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    void FlattenPath();
    void WidenPath();
    void SelectClipPath(int mode);

    // Clipping.
    void IntersectClip(const QRectF& box);
    void ExcludeClip(const QRectF& box);
    void OffsetClip(QPointF logical);
    // region: device pixels; none with RGN_COPY removes the clip.
    void SelectClipRegion(const QPainterPath* region, int mode);
    // a combined with b (device pixels) by a region mode, within the picture's work budget.
    QPainterPath Combined(const QPainterPath& a, const QPainterPath& b, int mode);
    // A region's rectangles (device pixels) as one path, within the budget.
    QPainterPath RegionPath(std::span<const QRectF> rectangles);
    // Regions, in device pixels.
    void FillRegion(const QPainterPath& region, const Brush& brush);
    void FillRegion(const QPainterPath& region, uint32_t brushIndex);
    void FrameRegion(const QPainterPath& region, uint32_t brushIndex, QSizeF stroke);
    void PaintRegion(const QPainterPath& region);
    void InvertRegion(const QPainterPath& region);

    // Text; dx empty: the font's own advances.
    void Text(QPointF reference, uint32_t options, const QRectF* box, const QString& text,
              std::vector<int32_t> dx);

    // Images into the logical rectangle (x, y, width, height); rop is a raster operation.
    void Image(const QRectF& dest, const QImage& image, const QRect& source, uint32_t rop);
    // A raster operation without a source over the logical rectangle.
    void PatBlt(const QRectF& dest, uint32_t rop);
    // Gradients: a rectangle between two colours, horizontally or vertically.
    void GradientRect(QPointF a, QPointF b, QColor from, QColor to, bool vertical);
    void GradientTriangle(const QPointF (&p)[3], const QColor (&c)[3]);

    std::shared_ptr<const MetafileData> Finish();

  private:
    struct State {
        int mapMode = MM_TEXT;
        QPointF windowOrg, viewportOrg;
        QSizeF windowExt{1, 1}, viewportExt{1, 1};
        QTransform world;
        // The clip is clip moved by clipOffset; clipStored: clip's place among the picture's
        // clip paths once it is stored.
        std::optional<QPainterPath> clip;
        QPointF clipOffset;
        std::optional<uint32_t> clipStored;
        uint32_t clipId = 0;
        Pen pen;
        Brush brush;
        LOGFONTW font;
        int bkMode = OPAQUE;
        COLORREF bkColor = 0xFFFFFF, textColor = 0;
        uint32_t textAlign = 0;
        int fillMode = ALTERNATE;
        int rop2 = R2_COPYPEN;
        double miterLimit = 10;
        bool clockwise = false;
        int32_t charExtra = 0;
        QPointF current;  // logical
    };

    void Changed() { transformValid_ = false; }
    double Scale() const;
    QPointF Dev(QPointF logical) const { return ToDevice().map(logical); }
    DevicePen DevPen() const;
    DeviceBrush DevBrush(const Brush& brush) const;
    DeviceBackground Background() const;
    // Adds a figure to the open path, or draws it.
    void Figure(const QPainterPath& device, bool fill, bool stroke);
    void Emit(QPainterPath device, const DevicePen& pen, const DeviceBrush& brush);
    void Sync(int rop2);
    void SetClip(std::optional<QPainterPath> clip);
    // The clip in device pixels.
    std::optional<QPainterPath> Clip() const;
    // Charges the work of combining a with b by mode to the budget.
    void Charge(const QPainterPath& a, const QPainterPath& b, int mode);
    // The work of widening or of playing a path's elements, within the budget.
    void Worked(const QPainterPath& path);
    // Records shape, keeping its path within the budget.
    void Record(ShapeRecord shape);
    QPainterPath Everything() const;
    // A rectangle, rounded rectangle or ellipse in device pixels.
    QPainterPath BoxShape(const QRectF& box, QSizeF corner, bool ellipse) const;
    void Box(ShapeKind kind, const QRectF& box);
    QPainterPath ArcPath(ArcKind kind, const QRectF& box, QPointF start, QPointF end) const;
    // The "to" forms continue the open path's figure at the current position, or start a
    // drawn one there.
    QPainterPath Continue() const;
    void Continued(const QPainterPath& device);
    void Draw(const QPainterPath& device) { Figure(device, false, true); }
    // False once the picture's images would hold more pixels than any picture keeps.
    bool Budget(const QImage& image);

    ImportFrame frame_;
    MetafileRecorder recorder_;
    QPointF origin_;
    State state_;
    std::vector<State> saved_;
    std::map<uint32_t, Object> objects_;
    // CreateNext's slots: those below nextSlot_ were taken once, freedSlots_ are free again.
    uint32_t nextSlot_ = 0;
    std::set<uint32_t> freedSlots_;
    mutable QTransform transform_;
    mutable bool transformValid_ = false;
    bool inPath_ = false;
    QPainterPath path_;  // device pixels
    uint32_t clipSerial_ = 0;
    uint32_t emittedClip_ = 0;
    int emittedRop2_ = R2_COPYPEN;
    int64_t imagePixels_ = 0;
    PictureBudget budget_;
};

}  // namespace qv
