#pragma once

// REQUIRE(condition) for fuzz targets: a broken expectation stops the run and names the line.

#include <cstdio>
#include <cstdlib>

namespace qv::fuzz {

[[noreturn]] inline void RequireFailed(const char* file, int line) {
    std::fprintf(stderr, "expectation failed at %s:%d\n", file, line);
    std::abort();
}

}  // namespace qv::fuzz

#define REQUIRE(condition) ((condition) ? void(0) : ::qv::fuzz::RequireFailed(__FILE__, __LINE__))
