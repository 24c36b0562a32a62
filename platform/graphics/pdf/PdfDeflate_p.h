#pragma once

// Private to the toolkit: not installed and not part of its API.
// The zlib-wrapped deflate that PDF's FlateDecode reads, made with libdeflate.

#include <string>
#include <string_view>

namespace qv::pdf {

// The level the writer uses. Measured on the 100-page dense document (bench_print): 6 writes
// 5 % more bytes than 9 in two thirds of its time, 1 writes 14 % more for 6 % less time, and
// 12 takes twenty times as long as 6 for 6 % fewer bytes.
inline constexpr int kDeflateLevel = 6;

std::string Deflate(std::string_view data, int level = kDeflateLevel);

}  // namespace qv::pdf
