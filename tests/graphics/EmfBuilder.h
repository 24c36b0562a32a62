#pragma once

// Enhanced metafiles built record by record, as tests and the fuzzers' first corpus use them.

#include "platform/graphics/EmfRecords.h"

#include <QByteArray>

#include <cstring>
#include <vector>

namespace qv::test {

// Builds a 100 x 100 pixel picture at 96 dpi from records of 32-bit words.
class EmfBuilder {
  public:
    EmfBuilder& Add(uint32_t type, std::vector<uint32_t> words) {
        records_.push_back(type);
        // The size includes the type and size words themselves: two parameters give 8 + 2 * 4 = 16
        // bytes.
        records_.push_back(static_cast<uint32_t>(8 + words.size() * 4));
        records_.insert(records_.end(), words.begin(), words.end());
        ++count_;
        return *this;
    }
    // A record with raw bytes after its type and size, padded to whole words.
    EmfBuilder& Raw(uint32_t type, QByteArray bytes) {
        while (bytes.size() % 4) bytes.append('\0');
        // Five bytes have become eight by now and make two words.
        std::vector<uint32_t> words(static_cast<size_t>(bytes.size() / 4));
        std::memcpy(words.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
        return Add(type, words);
    }
    QByteArray Bytes() const {
        // These 27 words are the 108 bytes stated in the second one. The bounds end at pixel 99,
        // inclusive; 100 pixels at 96 dpi are 26.458 mm, hence 2645 in the frame's 0.01 mm. The +
        // 2 counts the header and the end record.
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
        // Word 12 is the length of the whole file in bytes, known only now: 128 for a builder
        // without records.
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
    // Copies the bit pattern, where a cast would convert the value: 1.0f becomes 0x3F800000.
    std::memcpy(&u, &f, 4);
    return u;
}

inline uint32_t I(int32_t v) { return static_cast<uint32_t>(v); }

}  // namespace qv::test
