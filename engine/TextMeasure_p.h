#pragma once

// Private to the toolkit: not installed and not part of its API.
// Measuring data of a font at the reference em height of 4096: integer advances, overhang and
// the kerning pairs between printable ASCII characters. Reading them from a device context is
// the slow part of fitting rows, so the data is kept per font and loaded only as far as needed.

#include "platform/graphics/GdiTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qv {

// Where the measuring data comes from (a device context, or a fixed table in tests).
class TMeasureSource {
  public:
    virtual ~TMeasureSource() = default;
    virtual int32_t Overhang() = 0;
    virtual std::vector<KERNINGPAIR> KerningPairs() = 0;
    // Integer advances of the code points First..Last, Last - First + 1 of them.
    virtual void CharWidths(char32_t First, char32_t Last, int32_t* Widths) = 0;
};

class TMeasuredFont {
  public:
    static constexpr int32_t ReferenceHeight = 4096;

    explicit TMeasuredFont(std::unique_ptr<TMeasureSource> Source);
    TMeasuredFont(const TMeasuredFont&) = delete;
    TMeasuredFont& operator=(const TMeasuredFont&) = delete;

    int32_t Overhang() const { return overhang_; }
    int32_t Advance(char32_t C) {
        if (C < 0x10000)
            if (const Block* block = blocks_[C / BlockSize].get()) return (*block)[C % BlockSize];
        return LoadAdvance(C);
    }
    // The kerning amount between two characters; 0 unless both lie in 33..127.
    int32_t Kerning(char16_t First, char16_t Second);

    // Held while one row is fitted, so the lazily filled tables stay consistent.
    std::mutex& Mutex() { return mutex_; }

  private:
    static constexpr int BlockSize = 256;
    static constexpr int KernFirst = 33;
    static constexpr int KernLast = 127;
    static constexpr int KernSpan = KernLast - KernFirst + 1;
    using Block = std::array<int32_t, BlockSize>;

    int32_t LoadAdvance(char32_t C);
    void LoadKerning();

    std::unique_ptr<TMeasureSource> source_;
    int32_t overhang_ = 0;
    std::array<std::unique_ptr<Block>, 0x10000 / BlockSize> blocks_;
    std::unordered_map<char32_t, int32_t> supplementary_;
    bool kerningLoaded_ = false;
    std::vector<int32_t> kerning_;  // KernSpan x KernSpan, empty when the font has no pairs
    std::mutex mutex_;
};

// The measuring data of the font a handle describes, at height -4096 and width 0 (every other
// field of its logical font kept). Fonts that differ only in height and width share one entry.
std::shared_ptr<TMeasuredFont> MeasuredFont(HFONT Font);

}  // namespace qv
