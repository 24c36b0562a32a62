#pragma once

// Private to the toolkit: not installed and not part of its API.
// The zlib-wrapped deflate that PDF's FlateDecode reads, made with libdeflate.

#include <string>
#include <string_view>

namespace qv::pdf {

// The level the writer uses: on dense text pages, fonts and pictures, higher levels cost far
// more time for a few bytes less.
inline constexpr int kDeflateLevel = 6;

std::string Deflate(std::string_view data, int level = kDeflateLevel);

}  // namespace qv::pdf
