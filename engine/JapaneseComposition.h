#pragma once

// How the engine composes Japanese text beyond its own kinsoku tables: the line-breaking rules
// of flowed text and the upright digit runs of vertical text. Everything off by default.

#include "engine/LineBreaking.h"

namespace qv {

/// The engine's settings of Japanese composition.
struct TJapaneseComposition {
    /// The rules flowed rows break by.
    TLineBreaking LineBreaking;
    /// Runs of 2 to 4 half-width digits in vertical text set across the column in one cell.
    bool TateChuYoko = false;
    /// With TateChuYoko, runs of half-width Latin letters too.
    bool TateChuYokoLatin = false;
};

}  // namespace qv
