#pragma once

// Enhanced metafiles built record by record, as tests and the fuzzers' first corpus use them.

#include "platform/graphics/metafiles/EmfRecords_p.h"

#include <QByteArray>

#include <cstring>
#include <vector>

namespace qv::test {

// Builds a 100 x 100 pixel picture at 96 dpi from records of 32-bit words.
class EmfBuilder {
  public:
    EmfBuilder& Add(uint32_t type, std::vector<uint32_t> words) {
        records_.push_back(type);
        records_.push_back(static_cast<uint32_t>(8 + words.size() * 4));
        records_.insert(records_.end(), words.begin(), words.end());
        ++count_;
        return *this;
    }
    // A record with raw bytes after its type and size, padded to whole words.
    EmfBuilder& Raw(uint32_t type, QByteArray bytes) {
        while (bytes.size() % 4) bytes.append('\0');
        std::vector<uint32_t> words(static_cast<size_t>(bytes.size() / 4));
        std::memcpy(words.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
        return Add(type, words);
    }
    QByteArray Bytes() const {
        std::vector<uint32_t> all = {emf::EMR_HEADER,
                                     108,
                                     0,
                                     0,
                                     99,
                                     99,
                                     0,
                                     0,
                                     2645,
                                     2645,
                                     emf::kSignature,
                                     0x10000,
                                     0,
                                     count_ + 2,
                                     8,
                                     0,
                                     0,
                                     0,
                                     1000,
                                     1000,
                                     265,
                                     265,
                                     0,
                                     0,
                                     0,
                                     264583,
                                     264583};
        all.insert(all.end(), records_.begin(), records_.end());
        all.insert(all.end(), {emf::EMR_EOF, 20, 0, 16, 20});
        all[12] = static_cast<uint32_t>(all.size() * 4);
        return QByteArray(reinterpret_cast<const char*>(all.data()),
                          static_cast<qsizetype>(all.size() * 4));
    }

  private:
    std::vector<uint32_t> records_;
    uint32_t count_ = 0;
};

inline uint32_t F(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

inline uint32_t I(int32_t v) { return static_cast<uint32_t>(v); }

// EMR_ALPHABLEND of one 32-bit pixel (blue, green, red, alpha from its low byte up) stretched
// over the 40 x 40 square at (10, 10).
inline std::vector<uint32_t> OnePixelBlend(uint32_t blend, uint32_t pixel) {
    const std::vector<uint32_t> record = {0, 0,    100, 100, 10, 10, 40,  40, blend, 0, 0, F(1), 0,
                                          0, F(1), 0,   0,   0,  0,  108, 40, 148,   4, 1, 1};
    std::vector<uint32_t> bitmap = {40, 1, 1, 1 | 32u << 16, 0, 4, 0, 0, 0, 0, pixel};
    bitmap.insert(bitmap.begin(), record.begin(), record.end());
    return bitmap;
}

// EMR_CREATEDIBPATTERNBRUSHPT into slot: a 2 x 1 tile of 32 bits, red then green.
inline std::vector<uint32_t> RedGreenPattern(uint32_t slot) {
    return {slot,          0, 32, 40, 72, 8, 40, 2,          1,
            1 | 32u << 16, 0, 8,  0,  0,  0, 0,  0x00FF0000, 0x0000FF00};
}

}  // namespace qv::test
