// The measuring cache of one face: advances loaded in blocks, kerning pairs on first use.

#include "engine/TextMeasure_p.h"

namespace qv {

TMeasuredFont::TMeasuredFont(std::unique_ptr<TMeasureSource> Source)
    : source_(std::move(Source)), overhang_(source_->Overhang()) {}

// Loads the block of a BMP character, or measures a supplementary one.
int32_t TMeasuredFont::LoadAdvance(char32_t C) {
    if (C < 0x10000) {
        std::unique_ptr<Block>& block = blocks_[C / BlockSize];
        if (!block) {
            auto loaded = std::make_unique<Block>();
            const char32_t first = C - C % BlockSize;
            source_->CharWidths(first, first + BlockSize - 1, loaded->data());
            block = std::move(loaded);
        }
        return (*block)[C % BlockSize];
    }
    auto found = supplementary_.find(C);
    if (found == supplementary_.end()) {
        int32_t width = 0;
        source_->CharWidths(C, C, &width);
        found = supplementary_.emplace(C, width).first;
    }
    return found->second;
}

int32_t TMeasuredFont::Kerning(char16_t First, char16_t Second) {
    if (First < KernFirst || First > KernLast || Second < KernFirst || Second > KernLast) return 0;
    if (!kerningLoaded_) LoadKerning();
    if (kerning_.empty()) return 0;
    return kerning_[static_cast<size_t>((First - KernFirst) * KernSpan + (Second - KernFirst))];
}

void TMeasuredFont::LoadKerning() {
    kerningLoaded_ = true;
    const std::vector<KERNINGPAIR> pairs = source_->KerningPairs();
    for (const KERNINGPAIR& pair : pairs) {
        // Pairs with a blank, a control code or anything beyond ASCII are never applied.
        if (pair.wFirst < KernFirst || pair.wFirst > KernLast || pair.wSecond < KernFirst ||
            pair.wSecond > KernLast)
            continue;
        if (kerning_.empty()) kerning_.assign(KernSpan * KernSpan, 0);
        kerning_[static_cast<size_t>((pair.wFirst - KernFirst) * KernSpan +
                                     (pair.wSecond - KernFirst))] = pair.iKernAmount;
    }
}

}  // namespace qv
