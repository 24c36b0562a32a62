#pragma once

// Measuring data from a fixed table, so that row fitting can be checked to the unit.

#include "engine/TextMeasure_p.h"

#include <map>
#include <memory>
#include <vector>

namespace qv::test {

struct FakeFont {
    int32_t defaultWidth = 100;
    std::map<char32_t, int32_t> widths;
    int32_t overhang = 0;
    std::vector<KERNINGPAIR> pairs;
    int* widthQueries = nullptr;  // counts CharWidths calls when set
};

class FakeSource final : public TMeasureSource {
  public:
    explicit FakeSource(FakeFont font) : font_(std::move(font)) {}
    int32_t Overhang() override { return font_.overhang; }
    std::vector<KERNINGPAIR> KerningPairs() override { return font_.pairs; }
    void CharWidths(char32_t First, char32_t Last, int32_t* Widths) override {
        if (font_.widthQueries) ++*font_.widthQueries;
        for (char32_t c = First; c <= Last; ++c) {
            auto found = font_.widths.find(c);
            *Widths++ = found == font_.widths.end() ? font_.defaultWidth : found->second;
        }
    }

  private:
    FakeFont font_;
};

inline std::unique_ptr<TMeasuredFont> MakeFont(FakeFont font) {
    return std::make_unique<TMeasuredFont>(std::make_unique<FakeSource>(std::move(font)));
}

}  // namespace qv::test
