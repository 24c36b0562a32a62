#pragma once

// Private to the toolkit: not installed and not part of its API.
// What combining clip paths costs, told before the work is done. The path clipper's time grows
// with the segments it works through and with the square of the crossings among them (two
// zigzags of a hundred points cross ten thousand times and take a tenth of a second; of three
// hundred, half a minute), so a picture is charged for both.

#include <QPainterPath>

#include <cstdint>

namespace qv {

// Work units of combining a and b (or of simplifying a, with b empty): their segments, with
// curves flattened, and the crossings among all of them weighed by their square. Counting
// stops once the work exceeds limit; the answer is then above limit.
uint64_t CombineWork(const QPainterPath& a, const QPainterPath& b, uint64_t limit);

}  // namespace qv
