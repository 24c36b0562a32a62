#pragma once

// Private to the toolkit: not installed and not part of its API.
// What the spooler needs to know about global blocks: how many bytes a pointer may read.

#include <cstddef>

namespace qv::printing_internal {

// Bytes readable from p when p lies inside a live global block; `fallback` otherwise.
std::size_t GlobalBytesFrom(const void* p, std::size_t fallback);

}  // namespace qv::printing_internal
