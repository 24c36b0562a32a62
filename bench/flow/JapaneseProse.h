#pragma once

#include <QStringList>

#include <cstddef>

namespace qv::bench {

// Deterministic Japanese prose: paragraphs of sentences with kanji, kana, full-width digits,
// commas, full stops and quoted speech, until the UTF-8 text reaches Utf8Bytes.
QStringList GenerateJapaneseProse(size_t Utf8Bytes);

}  // namespace qv::bench
