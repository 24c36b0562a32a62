#pragma once

// An engine recording on an A4 page of a 720 dpi printer, in IPAGothic 40 page units high:
// a full-width character is exactly 40 page units wide, a half-width one 20.

#include "engine/qvPrev.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv::test {

// One text output on a recorded page.
struct DrawnRow {
    int32_t x = 0;
    int32_t y = 0;
    QString text;
    std::vector<int32_t> dx;
    bool transparent = false;  // background mode at the time of drawing
    friend bool operator==(const DrawnRow&, const DrawnRow&) = default;
};
void PrintTo(const DrawnRow& row, std::ostream* os);

class FlowTest : public ::testing::Test {
  protected:
    static constexpr int32_t GlyphHeight = 40;
    void SetUp() override;
    void TearDown() override;
    // Closes the document and returns the text outputs of page `page` (1-based).
    std::vector<DrawnRow> Rows(int page = 1);

    std::unique_ptr<ProbePrev> prev;
};

TStringList Lines(std::initializer_list<QString> lines);

}  // namespace qv::test
