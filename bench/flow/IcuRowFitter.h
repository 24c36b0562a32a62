#pragma once

// The peer: rows fitted with ICU's line-break iterator and QFontMetricsF advances, justified to
// the column with cumulative rounding, as a typical layout engine does it: each character is
// measured once and its width kept.

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <unicode/brkiter.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qv::bench {

class IcuRowFitter {
  public:
    // locale names the rules, for example "ja" or "ja@lb=strict".
    IcuRowFitter(const QFont& font, double width, const char* locale = "ja");

    // Breaks the paragraph into rows; returns how many, with the advances of the last one.
    int FitParagraph(const QString& text, std::vector<int32_t>& dx);

  private:
    double Width(const QString& text, size_t i, bool pair);

    std::unique_ptr<icu::BreakIterator> breaks_;
    QFontMetricsF metrics_;
    double width_;
    std::vector<double> bmp_;  // width per BMP unit, negative until measured
    std::unordered_map<char32_t, double> astral_;
    std::vector<char> boundary_;
    std::vector<double> advance_;
};

}  // namespace qv::bench
