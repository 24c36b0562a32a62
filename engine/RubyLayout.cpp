// The placement of readings and base characters along a line with ruby.

#include "engine/RubyLayout_p.h"

#include <algorithm>
#include <numeric>

namespace qv::rubylayout {

// Walks the groups in order, carrying the position where the next base starts, and returns one
// Placed per group at the same index. A reading longer than its base first borrows room from
// ruby-less kana beside it; only the remainder widens the base and moves later groups on. The
// line's outer ends offer no room.
std::vector<Placed> Place(const std::vector<Group>& groups, int32_t rubyCharacter) {
    std::vector<Placed> placed;
    placed.reserve(groups.size());
    int64_t pos = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        const int64_t baseLength =
            std::accumulate(group.base.begin(), group.base.end(), int64_t{0});
        const int64_t excess = group.hasRuby ? group.ruby - baseLength : 0;
        int64_t before = 0;  // overhang onto the group before
        int64_t after = 0;
        int64_t spread = 0;
        if (excess > 0) {
            const auto room = [&](size_t other, bool kana) -> int64_t {
                return other < groups.size() && !groups[other].hasRuby && kana ? rubyCharacter : 0;
            };
            const int64_t roomBefore = g > 0 ? room(g - 1, groups[g - 1].kanaLast) : 0;
            const int64_t roomAfter = room(g + 1, g + 1 < groups.size() && groups[g + 1].kanaFirst);
            before = std::min(roomBefore, (excess + 1) / 2);
            after = std::min(roomAfter, excess - before);
            // The even split may leave excess that the far side could not take; the front absorbs
            // it here. With 50 free before, none after and an excess of 60, before goes from 30 to
            // 50.
            before = std::min(roomBefore, excess - after);
            spread = excess - before - after;
        }
        Placed p;
        const auto n = static_cast<int64_t>(group.base.size());
        int64_t own = 0;
        // Two characters and a spread of 50 give shares of 13 and 38, hence gaps of 13, 25 and 12.
        for (int64_t i = 0; i < n; ++i) {
            // Half a share before the first character, a whole one between two.
            const int64_t share = n > 0 ? (spread * (2 * i + 1) + n) / (2 * n) : 0;
            p.baseStarts.push_back(static_cast<int32_t>(pos + own + share));
            own += group.base[static_cast<size_t>(i)];
        }
        p.rubyStart =
            static_cast<int32_t>(excess > 0 ? pos - before : pos + (baseLength - group.ruby) / 2);
        placed.push_back(std::move(p));
        pos += baseLength + spread;
    }
    return placed;
}

}  // namespace qv::rubylayout
