// Reads an old-style (Windows 3) metafile, placeable or plain, into a record list by playing its
// records on an import device. Sizes are in 16-bit words; parameters come last first. A header
// that claims more than the file holds (some writers count the placeable header in it) is read
// to the end of the file; a record that does not fit ends playback there. Records this toolkit
// does not draw are skipped, objects it does not draw still take their slot.

#include "platform/graphics/fonts/Charsets_p.h"
#include "platform/graphics/images/Dib_p.h"
#include "platform/graphics/metafiles/CheckedRecord_p.h"
#include "platform/graphics/metafiles/EmfFormat_p.h"
#include "platform/graphics/metafiles/EmfRecords_p.h"
#include "platform/graphics/metafiles/MetafileImport_p.h"

#include <vector>

namespace qv {
namespace {

// Turns the bytes of a metafile into one finished picture. ReadWmf works out the picture's frame
// from the headers, or from the first window extent of a plain file, sets up an ImportDevice with
// it, then cuts the file into records and hands them to WmfPlayer in file order. The player holds
// no drawing state of its own: mapping, clip, selected objects and object slots live in the
// device, so a record means something only after the ones before it. In these function numbers the
// high byte is the count of parameter words of the plain form, which Bitmap uses to recognise a
// blit without a picture.
enum : uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_REALIZEPALETTE = 0x0035,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

// A file that starts with this number has a PlaceableHeader before its MetaHeader; any other file
// is read as a plain one from its first byte.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

#pragma pack(push, 1)
// The optional header of a placeable file, before the metafile header.
struct PlaceableHeader {
    // The reader uses the key, the box and Inch; the other fields are there to keep the layout.
    uint32_t Key = 0;
    uint16_t Hmf = 0;
    int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // logical units
    uint16_t Inch = 0;                                 // logical units per inch
    uint32_t Reserved = 0;
    uint16_t Checksum = 0;
};
// Packing matters: with natural alignment Reserved would move from offset 16 or the tail would be
// padded, the struct would be 24 bytes, and the metafile header after it would be looked for in
// the wrong place.
static_assert(sizeof(PlaceableHeader) == 22);

// METAHEADER; sizes in 16-bit words.
struct MetaHeader {
    // The reader uses mtType, mtHeaderSize and mtSize. Unpacked, mtSize would sit at offset 8
    // instead of 6.
    uint16_t mtType = 0;
    uint16_t mtHeaderSize = 0;
    uint16_t mtVersion = 0;
    uint32_t mtSize = 0;
    uint16_t mtNoObjects = 0;
    uint32_t mtMaxRecord = 0;
    uint16_t mtNoParameters = 0;
};
static_assert(sizeof(MetaHeader) == 18);
#pragma pack(pop)

// How a refusal names the file.
constexpr const char* kKind = "metafile";

// A rectangle written bottom, right, top, left from at.
QRectF BoxOf(const ByteView& r, size_t at) {
    // The corners are taken as written, not normalized: left 50 and right 10 give a width of -40,
    // which is passed on to the device.
    return QRectF(QPointF(r.I16(at + 6), r.I16(at + 4)), QPointF(r.I16(at + 2), r.I16(at)));
}

// A point written y, x from at.
QPointF PointOf(const ByteView& r, size_t at) { return QPointF(r.I16(at + 2), r.I16(at)); }

// Points in an array are written x then y, the other way round from the single points PointOf
// reads. The room for all n is checked before the vector is allocated, so a record that claims
// more points than it holds does not cause a huge allocation.
std::vector<QPointF> Points(const CheckedRecord& r, size_t at, size_t n) {
    r.NeedItems(at, n, 4);
    std::vector<QPointF> points(n);
    for (size_t i = 0; i < n; ++i) points[i] = QPointF(r.I16(at + i * 4), r.I16(at + i * 4 + 2));
    return points;
}

// A packed DIB: header, colours, pixels up to the end of the record.
QImage DibInRecord(const CheckedRecord& r, size_t at) {
    const size_t size = r.Size();
    // The 40 bytes of a BITMAPINFOHEADER must be there before any field is read. The header's own
    // size is checked next, as a longer one moves everything after it; a shorter one, such as the
    // 12-byte core header, is not accepted.
    r.Need(at, 40);
    const auto info = r.Fixed<BITMAPINFOHEADER>(at);
    const uint32_t headerSize = info.biSize;
    const uint16_t bits = info.biBitCount;
    const uint32_t used = info.biClrUsed;
    r.Ensure(headerSize >= 40);
    r.Need(at, headerSize);
    // Only images of up to 8 bits a pixel are given a colour table here. A used count of 0 means
    // the full table, and a larger count than the depth allows is cut down: 8 bits with 0 used
    // gives 256 colours, 4 bits with 300 used gives 16.
    const uint64_t colors =
        bits <= 8 ? (used ? std::min<uint64_t>(used, 1u << bits) : (1u << bits)) : 0;
    // The three channel masks follow a 40-byte header as separate words; longer headers hold them
    // inside, so they are not counted twice.
    const uint64_t masks = info.biCompression == BI_BITFIELDS && headerSize == 40 ? 12 : 0;
    // Where the pixels start, counted from the header: 8 bits, none used and no masks give 40 + 0
    // + 256 * 4 = 1064. The sum is 64 bits wide so that a huge header size cannot wrap.
    const uint64_t infoSize = headerSize + masks + colors * 4;
    r.Need(at, infoSize);
    return ImageFromDIB(reinterpret_cast<const BITMAPINFO*>(r.Bytes(at, infoSize).data()), infoSize,
                        r.Bytes(at + infoSize, size - at - infoSize).data(), size - at - infoSize);
}

// A region object: a 22-byte header, then scans (count, top, bottom, count/2 pairs of left and
// right, count again) in logical units.
QPainterPath RegionOf(ImportDevice& d, const CheckedRecord& r, size_t at) {
    // The rectangles are mapped with the mapping in force when the region is created, so the
    // stored path is in device units and later mapping records do not change it.
    const QTransform& toDevice = d.ToDevice();
    const uint16_t scans = r.U16(at + 10);
    size_t p = at + 22;
    std::vector<QRectF> rectangles;
    for (uint16_t s = 0; s < scans; ++s) {
        r.Need(p, 6);
        const uint16_t count = r.U16(p);
        const int16_t top = r.I16(p + 2), bottom = r.I16(p + 4);
        // The count is of single values, not pairs, and is repeated after them, hence the 2 bytes
        // more. A scan with values 10, 20, 30, 40 has count 4, gives the spans 10 to 20 and 30 to
        // 40, and takes 6 + 8 + 2 = 16 bytes.
        r.Need(p + 6, size_t{count} * 2 + 2);
        // An old-style file's mapping only scales and moves: rectangles stay upright.
        for (uint16_t i = 0; i + 1 < count; i += 2)
            rectangles.push_back(toDevice.mapRect(
                QRectF(QPointF(r.I16(p + 6 + i * 2u), top), QPointF(r.I16(p + 8 + i * 2u), bottom))
                    .normalized()));
        p += 6 + size_t{count} * 2 + 2;
    }
    return d.RegionPath(rectangles);
}

// Translates one record at a time into calls on the device. Most of the work is undoing the
// reversed order of parameters, so offsets are given from p, and the last argument of the GDI call
// sits at p itself.
class WmfPlayer {
  public:
    explicit WmfPlayer(ImportDevice& device) : d_(device) {}

    // r: one record; parameters start after size and function.
    void Play(uint16_t function, const CheckedRecord& r) {
        // Four bytes of size and two of function come before the parameters.
        const size_t p = 6;
        switch (function) {
            case META_SAVEDC:
                d_.Save();
                break;
            case META_RESTOREDC:
                d_.Restore(r.I16(p));
                break;
            case META_SETBKMODE:
                d_.SetBkMode(r.U16(p));
                break;
            case META_SETMAPMODE:
                d_.SetMapMode(r.U16(p));
                break;
            case META_SETROP2:
                d_.SetRop2(r.U16(p));
                break;
            case META_SETPOLYFILLMODE:
                d_.SetPolyFillMode(r.U16(p));
                break;
            case META_SETTEXTCHAREXTRA:
                d_.SetTextCharExtra(r.I16(p));
                break;
            case META_SETTEXTALIGN:
                d_.SetTextAlign(r.U16(p));
                break;
            case META_SETBKCOLOR:
                d_.SetBkColor(r.U32(p));
                break;
            case META_SETTEXTCOLOR:
                d_.SetTextColor(r.U32(p));
                break;
            case META_SETWINDOWORG:
                d_.SetWindowOrg(r.I16(p + 2), r.I16(p));
                break;
            case META_SETWINDOWEXT:
                d_.SetWindowExt(r.I16(p + 2), r.I16(p));
                break;
            case META_SETVIEWPORTORG:
                d_.SetViewportOrg(r.I16(p + 2), r.I16(p));
                break;
            case META_SETVIEWPORTEXT:
                d_.SetViewportExt(r.I16(p + 2), r.I16(p));
                break;
            case META_OFFSETWINDOWORG:
                d_.OffsetWindowOrg(r.I16(p + 2), r.I16(p));
                break;
            case META_OFFSETVIEWPORTORG:
                d_.OffsetViewportOrg(r.I16(p + 2), r.I16(p));
                break;
            case META_SCALEWINDOWEXT:
                // Reversed, the record holds y denominator, y numerator, x denominator, x
                // numerator; the call wants x first and each numerator before its denominator.
                d_.ScaleWindowExt(r.I16(p + 6), r.I16(p + 4), r.I16(p + 2), r.I16(p));
                break;
            case META_SCALEVIEWPORTEXT:
                d_.ScaleViewportExt(r.I16(p + 6), r.I16(p + 4), r.I16(p + 2), r.I16(p));
                break;
            case META_MOVETO:
                d_.MoveTo(PointOf(r, p));
                break;
            case META_LINETO:
                d_.LineTo(PointOf(r, p));
                break;
            case META_SETPIXEL:
                d_.SetPixel(PointOf(r, p + 4), r.U32(p));
                break;
            case META_INTERSECTCLIPRECT:
                d_.IntersectClip(BoxOf(r, p));
                break;
            case META_EXCLUDECLIPRECT:
                d_.ExcludeClip(BoxOf(r, p));
                break;
            case META_OFFSETCLIPRGN:
                d_.OffsetClip(PointOf(r, p));
                break;
            case META_RECTANGLE:
                d_.Rectangle(BoxOf(r, p));
                break;
            case META_ELLIPSE:
                d_.Ellipse(BoxOf(r, p));
                break;
            case META_ROUNDRECT:
                d_.RoundRect(BoxOf(r, p + 4), QSizeF(r.I16(p + 2), r.I16(p)));
                break;
            case META_ARC:
            case META_PIE:
            case META_CHORD: {
                using Kind = ImportDevice::ArcKind;
                const Kind kind = function == META_ARC   ? Kind::Arc
                                  : function == META_PIE ? Kind::Pie
                                                         : Kind::Chord;
                // The end point was the last argument of the call, so it comes first, then the
                // start point, then the box. Swapping the two points would draw the other part of
                // the ellipse.
                d_.Arc(kind, BoxOf(r, p + 8), PointOf(r, p + 4), PointOf(r, p));
                break;
            }
            case META_POLYLINE:
            case META_POLYGON: {
                const auto points = Points(r, p + 2, r.U16(p));
                if (function == META_POLYLINE) {
                    d_.Polyline(points);
                } else {
                    d_.Polygon(points);
                }
                break;
            }
            case META_POLYPOLYGON: {
                const uint16_t polys = r.U16(p);
                r.NeedItems(p + 2, polys, 2);
                std::vector<uint32_t> counts(polys);
                size_t total = 0;
                // The sum is kept in a size_t because 65535 polygons of 65535 points do not fit in
                // 16 bits; Points then checks the total against the record before it allocates.
                for (uint16_t i = 0; i < polys; ++i) total += counts[i] = r.U16(p + 2 + i * 2u);
                d_.PolyPolygon(Points(r, p + 2 + size_t{polys} * 2, total), counts);
                break;
            }
            case META_CREATEPENINDIRECT: {
                ImportDevice::Pen pen;
                pen.style = r.U16(p);
                // The width is written as a point, of which only x counts; its y at p + 4 is
                // passed over and the colour follows at p + 6.
                pen.width = r.I16(p + 2);
                // Width 0 is GDI's thinnest line, which the mapping does not scale. Width 1 is
                // neither cosmetic nor made geometric below.
                pen.cosmetic = pen.width == 0;
                pen.color = r.U32(p + 6) & 0xFFFFFF;
                // The end cap and join bits of a wide pen count as in the extended pens.
                if (pen.width > 1) pen.style |= PS_GEOMETRIC;
                d_.CreateNext(pen);
                break;
            }
            case META_CREATEBRUSHINDIRECT:
                d_.CreateNext(
                    ImportDevice::Brush{r.U16(p), r.U32(p + 2) & 0xFFFFFF, r.U16(p + 6), {}});
                break;
            case META_DIBCREATEPATTERNBRUSH:
                // The image is passed on even when it is null, so the brush still takes its slot.
                d_.CreateNext(ImportDevice::Brush{BS_DIBPATTERN, 0, 0, DibInRecord(r, p + 4)});
                break;
            case META_CREATEFONTINDIRECT:
                d_.CreateNext(Font(r, p));
                break;
            case META_CREATEREGION:
                d_.CreateNext(RegionOf(d_, r, p));
                break;
            case META_CREATEPALETTE:
            case META_CREATEPATTERNBRUSH:
                // A create record does not name its slot; later records refer to objects by the
                // slot they landed in. Leaving this object out would shift the numbers of those
                // created after it, so an empty one stands in, which Region answers with null.
                d_.CreateNext(std::monostate{});
                break;
            case META_SELECTOBJECT:
                d_.Select(r.U16(p));
                break;
            case META_SELECTCLIPREGION: {
                const ImportDevice::Object* object = d_.Find(r.U16(p));
                const auto* region = object ? std::get_if<QPainterPath>(object) : nullptr;
                // When the slot is empty or holds something else, null is passed on rather than
                // the record being skipped; in GDI, copying a null region takes the clip away. The
                // fill, frame, paint and invert records do skip in that case.
                d_.SelectClipRegion(region, RGN_COPY);
                break;
            }
            case META_DELETEOBJECT:
                d_.Delete(r.U16(p));
                break;
            case META_FILLREGION:
                if (const QPainterPath* region = Region(r.U16(p + 2)))
                    d_.FillRegion(*region, r.U16(p));
                break;
            case META_FRAMEREGION:
                if (const QPainterPath* region = Region(r.U16(p + 6)))
                    d_.FrameRegion(*region, r.U16(p + 4), QSizeF(r.I16(p + 2), r.I16(p)));
                break;
            case META_PAINTREGION:
                if (const QPainterPath* region = Region(r.U16(p))) d_.PaintRegion(*region);
                break;
            case META_INVERTREGION:
                if (const QPainterPath* region = Region(r.U16(p))) d_.InvertRegion(*region);
                break;
            case META_TEXTOUT: {
                const uint16_t n = r.U16(p);
                // Text is padded to a whole word, so 5 bytes take 6, and the position comes after
                // the padding.
                const size_t padded = (size_t{n} + 1) & ~size_t{1};
                r.Need(p + 2, padded + 4);
                const QString text = Decode(r.Bytes(p + 2, n).data(), n);
                d_.Text(PointOf(r, p + 2 + padded), 0, nullptr, text, {});
                break;
            }
            case META_EXTTEXTOUT:
                ExtTextOut(r, p);
                break;
            case META_PATBLT:
                d_.PatBlt(QRectF(r.I16(p + 10), r.I16(p + 8), r.I16(p + 6), r.I16(p + 4)),
                          r.U32(p));
                break;
            case META_DIBBITBLT:
            case META_DIBSTRETCHBLT:
            case META_STRETCHDIB:
            case META_SETDIBTODEV:
                Bitmap(function, r, p);
                break;
            default:
                break;  // records this toolkit does not draw
        }
    }

  private:
    const QPainterPath* Region(uint16_t index) const {
        const ImportDevice::Object* object = d_.Find(index);
        return object ? std::get_if<QPainterPath>(object) : nullptr;
    }

    // Bytes are read in the charset of the device's current font, so the same bytes may give other
    // text after a different font is selected.
    QString Decode(const char* bytes, size_t n) const {
        return DecodeCharset(QByteArrayView(bytes, static_cast<qsizetype>(n)), d_.FontCharset());
    }

    static LOGFONTW Font(const ByteView& r, size_t p) {
        LOGFONTW lf;
        lf.lfHeight = r.I16(p);
        lf.lfWidth = r.I16(p + 2);
        lf.lfEscapement = r.I16(p + 4);
        lf.lfOrientation = r.I16(p + 6);
        lf.lfWeight = r.I16(p + 8);
        lf.lfItalic = r.U8(p + 10);
        lf.lfUnderline = r.U8(p + 11);
        lf.lfStrikeOut = r.U8(p + 12);
        lf.lfCharSet = r.U8(p + 13);
        lf.lfQuality = r.U8(p + 16);
        lf.lfPitchAndFamily = r.U8(p + 17);
        // The name ends at a zero, at the end of the record or after LF_FACESIZE - 1 bytes,
        // whichever comes first, as some records stop right after the name.
        size_t n = 0;
        while (n < LF_FACESIZE - 1 && r.Has(p + 18 + n, 1) && r.U8(p + 18 + n) != 0) ++n;
        // The name is decoded in the charset of the font being made, not that of the selected one
        // as Decode would do.
        const QString face = DecodeCharset(r.Bytes(p + 18, n), lf.lfCharSet);
        std::copy_n(face.utf16(), std::min<qsizetype>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
        return lf;
    }

    void ExtTextOut(const CheckedRecord& r, size_t p) {
        const QPointF at = PointOf(r, p);
        const uint16_t n = r.U16(p + 4), options = r.U16(p + 6);
        size_t q = p + 8;
        QRectF box;
        // The rectangle is in the record only when one of these options is set; reading it
        // otherwise would take the first 8 bytes of text for it. Unlike BoxOf's, it is written
        // left, top, right, bottom.
        const bool hasBox = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        if (hasBox) {
            r.Need(q, 8);
            box = QRectF(QPointF(r.I16(q), r.I16(q + 2)), QPointF(r.I16(q + 4), r.I16(q + 6)));
            q += 8;
        }
        r.Need(q, n);
        const QString text = Decode(r.Bytes(q, n).data(), n);
        q += (size_t{n} + 1) & ~size_t{1};
        // Advances come per byte; a double-byte character takes both of its bytes' advances.
        std::vector<int32_t> dx;
        // Advances are optional: when there is no room for all n, dx stays empty and the text is
        // drawn without them.
        if (n > 0 && r.Has(q, size_t{n} * 2)) {
            std::vector<int32_t> bytes(n);
            for (uint16_t i = 0; i < n; ++i) bytes[i] = r.I16(q + i * 2u);
            // As many UTF-16 units as bytes means one advance for each character, so the list is
            // used as it is.
            if (text.size() == n) {
                dx = std::move(bytes);
            } else {
                // q is already past the padded text, so the same padded length is taken off again
                // to get back to the raw bytes.
                dx = PerCharacter(r.Bytes(q - ((size_t{n} + 1) & ~size_t{1}), n).data(), n, bytes,
                                  text);
            }
        }
        d_.Text(at, options, hasBox ? &box : nullptr, text, std::move(dx));
    }

    // Byte advances summed per decoded character (UTF-16 unit), or none when they do not match.
    std::vector<int32_t> PerCharacter(const char* raw, uint16_t n,
                                      const std::vector<int32_t>& bytes,
                                      const QString& text) const {
        std::vector<int32_t> dx;
        dx.reserve(static_cast<size_t>(text.size()));
        size_t b = 0;
        // Bytes are added to a character until the stretch decodes to exactly one unit. Characters
        // of 1 and 2 bytes with byte advances 8, 6, 6 give 8 and 12.
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Each character is as many bytes as its own encoding takes.
            size_t len = 1;
            while (b + len < n && Decode(raw + b, len).size() != 1) ++len;
            int32_t sum = 0;
            for (size_t k = 0; k < len && b + k < n; ++k) sum += bytes[b + k];
            dx.push_back(sum);
            b += len;
        }
        // If the stretches do not use up exactly n bytes, the sums belong to the wrong characters,
        // so none are returned.
        if (b != n) dx.clear();
        return dx;
    }

    void Bitmap(uint16_t function, const CheckedRecord& r, size_t p) {
        if (function == META_SETDIBTODEV) {
            const QImage image = DibInRecord(r, p + 18);
            if (image.isNull()) return;
            const int16_t ySrc = r.I16(p + 6), xSrc = r.I16(p + 8), h = r.I16(p + 10),
                          w = r.I16(p + 12);
            // The height is read again from the record because its sign is needed: a negative
            // biHeight marks a DIB stored top row first, which the decoded image's own height does
            // not tell.
            const QRect source = DibSourceRect(
                image, r.I32(p + 18 + offsetof(BITMAPINFOHEADER, biHeight)), xSrc, ySrc, w, h);
            d_.Image(QRectF(r.I16(p + 16), r.I16(p + 14), w, h), image, source, SRCCOPY);
            return;
        }
        // A blit without a bitmap has one word more before the destination.
        const uint32_t rop = r.U32(p);
        const bool stretch = function != META_DIBBITBLT;
        const size_t q = function == META_STRETCHDIB ? p + 6 : p + 4;
        // The size and function take 3 words, and the high byte gives the parameter words. For
        // META_DIBBITBLT that is (9 + 3) * 2 = 24 bytes; a record of exactly that size has no room
        // for a DIB.
        const bool noBitmap = r.Size() == ((size_t{function} >> 8) + 3) * 2;
        if (noBitmap) {
            const size_t d = q + (stretch ? 8 : 6);
            d_.PatBlt(QRectF(r.I16(d + 6), r.I16(d + 4), r.I16(d + 2), r.I16(d)), rop);
            return;
        }
        int16_t srcH = 0, srcW = 0, ySrc, xSrc;
        size_t at = q;
        if (stretch) {
            srcH = r.I16(at);
            srcW = r.I16(at + 2);
            at += 4;
        }
        ySrc = r.I16(at);
        xSrc = r.I16(at + 2);
        const int16_t destH = r.I16(at + 4), destW = r.I16(at + 6), yDest = r.I16(at + 8),
                      xDest = r.I16(at + 10);
        if (!stretch) {
            // This record has no source size of its own, as a plain blit copies at the same size.
            srcH = destH;
            srcW = destW;
        }
        const QImage image = DibInRecord(r, at + 12);
        if (image.isNull()) return;
        const QRect source = DibSourceRect(
            image, r.I32(at + 12 + offsetof(BITMAPINFOHEADER, biHeight)), xSrc, ySrc, srcW, srcH);
        d_.Image(QRectF(xDest, yDest, destW, destH), image, source, rop);
    }

    // Not owned; the device must outlive the player, as it does in ReadWmf.
    ImportDevice& d_;
};

}  // namespace

// The frame has to be settled before the device is built from it, which is why a plain file's
// records are walked twice: once for the extent, once to play them.
std::shared_ptr<const MetafileData> ReadWmf(const QByteArray& bytes) {
    const ByteView file(bytes);
    size_t at = 0;
    ImportFrame frame;
    bool framed = false;
    QRectF bounds;
    if (file.Has(0, sizeof(PlaceableHeader)) && file.U32(0) == kPlaceableKey) {
        const auto placeable = file.Fixed<PlaceableHeader>(0);
        bounds = QRectF(QPointF(placeable.Left, placeable.Top),
                        QPointF(placeable.Right, placeable.Bottom));
        const uint16_t inch = placeable.Inch;
        // The division by inch below relies on the refusal not returning.
        if (inch == 0) RefuseMetafile(kKind, "no units per inch");
        const int64_t w = placeable.Right - int64_t{placeable.Left},
                      h = placeable.Bottom - int64_t{placeable.Top};
        // Logical units become hundredths of a millimetre: 2880 units at 1440 to the inch give
        // 5080, or 50.8 mm.
        if (!frame.Set(w * 2540 / inch, h * 2540 / inch, inch, inch, 0, 0))
            RefuseMetafile(kKind, "impossible dimensions");
        framed = true;
        at = sizeof(PlaceableHeader);
    }
    if (!file.Has(at, sizeof(MetaHeader))) RefuseMetafile(kKind, "no header");
    const auto header = file.Fixed<MetaHeader>(at);
    if ((header.mtType != 1 && header.mtType != 2) || header.mtHeaderSize != sizeof(MetaHeader) / 2)
        RefuseMetafile(kKind, "bad header");
    // Kept in 64 bits, since doubling a large 32-bit word count to get bytes would wrap. The 9
    // words it must reach are the header itself.
    const uint64_t totalWords = header.mtSize;
    if (totalWords < 9) RefuseMetafile(kKind, "truncated file");
    const size_t end =
        at + static_cast<size_t>(std::min<uint64_t>(totalWords * 2, file.Size() - at));
    at += sizeof(MetaHeader);
    if (at + 6 > end) RefuseMetafile(kKind, "truncated file");

    if (!framed) {
        // A plain file: the window extent it sets, at screen resolution; else one inch.
        bounds = QRectF(0, 0, 96, 96);
        for (size_t scan = at; scan + 6 <= end;) {
            const uint64_t words = file.U32(scan);
            // A size below the 3 words of the record's head would leave the walk stuck, at 0 words
            // for ever; one past the end would leave the file. Either stops the scan with the
            // bounds found so far.
            if (words < 3 || words * 2 > end - scan) break;
            const uint16_t function = file.U16(scan + 4);
            if (function == META_SETWINDOWORG) {
                // Moving keeps the size and setting the size keeps the corner, so the last origin
                // before the first extent is the one used.
                bounds.moveTo(file.I16(scan + 8), file.I16(scan + 6));
            } else if (function == META_SETWINDOWEXT) {
                bounds.setSize(QSizeF(file.I16(scan + 8), file.I16(scan + 6)));
                break;
            }
            scan += static_cast<size_t>(words * 2);
        }
        // An extent of 480 by 96 units gives 12700 by 2540, five inches by one.
        if (!frame.Set(std::llround(bounds.width() * 2540 / 96),
                       std::llround(bounds.height() * 2540 / 96), 96, 96, 0, 0))
            RefuseMetafile(kKind, "impossible dimensions");
    }

    ImportDevice device(frame);
    // The file's logical units fill the frame, as a placeable file is played.
    device.SetMapMode(MM_ANISOTROPIC);
    // In GDI, extents have no effect under a fixed mode such as MM_TEXT, so the mode is set first.
    // These are starting values; the file's own mapping records are played on top of them.
    device.SetWindowOrg(bounds.left(), bounds.top());
    device.SetWindowExt(bounds.width(), bounds.height());
    device.SetViewportExt(frame.pixelWidth, frame.pixelHeight);
    WmfPlayer player(device);
    PlayRecords(kKind, [&] {
        while (at + 6 <= end) {
            const uint64_t words = file.U32(at);
            const uint16_t function = file.U16(at + 4);
            if (function == META_EOF) break;
            // A bad size ends the loop but not the reading: what was played so far is still
            // finished and returned.
            if (words < 3 || words * 2 > end - at) break;
            const size_t size = static_cast<size_t>(words * 2);
            // The player sees just this record's bytes, so offsets count from the record's start
            // and checks are made against its own end, not the file's.
            player.Play(function, CheckedRecord(file.Sub(at, size)));
            at += size;
        }
    });
    return device.Finish();
}

}  // namespace qv
