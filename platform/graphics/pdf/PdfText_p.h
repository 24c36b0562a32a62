#pragma once

// Private to the toolkit: not installed and not part of its API.
// A text run as one text object of a page: glyphs shown by number in TJ arrays, with whole
// adjustments where the run's positions differ from the font's widths.

#include "platform/graphics/dc/PaintTarget_p.h"

namespace qv::pdf {

class PdfDocument;

// color: the run's colour after the target's mix mode.
void WriteText(PdfDocument& document, const DeviceText& run, const QColor& color);

}  // namespace qv::pdf
