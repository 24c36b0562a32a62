#pragma once

// The printing fixture: four described printers and helpers for capability lists.

#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "platform/printing/Spooler_p.h"
#include "tests/support/DescribedPrinters.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::testing {

// Only described printers: Laser (0), Hidden (1), DotMatrix (2), Plain (3).
class DescribedPrinters : public ::testing::Test {
  protected:
    void SetUp() override {
        test::UseDescribedPrinters({SamplePrinters::LaserA4(), SamplePrinters::Hidden(),
                                    SamplePrinters::DotMatrix(), SamplePrinters::Plain()});
    }
    void TearDown() override { PrintingSystem::Reset(); }
};

inline std::u16string Wide(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}

// A list capability (DC_PAPERS, DC_BINS, DC_PAPERSIZE, ...): asked for its count, then filled.
template <typename T>
std::vector<T> CapabilityList(const std::u16string& printer, uint16_t cap) {
    const int32_t n = DeviceCapabilitiesW(printer.c_str(), nullptr, cap, nullptr, nullptr);
    std::vector<T> out(static_cast<std::size_t>(std::max(n, 0)));
    EXPECT_EQ(DeviceCapabilitiesW(printer.c_str(), nullptr, cap, out.data(), nullptr), n);
    return out;
}

// A list of fixed-width names (DC_PAPERNAMES, DC_BINNAMES), each up to its first zero.
inline std::vector<std::u16string> CapabilityNames(const std::u16string& printer, uint16_t cap,
                                                   int width) {
    const int32_t n = DeviceCapabilitiesW(printer.c_str(), nullptr, cap, nullptr, nullptr);
    std::vector<char16_t> raw(static_cast<std::size_t>(std::max(n, 0) * width), u'?');
    EXPECT_EQ(DeviceCapabilitiesW(printer.c_str(), nullptr, cap, raw.data(), nullptr), n);
    std::vector<std::u16string> names;
    for (int i = 0; i < n; ++i) {
        const char16_t* e = raw.data() + i * width;
        std::size_t len = 0;
        while (len < static_cast<std::size_t>(width) && e[len] != 0) ++len;
        names.emplace_back(e, len);
    }
    return names;
}

}  // namespace qv::testing
