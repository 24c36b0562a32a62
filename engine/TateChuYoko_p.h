#pragma once

// Private to the toolkit: not installed and not part of its API.
// Upright runs in vertical text (tate-chu-yoko): a column's text split into the characters set
// along the column and the runs set across it in one cell each.

#include "engine/JapaneseComposition.h"
#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/DC.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace qv::tatechuyoko {

// One cell of the column: a character along it, or a run across it.
struct Cell {
    QString text;
    bool across = false;
};

class TColumnText {
  public:
    TColumnText(const QString& Text, const TJapaneseComposition& Settings);

    // True when a run is set across or a digit is replaced: the column needs these cells.
    bool Changed() const { return changed_; }
    // The text to measure the column by: each run set across stands as one full-width cell.
    const QString& Measuring() const { return measuring_; }
    // The cells; only when Changed().
    const std::vector<Cell>& Cells() const { return cells_; }
    // The text of all cells, without the marks.
    QString Plain() const;

  private:
    std::vector<Cell> cells_;
    QString measuring_;
    bool changed_ = false;
};

// Draws Text at (x, y) as a column when the canvas font is an "@" face running down and the
// text has runs to set across; false when it is not such a column (nothing drawn).
bool DrawnAsColumn(TCanvas& canvas, const TJapaneseComposition& settings, int32_t x, int32_t y,
                   const QString& text);

// True for the vertical form of a face ("@") running down the page.
bool RunsDown(const LOGFONTW& lf);

// Draws the cells down the column whose right edge is x and whose width is columnWidth, from
// start filling room exactly (none: at their natural lengths), with the vertical font vertical
// selected into dc: characters along the column in it, runs across the column in its
// horizontal form, centred in their cell and condensed to the column's width when wider.
void DrawColumn(HDC dc, const LOGFONTW& vertical, const TColumnText& text, int32_t start, int32_t x,
                int32_t columnWidth, std::optional<int64_t> room);

}  // namespace qv::tatechuyoko
