// Reads an enhanced metafile into a record list by playing its records on an import device.
// The header must be sound or the file is refused; a record whose sizes or counts do not fit
// ends playback there, keeping what came before. Records this toolkit does not draw (EMF+
// comments among them: such files carry the plain records too) are skipped.

#include "platform/graphics/fonts/Charsets_p.h"
#include "platform/graphics/images/Dib_p.h"
#include "platform/graphics/metafiles/CheckedRecord_p.h"
#include "platform/graphics/metafiles/EmfFormat_p.h"
#include "platform/graphics/metafiles/EmfRecords_p.h"
#include "platform/graphics/metafiles/MetafileImport_p.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace qv {
namespace {

using namespace emf;

// How a refusal names the file.
constexpr const char* kKind = "enhanced metafile";

RECT ReadRect(const ByteView& r, size_t at) {
    return RECT{r.I32(at), r.I32(at + 4), r.I32(at + 8), r.I32(at + 12)};
}

QRectF BoxOf(const ByteView& r, size_t at) {
    const RECT b = ReadRect(r, at);
    return QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom));
}

QPointF PointOf(const ByteView& r, size_t at) { return QPointF(r.I32(at), r.I32(at + 4)); }

float FloatOf(const ByteView& r, size_t at) { return r.F32(at); }

// Six floats, 24 bytes, in the order QTransform takes them: m11, m12, m21, m22, dx, dy. The mode
// of EMR_MODIFYWORLDTRANSFORM, whose transform starts at 8, therefore sits at 32.
QTransform TransformOf(const ByteView& r, size_t at) {
    return QTransform(FloatOf(r, at), FloatOf(r, at + 4), FloatOf(r, at + 8), FloatOf(r, at + 12),
                      FloatOf(r, at + 16), FloatOf(r, at + 20));
}

// n points from at, 32- or 16-bit.
std::vector<QPointF> Points(const CheckedRecord& r, size_t at, uint64_t n, bool small) {
    const size_t each = small ? 4 : 8;
    // Checked before the vector is sized, so a record cannot ask for more points than its bytes
    // hold: with 400 bytes left, 100 small points pass and 101 end playback.
    r.NeedItems(at, n, each);
    std::vector<QPointF> points(static_cast<size_t>(n));
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t p = at + i * each;
        points[i] = small ? QPointF(r.I16(p), r.I16(p + 2)) : QPointF(r.I32(p), r.I32(p + 4));
    }
    return points;
}

// A DIB of a record: header and colours at offBmi, pixels at offBits.
QImage DibOf(const CheckedRecord& r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
             uint32_t cbBits) {
    // Forty bytes is the size of BITMAPINFOHEADER, so callers can read biHeight and biBitCount at
    // offBmi once this has returned. Bytes missing from the record throw, while a DIB that fits
    // but cannot be decoded comes back as a null image.
    r.Ensure(cbBmi >= 40);
    r.Need(offBmi, cbBmi);
    r.Need(offBits, cbBits);
    return ImageFromDIB(reinterpret_cast<const BITMAPINFO*>(r.Bytes(offBmi, cbBmi).data()), cbBmi,
                        r.Bytes(offBits, cbBits).data(), cbBits);
}

// The alpha channel of a 32-bit DIB, which the decoder leaves out.
QImage WithAlpha(const QImage& image, const ByteView& r, uint32_t offBmi, uint32_t offBits,
                 uint32_t cbBits) {
    if (r.U16(offBmi + offsetof(BITMAPINFOHEADER, biBitCount)) != 32 || image.isNull())
        return image;
    const int w = image.width(), h = image.height();
    const size_t stride = static_cast<size_t>(w) * 4;
    // Pixel data too short for full rows leaves the image without alpha instead of ending
    // playback. Rows of 4-byte pixels need no padding, so 10 x 5 pixels take 200 bytes.
    if (cbBits < stride * static_cast<size_t>(h)) return image;
    const bool bottomUp = r.I32(offBmi + offsetof(BITMAPINFOHEADER, biHeight)) > 0;
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(
            r.Bytes(offBits + stride * static_cast<size_t>(bottomUp ? h - 1 - y : y), stride)
                .data());
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + x * 4;
            line[x] = qRgba(p[2], p[1], p[0], p[3]);  // already premultiplied
        }
    }
    return out;
}

// A region's rectangles (RGNDATA: a 32-byte header, then the rectangles) in device units.
QPainterPath RegionOf(ImportDevice& d, const CheckedRecord& r, size_t at, uint32_t size) {
    // These 32 bytes must be there before size - 32 is formed, since the unsigned subtraction
    // would wrap and let a huge count through. A size of 64 leaves room for (64 - 32) / 16 = 2
    // rectangles.
    r.Ensure(size >= 32);
    r.Need(at, size);
    const uint32_t count = r.U32(at + 8);
    r.Ensure(count <= (size - 32) / 16);
    std::vector<QRectF> rectangles(count);
    for (uint32_t i = 0; i < count; ++i) {
        const RECT b = ReadRect(r, at + 32 + i * 16);
        rectangles[i] = QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom));
    }
    return d.RegionPath(rectangles);
}

// The position takes the first 8 bytes, then come 16-bit channels. The fourth, at 14, is not read:
// the colour is opaque.
QColor VertexColour(const ByteView& r, size_t at) {
    return QColor::fromRgba64(r.U16(at + 8), r.U16(at + 10), r.U16(at + 12), 0xFFFF);
}

// Turns records into calls on the import device, which holds the drawing state that later records
// build on, so records must be played in file order. The player itself keeps a reference to the
// device, which has to outlive it, and the frame's corner.
class EmfPlayer {
  public:
    EmfPlayer(ImportDevice& device, QPointF origin) : d_(device), origin_(origin) {}

    // Offsets count from the start of the record, whose type and size take the first 8 bytes. Many
    // drawing records have a bounds rectangle at 8, which is not used, and their own fields from
    // 24. Plain fields are read unchecked because a missing one reads as zero; counts and sizes
    // that lead to more data are checked first, and a failed check throws out of Play to
    // PlayRecords.
    void Play(uint32_t type, const CheckedRecord& r) {
        switch (type) {
            case EMR_SETMAPMODE:
                d_.SetMapMode(r.I32(8));
                break;
            case EMR_SETWINDOWEXTEX:
                d_.SetWindowExt(r.I32(8), r.I32(12));
                break;
            case EMR_SETWINDOWORGEX:
                d_.SetWindowOrg(r.I32(8), r.I32(12));
                break;
            case EMR_SETVIEWPORTEXTEX:
                d_.SetViewportExt(r.I32(8), r.I32(12));
                break;
            case EMR_SETVIEWPORTORGEX:
                d_.SetViewportOrg(r.I32(8), r.I32(12));
                break;
            case EMR_SCALEVIEWPORTEXTEX:
                d_.ScaleViewportExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
                break;
            case EMR_SCALEWINDOWEXTEX:
                d_.ScaleWindowExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
                break;
            case EMR_SETWORLDTRANSFORM:
                d_.SetWorldTransform(TransformOf(r, 8));
                break;
            case EMR_MODIFYWORLDTRANSFORM:
                d_.ModifyWorldTransform(TransformOf(r, 8), r.U32(32));
                break;
            case EMR_SETBKMODE:
                d_.SetBkMode(r.I32(8));
                break;
            case EMR_SETBKCOLOR:
                d_.SetBkColor(r.U32(8));
                break;
            case EMR_SETTEXTCOLOR:
                d_.SetTextColor(r.U32(8));
                break;
            case EMR_SETTEXTALIGN:
                d_.SetTextAlign(r.U32(8));
                break;
            case EMR_SETPOLYFILLMODE:
                d_.SetPolyFillMode(r.I32(8));
                break;
            case EMR_SETROP2:
                d_.SetRop2(r.I32(8));
                break;
            case EMR_SETMITERLIMIT: {
                // Written as an integer by some programs and as a float by others.
                const uint32_t v = r.U32(8);
                // The two forms are told apart by size: an integer 10 is 10, while 10.0f has the
                // bits 0x41200000, far above 1000, and is read as a float.
                d_.SetMiterLimit(v > 0 && v < 1000 ? static_cast<double>(v)
                                                   : static_cast<double>(FloatOf(r, 8)));
                break;
            }
            case EMR_SETARCDIRECTION:
                d_.SetArcDirection(r.I32(8));
                break;
            case EMR_SAVEDC:
                d_.Save();
                break;
            case EMR_RESTOREDC:
                d_.Restore(r.I32(8));
                break;
            case EMR_INTERSECTCLIPRECT:
                d_.IntersectClip(BoxOf(r, 8));
                break;
            case EMR_EXCLUDECLIPRECT:
                d_.ExcludeClip(BoxOf(r, 8));
                break;
            case EMR_OFFSETCLIPRGN:
                d_.OffsetClip(PointOf(r, 8));
                break;
            case EMR_EXTSELECTCLIPRGN: {
                const uint32_t cb = r.U32(8);
                const int mode = r.I32(12);
                // No region data is passed on as a null region, not as an empty one: in GDI a null
                // region with RGN_COPY removes the clip, whereas an empty region would hide what
                // is drawn next.
                if (cb == 0) {
                    d_.SelectClipRegion(nullptr, mode);
                } else {
                    const QPainterPath region = Device(RegionOf(d_, r, 16, cb));
                    d_.SelectClipRegion(&region, mode);
                }
                break;
            }
            case EMR_SELECTCLIPPATH:
                d_.SelectClipPath(r.I32(8));
                break;
            case EMR_MOVETOEX:
                d_.MoveTo(PointOf(r, 8));
                break;
            case EMR_LINETO:
                d_.LineTo(PointOf(r, 8));
                break;
            case EMR_SETPIXELV:
                d_.SetPixel(PointOf(r, 8), r.U32(16));
                break;
            case EMR_RECTANGLE:
                d_.Rectangle(BoxOf(r, 8));
                break;
            case EMR_ELLIPSE:
                d_.Ellipse(BoxOf(r, 8));
                break;
            case EMR_ROUNDRECT:
                d_.RoundRect(BoxOf(r, 8), QSizeF(r.I32(24), r.I32(28)));
                break;
            case EMR_ARC:
            case EMR_ARCTO:
            case EMR_CHORD:
            case EMR_PIE: {
                using Kind = ImportDevice::ArcKind;
                const Kind kind = type == EMR_ARC     ? Kind::Arc
                                  : type == EMR_ARCTO ? Kind::ArcTo
                                  : type == EMR_CHORD ? Kind::Chord
                                                      : Kind::Pie;
                d_.Arc(kind, BoxOf(r, 8), PointOf(r, 24), PointOf(r, 32));
                break;
            }
            case EMR_ANGLEARC:
                d_.AngleArc(PointOf(r, 8), r.U32(16), FloatOf(r, 20), FloatOf(r, 24));
                break;
            case EMR_POLYLINE:
            case EMR_POLYLINE16:
            case EMR_POLYGON:
            case EMR_POLYGON16:
            case EMR_POLYBEZIER:
            case EMR_POLYBEZIER16:
            case EMR_POLYLINETO:
            case EMR_POLYLINETO16:
            case EMR_POLYBEZIERTO:
            case EMR_POLYBEZIERTO16:
                Poly(type, r);
                break;
            case EMR_POLYDRAW:
            case EMR_POLYDRAW16: {
                const bool small = type == EMR_POLYDRAW16;
                const uint32_t n = r.U32(24);
                const auto points = Points(r, 28, n, small);
                // One type byte per point follows the points: 10 small points end at 28 + 40 = 68,
                // where their 10 type bytes begin.
                const size_t kinds = 28 + size_t{n} * (small ? 4 : 8);
                r.Need(kinds, n);
                d_.PolyDraw(
                    points,
                    std::span(reinterpret_cast<const uint8_t*>(r.Bytes(kinds, n).data()), n));
                break;
            }
            case EMR_POLYPOLYLINE:
            case EMR_POLYPOLYLINE16:
            case EMR_POLYPOLYGON:
            case EMR_POLYPOLYGON16: {
                const bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
                const uint32_t polys = r.U32(24), total = r.U32(28);
                // The counts must fit in the record before the vector is sized from them. They are
                // added in 64 bits so that the sum cannot wrap to a matching total; counts of 4
                // and 3 need a total of 7. The device thus gets counts that use up the points
                // exactly.
                r.NeedItems(32, polys, 4);
                std::vector<uint32_t> counts(polys);
                uint64_t sum = 0;
                for (uint32_t i = 0; i < polys; ++i) sum += counts[i] = r.U32(32 + i * 4);
                r.Ensure(sum == total);
                const auto points = Points(r, 32 + size_t{polys} * 4, total, small);
                if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16) {
                    d_.PolyPolygon(points, counts);
                } else {
                    d_.PolyPolyline(points, counts);
                }
                break;
            }
            case EMR_BEGINPATH:
                d_.BeginPath();
                break;
            case EMR_ENDPATH:
                d_.EndPath();
                break;
            case EMR_ABORTPATH:
                d_.AbortPath();
                break;
            case EMR_CLOSEFIGURE:
                d_.CloseFigure();
                break;
            // The bounds in the path drawing records are left unread; the shape is the path
            // collected on the device since EMR_BEGINPATH.
            case EMR_FILLPATH:
                d_.FillPath();
                break;
            case EMR_STROKEPATH:
                d_.StrokePath();
                break;
            case EMR_STROKEANDFILLPATH:
                d_.StrokeAndFillPath();
                break;
            case EMR_FLATTENPATH:
                d_.FlattenPath();
                break;
            case EMR_WIDENPATH:
                d_.WidenPath();
                break;
            case EMR_CREATEPEN: {
                ImportDevice::Pen pen;
                // Width 0 is GDI's one-pixel pen at whatever scale, hence cosmetic. The y part of
                // the width, at 20, is ignored, and the mask drops the top byte of the colour.
                pen.style = r.U32(12) & PS_STYLE_MASK;
                pen.width = r.I32(16);
                pen.cosmetic = pen.width == 0;
                pen.color = r.U32(24) & 0xFFFFFF;
                d_.Create(r.U32(8), pen);
                break;
            }
            case EMR_EXTCREATEPEN: {
                ImportDevice::Pen pen;
                pen.style = r.U32(28);
                pen.cosmetic = !(pen.style & PS_GEOMETRIC);
                pen.width = pen.cosmetic ? 0 : r.U32(32);
                pen.color = r.U32(40) & 0xFFFFFF;
                const uint32_t entries = r.U32(48);
                // The whole stated array must lie in the record although at most 32 entries are
                // kept: 40 entries need 160 bytes, and the last 8 are dropped.
                if ((pen.style & PS_STYLE_MASK) == PS_USERSTYLE) {
                    if (entries > 0) r.NeedItems(52, entries, 4);
                    for (uint32_t i = 0; i < entries && i < 32; ++i)
                        pen.user.push_back(r.U32(52 + i * 4));
                }
                // A pen with a null brush draws nothing, so its line style becomes PS_NULL while
                // the type, cap and join bits stay.
                if (r.U32(36) == BS_NULL) pen.style = (pen.style & ~PS_STYLE_MASK) | PS_NULL;
                d_.Create(r.U32(8), pen);
                break;
            }
            case EMR_CREATEBRUSHINDIRECT:
                d_.Create(r.U32(8),
                          ImportDevice::Brush{r.U32(12), r.U32(16) & 0xFFFFFF, r.U32(20), {}});
                break;
            case EMR_CREATEDIBPATTERNBRUSHPT:
            case EMR_CREATEMONOBRUSH: {
                const QImage pattern = DibOf(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28));
                d_.Create(r.U32(8), ImportDevice::Brush{BS_DIBPATTERN, 0, 0, pattern});
                break;
            }
            case EMR_EXTCREATEFONTINDIRECTW: {
                r.Need(12, sizeof(LOGFONTW));
                LOGFONTW lf = r.Fixed<LOGFONTW>(12);
                // The face name comes straight from the file and need not hold a terminator;
                // forcing one keeps later reads of the name inside the array.
                lf.lfFaceName[LF_FACESIZE - 1] = 0;
                d_.Create(r.U32(8), lf);
                break;
            }
            case EMR_SELECTOBJECT:
                d_.Select(r.U32(8));
                break;
            case EMR_DELETEOBJECT:
                d_.Delete(r.U32(8));
                break;
            case EMR_EXTTEXTOUTW:
            case EMR_EXTTEXTOUTA:
                Text(r, 36, type == EMR_EXTTEXTOUTW);
                break;
            case EMR_SMALLTEXTOUT:
                SmallText(r);
                break;
            case EMR_FILLRGN:
                // The size of the region data is at 24 in these four records, but the data starts
                // behind their own fields: at 32 here, after the brush handle, at 40 for a frame,
                // after its width and height, and at 28 for paint and invert.
                d_.FillRegion(Device(RegionOf(d_, r, 32, r.U32(24))), r.U32(28));
                break;
            case EMR_FRAMERGN:
                d_.FrameRegion(Device(RegionOf(d_, r, 40, r.U32(24))), r.U32(28),
                               QSizeF(r.I32(32), r.I32(36)));
                break;
            case EMR_PAINTRGN:
                d_.PaintRegion(Device(RegionOf(d_, r, 28, r.U32(24))));
                break;
            case EMR_INVERTRGN:
                d_.InvertRegion(Device(RegionOf(d_, r, 28, r.U32(24))));
                break;
            case EMR_BITBLT:
            case EMR_STRETCHBLT: {
                const QRectF dest(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
                const uint32_t rop = r.U32(40);
                const uint32_t cbBmi = r.U32(88);
                // Without a DIB there is no source, so the raster operation works on brush and
                // destination alone.
                if (cbBmi == 0) {
                    d_.PatBlt(dest, rop);
                    break;
                }
                const QImage image = DibOf(r, r.U32(84), cbBmi, r.U32(92), r.U32(96));
                // EMR_BITBLT does not stretch and has no source size of its own, so the
                // destination's is used; at 100 its DIB may already begin.
                const int32_t srcW = type == EMR_STRETCHBLT ? r.I32(100) : r.I32(32);
                const int32_t srcH = type == EMR_STRETCHBLT ? r.I32(104) : r.I32(36);
                Image(r, dest, image, r.U32(84), r.I32(44), r.I32(48), srcW, srcH, rop);
                break;
            }
            case EMR_STRETCHDIBITS: {
                const QImage image = DibOf(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60));
                const QRectF dest(r.I32(24), r.I32(28), r.I32(72), r.I32(76));
                Image(r, dest, image, r.U32(48), r.I32(32), r.I32(36), r.I32(40), r.I32(44),
                      r.U32(68));
                break;
            }
            case EMR_SETDIBITSTODEVICE: {
                const QImage image = DibOf(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60));
                // This record has no destination size either: the source size at 40 and 44 serves
                // for both rectangles.
                const QRectF dest(r.I32(24), r.I32(28), r.I32(40), r.I32(44));
                Image(r, dest, image, r.U32(48), r.I32(32), r.I32(36), r.I32(40), r.I32(44),
                      SRCCOPY);
                break;
            }
            case EMR_ALPHABLEND: {
                const uint32_t offBmi = r.U32(84), offBits = r.U32(92), cbBits = r.U32(96);
                QImage image = DibOf(r, offBmi, r.U32(88), offBits, cbBits);
                const uint32_t blend = r.U32(40);
                // The blend word holds the constant opacity in bits 16 to 23, and bit 24 says that
                // the pixels carry their own alpha: 0x01800000 means a constant of 128 and a call
                // to WithAlpha. That call comes before the fade, so the two opacities multiply.
                const int constant = static_cast<int>((blend >> 16) & 0xFF);
                if (blend >> 24 & 1) image = WithAlpha(image, r, offBmi, offBits, cbBits);
                if (constant < 255 && !image.isNull()) {
                    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                    // Painting onto a transparent image at reduced opacity scales colour and alpha
                    // together, by about 0.5 for a constant of 128. The painter ends before the
                    // assignment, so faded is no longer being painted on when it is shared.
                    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
                    faded.fill(Qt::transparent);
                    QPainter p(&faded);
                    p.setOpacity(constant / 255.0);
                    p.drawImage(0, 0, image);
                    p.end();
                    image = faded;
                }
                const QRectF dest(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
                Image(r, dest, image, offBmi, r.I32(44), r.I32(48), r.I32(100), r.I32(104),
                      SRCCOPY);
                break;
            }
            case EMR_GRADIENTFILL:
                Gradient(r);
                break;
            default:
                break;  // records this toolkit does not draw
        }
    }

  private:
    // Device units of the reference device as the picture's device pixels.
    QPainterPath Device(const QPainterPath& reference) const {
        // A point at the frame's corner becomes 0,0: with the corner at x = 48, a region edge at
        // 60 lands at 12. Region data needs this here, while points and boxes of other records go
        // to the device as they are.
        return reference.translated(-origin_);
    }

    // The ten record types sent here share one layout: count at 24, points from 28. The default
    // branch serves the two bezier-to types, so a further type needs a case of its own and, if
    // 16-bit, a place in small.
    void Poly(uint32_t type, const CheckedRecord& r) {
        const bool small = type == EMR_POLYLINE16 || type == EMR_POLYGON16 ||
                           type == EMR_POLYBEZIER16 || type == EMR_POLYLINETO16 ||
                           type == EMR_POLYBEZIERTO16;
        const auto points = Points(r, 28, r.U32(24), small);
        switch (type) {
            case EMR_POLYLINE:
            case EMR_POLYLINE16:
                d_.Polyline(points);
                break;
            case EMR_POLYGON:
            case EMR_POLYGON16:
                d_.Polygon(points);
                break;
            case EMR_POLYBEZIER:
            case EMR_POLYBEZIER16:
                d_.PolyBezier(points);
                break;
            case EMR_POLYLINETO:
            case EMR_POLYLINETO16:
                d_.PolylineTo(points);
                break;
            default:
                d_.PolyBezierTo(points);
                break;
        }
    }

    // The EMRTEXT part at at; wide: UTF-16 text, else 8-bit in the font's code page.
    void Text(const CheckedRecord& r, size_t at, bool wide) {
        // The count is in units, so bytes for 8-bit text, and both offsets are relative to the
        // start of the record, not to at.
        const uint32_t n = r.U32(at + 8);
        const uint32_t offString = r.U32(at + 12);
        const uint32_t options = r.U32(at + 16);
        const QRectF box = BoxOf(r, at + 20);
        const uint32_t offDx = r.U32(at + 36);
        const size_t unit = wide ? 2 : 1;
        r.NeedItems(offString, n, unit);
        const QByteArrayView units = r.Bytes(offString, size_t{n} * unit);
        QString text;
        if (wide) {
            text = QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()),
                                      static_cast<qsizetype>(n));
        } else {
            // The code page is that of the font selected on the device now, so the text depends on
            // the EMR_SELECTOBJECT records played before it.
            text = DecodeCharset(units, d_.FontCharset());
        }
        // With ETO_PDY every character has an x and a y advance.
        const size_t step = options & 0x2000 ? 8 : 4;
        std::vector<int32_t> dx;
        // Advances that are missing or do not fit are left out and the text is still drawn, hence
        // Has and not Need. They are also dropped when decoding changes the length, as when 4
        // bytes of a double-byte code page give 2 characters, because they would no longer pair
        // up.
        if (n > 0 && offDx != 0 && r.Has(offDx, size_t{n} * step) &&
            text.size() == static_cast<qsizetype>(n)) {
            dx.resize(n);
            // With a step of 8 this takes the x of each pair and leaves the y unread.
            for (uint32_t i = 0; i < n; ++i) dx[i] = r.I32(offDx + i * step);
        }
        const bool hasBox = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0 && box.isValid();
        d_.Text(PointOf(r, at), options, hasBox ? &box : nullptr, text, std::move(dx));
    }

    void SmallText(const CheckedRecord& r) {
        const uint32_t n = r.U32(16), options = r.U32(20);
        size_t at = 36;
        QRectF box;
        // The rectangle is present unless this bit is set, so the text starts at 52 with it and at
        // 36 without.
        if (!(options & 0x100)) {  // ETO_NO_RECT
            box = BoxOf(r, at);
            at += 16;
        }
        const bool narrow = options & 0x200;  // ETO_SMALL_CHARS
        r.NeedItems(at, n, narrow ? 1 : 2);
        const QByteArrayView units = r.Bytes(at, size_t{n} * (narrow ? 1 : 2));
        const QString text =
            narrow ? DecodeCharset(units, d_.FontCharset())
                   : QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()),
                                        static_cast<qsizetype>(n));
        const bool hasBox = !(options & 0x100) && (options & (ETO_OPAQUE | ETO_CLIPPED));
        d_.Text(PointOf(r, 8), options, hasBox ? &box : nullptr, text, {});
    }

    void Image(const ByteView& r, const QRectF& dest, const QImage& image, uint32_t offBmi,
               int32_t xSrc, int32_t ySrc, int32_t srcW, int32_t srcH, uint32_t rop) {
        if (image.isNull()) return;
        // The sign of biHeight decides where ySrc counts from: in a bottom-up DIB of 100 rows,
        // ySrc 0 with 20 rows names rows 80 to 99 of the decoded image. DibOf must have accepted
        // the header at offBmi before this is called.
        const QRect source = DibSourceRect(
            image, r.I32(offBmi + offsetof(BITMAPINFOHEADER, biHeight)), xSrc, ySrc, srcW, srcH);
        d_.Image(dest, image, source, rop);
    }

    void Gradient(const CheckedRecord& r) {
        const uint32_t vertices = r.U32(24), shapes = r.U32(28), mode = r.U32(32);
        // Vertices come first, then the shapes that index them. Four vertices put the shapes at 36
        // + 64 = 100, and two triangles of three 4-byte indexes take 24 bytes from there; a
        // rectangle has two indexes, 8 bytes.
        r.NeedItems(36, vertices, 16);
        const size_t meshes = 36 + size_t{vertices} * 16;
        const size_t each = mode == 2 ? 12 : 8;
        r.NeedItems(meshes, shapes, each);
        auto vertex = [&](uint32_t i) { return 36 + size_t{i} * 16; };
        for (uint32_t s = 0; s < shapes; ++s) {
            const size_t at = meshes + s * each;
            const uint32_t a = r.U32(at), b = r.U32(at + 4);
            // An index past the vertices loses just this shape, whereas the count checks above end
            // playback.
            if (a >= vertices || b >= vertices) continue;
            if (mode == 2) {
                const uint32_t c = r.U32(at + 8);
                if (c >= vertices) continue;
                const QPointF p[3] = {PointOf(r, vertex(a)), PointOf(r, vertex(b)),
                                      PointOf(r, vertex(c))};
                const QColor k[3] = {VertexColour(r, vertex(a)), VertexColour(r, vertex(b)),
                                     VertexColour(r, vertex(c))};
                d_.GradientTriangle(p, k);
            } else if (mode <= 1) {
                // The two vertices are opposite corners. Mode 1 runs the colours from top to
                // bottom, mode 0 from left to right.
                d_.GradientRect(PointOf(r, vertex(a)), PointOf(r, vertex(b)),
                                VertexColour(r, vertex(a)), VertexColour(r, vertex(b)), mode == 1);
            }
        }
    }

    ImportDevice& d_;
    QPointF origin_;
};

}  // namespace

// Tests type and signature alone, so true does not promise a readable file: the sizes are left to
// ReadEmf.
bool LooksLikeEmf(const QByteArray& bytes) {
    const ByteView file(bytes);
    return file.Has(0, offsetof(Header, nVersion)) &&
           file.U32(offsetof(Header, iType)) == EMR_HEADER &&
           file.U32(offsetof(Header, dSignature)) == kSignature;
}

// The header gives frame and resolution, a first walk checks the chain of record sizes, and a
// second walk plays the records. Nothing is played until the chain has held to its end, so a
// broken chain raises an exception, while a bad record inside a sound chain keeps the part drawn
// before it.
std::shared_ptr<const MetafileData> ReadEmf(const QByteArray& bytes) {
    const ByteView file(bytes);
    if (!LooksLikeEmf(bytes)) RefuseMetafile(kKind, "no header");
    const uint32_t headerSize = file.U32(offsetof(Header, nSize));
    if (headerSize < kFirstHeaderSize || headerSize % 4 != 0 || !file.Has(0, headerSize))
        RefuseMetafile(kKind, "bad header");
    // The view is cut to the stated header size first, so a shorter header does not pick up its
    // later fields from the first record.
    const Header header = file.Sub(0, headerSize).Grown<Header>(0);
    const RECT frame = header.rclFrame;
    const uint32_t total = header.nBytes;
    // From here on nBytes bounds the walks, not the length of the data; bytes after it are
    // ignored.
    if (total < headerSize || total > file.Size()) RefuseMetafile(kKind, "truncated file");
    const int32_t devW = header.szlDevice.cx, devH = header.szlDevice.cy;
    const SIZE um = header.szlMicrometers, mm = header.szlMillimeters;
    int32_t dpiX = 96, dpiY = 96;
    // Micrometers round less than whole millimetres and come first, if the header is long enough
    // to hold them: 1920 pixels over 508000 micrometers give 1920 * 25400 / 508000 = 96 dots per
    // inch. Without usable sizes in either unit, 96 stays.
    if (headerSize >= sizeof(Header) && um.cx > 0 && um.cy > 0 && devW > 0 && devH > 0) {
        dpiX = static_cast<int32_t>(std::lround(devW * 25400.0 / um.cx));
        dpiY = static_cast<int32_t>(std::lround(devH * 25400.0 / um.cy));
    } else if (mm.cx > 0 && mm.cy > 0 && devW > 0 && devH > 0) {
        dpiX = static_cast<int32_t>(std::lround(devW * 25.4 / mm.cx));
        dpiY = static_cast<int32_t>(std::lround(devH * 25.4 / mm.cy));
    }
    // The frame is in hundredths of a millimetre with both edges included, so 0 to 2539 is 2540
    // units, one inch. The difference is taken in 64 bits because it can exceed 32.
    const int64_t mmWidth = int64_t{frame.right} - frame.left + 1;
    const int64_t mmHeight = int64_t{frame.bottom} - frame.top + 1;
    ImportFrame target;
    if (!target.Set(mmWidth, mmHeight, dpiX, dpiY, devW, devH))
        RefuseMetafile(kKind, "impossible dimensions");
    // Every record must lie inside the file; the walk also finds the end.
    for (size_t at = headerSize; at + 8 <= total;) {
        const uint32_t type = file.U32(at), size = file.U32(at + 4);
        // A size of 0 would keep this loop from advancing. The subtraction cannot wrap, as the
        // loop condition leaves at least 8 bytes; with 60 left, a size of 64 is refused.
        if (size < 8 || size % 4 != 0 || size > total - at)
            RefuseMetafile(kKind, "record size out of the file");
        if (type == EMR_EOF) break;
        at += size;
    }
    ImportDevice device(target);
    // The frame's corner is the picture's origin.
    const QPointF origin(std::round(frame.left * static_cast<double>(dpiX) / 2540.0),
                         std::round(frame.top * static_cast<double>(dpiY) / 2540.0));
    // A frame.left of 1270 at 96 dots per inch gives 1270 * 96 / 2540 = 48 pixels. Device and
    // player must get the same corner, or regions would shift against the rest of the picture.
    device.SetOrigin(origin);
    EmfPlayer player(device, origin);
    PlayRecords(kKind, [&] {
        for (size_t at = headerSize; at + 8 <= total;) {
            // The size is used unchecked because the first walk covered the same bytes with the
            // same start and stop; a change to one loop has to be made in the other.
            const uint32_t type = file.U32(at), size = file.U32(at + 4);
            if (type == EMR_EOF) break;
            player.Play(type, CheckedRecord(file.Sub(at, size)));
            at += size;
        }
    });
    // Reached after a full playback and after one cut short by a bad record, since PlayRecords
    // absorbs Lying; an exceeded budget has thrown before this.
    return device.Finish();
}

}  // namespace qv
