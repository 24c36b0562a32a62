// Plays a record list onto a device context: the records of the context's own calls through
// the context, the device-pixel records of pictures read from files straight onto its surface.

#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/fonts/GlyphLayout_p.h"
#include "platform/graphics/metafiles/MetafileData_p.h"

#include <QTransform>

#include <cmath>

namespace qv {

// Replays records onto a context; a friend of DC for the playback frame and shared objects.
class MetafilePlayer {
  public:
    static void Play(DC& dc, const MetafileData& data, const RECT& rect, PlayedEdges edges) {
        if (data.pixelWidth <= 0 || data.pixelHeight <= 0) return;
        // Counted before the test below, so the depth includes this call; the destructor takes it
        // off again on every return.
        const Nesting nesting;
        if (Depth() > 64) return;  // a picture can only nest copies of older ones; stay bounded
        // The level to return to. RestoreDC(base) at the end also drops levels the records saved
        // and never restored.
        const int base = dc.SaveDC();
        const QPointF a = dc.ToTarget(QPointF(rect.left, rect.top));
        const QPointF b = dc.ToTarget(QPointF(rect.right, rect.bottom));
        // Scales and moves the picture's pixels onto the rectangle. For target corners (100, 50)
        // and (300, 150) and a 400 by 200 picture, the scale is 0.5 and pixel (400, 200) lands on
        // (300, 150).
        const QTransform frame((b.x() - a.x()) / data.pixelWidth, 0, 0,
                               (b.y() - a.y()) / data.pixelHeight, a.x(), a.y());
        dc.BeginPlayback(frame, PixelAspectOf(data.reference));
        // The context's clip is copied here, so clip records dispatched during playback do not
        // change outer.
        Surface surface{dc.target_.get(), frame, PixelAspectOf(dc.caps_), dc.state_.clip};
        surface.onGrid = edges == PlayedEdges::OnGrid;
        for (const Record& r : data.records) {
            // The order of RecordOp matters: Shape and the values after it are device-pixel
            // records, those before it are calls on the context. A new operation must be placed on
            // the right side.
            if (r.op >= RecordOp::Shape) {
                // Without a target the device-pixel records are skipped, while the context's own
                // calls are still replayed.
                if (surface.target) PlayDevice(surface, data, r);
            } else {
                Dispatch(dc, data, r, base, edges);
            }
        }
        // Rop2 records go straight to the target without passing through the context, so the mode
        // is put back here by hand.
        if (surface.target && surface.rop2 != R2_COPYPEN) surface.target->SetRop2(R2_COPYPEN);
        dc.RestoreDC(base);
    }

  private:
    // Where the device-pixel records go: frame maps the picture's pixels to target units;
    // outer is the context's own clip.
    struct Surface {
        // Borrowed from the context and null when it has none; Play tests it before any method
        // here uses it.
        PaintTarget* target;
        QTransform frame;
        double pixelAspect;  // of the target's units
        std::optional<QRectF> outer;
        // Empty means that no clip is set. PlayText reads it to put the clip back after a boxed
        // text.
        std::optional<QPainterPath> clip = std::nullopt;  // target units, with the outer clip
        bool onGrid = true;
        int rop2 = R2_COPYPEN;

        // Picture pixels in target units, on a grid of 2^-24 when onGrid: an edge a picture
        // puts on a pixel's boundary stays there when the rounding of a file's mapping puts
        // it a hair beside it.
        QPolygonF Map(const QPolygonF& picture) const {
            QPolygonF polygon = frame.map(picture);
            if (onGrid)
                for (QPointF& p : polygon) p = QPointF(OnGrid(p.x()), OnGrid(p.y()));
            return polygon;
        }
        QPainterPath Map(const QPainterPath& picture) const {
            QPainterPath path = frame.map(picture);
            if (onGrid) {
                // Elements are moved in place, which keeps their kinds and order; the control
                // points of curves are rounded too.
                for (int i = 0; i < path.elementCount(); ++i) {
                    const QPainterPath::Element e = path.elementAt(i);
                    path.setElementPositionAt(i, OnGrid(e.x), OnGrid(e.y));
                }
            }
            return path;
        }
        // Scales up by 2^24, rounds to a whole number and scales back. 9.99999999 becomes
        // 167772159.83, rounds to 167772160 and returns as exactly 10.
        static double OnGrid(double v) { return std::ldexp(std::round(std::ldexp(v, 24)), -24); }

        // Replaces the picture's clip instead of narrowing it further: each new path is
        // intersected with outer alone, not with the clip before it.
        void Clip(const std::optional<QPainterPath>& device) {
            if (!device && !outer) {
                clip.reset();
                target->SetClip(std::nullopt);
                return;
            }
            QPainterPath path = device ? Map(*device) : QPainterPath();
            if (outer) {
                QPainterPath box;
                box.addRect(*outer);
                // With no path from the picture, the context's clip still applies and becomes the
                // whole clip.
                path = device ? path.intersected(box) : box;
            }
            clip = path;
            target->SetClipPath(path);
        }
    };

    static void PlayDevice(Surface& s, const MetafileData& data, const Record& r) {
        // A pen has a single width, so it is scaled by the geometric mean of both axes. Stretching
        // by 0.5 and 2 leaves it unchanged; 0.5 on both axes turns a width of 10 into 5.
        const double scale = std::sqrt(std::abs(s.frame.determinant()));
        switch (r.op) {
            case RecordOp::Shape:
                if (r.ref < data.shapes.size()) {
                    const ShapeRecord& shape = data.shapes[r.ref];
                    // A copy, because the picture's data is const and may be played again at
                    // another size.
                    DevicePen pen = shape.pen;
                    pen.width *= scale;
                    // With a kind the geometry is in shape.box, otherwise in shape.path.
                    if (shape.kind) {
                        s.target->Shape(*shape.kind, s.Map(shape.box), pen, shape.brush,
                                        shape.background);
                    } else {
                        s.target->Path(s.Map(shape.path), pen, shape.brush, shape.background);
                    }
                }
                break;
            case RecordOp::ClipPath:
                // Zero in a removes the picture's clip. Otherwise ref names a stored path, and one
                // that cannot be found leaves the current clip in force.
                if (r.a == 0) {
                    s.Clip(std::nullopt);
                } else if (const auto clip = data.Clip(r.ref)) {
                    s.Clip(clip);
                }
                break;
            case RecordOp::Rop2:
                // Kept so that Play knows at the end whether the target's mode has to be reset.
                s.rop2 = r.a;
                s.target->SetRop2(r.a);
                break;
            case RecordOp::PlacedImage:
                if (r.ref < data.placedImages.size()) {
                    const PlacedImage& image = data.placedImages[r.ref];
                    s.target->Image(image.image, image.source, s.Map(image.corners));
                }
                break;
            case RecordOp::PlacedText:
                if (r.ref < data.placedTexts.size()) PlayText(s, data, data.placedTexts[r.ref]);
                break;
            default:
                break;
        }
    }

    static void PlayText(Surface& s, const MetafileData& data, const PlacedText& text) {
        // The offset is tested first so that the subtraction cannot wrap, and no sum is formed
        // that could overflow. With 12 units stored, offset 10 and length 5, 5 exceeds the 2
        // remaining and the text is skipped.
        if (text.textOffset > data.text.size() || text.length > data.text.size() - text.textOffset)
            return;
        const QStringView units(data.text.data() + text.textOffset, text.length);
        DeviceText run =
            PlacedRun(text, units, data.runs.Advances(text.run), s.frame, s.pixelAspect);
        // Returns before the clip is touched, so there is nothing to undo.
        if (!run.font) return;
        // The box holds for this run only: it narrows the target's clip but not s.clip, from which
        // the clip is restored after drawing.
        if (text.clipBox) {
            QPainterPath box;
            box.addPolygon(s.frame.map(*text.clipBox));
            box.closeSubpath();
            s.target->SetClipPath(s.clip ? s.clip->intersected(box) : box);
        }
        s.target->Text(run);
        if (text.clipBox) {
            if (s.clip) {
                s.target->SetClipPath(*s.clip);
            } else {
                s.target->SetClip(std::nullopt);
            }
        }
    }

    static int& Depth() {
        // One counter per thread, so pictures played at the same time on different threads do not
        // use up each other's depth.
        static thread_local int depth = 0;
        return depth;
    }

    // Counts the pictures being played on this thread, also when one is left by an exception.
    struct Nesting {
        Nesting() { ++Depth(); }
        ~Nesting() { --Depth(); }
        // A copy would lower the counter a second time when destroyed.
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    };

    static void Dispatch(DC& dc, const MetafileData& data, const Record& r, int base,
                         PlayedEdges edges) {
        switch (r.op) {
            case RecordOp::SetMapMode:
                dc.SetMapMode(r.a);
                break;
            case RecordOp::SetWindowExt:
                dc.SetWindowExt(r.a, r.b);
                break;
            case RecordOp::SetViewportExt:
                dc.SetViewportExt(r.a, r.b);
                break;
            case RecordOp::SetWindowOrg:
                dc.SetWindowOrg(r.a, r.b);
                break;
            case RecordOp::SetViewportOrg:
                dc.SetViewportOrg(r.a, r.b);
                break;
            case RecordOp::SaveDC:
                dc.SaveDC();
                break;
            case RecordOp::RestoreDC: {
                const int depth = static_cast<int>(dc.saved_.size());
                // Keeps a record from popping the level Play saved, or an older one of the
                // caller's. With base 3 and 4 levels saved, -1 gives 3 and is allowed, -2 gives 2
                // and is ignored. Positive levels are ignored too.
                if (r.a < 0 && depth + r.a >= base) dc.RestoreDC(r.a);
                break;
            }
            case RecordOp::IntersectClip:
                dc.IntersectClipRect(r.a, r.b, r.c, r.d);
                break;
            case RecordOp::SetBkMode:
                dc.SetBkMode(r.a);
                break;
            case RecordOp::SetBkColor:
                dc.SetBkColor(static_cast<COLORREF>(r.a));
                break;
            case RecordOp::SetTextColor:
                dc.SetTextColor(static_cast<COLORREF>(r.a));
                break;
            case RecordOp::SetTextAlign:
                dc.SetTextAlign(static_cast<uint32_t>(r.a));
                break;
            case RecordOp::SelectObject:
                // Selects the object the picture holds, so no handle is looked up.
                if (r.ref < data.objects.size()) dc.SelectShared(data.objects[r.ref]);
                break;
            case RecordOp::MoveTo:
                dc.MoveTo(r.a, r.b);
                break;
            case RecordOp::LineTo:
                dc.LineTo(r.a, r.b);
                break;
            case RecordOp::Polyline:
                // The first test keeps the subtraction from wrapping. A negative count becomes a
                // huge size_t in the cast and fails the second test.
                if (r.ref <= data.points.size() &&
                    static_cast<size_t>(r.a) <= data.points.size() - r.ref)
                    dc.Polyline(std::span<const POINT>(data.points.data() + r.ref,
                                                       static_cast<size_t>(r.a)));
                break;
            case RecordOp::Rectangle:
                dc.Rectangle(r.a, r.b, r.c, r.d);
                break;
            case RecordOp::Ellipse:
                dc.Ellipse(r.a, r.b, r.c, r.d);
                break;
            case RecordOp::FillRect:
            case RecordOp::FrameRect:
                if (r.ref < data.objects.size()) {
                    // Through the shared object: its handle may be long deleted.
                    dc.FillOrFrame(r.op == RecordOp::FrameRect, RECT{r.a, r.b, r.c, r.d},
                                   data.objects[r.ref]);
                }
                break;
            case RecordOp::Text:
                if (data.runs.Holds(r.ref)) {
                    const TextRun run = data.runs[r.ref];
                    // The break leaves the switch, so a run outside the stored text skips just
                    // this record.
                    if (run.textOffset > data.text.size() ||
                        run.length > data.text.size() - run.textOffset)
                        break;
                    const QStringView text(data.text.data() + run.textOffset, run.length);
                    // A null rectangle tells PaintText that the run was recorded without one.
                    dc.PaintText(r.a, r.b, run.options, run.hasRect ? &run.rect : nullptr, text,
                                 data.runs.Advances(r.ref));
                }
                break;
            case RecordOp::Bitmap:
                if (r.ref < data.bitmaps.size())
                    dc.DrawBitmap(r.a, r.b, r.c, r.d, data.bitmaps[r.ref].image,
                                  data.bitmaps[r.ref].source);
                break;
            case RecordOp::Play:
                // Recursion with the same edges. The rectangle is in the context's current logical
                // units, since Play maps it with ToTarget, and the nested picture gets its own
                // saved level. A null entry is skipped.
                if (r.ref < data.nested.size() && data.nested[r.ref])
                    Play(dc, *data.nested[r.ref], RECT{r.a, r.b, r.c, r.d}, edges);
                break;
            default:
                break;
        }
    }
};

void PlayMetafileData(DC& dc, const MetafileData& data, const RECT& rect, PlayedEdges edges) {
    MetafilePlayer::Play(dc, data, rect, edges);
}

}  // namespace qv
