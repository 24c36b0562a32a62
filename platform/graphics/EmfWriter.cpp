// Writes a picture as an enhanced metafile: the records are played onto a context whose
// surface turns every primitive into records in the reference device's pixels, so nested
// pictures and mappings come out flattened.

#include "platform/graphics/DeviceMath.h"
#include "platform/graphics/EmfFormat.h"
#include "platform/graphics/EmfRecords.h"
#include "platform/graphics/PaintTarget.h"

#include <cmath>
#include <optional>

namespace qv {
namespace {

using namespace emf;

// Alpha has no place in a COLORREF and is dropped.
COLORREF RefOf(const QColor& c) {
    return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}

// Remembers which pen, brush, font and text settings the written records have put in force, so
// each primitive adds state records only where something differs. The remembered values must match
// what a player would have at that point.
class EmfTarget final : public PaintTarget {
  public:
    // Object slots: 1 pen, 2 brush, 3 font.
    static constexpr uint32_t kPen = 1, kBrush = 2, kFont = 3, kHandles = 4;

    // Leaves one saved state in the stream from the start, so that the first SetClip has something
    // to restore.
    explicit EmfTarget(Writer& w) : w_(w) { Begin(EMR_SAVEDC, 8); }

    uint32_t Records() const { return records_; }

    // An intersect record can only narrow a clip, so a new one is set by returning to the
    // unclipped saved state, saving it again and intersecting once. A polygon is reduced to its
    // bounding rectangle.
    void SetClip(const std::optional<QPolygonF>& clip) override {
        std::optional<QRect> rect;
        if (clip) rect = clip->boundingRect().toRect();
        if (rect == clip_) return;
        clip_ = rect;
        Begin(EMR_RESTOREDC, 12);
        w_.I32(-1);
        Begin(EMR_SAVEDC, 8);
        // The restore also undid the selected objects and text settings, so the remembered ones no
        // longer hold.
        Forget();
        if (rect) {
            Begin(EMR_INTERSECTCLIPRECT, 24);
            w_.I32(rect->left());
            w_.I32(rect->top());
            // QRect::right() would be one pixel short: left 10 and width 5 give 14, while the
            // record's exclusive edge is 15.
            w_.I32(rect->left() + rect->width());
            w_.I32(rect->top() + rect->height());
        }
    }

    void Polyline(std::span<const QPointF> points, const DevicePen& pen,
                  const DeviceBackground& bk) override {
        // State must be settled before Begin, since its records would otherwise land inside the
        // polyline's own data.
        UsePen(pen);
        UseBackground(bk);
        const uint32_t n = static_cast<uint32_t>(points.size());
        // Type and size, bounds and count take 8 + 16 + 4 = 28 bytes, so three points make a
        // record of 52.
        Begin(EMR_POLYLINE, 28 + 8 * n);
        Bounds(QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect());
        w_.U32(n);
        for (const QPointF& p : points) {
            w_.I32(RoundToInt(p.x()));
            w_.I32(RoundToInt(p.y()));
        }
    }

    void Shape(ShapeKind kind, const QPolygonF& box, const DevicePen& pen, const DeviceBrush& brush,
               const DeviceBackground& bk) override {
        UsePen(pen);
        UseBrush(brush);
        UseBackground(bk);
        Begin(kind == ShapeKind::Rectangle ? EMR_RECTANGLE : EMR_ELLIPSE, 24);
        // For these records the rectangle is the shape itself, not merely its bounds.
        Bounds(box.boundingRect());
    }

    void Fill(const QPolygonF& box, const DeviceBrush& brush, const DeviceBackground& bk) override {
        UsePen(DevicePen{PS_NULL, QColor(), 0});
        UseBrush(brush);
        UseBackground(bk);
        Begin(EMR_RECTANGLE, 24);
        Bounds(box.boundingRect(), 1);  // without a pen a rectangle fills one pixel less
    }

    // The record has no transform, so scale and rotation are folded into the font's height, width
    // and angle, and only the reference point is mapped.
    void Text(const DeviceText& run) override {
        const QTransform& t = run.transform;
        // The square root of the area factor gives one scale for both axes: 2 across and 8 down
        // become 4. A pure rotation leaves 1, and abs covers mirroring.
        const double scale = std::sqrt(std::abs(t.determinant()));
        const FontInstance& font = *run.font;
        LOGFONTW lf = font.LogFont();
        const double em = font.EmPixels() * scale;
        // The sign selects the meaning and is kept: negative is the em height, positive the cell
        // height, and zero stays zero for the default.
        if (lf.lfHeight < 0) {
            lf.lfHeight = -std::max(1, RoundToInt(em));
        } else if (lf.lfHeight > 0) {
            const FontFace& face = font.Face();
            // Turns the em into a cell height: 20 pixels with ascent plus descent 2288 on a
            // 2048-unit em give 22.
            lf.lfHeight = std::max(
                1, RoundToInt(em * (face.WinAscent() + face.WinDescent()) / face.UnitsPerEm()));
        }
        if (lf.lfWidth != 0) lf.lfWidth = std::max(1, RoundToInt(font.AvgCharWidth() * scale));
        // Subtracting the mapped origin removes the translation and leaves the direction of the
        // baseline.
        const QPointF x = t.map(QPointF(1, 0)) - t.map(QPointF(0, 0));
        // Tenths of a degree, anticlockwise. Device y grows downwards, hence the minus: a baseline
        // running straight up gives 900, and one running down gives -900, which becomes 2700.
        int32_t angle = RoundToInt(std::atan2(-x.y(), x.x()) * 1800 / M_PI);
        if (angle < 0) angle += 3600;
        lf.lfEscapement = lf.lfOrientation = angle;
        UseFont(lf);
        SetValue(EMR_SETTEXTCOLOR, textColor_, RefOf(run.color));
        SetValue(EMR_SETTEXTALIGN, textAlign_, TA_BASELINE | TA_LEFT);
        // The background box is painted through ETO_OPAQUE, so the glyph cells must not fill
        // themselves as well.
        SetValue(EMR_SETBKMODE, bkMode_, TRANSPARENT);
        uint32_t options = 0;
        QRect box;
        if (run.opaqueBox) {
            options |= ETO_OPAQUE;
            box = run.opaqueBox->boundingRect().toRect();
            SetValue(EMR_SETBKCOLOR, bkColor_, RefOf(run.boxColor));
        }
        const uint32_t n = static_cast<uint32_t>(run.text.size());
        // Rounded up to four bytes, matching Pad4 below, so the advances start aligned: three
        // characters take 6 bytes and occupy 8, for a record of 76 + 8 + 12 = 96.
        const uint32_t stringBytes = (n * 2 + 3) & ~3u;
        const uint32_t size = 76 + stringBytes + 4 * n;
        Begin(EMR_EXTTEXTOUTW, size);
        Bounds(t.map(QPolygonF(QRectF(0, run.baseline - em,
                                      run.offsets.empty() ? 0 : run.offsets.back(), 2 * em)))
                   .boundingRect());
        w_.U32(1);  // GM_COMPATIBLE
        w_.F32(1);
        w_.F32(1);
        const QPointF reference = t.map(QPointF(0, run.baseline));
        w_.I32(RoundToInt(reference.x()));
        w_.I32(RoundToInt(reference.y()));
        w_.U32(n);
        w_.U32(76);
        w_.U32(options);
        // Without a box the default QRect has zero width and height, so all four edges are written
        // as 0.
        w_.I32(box.left());
        w_.I32(box.top());
        w_.I32(box.left() + box.width());
        w_.I32(box.top() + box.height());
        w_.U32(76 + stringBytes);
        w_.Raw(run.text.utf16(), n * 2);
        w_.Pad4();
        // Advances are differences of rounded positions, so rounding errors do not add up: offsets
        // 3.4, 6.8 and 10.2 give 3, 4 and 3, total 10, where rounding each advance would give 9.
        // The run needs one offset more than it has characters.
        int32_t done = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t next = RoundToInt(run.offsets[i + 1] * scale);
            w_.I32(next - done);
            done = next;
        }
    }

    void Image(const QImage& image, const QRect& source, const QPolygonF& target) override {
        if (target.size() < 3 || source.isEmpty()) return;
        // This format has four bytes a pixel and no row padding, stored blue first as a 32-bit
        // bitmap expects.
        const QImage part = image.copy(source).convertToFormat(QImage::Format_RGB32);
        const uint32_t stride = static_cast<uint32_t>(part.width()) * 4;
        const uint32_t bits = stride * static_cast<uint32_t>(part.height());
        Begin(EMR_STRETCHDIBITS, 80 + 40 + bits);
        Bounds(target.boundingRect());
        w_.I32(RoundToInt(target[0].x()));
        w_.I32(RoundToInt(target[0].y()));
        // The source starts at 0, 0 because the image has already been cut to it.
        w_.I32(0);
        w_.I32(0);
        w_.I32(part.width());
        w_.I32(part.height());
        w_.U32(80);
        w_.U32(40);
        w_.U32(120);
        w_.U32(bits);
        w_.U32(DIB_RGB_COLORS);
        w_.U32(SRCCOPY);
        // Corner 1 supplies the width and corner 2 the height; a mirrored target makes them
        // negative.
        w_.I32(RoundToInt(target[1].x() - target[0].x()));
        w_.I32(RoundToInt(target[2].y() - target[0].y()));
        BITMAPINFOHEADER h;
        h.biWidth = part.width();
        h.biHeight = part.height();
        h.biBitCount = 32;
        w_.Raw(&h, sizeof h);
        // The positive biHeight declares bottom-up rows, so the last one goes first.
        for (int y = part.height() - 1; y >= 0; --y) w_.Raw(part.constScanLine(y), stride);
    }

  private:
    // The size is written before the data, so callers must follow with exactly size - 8 bytes or a
    // reader loses its place.
    void Begin(uint32_t type, uint32_t size) {
        w_.U32(type);
        w_.U32(size);
        ++records_;
    }

    // A rectangle in whole pixels, its right and bottom edges moved out by grow.
    void Bounds(const QRectF& r, int grow = 0) {
        w_.I32(RoundToInt(r.left()));
        w_.I32(RoundToInt(r.top()));
        w_.I32(RoundToInt(r.right()) + grow);
        w_.I32(RoundToInt(r.bottom()) + grow);
    }

    void Forget() {
        pen_.reset();
        brush_.reset();
        font_.reset();
        bkMode_.reset();
        bkColor_.reset();
        textColor_.reset();
        textAlign_.reset();
    }

    // An empty optional equals no value, so the first use after Forget always writes a record.
    void SetValue(uint32_t type, std::optional<uint32_t>& current, uint32_t value) {
        if (current == value) return;
        current = value;
        Begin(type, 12);
        w_.U32(value);
    }

    void UseBackground(const DeviceBackground& bk) {
        SetValue(EMR_SETBKMODE, bkMode_, bk.opaque ? OPAQUE : TRANSPARENT);
        if (bk.opaque) SetValue(EMR_SETBKCOLOR, bkColor_, RefOf(bk.color));
    }

    // The slot's object must be deselected first, which is why callers select a stock object
    // before this.
    void Replace(uint32_t slot) {
        Begin(EMR_DELETEOBJECT, 12);
        w_.U32(slot);
    }

    void Select(uint32_t slot) {
        Begin(EMR_SELECTOBJECT, 12);
        w_.U32(slot);
    }

    void UsePen(const DevicePen& pen) {
        // Widths up to 1 are written as 0, the pen that stays one pixel wide under any mapping.
        const LOGPEN lp{
            pen.style, {RoundToInt(pen.width <= 1 ? 0 : pen.width), 0}, RefOf(pen.color)};
        if (pen_ && std::memcmp(&*pen_, &lp, sizeof lp) == 0) return;
        if (pen_) {
            Select(kStockObject | BLACK_PEN);
            Replace(kPen);
        }
        pen_ = lp;
        Begin(EMR_CREATEPEN, 28);
        w_.U32(kPen);
        w_.U32(lp.lopnStyle);
        w_.I32(lp.lopnWidth.x);
        w_.I32(0);
        w_.U32(lp.lopnColor);
        Select(kPen);
    }

    void UseBrush(const DeviceBrush& brush) {
        const LOGBRUSH lb{brush.style, RefOf(brush.color), brush.hatch};
        if (brush_ && brush_->lbStyle == lb.lbStyle && brush_->lbColor == lb.lbColor &&
            brush_->lbHatch == lb.lbHatch)
            return;
        if (brush_) {
            Select(kStockObject | WHITE_BRUSH);
            Replace(kBrush);
        }
        brush_ = lb;
        Begin(EMR_CREATEBRUSHINDIRECT, 24);
        w_.U32(kBrush);
        w_.U32(lb.lbStyle);
        w_.U32(lb.lbColor);
        w_.U32(static_cast<uint32_t>(lb.lbHatch));
        Select(kBrush);
    }

    void UseFont(const LOGFONTW& lf) {
        if (font_ && std::memcmp(&*font_, &lf, sizeof lf) == 0) return;
        if (font_) {
            Select(kStockObject | SYSTEM_FONT);
            Replace(kFont);
        }
        font_ = lf;
        // Type and size, slot and the 92-byte structure: 8 + 4 + 92 = 104.
        Begin(EMR_EXTCREATEFONTINDIRECTW, 104);
        w_.U32(kFont);
        w_.Raw(&lf, sizeof lf);
        Select(kFont);
    }

    Writer& w_;
    uint32_t records_ = 0;
    std::optional<QRect> clip_;
    std::optional<LOGPEN> pen_;
    std::optional<LOGBRUSH> brush_;
    std::optional<LOGFONTW> font_;
    std::optional<uint32_t> bkMode_, bkColor_, textColor_, textAlign_;
};

}  // namespace

// The header needs totals known only at the end, so zeros hold its place while the picture plays
// and the finished header is copied over them.
QByteArray WriteEmf(const MetafileData& data) {
    Writer w;
    w.Raw(std::string(kHeaderSize, '\0').data(), kHeaderSize);
    EmfTarget* target = nullptr;
    {
        auto owned = std::make_unique<EmfTarget>(w);
        // The DC takes over the target, so this pointer is used only inside the block where the DC
        // lives.
        target = owned.get();
        DC dc(data.reference, std::move(owned), nullptr);
        PlayMetafileData(dc, data, RECT{0, 0, data.pixelWidth, data.pixelHeight});
        const uint32_t records = target->Records() + 2;  // with the header and the end
        // The end record has no palette and repeats its own size, 20, in its last field.
        w.U32(EMR_EOF);
        w.U32(20);
        w.U32(0);
        w.U32(16);
        w.U32(20);
        const DeviceCaps& caps = data.reference;
        Writer h;
        h.U32(EMR_HEADER);
        h.U32(kHeaderSize);
        h.I32(0);
        h.I32(0);
        // Bounds and frame are inclusive, so a width of 100 is written as 99. ReadEmf adds the one
        // back to the frame.
        h.I32(std::max(0, data.pixelWidth - 1));
        h.I32(std::max(0, data.pixelHeight - 1));
        h.I32(0);
        h.I32(0);
        h.I32(std::max(0, data.mmWidth - 1));
        h.I32(std::max(0, data.mmHeight - 1));
        h.U32(kSignature);
        h.U32(0x10000);
        // Taken after the end record was written, so it covers the whole file, header included.
        h.U32(static_cast<uint32_t>(w.Size()));
        h.U32(records);
        // Slot 0 is reserved by the format, so the count is one more than the three slots in use.
        h.U16(EmfTarget::kHandles);
        h.U16(0);
        h.U32(0);
        h.U32(0);
        h.U32(0);
        // Reference device: its pixels and its size in millimetres.
        const int32_t widthPx = caps.HorzRes > 0 ? caps.HorzRes : data.pixelWidth;
        const int32_t heightPx = caps.VertRes > 0 ? caps.VertRes : data.pixelHeight;
        h.I32(widthPx);
        h.I32(heightPx);
        h.I32(RoundToInt(widthPx * 25.4 / std::max(1, caps.LogPixelsX)));
        h.I32(RoundToInt(heightPx * 25.4 / std::max(1, caps.LogPixelsY)));
        h.U32(0);
        h.U32(0);
        h.U32(0);
        // The same size in micrometres, which ReadEmf prefers: 1920 pixels at 96 dpi give 508000
        // here and 508 in the millimetre field.
        h.I32(RoundToInt(widthPx * 25400.0 / std::max(1, caps.LogPixelsX)));
        h.I32(RoundToInt(heightPx * 25400.0 / std::max(1, caps.LogPixelsY)));
        std::memcpy(w.Bytes().data(), h.Bytes().constData(), kHeaderSize);
    }
    return w.Bytes();
}

}  // namespace qv
