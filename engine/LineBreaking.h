#pragma once

// Which line-breaking rules flowed text follows: the engine's own kinsoku tables, or the
// Unicode line-breaking classes with the Japanese rules of the chosen strictness.

#include <cstdint>

namespace qv {

/// How strictly rows may begin and end.
enum TLineBreakStrictness : uint8_t {
    lbKinsokuTables,  ///< the engine's own tables: a row may break between any wide characters
    lbLoose,          ///< also before iteration marks, centred punctuation, hyphens and postfixes
    lbNormal,         ///< also before small kana, the prolonged sound mark, 〜 and ゠
    lbStrict          ///< never before small kana, the prolonged sound mark or iteration marks
};

/// The line-breaking rules of one fitting.
struct TLineBreaking {
    TLineBreakStrictness Strictness = lbKinsokuTables;
    /// Under lbStrict, 「、」 and 「。」 (and their full-width comma and full stop) may hang past
    /// the row end instead of pushing the character before them onto the next row.
    bool HangingPunctuation = false;
    friend bool operator==(const TLineBreaking&, const TLineBreaking&) = default;
};

}  // namespace qv
