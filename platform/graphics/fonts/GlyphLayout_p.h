#pragma once

// Private to the toolkit: not installed and not part of its API.
// Characters of a text run and where their glyphs go, shared by the device context's text
// output and the playback of text from picture files.

#include "platform/graphics/dc/PaintTarget_p.h"

#include <QChar>
#include <QStringView>

#include <span>
#include <vector>

namespace qv {

// Calls f(index, codepoint, units) for every character; a surrogate pair is one character.
template <typename F>
void ForEachChar(QStringView text, F&& f) {
    for (qsizetype i = 0; i < text.size();) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            f(i, QChar::surrogateToUcs4(u, text[i + 1].unicode()), 2);
            i += 2;
        } else {
            f(i, char32_t{u}, 1);
            ++i;
        }
    }
}

// The face, glyph and device advance of every character of text, each face looked up once for
// the whole run. The result is scratch space of this thread, valid until the next call.
const std::vector<FontInstance::Char>& MapText(const FontInstance& font, QStringView text);

// Sets the baseline and the glyphs of run (its font, text and offsets given) for the vertical
// part of textAlign; returns the run-space shift of the reference point that the horizontal
// part asks for.
double LayOutGlyphs(DeviceText& run, uint32_t textAlign);

// Where a glyph of run is drawn: the coordinates of its face's raw font at the run's em (pixels,
// y down, the origin on the baseline) -> target units. An upright glyph stands with its em box
// centred on its position.
QTransform GlyphToTarget(const DeviceText& run, const DeviceText::Glyph& glyph);

// The underline and strike-out bars of a run, in run space.
std::vector<QRectF> TextDecorations(const DeviceText& run);

struct PlacedText;

// The run of a picture file's text, its font realised at the size that frame (the picture's
// device pixels to target units, of pixelAspect target x units per y unit) gives it. A run
// without a font when the mapping is empty.
DeviceText PlacedRun(const PlacedText& text, QStringView units, std::span<const int32_t> advances,
                     const QTransform& frame, double pixelAspect);

}  // namespace qv
