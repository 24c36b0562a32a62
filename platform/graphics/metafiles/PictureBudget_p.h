#pragma once

// Private to the toolkit: not installed and not part of its API.
// What reading one picture file may cost: the path elements its picture keeps, and the work its
// clipping and widening do. A file that asks for more is refused (PlayRecords names it).

#include <cstddef>
#include <cstdint>

namespace qv {

class PictureBudget {
  public:
    // Thrown when a file asks for more; why: what it asked too much of.
    struct Exceeded {
        const char* why;
    };

    // elements more path elements kept in the picture.
    void Hold(uint64_t elements) {
        held_ += elements;
        if (held_ > kMaxHeldElements) throw Exceeded{"its picture would hold too much"};
    }
    // units more of path work: elements worked through, crossings weighed by their cost.
    void Work(uint64_t units) {
        work_ += units;
        if (work_ > kMaxWork) throw Exceeded{"its clipping would take too long"};
    }

    uint64_t WorkLeft() const { return kMaxWork - work_; }

  private:
    // About 64 MB of path elements.
    static constexpr uint64_t kMaxHeldElements = uint64_t{64} << 20 >> 5;
    // One unit is about a segment the clipper works through, a microsecond or two; the files
    // of other programs take a few units.
    static constexpr uint64_t kMaxWork = 100'000;

    uint64_t held_ = 0;
    uint64_t work_ = 0;
};

}  // namespace qv
