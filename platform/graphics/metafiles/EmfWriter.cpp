// Writes a picture as an enhanced metafile: the records are played onto a context whose
// surface turns every primitive into records in fractions of the reference device's pixels,
// which the file's world transform scales back, so nested pictures and mappings come out
// flattened and keep their places between pixels when drawn larger. Text is written so that
// readers without our font machinery draw what we draw: real family names, and the upright
// characters of vertical writing one by one, standing as they stand here.

#include "platform/core/Exception.h"
#include "platform/graphics/dc/DeviceMath_p.h"
#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/metafiles/EmfFormat_p.h"
#include "platform/graphics/metafiles/EmfRecords_p.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

namespace qv {
namespace {

using namespace emf;

// Alpha is dropped, since a COLORREF carries red, green and blue alone.
COLORREF RefOf(const QColor& c) {
    return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}

// Where a text record puts its text: the font's height and width, the reference point,
// every character's end along the baseline from it and the opaque box's edges (left, top,
// right, bottom; zero without a box).
struct TextPlacement {
    QString text;
    int32_t height = 0, width = 0;
    int32_t x = 0, y = 0;
    std::vector<int32_t> ends;
    std::array<int32_t, 4> box{};
};

// A rectangle's edges (left, top, right, bottom) on whole pixels, rounded as QRectF::toRect
// rounds them but held within a record's range.
std::array<int32_t, 4> EdgesOf(const QRectF& r) {
    const int32_t left = RoundToInt(r.x()), top = RoundToInt(r.y());
    const int32_t width = RoundToInt(r.width() + (r.x() - left) / 2);
    const int32_t height = RoundToInt(r.height() + (r.y() - top) / 2);
    return {left, top, Saturate(int64_t{left} + width), Saturate(int64_t{top} + height)};
}

class EmfTarget final : public PaintTarget {
  public:
    // Object slots: 1 pen, 2 brush, 3 font.
    static constexpr uint32_t kPen = 1, kBrush = 2, kFont = 3, kHandles = 4;

    // unit: target units per pixel of the picture's device, which the world transform scales
    // back. The frame is picture pixels there and file pixels on the file's device; where they
    // differ, the file's mapping takes the one to the other, exactly as the frame does.
    // Drawn at the picture's size, text stands on whole pixels; a finer pass keeps each text
    // on the pixels a whole-pixel pass found (wholePlacements), moved the least. limit: the
    // bytes the file may take.
    EmfTarget(Writer& w, int32_t unit, SIZE picture, SIZE file,
              std::span<const TextPlacement> wholePlacements, qsizetype limit)
        : w_(w),
          unit_(unit),
          toPage_(QTransform::fromScale(static_cast<double>(file.cx) / picture.cx,
                                        static_cast<double>(file.cy) / picture.cy)),
          whole_(wholePlacements),
          limit_(limit) {
        if (picture.cx != file.cx || picture.cy != file.cy) {
            Begin(EMR_SETMAPMODE, 12);
            w_.U32(MM_ANISOTROPIC);
            Begin(EMR_SETWINDOWEXTEX, 16);
            w_.I32(picture.cx);
            w_.I32(picture.cy);
            Begin(EMR_SETVIEWPORTEXTEX, 16);
            w_.I32(file.cx);
            w_.I32(file.cy);
        }
        World(QTransform());
        Begin(EMR_SAVEDC, 8);
    }

    uint32_t Records() const { return records_; }
    const std::vector<TextPlacement>& Placements() const { return placements_; }

    void SetClip(const std::optional<QPolygonF>& clip) override {
        std::optional<std::array<int32_t, 4>> rect;
        if (clip) rect = EdgesOf(clip->boundingRect());
        if (rect == clip_ && !pathClip_) return;
        clip_ = rect;
        Reset();
        if (rect) {
            Begin(EMR_INTERSECTCLIPRECT, 24);
            for (int32_t edge : *rect) w_.I32(edge);
        }
    }

    void SetClipPath(const QPainterPath& clip) override {
        clip_.reset();
        Reset();
        // Has to follow Reset, which clears the flag.
        pathClip_ = true;
        // Written after Reset, which forgets the mode, and before the path is selected, since the
        // mode in force then decides what lies inside.
        SetValue(EMR_SETPOLYFILLMODE, fillMode_,
                 clip.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
        WritePath(clip);
        Begin(EMR_SELECTCLIPPATH, 12);
        w_.U32(RGN_COPY);
    }

    void SetRop2(int rop2) override { SetValue(EMR_SETROP2, rop2_, static_cast<uint32_t>(rop2)); }

    void Path(const QPainterPath& path, const DevicePen& pen, const DeviceBrush& brush,
              const DeviceBackground& bk) override {
        if (pen.IsNull() && brush.IsNull()) return;
        UsePen(pen);
        UseBrush(brush);
        UseBackground(bk);
        SetValue(EMR_SETPOLYFILLMODE, fillMode_,
                 path.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
        WritePath(path);
        const uint32_t type = pen.IsNull()     ? EMR_FILLPATH
                              : brush.IsNull() ? EMR_STROKEPATH
                                               : EMR_STROKEANDFILLPATH;
        // A thin pen's dashes are in pixels when it draws: the path, kept in the device's
        // pixels once recorded, is drawn without the finer units or the file's mapping.
        const bool pixelDashes = ThinDashes(pen);
        if (pixelDashes) WriteWorld(toPage_.inverted());
        Begin(type, 24);
        Bounds(path.boundingRect());
        if (pixelDashes) World(QTransform());
    }

    void Polyline(std::span<const QPointF> points, const DevicePen& pen,
                  const DeviceBackground& bk) override {
        if (ThinDashes(pen) && !points.empty()) {
            QPainterPath path(points.front());
            for (const QPointF& p : points.subspan(1)) path.lineTo(p);
            DeviceBrush none;
            none.style = BS_NULL;
            Path(path, pen, none, bk);
            return;
        }
        UsePen(pen);
        UseBackground(bk);
        const uint32_t n = static_cast<uint32_t>(points.size());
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
        // A reader ends the shape a file pixel before its right and bottom edges, where the
        // picture ended it a pixel of its own before them.
        Box(box.boundingRect(), FilePixel() - QSizeF(unit_, unit_));
    }

    void Fill(const QPolygonF& box, const DeviceBrush& brush, const DeviceBackground& bk) override {
        DevicePen none;
        none.style = PS_NULL;
        UsePen(none);
        UseBrush(brush);
        UseBackground(bk);
        Begin(EMR_RECTANGLE, 24);
        // Without a pen a rectangle fills one file pixel less.
        Box(box.boundingRect(), FilePixel());
    }

    void Text(const DeviceText& run) override {
        const QTransform& t = run.transform;
        const double scale = AlongBaseline(t);
        const FontInstance& font = *run.font;
        if (run.opaqueBox && font.Vertical()) {
            // One box behind the column; the characters follow one by one.
            Fill(*run.opaqueBox, DeviceBrush{BS_SOLID, run.boxColor, 0, {}},
                 DeviceBackground{false, QColor()});
        }
        if (font.Vertical()) {
            VerticalText(run, scale);
            return;
        }
        std::vector<int32_t> ends(static_cast<size_t>(run.text.size()));
        for (size_t i = 0; i < ends.size(); ++i) ends[i] = RoundToInt(run.offsets[i + 1] * scale);
        const QPointF x = t.map(QPointF(1, 0)) - t.map(QPointF(0, 0));
        std::optional<QRectF> box;
        if (run.opaqueBox) box = run.opaqueBox->boundingRect();
        const double length = run.offsets.empty() ? 0 : run.offsets.back();
        WriteText(
            run, font.Face(), AngleOf(x), t.map(QPointF(0, run.baseline)), run.text, ends, box,
            t.map(QPolygonF(QRectF(0, run.baseline - font.EmPixels(), length, 2 * font.EmPixels())))
                .boundingRect());
    }

    void Image(const QImage& image, const QRect& source, const QPolygonF& target) override {
        if (target.size() < 3 || source.isEmpty()) return;
        if (image.hasAlphaChannel()) {
            AlphaImage(image.copy(source).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                       target);
            return;
        }
        const QImage part = image.copy(source).convertToFormat(QImage::Format_RGB32);
        const auto placing = Placing(target, part.width(), part.height());
        if (!placing) return;
        const uint32_t stride = static_cast<uint32_t>(part.width()) * 4;
        const uint32_t bits = stride * static_cast<uint32_t>(part.height());
        World(*placing);
        Begin(EMR_STRETCHDIBITS, 80 + 40 + bits);
        Bounds(target.boundingRect());
        w_.I32(0);
        w_.I32(0);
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
        w_.I32(part.width());
        w_.I32(part.height());
        WriteDib(part);
        World(QTransform());
    }

  private:
    // Device units per run unit along the baseline and across it; they differ on a device
    // whose pixels are not square.
    static double AlongBaseline(const QTransform& t) { return std::hypot(t.m11(), t.m12()); }
    static double AcrossBaseline(const QTransform& t) { return std::hypot(t.m21(), t.m22()); }

    static int32_t AngleOf(QPointF direction) {
        // Angles are in tenths of a degree, counterclockwise, from 0 to 3599. Device y grows
        // downwards, hence the minus: a baseline running straight down, (0, 1), gives -900 and
        // then 2700.
        int32_t angle = RoundToInt(std::atan2(-direction.y(), direction.x()) * 1800 / M_PI);
        if (angle < 0) angle += 3600;
        return angle;
    }

    // One EXTTEXTOUTW at reference (baseline, left) in face, its baseline at angle; ends:
    // where each character ends from the reference.
    void WriteText(const DeviceText& run, const FontFace& face, int32_t angle, QPointF reference,
                   QStringView text, std::vector<int32_t> ends, std::optional<QRectF> box,
                   const QRectF& bounds) {
        const FontInstance& font = *run.font;
        LOGFONTW lf = font.LogFont();
        const double em = font.EmPixels() * AcrossBaseline(run.transform);
        if (lf.lfHeight < 0) {
            lf.lfHeight = -std::max(1, RoundToInt(em));
        } else if (lf.lfHeight > 0) {
            lf.lfHeight = std::max(
                1, RoundToInt(em * (face.WinAscent() + face.WinDescent()) / face.UnitsPerEm()));
        }
        if (lf.lfWidth != 0)
            lf.lfWidth =
                std::max(1, RoundToInt(font.AvgCharWidth() * AlongBaseline(run.transform)));
        lf.lfEscapement = lf.lfOrientation = angle;
        // The family that draws here, a name any reader can find.
        std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
        const QString family = face.Family().left(LF_FACESIZE - 1);
        std::copy_n(family.utf16(), family.size(), lf.lfFaceName);
        std::array<int32_t, 4> edges{};
        if (box) edges = EdgesOf(*box);
        const TextPlacement& placed =
            Place(TextPlacement{text.toString(), lf.lfHeight, lf.lfWidth, RoundToInt(reference.x()),
                                RoundToInt(reference.y()), std::move(ends), edges});
        lf.lfHeight = placed.height;
        lf.lfWidth = placed.width;
        UseFont(lf);
        SetValue(EMR_SETTEXTCOLOR, textColor_, RefOf(run.color));
        SetValue(EMR_SETTEXTALIGN, textAlign_, TA_BASELINE | TA_LEFT);
        SetValue(EMR_SETBKMODE, bkMode_, TRANSPARENT);
        uint32_t options = 0;
        if (box) {
            options |= ETO_OPAQUE;
            SetValue(EMR_SETBKCOLOR, bkColor_, RefOf(run.boxColor));
        }
        const uint32_t n = static_cast<uint32_t>(text.size());
        const uint32_t stringBytes = (n * 2 + 3) & ~3u;
        const uint32_t size = 76 + stringBytes + 4 * n;
        Begin(EMR_EXTTEXTOUTW, size);
        Bounds(bounds);
        w_.U32(1);  // GM_COMPATIBLE
        w_.F32(1);
        w_.F32(1);
        w_.I32(placed.x);
        w_.I32(placed.y);
        w_.U32(n);
        w_.U32(76);
        w_.U32(options);
        for (int32_t edge : placed.box) w_.I32(edge);
        w_.U32(76 + stringBytes);
        w_.Raw(text.utf16(), n * 2);
        w_.Pad4();
        int32_t done = 0;
        for (int32_t end : placed.ends) {
            w_.I32(Saturate(int64_t{end} - done));
            done = end;
        }
    }

    // Keeps placed, on the whole-pixel placement of the same text if there is one.
    const TextPlacement& Place(TextPlacement placed) {
        const size_t i = placements_.size();
        if (i < whole_.size() && whole_[i].text == placed.text &&
            whole_[i].ends.size() == placed.ends.size()) {
            const TextPlacement& whole = whole_[i];
            placed.height = OnPixel(placed.height, whole.height);
            placed.width = OnPixel(placed.width, whole.width);
            placed.x = OnPixel(placed.x, whole.x);
            placed.y = OnPixel(placed.y, whole.y);
            for (size_t e = 0; e < placed.ends.size(); ++e)
                placed.ends[e] = OnPixel(placed.ends[e], whole.ends[e]);
            for (size_t e = 0; e < placed.box.size(); ++e)
                placed.box[e] = OnPixel(placed.box[e], whole.box[e]);
        }
        placements_.push_back(std::move(placed));
        return placements_.back();
    }

    // v (target units) moved the least so that it rounds to the pixel whole; a v beyond the
    // next pixel (a glyph too large to draw this finely) is that pixel's middle.
    int32_t OnPixel(int32_t v, int32_t whole) const {
        const auto pixel = [&](int64_t u) { return RoundToInt(static_cast<double>(u) / unit_); };
        const int64_t off = int64_t{pixel(v)} - whole;
        if (off == 0) return v;
        if (off < -1 || off > 1) return Saturate(int64_t{whole} * unit_);
        int64_t low = int64_t{whole} * unit_ - unit_ / 2, high = int64_t{whole} * unit_ + unit_ / 2;
        if (pixel(low) != whole) ++low;
        if (pixel(high) != whole) --high;
        return Saturate(std::clamp<int64_t>(v, low, high));
    }

    // A column of an "@" face: each character as its glyph stands here. A vertical form that
    // is the ordinary glyph moved (small kana, punctuation) is the ordinary character, moved;
    // one of another shape (brackets, long vowel mark) is the ordinary character turned.
    void VerticalText(const DeviceText& run, double scale) {
        const FontInstance& font = *run.font;
        const double ws = font.WidthScale() > 0 ? font.WidthScale() : 1;
        const double em = font.EmPixels();
        size_t g = 0;
        ForEachUnitRun(run, [&](qsizetype i, qsizetype units) {
            if (g >= run.glyphs.size()) return;
            const DeviceText::Glyph& glyph = run.glyphs[g++];
            const QStringView ch = run.text.mid(i, units);
            const FontFace& face = *glyph.face;
            const QRawFont& raw = font.RawFont(face);
            const double from = run.offsets[static_cast<size_t>(i)];
            const double to = run.offsets[static_cast<size_t>(i + units)];
            if (!glyph.upright) {
                const QTransform& t = run.transform;
                WriteText(run, face, AngleOf(t.map(QPointF(1, 0)) - t.map(QPointF(0, 0))),
                          OnWholePixels(t.map(QPointF(from, run.baseline))), ch,
                          {RoundToInt((to - from) * scale)}, std::nullopt,
                          t.map(QPolygonF(QRectF(from, run.baseline - em, to - from, 2 * em)))
                              .boundingRect());
                return;
            }
            // Upright space: origin at the cell's centre, x to the right of the page.
            const QTransform upright =
                QTransform().rotate(-90) * QTransform::fromScale(ws, 1) *
                QTransform::fromTranslate(glyph.position.x(), glyph.position.y()) * run.transform;
            const double cell = face.WinAscent() + face.WinDescent();
            const double a = cell > 0 ? em * face.WinAscent() / cell : em;
            const double d = em - a;
            const uint32_t plain = face.Glyph(ch.size() == 2 ? QChar::surrogateToUcs4(ch[0], ch[1])
                                                             : char32_t{ch[0].unicode()});
            const double plainAdvance = face.GlyphAdvance(plain) * em / face.UnitsPerEm();
            const double vertAdvance = face.GlyphAdvance(glyph.index) * em / face.UnitsPerEm();
            const QPointF vertOrigin(-vertAdvance / 2, (a - d) / 2);
            const QRectF vertBox = raw.boundingRect(glyph.index).translated(vertOrigin);
            const QRectF plainBox = raw.boundingRect(plain);
            const bool sameShape =
                glyph.index == plain || (std::abs(vertBox.width() - plainBox.width()) <= em / 10 &&
                                         std::abs(vertBox.height() - plainBox.height()) <= em / 10);
            const std::vector<int32_t> advance{RoundToInt(plainAdvance * scale)};
            const QRectF bounds =
                upright.map(QPolygonF(QRectF(-em, -em, 2 * em, 2 * em))).boundingRect();
            if (sameShape) {
                const QPointF origin = glyph.index == plain
                                           ? QPointF(-plainAdvance / 2, (a - d) / 2)
                                           : vertBox.center() - plainBox.center();
                WriteText(run, face, AngleOf(upright.map(QPointF(1, 0)) - upright.map(QPointF())),
                          OnWholePixels(upright.map(origin)), ch, advance, std::nullopt, bounds);
            } else {
                // Turned a quarter clockwise: (x, y) becomes (-y, x).
                const QPointF c = plainBox.center();
                const QPointF origin = vertBox.center() - QPointF(-c.y(), c.x());
                WriteText(run, face, AngleOf(upright.map(QPointF(0, 1)) - upright.map(QPointF())),
                          OnWholePixels(upright.map(origin)), ch, advance, std::nullopt, bounds);
            }
        });
    }

    // The characters of a column stand on whole pixels: a reader drawing each as an ordinary
    // character comes closest there to the column drawn here.
    QPointF OnWholePixels(QPointF p) const {
        return QPointF(std::round(p.x() / unit_) * unit_, std::round(p.y() / unit_) * unit_);
    }

    // Calls f(index, units) for every character of run; a surrogate pair is one character.
    template <typename F>
    static void ForEachUnitRun(const DeviceText& run, F&& f) {
        // The step is made inside the body because it depends on the character. A surrogate
        // without its partner counts as one unit, so the loop still moves on.
        for (qsizetype i = 0; i < run.text.size();) {
            const qsizetype units = QChar::isHighSurrogate(run.text[i].unicode()) &&
                                            i + 1 < run.text.size() &&
                                            QChar::isLowSurrogate(run.text[i + 1].unicode())
                                        ? 2
                                        : 1;
            f(i, units);
            i += units;
        }
    }

    void WritePath(const QPainterPath& path) {
        Begin(EMR_BEGINPATH, 8);
        const int n = path.elementCount();
        QPointF start;
        // Consecutive elements of one kind share a record: a move, two lines and a curve become
        // MOVETOEX, POLYLINETO with 2 points and POLYBEZIERTO with 3.
        for (int i = 0; i < n;) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                start = e;
                Begin(EMR_MOVETOEX, 16);
                w_.I32(RoundToInt(e.x));
                w_.I32(RoundToInt(e.y));
                ++i;
                continue;
            }
            const bool curve = e.isCurveTo();
            std::vector<QPointF> points;
            while (i < n) {
                const QPainterPath::Element p = path.elementAt(i);
                // Qt stores a cubic curve as three elements, two control points and the end, which
                // is also the order the record wants. The bound keeps a cut-off curve from reading
                // past the last element.
                if (curve && p.isCurveTo() && i + 2 < n) {
                    points.insert(points.end(), {path.elementAt(i), path.elementAt(i + 1),
                                                 path.elementAt(i + 2)});
                    i += 3;
                } else if (!curve && p.isLineTo()) {
                    points.push_back(p);
                    ++i;
                } else {
                    break;
                }
            }
            // Nothing was consumed, so i must be moved here or the loop would not end.
            if (points.empty()) {
                ++i;  // a lone curve element without its data
                continue;
            }
            const uint32_t count = static_cast<uint32_t>(points.size());
            Begin(curve ? EMR_POLYBEZIERTO : EMR_POLYLINETO, 28 + 8 * count);
            Bounds(QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect());
            w_.U32(count);
            for (const QPointF& p : points) {
                w_.I32(RoundToInt(p.x()));
                w_.I32(RoundToInt(p.y()));
            }
            // A figure is closed only where it really ends, since closing it halfway would cut the
            // rest off. Qt closes a subpath with a line back to its start, which a reader would
            // draw with two caps; CLOSEFIGURE makes it a join.
            const bool closes = i >= n || path.elementAt(i).isMoveTo();
            if (closes && points.back() == start) Begin(EMR_CLOSEFIGURE, 8);
        }
        Begin(EMR_ENDPATH, 8);
    }

    // The world transform: t into target units, which it scales back to pixels.
    void World(const QTransform& t) {
        WriteWorld(t * QTransform::fromScale(1.0 / unit_, 1.0 / unit_));
    }

    // Target units to the file's pixels.
    QPointF ToFile(QPointF p) const { return toPage_.map(p / unit_); }

    // Target units a pixel of the file's device takes in x and y.
    QSizeF FilePixel() const { return QSizeF(unit_ / toPage_.m11(), unit_ / toPage_.m22()); }

    void WriteWorld(const QTransform& world) {
        Begin(EMR_SETWORLDTRANSFORM, 32);
        for (double v :
             {world.m11(), world.m12(), world.m21(), world.m22(), world.dx(), world.dy()})
            w_.F32(static_cast<float>(v));
    }

    // The world transform that lays a width x height image's logical rectangle at (0, 0) onto
    // the parallelogram target (top-left, top-right, bottom-left), turned or not; none for a
    // target without area.
    static std::optional<QTransform> Placing(const QPolygonF& target, int width, int height) {
        const QPointF x = (target[1] - target[0]) / width, y = (target[2] - target[0]) / height;
        const QTransform t(x.x(), x.y(), y.x(), y.y(), target[0].x(), target[0].y());
        if (!t.isInvertible()) return std::nullopt;
        return t;
    }

    // An image with transparency: blended with its own (premultiplied) alpha.
    void AlphaImage(const QImage& part, const QPolygonF& target) {
        const auto placing = Placing(target, part.width(), part.height());
        if (!placing) return;
        const uint32_t bits =
            static_cast<uint32_t>(part.width()) * 4 * static_cast<uint32_t>(part.height());
        World(*placing);
        Begin(EMR_ALPHABLEND, 108 + 40 + bits);
        Bounds(target.boundingRect());
        w_.I32(0);
        w_.I32(0);
        w_.I32(part.width());
        w_.I32(part.height());
        w_.U32(0x01FF0000);  // AC_SRC_OVER, constant alpha 255, AC_SRC_ALPHA
        w_.I32(0);
        w_.I32(0);
        for (float v : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) w_.F32(v);
        w_.U32(0);
        w_.U32(DIB_RGB_COLORS);
        w_.U32(108);
        w_.U32(40);
        w_.U32(148);
        w_.U32(bits);
        w_.I32(part.width());
        w_.I32(part.height());
        WriteDib(part);
        World(QTransform());
    }

    // A 32-bit image as a bottom-up DIB: its header, then its rows.
    void WriteDib(const QImage& rgb32) {
        BITMAPINFOHEADER h;
        h.biWidth = rgb32.width();
        h.biHeight = rgb32.height();
        h.biBitCount = 32;
        w_.Raw(&h, sizeof h);
        const size_t stride = static_cast<size_t>(rgb32.width()) * 4;
        // A positive height declares the rows bottom-up, so the last one goes first. Callers count
        // 40 bytes for the header and width times 4 for a row.
        for (int y = rgb32.height() - 1; y >= 0; --y) w_.Raw(rgb32.constScanLine(y), stride);
    }

    // Returns to the context as first saved and saves it again, since restoring uses the level up.
    // What was set in between is gone for the reader, so the remembered state has to be cleared
    // with it.
    void Reset() {
        Begin(EMR_RESTOREDC, 12);
        w_.I32(-1);
        Begin(EMR_SAVEDC, 8);
        Forget();
        pathClip_ = false;
    }

    void Begin(uint32_t type, uint32_t size) {
        // A clip path is written again each time the clip moves or comes back: a picture that
        // does so before every drawing would have its clip copied over and over.
        if (w_.Size() + size > limit_)
            throw EInvalidGraphic(
                QStringLiteral("Cannot save the metafile: its copy would be too large"));
        w_.U32(type);
        w_.U32(size);
        ++records_;
    }

    // A record's bounds: r (target units) in the file's whole pixels.
    void Bounds(const QRectF& r) { Box(QRectF(ToFile(r.topLeft()), ToFile(r.bottomRight()))); }

    // A rectangle in whole units, its right and bottom edges moved out by grow.
    void Box(const QRectF& r, QSizeF grow = QSizeF(0, 0)) {
        w_.I32(RoundToInt(r.left()));
        w_.I32(RoundToInt(r.top()));
        w_.I32(RoundToInt(r.right()) + RoundToInt(grow.width()));
        w_.I32(RoundToInt(r.bottom()) + RoundToInt(grow.height()));
    }

    void Forget() {
        pen_.reset();
        brush_.reset();
        font_.reset();
        bkMode_.reset();
        bkColor_.reset();
        textColor_.reset();
        textAlign_.reset();
        fillMode_.reset();
        rop2_.reset();
    }

    void SetValue(uint32_t type, std::optional<uint32_t>& current, uint32_t value) {
        // An empty optional equals no value, so the first setting after a start or a Reset is
        // written even if it matches the default.
        if (current == value) return;
        current = value;
        Begin(type, 12);
        w_.U32(value);
    }

    void UseBackground(const DeviceBackground& bk) {
        SetValue(EMR_SETBKMODE, bkMode_, bk.opaque ? OPAQUE : TRANSPARENT);
        // A transparent background does not use the colour, so a change of it is not written.
        if (bk.opaque) SetValue(EMR_SETBKCOLOR, bkColor_, RefOf(bk.color));
    }

    // Writes just the deletion. The caller first selects a stock object, because an object still
    // selected cannot be deleted, and then creates the new one in the freed slot.
    void Replace(uint32_t slot) {
        Begin(EMR_DELETEOBJECT, 12);
        w_.U32(slot);
    }

    void Select(uint32_t slot) {
        Begin(EMR_SELECTOBJECT, 12);
        w_.U32(slot);
    }

    bool ThinDashes(const DevicePen& pen) const {
        return !pen.IsNull() && !pen.dashes.empty() && pen.width <= unit_;
    }

    // Pens wider than a pixel are written as geometric pens with the caps, joins and dashes
    // they are drawn with, as wide as they are drawn; thinner ones as one-pixel pens.
    void UsePen(const DevicePen& pen) {
        const bool geometric = pen.width > unit_ && !pen.IsNull();
        const int32_t width = geometric ? RoundToInt(pen.width) : 0;
        PenKey key{pen.style, width, RefOf(pen.color), {}};
        if (geometric)
            key.style |= PS_GEOMETRIC | (pen.endCap & PS_ENDCAP_MASK) | (pen.join & PS_JOIN_MASK);
        if (!pen.IsNull() && !pen.dashes.empty()) {
            // Dashes as long as they are drawn: as many widths of the pen as it is wide, or
            // pixels when it is thin.
            key.style = (key.style & ~PS_STYLE_MASK) | PS_USERSTYLE;
            const double unit = geometric ? pen.width : 1;
            for (double d : pen.dashes) key.dashes.push_back(std::max(1, RoundToInt(d * unit)));
        }
        if (pen_ && *pen_ == key) return;
        if (pen_) {
            Select(kStockObject | BLACK_PEN);
            Replace(kPen);
        }
        pen_ = key;
        if (!geometric && key.dashes.empty()) {
            Begin(EMR_CREATEPEN, 28);
            w_.U32(kPen);
            w_.U32(key.style);
            w_.I32(width);
            w_.I32(0);
            w_.U32(key.color);
        } else {
            const uint32_t entries = static_cast<uint32_t>(key.dashes.size());
            Begin(EMR_EXTCREATEPEN, 52 + 4 * entries);
            w_.U32(kPen);
            w_.U32(0);  // no bitmap
            w_.U32(0);
            w_.U32(0);
            w_.U32(0);
            w_.U32(key.style);
            w_.U32(geometric ? static_cast<uint32_t>(width) : 1);  // a cosmetic pen's is 1
            w_.U32(BS_SOLID);
            w_.U32(key.color);
            w_.U32(0);
            w_.U32(entries);
            for (int32_t d : key.dashes) w_.I32(d);
        }
        Select(kPen);
    }

    void UseBrush(const DeviceBrush& brush) {
        // The image's cache key stands for its pixels in the comparison, which spares comparing
        // them; other brushes use 0.
        const bool pattern = brush.style == BS_DIBPATTERN && !brush.pattern.isNull();
        const BrushKey key{brush.style, RefOf(brush.color), brush.hatch,
                           pattern ? brush.pattern.cacheKey() : 0};
        if (brush_ && *brush_ == key) return;
        if (brush_) {
            Select(kStockObject | WHITE_BRUSH);
            Replace(kBrush);
        }
        brush_ = key;
        if (pattern) {
            const QImage tile = brush.pattern.convertToFormat(QImage::Format_RGB32);
            const uint32_t stride = static_cast<uint32_t>(tile.width()) * 4;
            const uint32_t bits = stride * static_cast<uint32_t>(tile.height());
            Begin(EMR_CREATEDIBPATTERNBRUSHPT, 32 + 40 + bits);
            w_.U32(kBrush);
            w_.U32(DIB_RGB_COLORS);
            w_.U32(32);
            w_.U32(40);
            w_.U32(72);
            w_.U32(bits);
            WriteDib(tile);
        } else {
            Begin(EMR_CREATEBRUSHINDIRECT, 24);
            w_.U32(kBrush);
            w_.U32(brush.style);
            w_.U32(key.color);
            w_.U32(brush.hatch);
        }
        Select(kBrush);
    }

    void UseFont(const LOGFONTW& lf) {
        // Comparing bytes works because the structure has no gaps and the unused end of the face
        // name was zeroed.
        if (font_ && std::memcmp(&*font_, &lf, sizeof lf) == 0) return;
        if (font_) {
            Select(kStockObject | SYSTEM_FONT);
            Replace(kFont);
        }
        font_ = lf;
        Begin(EMR_EXTCREATEFONTINDIRECTW, 104);
        w_.U32(kFont);
        w_.Raw(&lf, sizeof lf);
        Select(kFont);
    }

    Writer& w_;
    const int32_t unit_;
    const QTransform toPage_;  // the file's mapping: picture pixels to file pixels
    const std::span<const TextPlacement> whole_;
    const qsizetype limit_;
    std::vector<TextPlacement> placements_;
    uint32_t records_ = 0;
    std::optional<std::array<int32_t, 4>> clip_;
    struct PenKey {
        uint32_t style;
        int32_t width;
        COLORREF color;
        std::vector<int32_t> dashes;
        friend bool operator==(const PenKey&, const PenKey&) = default;
    };
    struct BrushKey {
        uint32_t style;
        COLORREF color;
        uint32_t hatch;
        qint64 pattern;
        friend bool operator==(const BrushKey&, const BrushKey&) = default;
    };
    std::optional<PenKey> pen_;
    std::optional<BrushKey> brush_;
    std::optional<LOGFONTW> font_;
    // The last values written to the file, empty when the reader's state is not known.
    std::optional<uint32_t> bkMode_, bkColor_, textColor_, textAlign_, fillMode_, rop2_;
    bool pathClip_ = false;
};

struct Played {
    uint32_t records;
    std::vector<TextPlacement> placements;
};

// The bytes a saved copy of data may take: a few times what the picture holds, and at least
// what any ordinary picture needs.
qsizetype SavedLimit(const MetafileData& data) {
    constexpr qsizetype kAtLeast = qsizetype{16} << 20;
    return std::max(kAtLeast,
                    static_cast<qsizetype>(std::min<size_t>(data.ByteSize(), size_t{1} << 40)) * 8);
}

// The device the file names and the picture's size in its pixels.
struct FileDevice {
    DeviceCaps caps;
    SIZE pixels;
};

// data's records written to w by a target of unit units per pixel of the picture's device.
Played Play(const MetafileData& data, const FileDevice& file, Writer& w, int32_t unit,
            std::span<const TextPlacement> wholePlacements) {
    auto owned = std::make_unique<EmfTarget>(w, unit, SIZE{data.pixelWidth, data.pixelHeight},
                                             file.pixels, wholePlacements, SavedLimit(data));
    const EmfTarget& target = *owned;
    DC dc(data.reference, std::move(owned), nullptr);
    PlayMetafileData(dc, data,
                     RECT{0, 0, Saturate(int64_t{data.pixelWidth} * unit),
                          Saturate(int64_t{data.pixelHeight} * unit)},
                     PlayedEdges::Exact);
    return Played{target.Records(), target.Placements()};
}

// Target units per pixel the file keeps shapes, text and pen widths in: 256, or fewer (down to
// 16) where the largest text of the picture could not be drawn that finely.
int32_t FineUnit(std::span<const TextPlacement> placements) {
    int32_t largest = 1;
    for (const TextPlacement& p : placements)
        largest = std::max({largest, std::abs(p.height), std::abs(p.width)});
    LOGFONTW lf{};
    lf.lfHeight = -largest;
    int32_t unit = 256;
    while (unit > 16 &&
           FontInstance::Get(lf, unit, unit)->EmPixels() < static_cast<double>(largest) * unit)
        unit /= 2;
    return unit;
}

}  // namespace

QByteArray WriteEmf(const MetafileData& data, const DeviceCaps& reference) {
    const FileDevice file{reference,
                          reference == data.reference
                              ? SIZE{data.pixelWidth, data.pixelHeight}
                              : SIZE{HundredthsMmToPixels(data.mmWidth, reference.LogPixelsX),
                                     HundredthsMmToPixels(data.mmHeight, reference.LogPixelsY)}};
    // Where text lands on the reference device's pixels, which the finer file keeps.
    Writer whole;
    const std::vector<TextPlacement> placements = Play(data, file, whole, 1, {}).placements;
    Writer w;
    w.Raw(std::string(kHeaderSize, '\0').data(), kHeaderSize);
    {
        const uint32_t records =
            Play(data, file, w, FineUnit(placements), placements).records + 2;  // with header, end
        w.U32(EMR_EOF);
        w.U32(20);
        w.U32(0);
        w.U32(16);
        w.U32(20);
        const DeviceCaps& caps = file.caps;
        Header h;
        h.iType = EMR_HEADER;
        h.nSize = kHeaderSize;
        h.rclBounds = RECT{0, 0, std::max(0, file.pixels.cx - 1), std::max(0, file.pixels.cy - 1)};
        h.rclFrame = RECT{0, 0, std::max(0, data.mmWidth - 1), std::max(0, data.mmHeight - 1)};
        h.dSignature = kSignature;
        h.nVersion = 0x10000;
        h.nBytes = static_cast<uint32_t>(w.Size());
        h.nRecords = records;
        h.nHandles = EmfTarget::kHandles;
        // Reference device: its pixels and its size in millimetres.
        const int32_t widthPx = caps.HorzRes > 0 ? caps.HorzRes : file.pixels.cx;
        const int32_t heightPx = caps.VertRes > 0 ? caps.VertRes : file.pixels.cy;
        h.szlDevice = SIZE{widthPx, heightPx};
        h.szlMillimeters = SIZE{RoundToInt(widthPx * 25.4 / std::max(1, caps.LogPixelsX)),
                                RoundToInt(heightPx * 25.4 / std::max(1, caps.LogPixelsY))};
        h.szlMicrometers = SIZE{RoundToInt(widthPx * 25400.0 / std::max(1, caps.LogPixelsX)),
                                RoundToInt(heightPx * 25400.0 / std::max(1, caps.LogPixelsY))};
        std::memcpy(w.Bytes().data(), &h, sizeof h);
    }
    return w.Bytes();
}

}  // namespace qv
