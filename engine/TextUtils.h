#pragma once

// Row fitting for flowed text: which characters of a paragraph go on one row, how far each one
// advances, and what is left for the next row. Widths are measured on the font at an em height
// of 4096 and handed back in page units.

#include "engine/LineBreaking.h"
#include "platform/core/SmallSet.h"
#include "platform/graphics/GdiTypes.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qv {

/// Measuring data of a font (internal; see the FormatLine overload that takes one).
class TMeasuredFont;

/// How StringListOut lays out its rows.
enum TFormatOption : uint8_t {
    foJustify,  ///< spread every row but a paragraph's last to the full width
    foEven,     ///< space every character evenly
    foRight,    ///< align right
    foCenter,   ///< centre
    foKerning   ///< apply the font's kerning pairs
};

/// Set of TFormatOption (bit n = member n).
using TFormatOptions = TSmallSet<TFormatOption>;

/// Advance of every drawn UTF-16 unit to the next one, in page units.
using TDXArray = std::vector<int32_t>;

/// True for the blanks U+0020 and U+3000.
bool IsBlank(char16_t C);
/// True for a blank or any unit from U+0100 up: a row may end after it.
bool IsBreakChar(char16_t C);

/// Fits the beginning of Text into Width. FontHeight and Width are in twips (1/1440 inch, the
/// sign of FontHeight is ignored); Resolution converts the results back to page units. Gives the
/// row's alignment offset, the number of units to draw with their advances, and the text left
/// after the units this row consumed (trailing blanks at a break are consumed, not drawn).
/// A surrogate pair is one character: never split, its advance on its first unit.
void FormatLine(const QString& Text, HFONT Font, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, int32_t& Offset, int32_t& Count, TDXArray& DX,
                QString& Rest);

/// The same on measuring data already at hand (the cached data of a font, or any other source).
void FormatLine(const QString& Text, TMeasuredFont& Measure, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, int32_t& Offset, int32_t& Count, TDXArray& DX,
                QString& Rest);

/// Fits the row under the line-breaking rules Breaking: with a strictness other than
/// lbKinsokuTables the row ends only where the Unicode line-breaking classes with the Japanese
/// rules of that strictness allow (a word without such a place is still cut where it
/// overflows), and under foJustify the rows are spread at those places. lbKinsokuTables fits
/// exactly as the overloads without Breaking.
void FormatLine(const QString& Text, HFONT Font, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, const TLineBreaking& Breaking,
                int32_t& Offset, int32_t& Count, TDXArray& DX, QString& Rest);

/// The same on measuring data already at hand.
void FormatLine(const QString& Text, TMeasuredFont& Measure, int32_t Resolution, double FontHeight,
                double Width, TFormatOptions Options, const TLineBreaking& Breaking,
                int32_t& Offset, int32_t& Count, TDXArray& DX, QString& Rest);

}  // namespace qv
