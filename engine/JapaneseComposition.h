#pragma once

// How the engine composes Japanese text beyond its own kinsoku tables: the line-breaking rules
// of flowed text and the upright digit runs of vertical text,
// and the size of ruby. Everything off by default.

#include "engine/LineBreaking.h"

namespace qv {

/// Marks a run of vertical text to be set across the column in one cell, whatever
/// TateChuYoko says: the run lies between kTateChuYokoBegin and kTateChuYokoEnd (an end that
/// is missing is taken at the end of the text); the marks themselves are not drawn.
inline constexpr char16_t kTateChuYokoBegin = u'\u000E';
/// See kTateChuYokoBegin.
inline constexpr char16_t kTateChuYokoEnd = u'\u000F';

/// The engine's settings of Japanese composition.
struct TJapaneseComposition {
    /// The rules flowed rows break by.
    TLineBreaking LineBreaking;
    /// Runs of 2 to 4 half-width digits in vertical text set across the column in one cell.
    bool TateChuYoko = false;
    /// With TateChuYoko, runs of half-width Latin letters too.
    bool TateChuYokoLatin = false;
    /// Height of ruby in percent of the base font's.
    int32_t RubySizePercent = 50;
};

}  // namespace qv
