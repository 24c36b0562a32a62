// Reads an enhanced metafile into a record list by replaying its records on a recording
// context. Every size and offset is checked against the record and the file; records this
// toolkit does not draw are skipped.

#include "platform/core/Exception.h"
#include "platform/graphics/Dib.h"
#include "platform/graphics/EmfFormat.h"
#include "platform/graphics/EmfRecords.h"
#include "platform/graphics/MetafileImport.h"
#include "platform/graphics/MetafileRecorder.h"
#include "platform/graphics/PaintTarget.h"

#include <cmath>
#include <vector>

namespace qv {
namespace {

using namespace emf;

// Never returns, so the code after each check in ReadEmf can rely on the condition having held.
[[noreturn]] void Invalid(const char* why) {
    throw EInvalidGraphic(QStringLiteral("Invalid enhanced metafile: %1").arg(QLatin1String(why)));
}

// Four consecutive 32-bit fields, read through Reader, so an edge lying beyond the end of the
// record comes back as 0.
RECT ReadRect(const Reader& r, size_t at) {
    return RECT{r.I32(at), r.I32(at + 4), r.I32(at + 8), r.I32(at + 12)};
}

}  // namespace

// The signature occupies bytes 40 to 43, hence the 44 bytes asked for first. Shorter input gives
// false rather than an exception.
bool LooksLikeEmf(const QByteArray& bytes) {
    Reader r(bytes.constData(), static_cast<size_t>(bytes.size()));
    return r.Has(0, 44) && r.U32(0) == EMR_HEADER && r.U32(40) == kSignature;
}

// Works in three steps: check the header, derive the device resolution and picture size from it,
// then replay each record on the context's DC. Broken structure throws EInvalidGraphic through
// Invalid; nothing is returned for a partly read file.
std::shared_ptr<const MetafileData> ReadEmf(const QByteArray& bytes) {
    const Reader file(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!LooksLikeEmf(bytes)) Invalid("no header");
    const uint32_t headerSize = file.U32(4);
    // The smallest header accepted ends after the millimetre size at offsets 80 and 84, which
    // gives 88 bytes.
    if (headerSize < 88 || headerSize % 4 != 0 || !file.Has(0, headerSize)) Invalid("bad header");
    const RECT frame = ReadRect(file, 24);  // 0.01 mm, inclusive
    const uint32_t total = file.U32(48);
    // Everything after this is bounded by total, so it must not exceed the real size. Bytes beyond
    // total are ignored.
    if (total < headerSize || total > file.Size()) Invalid("truncated file");
    const int32_t devW = file.I32(72), devH = file.I32(76);
    int32_t dpiX = 96, dpiY = 96;
    // The size in micrometres is preferred and exists only in headers of 108 bytes or more. 1920
    // pixels over 508000 micrometres give 1920 * 25400 / 508000 = 96 dpi. If neither size is
    // usable, 96 stays.
    if (headerSize >= 108 && file.I32(100) > 0 && file.I32(104) > 0 && devW > 0 && devH > 0) {
        dpiX = static_cast<int32_t>(std::lround(devW * 25400.0 / file.I32(100)));
        dpiY = static_cast<int32_t>(std::lround(devH * 25400.0 / file.I32(104)));
    } else if (file.I32(80) > 0 && file.I32(84) > 0 && devW > 0 && devH > 0) {
        // Whole millimetres are coarser: 1000 pixels at 300 dpi measure 84.67 mm, stored as 85,
        // which comes back as 299 dpi.
        dpiX = static_cast<int32_t>(std::lround(devW * 25.4 / file.I32(80)));
        dpiY = static_cast<int32_t>(std::lround(devH * 25.4 / file.I32(84)));
    }
    // Both edges belong to the frame, so 0 to 2539 is 2540 units, one inch. The 64-bit arithmetic
    // keeps extreme edges from overflowing.
    const int64_t mmWidth = int64_t{frame.right} - frame.left + 1;
    const int64_t mmHeight = int64_t{frame.bottom} - frame.top + 1;
    ImportFrame target;
    if (!target.Set(mmWidth, mmHeight, dpiX, dpiY, devW, devH)) Invalid("impossible dimensions");
    ImportContext context(target);
    // The frame's corner is the picture's origin.
    context.Origin(static_cast<int32_t>(std::lround(frame.left * dpiX / 2540.0)),
                   static_cast<int32_t>(std::lround(frame.top * dpiY / 2540.0)));
    DC& dc = context.Dc();

    size_t at = headerSize;
    bool ended = false;
    // Fewer than 8 remaining bytes cannot hold a type and size, so the loop stops there. A file
    // without an end record is therefore accepted.
    while (at + 8 <= total && !ended) {
        const uint32_t type = file.U32(at);
        const uint32_t size = file.U32(at + 4);
        // The minimum of 8 guarantees that the loop advances. The loop condition keeps at below
        // total, so total - at cannot wrap.
        if (size < 8 || size % 4 != 0 || size > total - at) Invalid("record size out of the file");
        // Offsets below count from the record's start, and a field beyond its end reads as 0
        // instead of running into the next record.
        const Reader r(file.At(at), size);
        switch (type) {
            case EMR_EOF:
                ended = true;
                break;
            case EMR_SETMAPMODE:
                dc.SetMapMode(r.I32(8));
                break;
            case EMR_SETWINDOWEXTEX:
                dc.SetWindowExt(r.I32(8), r.I32(12));
                break;
            case EMR_SETWINDOWORGEX:
                dc.SetWindowOrg(r.I32(8), r.I32(12));
                break;
            case EMR_SETVIEWPORTEXTEX:
                dc.SetViewportExt(r.I32(8), r.I32(12));
                break;
            case EMR_SETVIEWPORTORGEX:
                // Goes through the import context, unlike the window origin, because the context
                // was already given an origin from the frame.
                context.ViewportOrg(r.I32(8), r.I32(12));
                break;
            case EMR_SETBKMODE:
                dc.SetBkMode(r.I32(8));
                break;
            case EMR_SETBKCOLOR:
                // Keeps the 24 colour bits and drops the top byte, as the other colour fields here
                // do.
                dc.SetBkColor(r.U32(8) & 0xFFFFFF);
                break;
            case EMR_SETTEXTCOLOR:
                dc.SetTextColor(r.U32(8) & 0xFFFFFF);
                break;
            case EMR_SETTEXTALIGN:
                dc.SetTextAlign(r.U32(8));
                break;
            case EMR_SAVEDC:
                context.Save();
                break;
            case EMR_RESTOREDC:
                // The argument is signed: EmfWriter writes -1, the most recently saved state.
                context.Restore(r.I32(8));
                break;
            case EMR_INTERSECTCLIPRECT: {
                const RECT c = ReadRect(r, 8);
                dc.IntersectClipRect(c.left, c.top, c.right, c.bottom);
                break;
            }
            case EMR_MOVETOEX:
                dc.MoveTo(r.I32(8), r.I32(12));
                break;
            case EMR_LINETO:
                dc.LineTo(r.I32(8), r.I32(12));
                break;
            case EMR_RECTANGLE: {
                const RECT b = ReadRect(r, 8);
                dc.Rectangle(b.left, b.top, b.right, b.bottom);
                break;
            }
            case EMR_ELLIPSE: {
                const RECT b = ReadRect(r, 8);
                dc.Ellipse(b.left, b.top, b.right, b.bottom);
                break;
            }
            // Both forms have the bounds at 8, the count at 24 and the points from 28; only the
            // width of a coordinate differs.
            case EMR_POLYLINE:
            case EMR_POLYLINE16: {
                const bool small = type == EMR_POLYLINE16;
                const uint32_t n = r.U32(24);
                const size_t each = small ? 4 : 8;
                // Checked before the vector is allocated, so the count cannot ask for more than
                // the record holds: 44 bytes allow two wide points or four small ones. Below 28
                // bytes the subtraction wraps, but then n itself reads as 0.
                if (n > (size - 28) / each) Invalid("polyline longer than its record");
                std::vector<POINT> points(n);
                for (uint32_t i = 0; i < n; ++i) {
                    const size_t p = 28 + i * each;
                    points[i] =
                        small ? POINT{r.I16(p), r.I16(p + 2)} : POINT{r.I32(p), r.I32(p + 4)};
                }
                if (n >= 2) dc.Polyline(points);
                break;
            }
            case EMR_CREATEPEN: {
                // Only the x part of the width counts for a pen, so the y field at offset 20 is
                // not read.
                const LOGPEN lp{r.U32(12), {r.I32(16), 0}, r.U32(24) & 0xFFFFFF};
                // The number at offset 8 is the slot by which later select and delete records name
                // this object.
                context.Create(r.U32(8), CreatePenIndirect(&lp));
                break;
            }
            case EMR_CREATEBRUSHINDIRECT: {
                const LOGBRUSH lb{r.U32(12), r.U32(16) & 0xFFFFFF, r.U32(20)};
                context.Create(r.U32(8), CreateBrushIndirect(&lb));
                break;
            }
            case EMR_EXTCREATEFONTINDIRECTW: {
                if (size < 12 + sizeof(LOGFONTW)) Invalid("short font record");
                LOGFONTW lf;
                // The structure has the record's exact layout, so it is copied whole.
                std::memcpy(&lf, r.At(12), sizeof lf);
                context.Create(r.U32(8), CreateFontIndirectW(&lf));
                break;
            }
            case EMR_SELECTOBJECT:
                // Passed on unmasked, since the high bit (kStockObject) marks a stock object
                // instead of a slot.
                context.Select(r.U32(8));
                break;
            case EMR_DELETEOBJECT:
                context.Delete(r.U32(8));
                break;
            case EMR_EXTTEXTOUTW: {
                // Skips type and size, the bounds, the graphics mode and two scale factors: 8 + 16
                // + 4 + 4 + 4 = 36.
                const size_t text = 36;  // the EmrText part
                const uint32_t n = r.U32(text + 8);
                const uint32_t offString = r.U32(text + 12);
                const uint32_t options = r.U32(text + 16);
                const RECT box = ReadRect(r, text + 20);
                const uint32_t offDx = r.U32(text + 36);
                if (n > size || !r.Has(offString, size_t{n} * 2))
                    Invalid("text outside its record");
                // Copied out because the string's offset need not be aligned for char16_t.
                std::vector<char16_t> units(n);
                if (n > 0) std::memcpy(units.data(), r.At(offString), size_t{n} * 2);
                std::vector<int32_t> dx;
                // Advances are optional: with a zero or unusable offset the text is still drawn,
                // with nullptr for the spacing, whereas a bad string offset rejects the file.
                if (n > 0 && offDx != 0 && r.Has(offDx, size_t{n} * 4)) {
                    dx.resize(n);
                    std::memcpy(dx.data(), r.At(offDx), size_t{n} * 4);
                }
                // The rectangle field is present in any case but has meaning only with one of
                // these options.
                const bool hasBox = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
                dc.ExtTextOut(r.I32(text), r.I32(text + 4), options, hasBox ? &box : nullptr,
                              QStringView(units.data(), static_cast<qsizetype>(n)),
                              dx.empty() ? nullptr : dx.data());
                break;
            }
            case EMR_STRETCHDIBITS: {
                const uint32_t offBmi = r.U32(48), cbBmi = r.U32(52);
                const uint32_t offBits = r.U32(56), cbBits = r.U32(60);
                // A complete 40-byte header is required because its height field is read below at
                // offBmi + 8.
                if (!r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits) || cbBmi < 40)
                    Invalid("bitmap outside its record");
                const QImage image = ImageFromDIB(reinterpret_cast<const BITMAPINFO*>(r.At(offBmi)),
                                                  cbBmi, r.At(offBits), cbBits);
                if (image.isNull()) Invalid("bad bitmap");
                const int32_t srcW = r.I32(40), srcH = r.I32(44);
                const int32_t xSrc = r.I32(32), ySrc = r.I32(36);
                // The sign matters: a positive height means rows stored bottom-up, a negative one
                // top-down.
                const int32_t biHeight = r.I32(offBmi + 8);
                const QRect source = DibSourceRect(image, biHeight, xSrc, ySrc, srcW, srcH);
                // An empty source area skips the drawing, while an undecodable bitmap rejects the
                // whole file.
                if (!source.isEmpty())
                    dc.DrawBitmap(r.I32(24), r.I32(28), r.I32(72), r.I32(76), image, source);
                break;
            }
            default:
                break;  // records this toolkit does not draw
        }
        at += size;
    }
    return context.Finish();
}

}  // namespace qv
