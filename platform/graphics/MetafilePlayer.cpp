/*
 * Plays a recorded picture into a rectangle of a context. Play saves the context, fits the
 * picture's pixel frame to the rectangle, sends the records in order through Dispatch and restores
 * the context. Records refer to objects, points, text, bitmaps and nested pictures by index into
 * the stores of the same MetafileData, and an index outside its store skips the record. Nested
 * pictures come back into Play, with a count per thread limiting the depth.
 */
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/MetafileData.h"

#include <QTransform>

namespace qv {

// Replays records onto a context; a friend of DC for the playback frame and shared objects.
class MetafilePlayer {
  public:
    static void Play(DC& dc, const MetafileData& data, const RECT& rect) {
        // The frame below divides by both sizes.
        if (data.pixelWidth <= 0 || data.pixelHeight <= 0) return;
        // Counted before the test, so 64 levels play and the 65th returns; the destructor takes
        // the count back on that path too.
        const Nesting nesting;
        if (Depth() > 64) return;  // a picture can only nest copies of older ones; stay bounded
        // Marks the level that records may not restore below and that the end of playback returns
        // to.
        const int base = dc.SaveDC();
        // Both corners must be mapped before any record runs, since records change the mapping.
        const QPointF a = dc.ToTarget(QPointF(rect.left, rect.top));
        const QPointF b = dc.ToTarget(QPointF(rect.right, rect.bottom));
        // Sends pixel (0, 0) to a and (pixelWidth, pixelHeight) to b. With a.x 100, b.x 300 and a
        // width of 400 the scale is 0.5, so pixel 200 lands at 200. A rectangle with swapped edges
        // gives a negative scale and mirrors the picture.
        const QTransform frame((b.x() - a.x()) / data.pixelWidth, 0, 0,
                               (b.y() - a.y()) / data.pixelHeight, a.x(), a.y());
        dc.BeginPlayback(frame);
        for (const Record& r : data.records) Dispatch(dc, data, r, base);
        dc.RestoreDC(base);
    }

  private:
    static int& Depth() {
        static thread_local int depth = 0;
        return depth;
    }

    // Counts the pictures being played on this thread, also when one is left by an exception.
    struct Nesting {
        Nesting() { ++Depth(); }
        ~Nesting() { --Depth(); }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    };

    static void Dispatch(DC& dc, const MetafileData& data, const Record& r, int base) {
        // The meaning of a to d and ref depends on the op. There is no default, so an op without a
        // case has no effect.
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
                // Lets a picture undo only its own saves: with base 3 and depth 4, -1 is carried
                // out, but -2 would reach the caller's states and is ignored.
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
                if (r.ref < data.objects.size()) dc.SelectShared(data.objects[r.ref]);
                break;
            case RecordOp::MoveTo:
                dc.MoveTo(r.a, r.b);
                break;
            case RecordOp::LineTo:
                dc.LineTo(r.a, r.b);
                break;
            case RecordOp::Polyline:
                // Testing ref first keeps the subtraction from wrapping. A negative count turns
                // into a huge size_t and fails as well. With 10 points and ref 8, a count of 2
                // passes and 3 does not.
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
                // One offset serves both stores, as text and advances run in parallel: character i
                // of the run has advance i of the span.
                if (r.ref < data.runs.size()) {
                    const TextRun& run = data.runs[r.ref];
                    const QStringView text(data.text.data() + run.textOffset, run.length);
                    dc.PaintText(r.a, r.b, run.options, run.hasRect ? &run.rect : nullptr, text,
                                 std::span<const int32_t>(data.advances.data() + run.textOffset,
                                                          run.length));
                }
                break;
            case RecordOp::Bitmap:
                if (r.ref < data.bitmaps.size())
                    dc.DrawBitmap(r.a, r.b, r.c, r.d, data.bitmaps[r.ref].image,
                                  data.bitmaps[r.ref].source);
                break;
            case RecordOp::Play:
                // The rectangle is mapped by the context as the records so far have left it, so
                // the inner picture is placed within the outer one's frame. A null entry is
                // skipped.
                if (r.ref < data.nested.size() && data.nested[r.ref])
                    Play(dc, *data.nested[r.ref], RECT{r.a, r.b, r.c, r.d});
                break;
        }
    }
};

void PlayMetafileData(DC& dc, const MetafileData& data, const RECT& rect) {
    MetafilePlayer::Play(dc, data, rect);
}

}  // namespace qv
