/*
 * Installs the same four sample printers before a test and resets the printing system after it,
 * and turns a QString into a standard UTF-16 string for comparisons.
 */
#pragma once

#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace qv::testing {

// Only described printers: Laser (0), Hidden (1), DotMatrix (2), Plain (3).
class DescribedPrinters : public ::testing::Test {
  protected:
    void SetUp() override {
        PrintingSystem::UseDescribedPrinters({SamplePrinters::LaserA4(), SamplePrinters::Hidden(),
                                              SamplePrinters::DotMatrix(),
                                              SamplePrinters::Plain()});
    }
    void TearDown() override { PrintingSystem::Reset(); }
};

// The explicit length keeps embedded null characters, and the result owns its own copy of the
// text.
inline std::u16string Wide(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}

}  // namespace qv::testing
