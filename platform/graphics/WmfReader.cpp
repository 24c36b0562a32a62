// Reads an old-style (Windows 3) metafile, placeable or plain, into a record list by replaying
// its records on a recording context. Sizes are in 16-bit words and checked against the file;
// records this toolkit does not draw are skipped, objects it does not draw still take a slot.

#include "platform/core/Exception.h"
#include "platform/graphics/Dib.h"
#include "platform/graphics/EmfFormat.h"
#include "platform/graphics/EmfRecords.h"
#include "platform/graphics/MetafileImport.h"

#include <QStringDecoder>

#include <vector>

namespace qv {
namespace {

using emf::Reader;

enum : uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// Records that create an object the toolkit does not draw; each takes a table slot.
bool CreatesOtherObject(uint16_t function) {
    // Later records name objects by slot number. If a palette took slot 0 and a pen slot 1,
    // leaving out the palette would make a select of 1 miss the pen.
    return function == 0x00F7 /* palette */ || function == 0x06FF /* region */ ||
           function == 0x01F9 /* pattern brush */ || function == 0x0142 /* DIB pattern brush */;
}

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// Being noreturn, it works as a guard: code after a failed check can rely on the condition that
// was tested.
[[noreturn]] void Invalid(const char* why) {
    throw EInvalidGraphic(QStringLiteral("Invalid metafile: %1").arg(QLatin1String(why)));
}

// Shift_JIS can turn two bytes into one character, so the result may be shorter than n. Every
// other charset, and a missing Shift_JIS decoder, falls back to Latin-1 with one character per
// byte.
QString DecodeText(const char* bytes, size_t n, uint8_t charset) {
    const QByteArray raw(bytes, static_cast<qsizetype>(n));
    if (charset == SHIFTJIS_CHARSET) {
        QStringDecoder decoder("Shift_JIS");
        if (decoder.isValid()) return decoder(raw);
    }
    return QString::fromLatin1(raw);
}

// Turns one record at a time into calls on the import context and its DC. Most records store their
// parameters last first, so y precedes x and bottom precedes left; the offsets in each call undo
// that order.
class WmfPlayer {
  public:
    WmfPlayer(ImportContext& context) : context_(context), dc_(context.Dc()) {}

    // r: one record, p: its parameters (after size and function).
    void Play(uint16_t function, const Reader& r, size_t size) {
        // The record begins with a 4-byte size and a 2-byte function number, so parameters start
        // at byte 6.
        const size_t p = 6;
        switch (function) {
            case META_SAVEDC:
                context_.Save();
                break;
            case META_RESTOREDC:
                context_.Restore(r.I16(p));
                break;
            case META_SETBKMODE:
                dc_.SetBkMode(r.U16(p));
                break;
            case META_SETMAPMODE:
                dc_.SetMapMode(r.U16(p));
                break;
            case META_SETTEXTALIGN:
                dc_.SetTextAlign(r.U16(p));
                break;
            case META_SETBKCOLOR:
                // The top byte is not part of the colour and is masked off, here and for pens and
                // brushes.
                dc_.SetBkColor(r.U32(p) & 0xFFFFFF);
                break;
            case META_SETTEXTCOLOR:
                dc_.SetTextColor(r.U32(p) & 0xFFFFFF);
                break;
            case META_SETWINDOWORG:
                dc_.SetWindowOrg(r.I16(p + 2), r.I16(p));
                break;
            case META_SETWINDOWEXT:
                dc_.SetWindowExt(r.I16(p + 2), r.I16(p));
                break;
            case META_SETVIEWPORTORG:
                context_.ViewportOrg(r.I16(p + 2), r.I16(p));
                break;
            case META_SETVIEWPORTEXT:
                dc_.SetViewportExt(r.I16(p + 2), r.I16(p));
                break;
            case META_MOVETO:
                dc_.MoveTo(r.I16(p + 2), r.I16(p));
                break;
            case META_LINETO:
                dc_.LineTo(r.I16(p + 2), r.I16(p));
                break;
            case META_INTERSECTCLIPRECT:
                // Stored as bottom, right, top, left; reading from p + 6 down to p restores left,
                // top, right, bottom. Rectangle and ellipse records share this layout.
                dc_.IntersectClipRect(r.I16(p + 6), r.I16(p + 4), r.I16(p + 2), r.I16(p));
                break;
            case META_RECTANGLE:
                dc_.Rectangle(r.I16(p + 6), r.I16(p + 4), r.I16(p + 2), r.I16(p));
                break;
            case META_ELLIPSE:
                dc_.Ellipse(r.I16(p + 6), r.I16(p + 4), r.I16(p + 2), r.I16(p));
                break;
            case META_POLYLINE: {
                const uint16_t n = r.U16(p);
                // Each point takes 4 bytes after the 2-byte count: a 20-byte record has 12 bytes
                // left, room for 3 points. The check comes before the vector is filled.
                if (size_t{n} * 4 > size - p - 2) Invalid("polyline longer than its record");
                std::vector<POINT> points(n);
                // Unlike single coordinates in other records, the points of a polyline are stored
                // x first.
                for (uint16_t i = 0; i < n; ++i)
                    points[i] = POINT{r.I16(p + 2 + i * 4u), r.I16(p + 4 + i * 4u)};
                // One point or none makes no line, so the record is accepted but draws nothing.
                if (n >= 2) dc_.Polyline(points);
                break;
            }
            case META_CREATEPENINDIRECT: {
                // The width is a point of which only x is used; its y at p + 4 is passed over,
                // which puts the colour at p + 6.
                const LOGPEN lp{r.U16(p), {r.I16(p + 2), 0}, r.U32(p + 6) & 0xFFFFFF};
                context_.CreateNext(CreatePenIndirect(&lp));
                break;
            }
            case META_CREATEBRUSHINDIRECT: {
                const LOGBRUSH lb{r.U16(p), r.U32(p + 2) & 0xFFFFFF, r.U16(p + 6)};
                context_.CreateNext(CreateBrushIndirect(&lb));
                break;
            }
            case META_CREATEFONTINDIRECT: {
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
                // The name ends at a zero byte, at the end of the record or at LF_FACESIZE - 1
                // bytes, whichever comes first, so a name without a terminator is accepted.
                size_t n = 0;
                while (n < LF_FACESIZE - 1 && r.Has(p + 18 + n, 1) && r.U8(p + 18 + n) != 0) ++n;
                // The name is in the font's own charset, so lfCharSet has to be read before this
                // point.
                const QString face = DecodeText(r.At(p + 18), n, lf.lfCharSet);
                std::copy_n(face.utf16(), std::min<qsizetype>(face.size(), LF_FACESIZE - 1),
                            lf.lfFaceName);
                charset_ = lf.lfCharSet;
                context_.CreateNext(CreateFontIndirectW(&lf));
                break;
            }
            case META_SELECTOBJECT:
                context_.Select(r.U16(p));
                break;
            case META_DELETEOBJECT:
                context_.Delete(r.U16(p));
                break;
            case META_TEXTOUT: {
                const uint16_t n = r.U16(p);
                // Text is padded to a whole 16-bit word: 5 bytes take 6, 4 take 4. Working in
                // size_t keeps a count of 65535 from wrapping.
                const size_t padded = (size_t{n} + 1) & ~size_t{1};
                // The extra 4 bytes are the y and x that follow the padded text, so one test
                // covers the string and both coordinates.
                if (!r.Has(p + 2, padded + 4)) Invalid("text outside its record");
                const QString text = DecodeText(r.At(p + 2), n, charset_);
                dc_.TextOut(r.I16(p + 2 + padded + 2), r.I16(p + 2 + padded), text);
                break;
            }
            case META_EXTTEXTOUT: {
                const int16_t y = r.I16(p), x = r.I16(p + 2);
                const uint16_t n = r.U16(p + 4), options = r.U16(p + 6);
                size_t at = p + 8;
                RECT box;
                // The rectangle is in the record only when one of these flags is set. Reading it
                // regardless would take 8 bytes of text for coordinates.
                const bool hasBox = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
                if (hasBox) {
                    // This rectangle is stored left, top, right, bottom, so it is not reversed as
                    // the shape records are.
                    box = RECT{r.I16(at), r.I16(at + 2), r.I16(at + 4), r.I16(at + 6)};
                    at += 8;
                }
                if (!r.Has(at, n)) Invalid("text outside its record");
                const QString text = DecodeText(r.At(at), n, charset_);
                // The advances start on a word boundary, past the pad byte of an odd-length
                // string.
                at += (size_t{n} + 1) & ~size_t{1};
                std::vector<int32_t> dx;
                // The file holds one advance per byte, which fits only when each byte became one
                // character. Four Shift_JIS bytes decoded to two characters fail the test, and the
                // text is then drawn with no advances given. Missing advances are likewise not an
                // error.
                if (text.size() == n && r.Has(at, size_t{n} * 2)) {
                    dx.resize(n);
                    for (uint16_t i = 0; i < n; ++i) dx[i] = r.I16(at + i * 2u);
                }
                dc_.ExtTextOut(x, y, options, hasBox ? &box : nullptr, text,
                               dx.empty() ? nullptr : dx.data());
                break;
            }
            case META_STRETCHDIB:
            case META_DIBSTRETCHBLT: {
                // StretchDIB carries the colour usage after the raster operation.
                const size_t q = function == META_STRETCHDIB ? p + 6 : p + 4;
                // Source height, width, y and x come first, then the same four for the
                // destination: eight 16-bit values, so the bitmap starts 16 bytes after q.
                const int16_t srcH = r.I16(q), srcW = r.I16(q + 2), ySrc = r.I16(q + 4),
                              xSrc = r.I16(q + 6), destH = r.I16(q + 8), destW = r.I16(q + 10),
                              yDest = r.I16(q + 12), xDest = r.I16(q + 14);
                const size_t dib = q + 16;
                // Forty bytes cover every header field read here and in DibInRecord, the last of
                // which ends at byte 36.
                if (!r.Has(dib, 40)) Invalid("bitmap outside its record");
                const QImage image = DibInRecord(r, dib, size);
                if (image.isNull()) Invalid("bad bitmap");
                // Read as signed because a negative height marks rows stored top down, something
                // the decoded image no longer tells.
                const int32_t biHeight = r.I32(dib + 8);
                const QRect source = DibSourceRect(image, biHeight, xSrc, ySrc, srcW, srcH);
                // A source rectangle that comes out empty only skips the drawing, while an
                // undecodable bitmap rejects the whole file.
                if (!source.isEmpty()) dc_.DrawBitmap(xDest, yDest, destW, destH, image, source);
                break;
            }
            default:
                // The null object holds the slot so that later slot numbers still match; other
                // unknown records are ignored.
                if (CreatesOtherObject(function)) context_.CreateNext(nullptr);
                break;
        }
    }

  private:
    // A packed DIB: header, palette, pixels up to the end of the record.
    static QImage DibInRecord(const Reader& r, size_t at, size_t size) {
        const uint32_t headerSize = r.U32(at);
        const uint16_t bits = r.U16(at + 14);
        const uint32_t used = r.U32(at + 32);
        // The caller has checked that 40 bytes are present, so size - at cannot wrap. A null image
        // from here makes the caller reject the file.
        if (headerSize < 40 || headerSize > size - at) return {};
        // Up to 8 bits per pixel there is a palette, full size when the used count is 0 and capped
        // otherwise: 4 bits with 0 used gives 16 entries, 8 bits with 300 used gives 256.
        const uint64_t colors =
            bits <= 8 ? (used ? std::min<uint64_t>(used, 1u << bits) : (1u << bits)) : 0;
        // With a plain 40-byte header the three colour masks follow it as 12 extra bytes; longer
        // headers hold the masks inside themselves.
        const uint64_t masks = r.U32(at + 16) == BI_BITFIELDS && headerSize == 40 ? 12 : 0;
        // Summed in 64 bits so that a huge header size cannot wrap past the next check. An 8-bit
        // image with a full palette gives 40 + 1024 = 1064.
        const uint64_t infoSize = headerSize + masks + colors * 4;
        if (infoSize > size - at) return {};
        return ImageFromDIB(reinterpret_cast<const BITMAPINFO*>(r.At(at)), infoSize,
                            r.At(at + infoSize), size - at - infoSize);
    }

    ImportContext& context_;
    DC& dc_;
    uint8_t charset_ = DEFAULT_CHARSET;
};

}  // namespace

// Settles the picture's frame first, from the placeable header or a scan of the records, because
// the recording context is created from that frame. Only then are the records replayed.
std::shared_ptr<const MetafileData> ReadWmf(const QByteArray& bytes) {
    const Reader file(bytes.constData(), static_cast<size_t>(bytes.size()));
    size_t at = 0;
    ImportFrame frame;
    bool framed = false;
    RECT bounds;
    if (file.Has(0, 22) && file.U32(0) == kPlaceableKey) {
        bounds = RECT{file.I16(6), file.I16(8), file.I16(10), file.I16(12)};
        const uint16_t inch = file.U16(14);
        if (inch == 0) Invalid("no units per inch");
        const int64_t w = int64_t{bounds.right} - bounds.left,
                      h = int64_t{bounds.bottom} - bounds.top;
        // Sizes become hundredths of a millimetre, 2540 to the inch: 2880 units at 1440 per inch
        // give 5080, or two inches. The zero test above protects the division.
        if (!frame.Set(w * 2540 / inch, h * 2540 / inch, inch, inch, 0, 0))
            Invalid("impossible dimensions");
        framed = true;
        at = 22;
    }
    if (!file.Has(at, 18)) Invalid("no header");
    const uint16_t type = file.U16(at), headerWords = file.U16(at + 2);
    // The header is 9 words, which is the 18 bytes skipped below.
    if ((type != 1 && type != 2) || headerWords != 9) Invalid("bad header");
    const uint64_t totalWords = file.U32(at + 6);
    // The total counts from the start of this header, not from the file's start. Doubling it in 64
    // bits cannot overflow, and bytes beyond the total are ignored.
    if (totalWords * 2 > file.Size() - at) Invalid("truncated file");
    const size_t end = at + static_cast<size_t>(totalWords * 2);
    at += 18;

    if (!framed) {
        // A plain file: the window extent it sets, at screen resolution; else one inch.
        bounds = RECT{0, 0, 96, 96};
        for (size_t scan = at; scan + 6 <= end;) {
            const uint64_t words = file.U32(scan);
            // A size below 3 words could not hold the record's own header, and 0 would keep the
            // scan in place forever. The scan just stops here; the replay reports the error if it
            // reaches that record.
            if (words < 3 || words * 2 > end - scan) break;
            const uint16_t function = file.U16(scan + 4);
            if (function == META_SETWINDOWORG) {
                bounds.top = file.I16(scan + 6);
                bounds.left = file.I16(scan + 8);
            } else if (function == META_SETWINDOWEXT) {
                // The extent is added to the origin found so far: origin (100, 50) and extent
                // (960, 480) give a right edge of 1060 and a bottom of 530. That width becomes
                // 25400, ten inches at 96 per inch.
                bounds.bottom = bounds.top + file.I16(scan + 6);
                bounds.right = bounds.left + file.I16(scan + 8);
                break;
            }
            scan += static_cast<size_t>(words * 2);
        }
        const int64_t w = int64_t{bounds.right} - bounds.left,
                      h = int64_t{bounds.bottom} - bounds.top;
        if (!frame.Set(w * 2540 / 96, h * 2540 / 96, 96, 96, 0, 0))
            Invalid("impossible dimensions");
    }

    ImportContext context(frame);
    DC& dc = context.Dc();
    // The file's logical units fill the frame, as a placeable file is played.
    dc.SetMapMode(MM_ANISOTROPIC);
    // The extents count only in a mapping mode that allows them, so the mode is set first. Mapping
    // records in the file can still replace these values during replay.
    dc.SetWindowOrg(bounds.left, bounds.top);
    dc.SetWindowExt(bounds.right - bounds.left, bounds.bottom - bounds.top);
    dc.SetViewportExt(frame.pixelWidth, frame.pixelHeight);
    WmfPlayer player(context);
    while (at + 6 <= end) {
        const uint64_t words = file.U32(at);
        const uint16_t function = file.U16(at + 4);
        // Tested before the size, so the end record's own length does not matter. A file without
        // one ends when fewer than 6 bytes remain.
        if (function == META_EOF) break;
        if (words < 3 || words * 2 > end - at) Invalid("record size out of the file");
        const size_t size = static_cast<size_t>(words * 2);
        // The reader covers just this record, so offsets in Play count from its start and Has
        // tests against its end.
        player.Play(function, Reader(file.At(at), size), size);
        at += size;
    }
    return context.Finish();
}

}  // namespace qv
