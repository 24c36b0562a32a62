// Text output, measuring and formatted text of a device context.

#include "platform/graphics/dc/DC.h"

#include "platform/graphics/dc/DeviceMath_p.h"
#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/fonts/FontFace_p.h"
#include "platform/graphics/fonts/GlyphLayout_p.h"
#include "platform/graphics/metafiles/MetafileRecorder_p.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

namespace qv {
namespace {

// Measures, lays out and draws text for a device context. Measuring goes through Font, which keeps
// one realised font for the current scale, and turns device widths back into logical units.
// TextOut and DrawText both end in ExtTextOut, which settles the start point and the advances,
// gives them to the recorder and then to PaintText, where glyphs reach the target. DrawText also
// strips prefixes, splits and places lines, and fills its underlines as bars. Results depend on
// the selected font and the mapping, so both must stay the same between measuring a text and
// drawing it.
struct PrefixedText {
    QString text;
    // Indices into the stripped text, not the input: "a&bc" gives "abc" and index 1.
    std::vector<qsizetype> underlined;
};

// "&x" underlines x, "&&" is one "&"; a trailing lone "&" is dropped.
PrefixedText StripPrefixes(QStringView in) {
    PrefixedText out;
    out.text.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != u'&') {
            out.text.append(in[i]);
            continue;
        }
        if (i + 1 >= in.size()) break;
        ++i;
        // The size before the append is the index of the character about to be added.
        if (in[i] != u'&') out.underlined.push_back(out.text.size());
        out.text.append(in[i]);
    }
    return out;
}

}  // namespace

// Compares the font object and both signed scales on every call, so changing the font or mapping
// needs no explicit reset. The cache is written from a const method, so two threads must not
// measure with one context at the same time.
std::shared_ptr<const FontInstance> DC::Font() const {
    const double sx = GlyphScaleX(), sy = ScaleY();
    if (measureCache_.font != state_.font || measureCache_.sx != sx || measureCache_.sy != sy) {
        measureCache_ = {state_.font, sx, sy, FontInstance::Get(CurrentLogFont(), sx, sy)};
    }
    return measureCache_.instance;
}

TEXTMETRICW DC::GetTextMetrics() const {
    const auto font = Font();
    // Scales are negative when an axis is flipped; metrics are sizes and use the magnitude.
    const double sx = std::abs(GlyphScaleX()), sy = std::abs(ScaleY());
    const LOGFONTW lf = CurrentLogFont();
    TEXTMETRICW tm;
    // Because of the separate rounding, tmHeight can differ from tmAscent + tmDescent: 10 and 4
    // pixels at scale 3 give 3 and 1, but their sum of 14 gives 5.
    tm.tmAscent = RoundToInt(font->Ascent() / sy);
    tm.tmDescent = RoundToInt(font->Descent() / sy);
    // Each figure is converted from whole device pixels on its own, as the classic call does.
    tm.tmHeight = RoundToInt((font->Ascent() + font->Descent()) / sy);
    tm.tmInternalLeading = std::max(0, RoundToInt(font->InternalLeading() / sy));
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = RoundToInt(font->AvgCharWidth() / sx);
    tm.tmMaxCharWidth = RoundToInt(font->MaxCharWidth() / sx);
    tm.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    tm.tmOverhang = 0;  // outline fonts
    tm.tmDigitizedAspectX = caps_.LogPixelsX;
    tm.tmDigitizedAspectY = caps_.LogPixelsY;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x30FB;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // TMPF_VECTOR | TMPF_TRUETYPE, and the "fixed pitch" bit set for variable pitch
    tm.tmPitchAndFamily = static_cast<uint8_t>(0x06 | (font->Face().IsFixedPitch() ? 0 : 1));
    const bool japanese = font->Face().Family().startsWith(QLatin1String("IPA"));
    // An explicit charset is reported as requested; only DEFAULT_CHARSET is resolved from the
    // face.
    tm.tmCharSet = lf.lfCharSet != DEFAULT_CHARSET ? lf.lfCharSet
                   : japanese                      ? SHIFTJIS_CHARSET
                                                   : ANSI_CHARSET;
    return tm;
}

// Rounds one character on its own, so adding up these widths can drift from TextExtent, which
// rounds the whole run once.
int32_t DC::CharWidth(char32_t ch) const {
    return RoundToInt(Font()->Advance(ch) / std::abs(GlyphScaleX()));
}

std::vector<KERNINGPAIR> DC::KerningPairs() const {
    const auto font = Font();
    const FontFace& face = font->Face();
    // Takes font units to device pixels and then to logical units. With 32 em pixels, 2048 units
    // per em, width scale 1 and glyph scale 0.5 the factor is 0.03125, so a kern of -64 becomes
    // -2.
    const double scale =
        font->EmPixels() / face.UnitsPerEm() * font->WidthScale() / std::abs(GlyphScaleX());
    std::vector<KERNINGPAIR> pairs = face.KerningPairs();
    // Pairs that round to 0 stay in the list, so their number does not depend on the scale.
    for (KERNINGPAIR& p : pairs) p.iKernAmount = RoundToInt(p.iKernAmount * scale);
    return pairs;
}

// Rounds the running total and returns the differences, so errors do not add up. Three characters
// of 4 pixels at scale 3 end at 1.33, 2.67 and 4, which round to 1, 3 and 4 and give advances 1, 2
// and 1.
std::vector<int32_t> DC::Advances(QStringView text) const {
    const auto font = Font();
    const double sx = std::abs(GlyphScaleX());
    std::vector<int32_t> advances(static_cast<size_t>(text.size()), 0);
    const std::vector<FontInstance::Char>& chars = MapText(*font, text);
    size_t c = 0;
    double device = 0;
    int32_t logical = 0;
    ForEachChar(text, [&](qsizetype i, char32_t, int) {
        // Relies on MapText giving one entry per character in the order ForEachChar visits them.
        device += chars[c++].advance;
        const int32_t next = RoundToInt(device / sx);
        advances[static_cast<size_t>(i)] = next - logical;
        logical = next;
    });
    return advances;
}

SIZE DC::TextExtent(QStringView text) const {
    const auto font = Font();
    double device = 0;
    for (const FontInstance::Char& ch : MapText(*font, text)) device += ch.advance;
    const TEXTMETRICW tm = GetTextMetrics();
    // An empty text has width 0 but still the full line height.
    return SIZE{RoundToInt(device / std::abs(GlyphScaleX())), tm.tmHeight};
}

bool DC::TextOut(int32_t x, int32_t y, QStringView text) {
    return ExtTextOut(x, y, 0, nullptr, text, nullptr);
}

// When dx is given it must hold one entry for each UTF-16 unit of text, since its length is taken
// from text.size().
bool DC::ExtTextOut(int32_t x, int32_t y, uint32_t options, const RECT* rect, QStringView text,
                    const int32_t* dx) {
    // The caller's advances are used where they are; only measured ones are kept here.
    std::vector<int32_t> measured;
    if (!dx) measured = Advances(text);
    const std::span<const int32_t> advances =
        dx ? std::span<const int32_t>(dx, static_cast<size_t>(text.size()))
           : std::span<const int32_t>(measured);
    // With TA_UPDATECP the x and y arguments are ignored. This comes before recording, so the
    // recorder gets the real start point.
    if (state_.textAlign & TA_UPDATECP) {
        x = state_.currentPos.x;
        y = state_.currentPos.y;
    }
    if (recorder_) recorder_->Text(x, y, options, rect, text, advances);
    PaintText(x, y, options, rect, text, advances);
    if (state_.textAlign & TA_UPDATECP) {
        // The position moves only after painting, and only along x, even for rotated text. The
        // 64-bit sum is clamped so that long advances cannot wrap.
        const int64_t moved = std::accumulate(advances.begin(), advances.end(), int64_t{0});
        state_.currentPos.x = static_cast<int32_t>(
            std::clamp<int64_t>(state_.currentPos.x + moved, INT32_MIN, INT32_MAX));
    }
    return true;
}

void DC::PaintText(int32_t x, int32_t y, uint32_t options, const RECT* rect, QStringView text,
                   std::span<const int32_t> advances) {
    if (!target_) return;
    // Glyphs are realised and placed in whole device pixels, as the classic interface does, so
    // a picture looks the same however often it is recorded, exported or played.
    const auto font = Font();
    const LOGFONTW& lf = font->LogFont();
    const double sx = std::abs(ScaleX()), aspect = state_.pixelAspect;

    // The run is laid out in square units and stretched onto the device's pixels; characters
    // still start on whole device pixels.
    DeviceText run;
    run.font = font;
    run.text = text;
    run.offsets.reserve(static_cast<size_t>(text.size()) + 1);
    double logical = 0;
    // Each offset is rounded from the logical total so far, not from the single advance. Advances
    // 3, 3, 3 at scale 1.25 and aspect 1 give 0, 4, 8 and 11, where rounding each step would end
    // at 12. The extra last offset is the width of the run.
    for (int32_t a : advances) {
        run.offsets.push_back(std::round(logical * sx) / aspect);
        logical += a;
    }
    run.offsets.push_back(std::round(logical * sx) / aspect);
    const double width = run.offsets.back();

    // Needs the complete offsets. The shift it returns is applied along the baseline below, so
    // alignment follows rotated text.
    const double shift = LayOutGlyphs(run, state_.textAlign);
    const double ascent = font->Ascent(), descent = font->Descent();

    const QPointF origin = LogicalToDevice(QPointF(x, y));
    // QTransform applies the last call first: a glyph is shifted, rotated, stretched to the
    // device's pixels, and moved to the rounded origin. Stretching after the rotation keeps the
    // shape of turned text on pixels that are not square.
    QTransform toDevice;
    toDevice.translate(std::round(origin.x()), std::round(origin.y()));
    toDevice.scale(aspect, 1);
    // Escapement is in tenths of a degree counterclockwise, while Qt turns clockwise with y
    // pointing down: 900 becomes -90.
    toDevice.rotate(-std::fmod(static_cast<double>(lf.lfEscapement), 3600.0) / 10.0);
    toDevice.translate(shift, 0);
    run.transform = toDevice * state_.base;

    run.color = ColorOf(state_.textColor);
    run.underline = lf.lfUnderline != 0;
    run.strikeOut = lf.lfStrikeOut != 0;
    // An ETO_OPAQUE rectangle is filled in either background mode and replaces the box behind the
    // text; that box would turn with the run, this one does not.
    if ((options & ETO_OPAQUE) && rect) {
        run.opaqueBox = BoxToTarget(*rect);
    } else if (state_.bkMode == OPAQUE) {
        run.opaqueBox =
            run.transform.map(QPolygonF(QRectF(0, run.baseline - ascent, width, ascent + descent)));
    }
    run.boxColor = ColorOf(state_.bkColor);

    const bool clipped = (options & ETO_CLIPPED) && rect;
    if (clipped) {
        const QRectF box = BoxToTarget(*rect).boundingRect();
        // Tested on the logical values, because an inverted rectangle still has a bounding box
        // with an area once mapped, and its text must not show.
        const bool empty = rect->right <= rect->left || rect->bottom <= rect->top;
        const QRectF clip = empty ? QRectF() : state_.clip ? state_.clip->intersected(box) : box;
        target_->SetClip(QPolygonF(clip));
    }
    target_->Text(run);
    // The narrowed clip holds for this run only, so the clip of the state is put back.
    if (clipped) SyncClip();
}

// Works in a fixed order: strip prefixes, split at breaks, wrap, expand tabs, then measure or
// draw. Returns the height of all lines, even when an empty rectangle means nothing is drawn.
int DC::DrawText(QStringView text, RECT* rect, uint32_t format) {
    if (!rect) return 0;
    PrefixedText shown;
    if (format & DT_NOPREFIX) {
        shown.text = text.toString();
    } else {
        shown = StripPrefixes(text);
    }
    const TEXTMETRICW tm = GetTextMetrics();
    const int32_t lineHeight = tm.tmHeight;

    struct Line {
        QString text;
        qsizetype start;  // index in shown.text
    };
    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back({shown.text, 0});
    } else {
        qsizetype start = 0;
        // Runs one step past the end to emit the last line, so an empty text gives one empty line.
        // "\r\n" counts as one break: "ab\r\ncd" gives "ab" at 0 and "cd" at 4.
        for (qsizetype i = 0; i <= shown.text.size(); ++i) {
            const bool end = i == shown.text.size();
            if (!end && shown.text[i] != u'\n' && shown.text[i] != u'\r') continue;
            lines.push_back({shown.text.mid(start, i - start), start});
            if (!end && shown.text[i] == u'\r' && i + 1 < shown.text.size() &&
                shown.text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        if (format & DT_WORDBREAK) {
            std::vector<Line> wrapped;
            const int32_t limit = Saturate(int64_t{rect->right} - rect->left);
            for (const Line& line : lines) {
                qsizetype from = 0;
                while (from < line.text.size()) {
                    qsizetype end = line.text.size();
                    // Starts with all that is left and backs up to the previous space, or by one
                    // character where there is none. Stopping at one character guarantees progress
                    // even if the limit is 0. If five characters fit, "ab cd ef" is cut at index 5
                    // into "ab cd" and "ef".
                    while (end > from + 1 &&
                           TextExtent(QStringView(line.text).mid(from, end - from)).cx > limit) {
                        const qsizetype space = line.text.lastIndexOf(u' ', end - 1);
                        end = space > from ? space : end - 1;
                    }
                    wrapped.push_back({line.text.mid(from, end - from), line.start + from});
                    from = end;
                    while (from < line.text.size() && line.text[from] == u' ') ++from;
                }
                // The loop above does not run for an empty line, so blank lines would be lost
                // without this.
                if (line.text.isEmpty()) wrapped.push_back(line);
            }
            lines = std::move(wrapped);
        }
    }
    if (format & DT_EXPANDTABS) {
        for (Line& line : lines) line.text.replace(u'\t', QStringLiteral("        "));
    }

    const int32_t total = Saturate(int64_t{lineHeight} * static_cast<int64_t>(lines.size()));
    // Changes only the right and bottom edges and draws nothing.
    if (format & DT_CALCRECT) {
        int32_t widest = 0;
        for (const Line& line : lines) widest = std::max(widest, TextExtent(line.text).cx);
        rect->right = Saturate(int64_t{rect->left} + widest);
        rect->bottom = Saturate(int64_t{rect->top} + total);
        return total;
    }
    const bool clip = !(format & DT_NOCLIP);
    if (clip && (rect->right <= rect->left || rect->bottom <= rect->top)) return total;

    int32_t y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            // A line taller than the rectangle sticks out evenly: height 20 in a rectangle from 0
            // to 10 starts at -5.
            y = Saturate(rect->top + (int64_t{rect->bottom} - rect->top - lineHeight) / 2);
        } else if (format & DT_BOTTOM) {
            y = Saturate(int64_t{rect->bottom} - lineHeight);
        }
    }
    const uint32_t oldAlign = state_.textAlign;
    // The positions below are left and top ones, and TA_UPDATECP would make ExtTextOut ignore
    // them. The caller's alignment is restored after the last line.
    if (oldAlign != (TA_LEFT | TA_TOP)) SetTextAlign(TA_LEFT | TA_TOP);
    std::shared_ptr<GdiObject> underlineBrush;
    for (const Line& line : lines) {
        // The same advances serve for centring, drawing and underlining, so the bars sit exactly
        // under their characters.
        const std::vector<int32_t> advances = Advances(line.text);
        const int32_t width = SumOf(advances.begin(), advances.end());
        int32_t x = rect->left;
        if (format & DT_CENTER) {
            x = Saturate(rect->left + (int64_t{rect->right} - rect->left - width) / 2);
        } else if (format & DT_RIGHT) {
            x = Saturate(int64_t{rect->right} - width);
        }
        ExtTextOut(x, y, clip ? ETO_CLIPPED : 0, clip ? rect : nullptr, line.text, advances.data());
        for (qsizetype index : shown.underlined) {
            // The indices cover the whole text; those that fall outside this line are skipped.
            const qsizetype at = index - line.start;
            if (at < 0 || at >= line.text.size()) continue;
            const int32_t from =
                Saturate(int64_t{x} + SumOf(advances.begin(), advances.begin() + at));
            // A twentieth of the em in logical units, but at least 1: 40 pixels at scale 1 give 2.
            const int32_t thickness =
                std::max(1, RoundToInt(Font()->EmPixels() / 20 / std::abs(ScaleY())));
            const int32_t top = Saturate(int64_t{y} + tm.tmAscent + std::max(1, tm.tmDescent / 3));
            if (!underlineBrush)
                underlineBrush =
                    std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, state_.textColor, 0});
            RECT bar{from, top, Saturate(int64_t{from} + advances[static_cast<size_t>(at)]),
                     Saturate(int64_t{top} + thickness)};
            // The bar is a fill, which ETO_CLIPPED does not reach, so it is trimmed here.
            if (clip) {
                bar.left = std::max(bar.left, rect->left);
                bar.right = std::min(bar.right, rect->right);
                bar.bottom = std::min(bar.bottom, rect->bottom);
            }
            // FillOrFrame makes no empty check for plain fills, so a bar trimmed away entirely is
            // dropped here.
            if (bar.right > bar.left && bar.bottom > bar.top)
                FillOrFrame(false, bar, underlineBrush);
        }
        y = Saturate(int64_t{y} + lineHeight);
    }
    if (oldAlign != (TA_LEFT | TA_TOP)) SetTextAlign(oldAlign);
    return total;
}

}  // namespace qv
