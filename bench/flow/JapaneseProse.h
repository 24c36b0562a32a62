#pragma once

// Japanese prose of any length for the text-flow benchmarks, the same on every run.

#include <QStringList>

#include <cstddef>

namespace qv::bench {

// Deterministic Japanese prose: paragraphs of sentences with kanji, kana, full-width digits,
// commas, full stops and quoted speech, until the UTF-8 text reaches Utf8Bytes.
QStringList GenerateJapaneseProse(size_t Utf8Bytes);

}  // namespace qv::bench
