#pragma once

// Private to the toolkit: not installed and not part of its API.
// Where the characters of a line with ruby go along the line (horizontal or vertical alike):
// a reading no longer than its base is centred over it; a longer one first overhangs onto kana
// next to it without ruby of their own, by at most one ruby character on each side, and what is
// still missing spreads the base, its characters shared out 1:2:1 (half a share before the
// first and after the last, a whole one between them).

#include <cstdint>
#include <vector>

namespace qv::rubylayout {

// A base group: its characters' lengths along the line and the length of its reading.
struct Group {
    std::vector<int32_t> base;
    int32_t ruby = 0;
    bool hasRuby = false;
    bool kanaFirst = false;  // its first and last characters are kana
    bool kanaLast = false;
};

// Where a group ended up, from the start of the line.
struct Placed {
    std::vector<int32_t> baseStarts;
    int32_t rubyStart = 0;
};

std::vector<Placed> Place(const std::vector<Group>& groups, int32_t rubyCharacter);

}  // namespace qv::rubylayout
