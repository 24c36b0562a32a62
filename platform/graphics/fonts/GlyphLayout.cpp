// Glyph placement of text runs, for the device context and for text read from picture files.

#include "platform/graphics/fonts/GlyphLayout_p.h"

#include "platform/graphics/metafiles/MetafileData_p.h"

#include <algorithm>
#include <cmath>

namespace qv {

// Places text in run space, where x runs along the text from 0 to the last offset and y points
// down; the run's transform leads from there to the target. PlacedRun realises the font, turns
// advances into offsets and hands the run to LayOutGlyphs, which reads the font, text and offsets
// and fills in baseline and glyphs. GlyphToTarget and TextDecorations work on a run finished that
// way. MapText collects the codepoints first and maps them in one call, so its result has one
// entry per character, not per UTF-16 unit.
const std::vector<FontInstance::Char>& MapText(const FontInstance& font, QStringView text) {
    thread_local std::vector<char32_t> codes;
    thread_local std::vector<FontInstance::Char> chars;
    codes.clear();
    ForEachChar(text, [&](qsizetype, char32_t ch, int) { codes.push_back(ch); });
    font.Map(codes, chars);
    return chars;
}

double LayOutGlyphs(DeviceText& run, uint32_t textAlign) {
    const FontInstance& font = *run.font;
    const double width = run.offsets.empty() ? 0 : run.offsets.back();
    double shift = 0;
    // TA_CENTER contains the TA_RIGHT bit, so it doubles as the mask of the horizontal field and
    // whole values are compared. TA_BASELINE does the same for the vertical field.
    const uint32_t horizontal = textAlign & TA_CENTER;
    if (horizontal == TA_CENTER) {
        shift = -width / 2;
    } else if (horizontal == TA_RIGHT) {
        shift = -width;
    }
    const double ascent = font.Ascent(), descent = font.Descent();
    const uint32_t vertical = textAlign & TA_BASELINE;
    // The reference point is y = 0. With ascent 12 and descent 4 the baseline lies at 0, -4 or 12
    // for baseline, bottom or top alignment.
    run.baseline = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -descent : ascent;

    run.glyphs.clear();
    run.glyphs.reserve(static_cast<size_t>(run.text.size()));
    const bool verticalFont = font.Vertical();
    const double cellCentre = run.baseline + (descent - ascent) / 2;
    const std::vector<FontInstance::Char>& chars = MapText(font, run.text);
    size_t c = 0;
    ForEachChar(run.text, [&](qsizetype i, char32_t ch, int units) {
        // c counts characters while i counts UTF-16 units; they part after a surrogate pair. Both
        // passes use ForEachChar on the same text, which keeps c in step with the mapping.
        const FontInstance::Char& mapped = chars[c++];
        const FontFace& face = *mapped.face;
        const double from = run.offsets[static_cast<size_t>(i)];
        const double to = run.offsets[static_cast<size_t>(i + units)];
        if (verticalFont && IsUprightInVertical(ch)) {
            run.glyphs.push_back(
                {&face, face.VerticalGlyph(ch), QPointF((from + to) / 2, cellCentre), true});
        } else {
            run.glyphs.push_back({&face, mapped.glyph, QPointF(from, run.baseline), false});
        }
    });
    return shift;
}

QTransform GlyphToTarget(const DeviceText& run, const DeviceText::Glyph& glyph) {
    const FontInstance& font = *run.font;
    const double ws = font.WidthScale() > 0 ? font.WidthScale() : 1;
    if (!glyph.upright) {
        // The left factor acts on a point first. Dividing x by ws cancels the later scale for the
        // position, so only the outline is stretched: at ws 0.5, position 20 becomes 40, then 20
        // again.
        return QTransform::fromTranslate(glyph.position.x() / ws, glyph.position.y()) *
               QTransform::fromScale(ws, 1) * run.transform;
    }
    const FontFace& face = *glyph.face;
    const double em = font.EmPixels();
    const double cell = face.WinAscent() + face.WinDescent();
    // Splits the em in the ratio of the face's ascent and descent. For em 20 and a 9:1 ratio, a is
    // 18 and d is 2, so the box from -18 to 2 is moved down by 8 to centre it before the turn.
    const double a = cell > 0 ? em * face.WinAscent() / cell : em;
    const double d = em - a;
    const double advance = face.GlyphAdvance(glyph.index) * em / face.UnitsPerEm();
    return QTransform::fromTranslate(-advance / 2, -(d - a) / 2) * QTransform().rotate(-90) *
           QTransform::fromScale(ws, 1) *
           QTransform::fromTranslate(glyph.position.x(), glyph.position.y()) * run.transform;
}

std::vector<QRectF> TextDecorations(const DeviceText& run) {
    std::vector<QRectF> bars;
    if (!run.underline && !run.strikeOut) return bars;
    const double em = run.font->EmPixels();
    const double thickness = std::max(1.0, std::round(em / 14));
    const double width = run.offsets.empty() ? 0 : run.offsets.back();
    if (run.underline)
        bars.emplace_back(0, run.baseline + std::max(1.0, std::round(em / 10)), width, thickness);
    if (run.strikeOut) bars.emplace_back(0, run.baseline - std::round(em * 0.3), width, thickness);
    return bars;
}

DeviceText PlacedRun(const PlacedText& text, QStringView units, std::span<const int32_t> advances,
                     const QTransform& frame, double pixelAspect) {
    DeviceText run;
    // Laid out in square units, then stretched onto the target's units.
    const QTransform toTarget = text.toDevice * frame;
    const QTransform m = toTarget * QTransform::fromScale(1 / pixelAspect, 1);
    const QPointF o = m.map(QPointF(0, 0));
    const QPointF ux = m.map(QPointF(1, 0)) - o, uy = m.map(QPointF(0, 1)) - o;
    const double sx = std::hypot(ux.x(), ux.y()), sy = std::hypot(uy.x(), uy.y());
    // The negated comparisons also catch NaN, which a plain sx <= 0 would let through.
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return run;
    const auto font = FontInstance::Get(text.font, sx, sy);
    run.font = font;
    run.text = units;
    std::vector<double> unit(static_cast<size_t>(units.size()), 0);
    if (text.hasAdvances && advances.size() == unit.size()) {
        for (size_t i = 0; i < unit.size(); ++i) unit[i] = advances[i] * sx;
    } else {
        ForEachChar(units, [&](qsizetype i, char32_t ch, int) {
            unit[static_cast<size_t>(i)] = font->Advance(ch);
        });
    }
    run.offsets.reserve(unit.size() + 1);
    double x = 0;
    for (double a : unit) {
        // Only the stored offset is rounded; x keeps its fraction, so errors do not add up.
        // Advances of 10.4 give 0, 10, 21, 31.
        run.offsets.push_back(std::round(x));
        x += a + text.charExtra * sx;
    }
    run.offsets.push_back(std::round(x));
    const double shift = LayOutGlyphs(run, text.align);

    // The baseline runs along the logical x axis, turned by the font's escapement; the glyphs
    // stay upright when the mapping mirrors.
    const QPointF reference = toTarget.map(text.reference);
    QTransform t;
    // Each translate or rotate acts on points before the ones already called, so the shift comes
    // first and the move to the reference point last. The stretch by pixelAspect is appended after
    // them, hence the division here.
    t.translate(std::round(reference.x()) / pixelAspect, std::round(reference.y()));
    t.rotate(std::atan2(ux.y(), ux.x()) * 180 / M_PI);
    // Escapement is in tenths of a degree counterclockwise, while a positive Qt angle turns
    // clockwise with y down: 2700 becomes -270, a quarter turn clockwise.
    t.rotate(-std::fmod(static_cast<double>(text.font.lfEscapement), 3600.0) / 10.0);
    t.translate(shift, 0);
    t *= QTransform::fromScale(pixelAspect, 1);
    run.transform = t;
    run.color = text.color;
    run.underline = text.font.lfUnderline != 0;
    run.strikeOut = text.font.lfStrikeOut != 0;
    run.boxColor = text.boxColor;
    if (text.opaqueBox) {
        run.opaqueBox = frame.map(*text.opaqueBox);
    } else if (text.fillsCell) {
        run.opaqueBox = t.map(QPolygonF(QRectF(0, run.baseline - font->Ascent(), run.offsets.back(),
                                               font->Ascent() + font->Descent())));
    }
    return run;
}

}  // namespace qv
