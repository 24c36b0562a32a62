// Encoding and decoding of the compact record and text-run stores of a metafile.

#include "platform/graphics/MetafilePools.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace qv {
namespace {

void PutVarint(std::vector<uint8_t>& out, uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

uint32_t Zigzag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}

int32_t Unzigzag(uint32_t value) { return static_cast<int32_t>((value >> 1) ^ (0u - (value & 1))); }

void PutSigned(std::vector<uint8_t>& out, int32_t value) { PutVarint(out, Zigzag(value)); }

// Reads a variable-length integer at p, never past end.
uint32_t GetVarint(const uint8_t*& p, const uint8_t* end) {
    uint32_t value = 0;
    for (int shift = 0; p < end && shift < 35; shift += 7) {
        const uint8_t byte = *p++;
        value |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    return value;
}

int32_t GetSigned(const uint8_t*& p, const uint8_t* end) { return Unzigzag(GetVarint(p, end)); }

// Run flags: a clip rectangle, options, the palette of an earlier run; the high nibble is the
// bits of a palette index, or RawAdvances.
constexpr uint8_t HasRect = 1, HasOptions = 2, SharedPalette = 4;
constexpr unsigned RawAdvances = 15;
constexpr size_t PaletteLimit = 16;

using Palette = std::array<int32_t, PaletteLimit>;

unsigned IndexBits(size_t values) {
    return values > PaletteLimit ? RawAdvances
           : values > 4          ? 4
           : values > 2          ? 2
           : values > 1          ? 1
                                 : 0;
}

// The index of value among the first size entries of palette, or size. Compares all entries
// without branching, which the compiler turns into a few vector compares.
size_t IndexOf(const Palette& palette, size_t size, int32_t value) {
    uint32_t hits = 0;
    for (size_t i = 0; i < PaletteLimit; ++i)
        hits |= static_cast<uint32_t>(palette[i] == value) << i;
    hits &= (1u << size) - 1;
    return hits ? static_cast<size_t>(std::countr_zero(hits)) : size;
}

// The size of palette with value in it; PaletteLimit + 1 when it does not fit.
size_t WithValue(Palette& palette, size_t size, int32_t value) {
    if (IndexOf(palette, size, value) < size) return size;
    if (size == PaletteLimit) return PaletteLimit + 1;
    palette[size] = value;
    return size + 1;
}

// Reads count palette values at p.
size_t ReadPalette(const uint8_t*& p, const uint8_t* end, Palette& palette) {
    const size_t k = std::min<size_t>(GetVarint(p, end), PaletteLimit);
    for (size_t i = 0; i < k; ++i) palette[i] = GetSigned(p, end);
    return k;
}

struct RunHeader {
    TextRun run;
    unsigned bits = 0;
    bool ownPalette = false;
    Palette palette{};
    size_t paletteSize = 0;
    const uint8_t* advances = nullptr;  // the packed indices or the raw advances
};

// The run at place; begin is the store, so that a shared palette can be found.
RunHeader ReadHeader(const uint8_t* begin, uint32_t place, const uint8_t* end) {
    RunHeader h;
    const uint8_t* p = begin + place;
    const uint8_t flags = p < end ? *p++ : 0;
    h.bits = flags >> 4;
    h.run.textOffset = GetVarint(p, end);
    h.run.length = GetVarint(p, end);
    if (flags & HasOptions) h.run.options = GetVarint(p, end);
    if (flags & HasRect) {
        h.run.hasRect = true;
        h.run.rect.left = GetSigned(p, end);
        h.run.rect.top = GetSigned(p, end);
        h.run.rect.right = GetSigned(p, end);
        h.run.rect.bottom = GetSigned(p, end);
    }
    if (h.bits != RawAdvances) {
        if (flags & SharedPalette) {
            const uint32_t back = GetVarint(p, end);
            // The run holding it comes earlier and holds its own.
            if (back > 0 && back <= place) {
                const RunHeader owner = ReadHeader(begin, place - back, end);
                if (owner.ownPalette) {
                    h.palette = owner.palette;
                    h.paletteSize = owner.paletteSize;
                }
            }
        } else {
            h.ownPalette = true;
            h.paletteSize = ReadPalette(p, end, h.palette);
        }
    }
    h.advances = p;
    return h;
}

// Calls f(i, advance) for every character of the run; returns where the run ends.
template <typename F>
const uint8_t* ForEachAdvance(const RunHeader& h, const uint8_t* end, F&& f) {
    const uint8_t* p = h.advances;
    const uint32_t n = h.run.length;
    if (h.bits == RawAdvances) {
        for (uint32_t i = 0; i < n; ++i) f(i, GetSigned(p, end));
        return p;
    }
    if (h.bits == 0) {
        for (uint32_t i = 0; i < n; ++i) f(i, h.palette[0]);
        return p;
    }
    const unsigned mask = (1u << h.bits) - 1;
    const size_t bytes = (size_t{n} * h.bits + 7) / 8;
    if (bytes > static_cast<size_t>(end - p)) return end;
    for (uint32_t i = 0; i < n; ++i) {
        const size_t bit = size_t{i} * h.bits;  // indices never straddle a byte
        const unsigned index = (unsigned{p[bit >> 3]} >> (bit & 7)) & mask;
        f(i, h.palette[index]);
    }
    return p + bytes;
}

}  // namespace

RecordList::iterator::iterator(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {
    Load();
}

void RecordList::iterator::Load() {
    if (at_ >= end_) {
        next_ = at_;
        return;
    }
    const uint8_t* p = at_;
    const uint8_t op = *p++;
    const uint8_t fields = p < end_ ? *p++ : 0;
    std::array<int32_t, 4>& last = last_[op % last_.size()];
    for (size_t i = 0; i < last.size(); ++i) {
        if (fields & (1u << i))
            last[i] = static_cast<int32_t>(static_cast<uint32_t>(last[i]) +
                                           static_cast<uint32_t>(GetSigned(p, end_)));
    }
    record_ = Record{static_cast<RecordOp>(op),
                     last[0],
                     last[1],
                     last[2],
                     last[3],
                     (fields & 16) ? GetVarint(p, end_) : 0};
    next_ = p;
}

RecordList::iterator& RecordList::iterator::operator++() {
    at_ = next_;
    Load();
    return *this;
}

RecordList::iterator RecordList::iterator::operator++(int) {
    iterator copy = *this;
    ++*this;
    return copy;
}

void RecordList::Add(const Record& r) {
    if (!last_) last_ = std::make_unique<Last>();
    const auto op = static_cast<uint8_t>(r.op);
    std::array<int32_t, 4>& last = (*last_)[op % last_->size()];
    const std::array<int32_t, 4> values{r.a, r.b, r.c, r.d};
    uint8_t fields = r.ref != 0 ? 16 : 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != last[i]) fields = static_cast<uint8_t>(fields | 1u << i);
    bytes_.push_back(op);
    bytes_.push_back(fields);
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == last[i]) continue;
        PutSigned(bytes_, static_cast<int32_t>(static_cast<uint32_t>(values[i]) -
                                               static_cast<uint32_t>(last[i])));
        last[i] = values[i];
    }
    if (r.ref) PutVarint(bytes_, r.ref);
    ++count_;
}

void RecordList::Seal() {
    bytes_.shrink_to_fit();
    last_.reset();
}

RecordList::iterator RecordList::begin() const {
    return iterator(bytes_.data(), bytes_.data() + bytes_.size());
}

RecordList::iterator RecordList::end() const {
    const uint8_t* end = bytes_.data() + bytes_.size();
    return iterator(end, end);
}

uint32_t TextRuns::Add(uint32_t textOffset, std::span<const int32_t> advances, uint32_t options,
                       const RECT* rect) {
    const auto place = static_cast<uint32_t>(bytes_.size());
    // Every advance's index in the run's own palette, found once.
    thread_local std::vector<uint8_t> indices;
    indices.resize(advances.size());
    Palette own{};
    size_t k = 0;
    for (size_t i = 0; i < advances.size() && k <= PaletteLimit; ++i) {
        const size_t index = IndexOf(own, k, advances[i]);
        if (index == k) k = WithValue(own, k, advances[i]);
        indices[i] = static_cast<uint8_t>(index);
    }
    // Runs in one font take the same few advances: a run uses the palette an earlier run stored
    // when its values are all there and the indices stay as short; a stored palette also takes
    // the values of the one before it while its indices stay as short, for later runs to share.
    Palette palette = own;
    size_t size = k;
    bool shared = false;
    std::array<uint8_t, PaletteLimit> remap{};  // own index to palette index
    for (size_t i = 0; i < remap.size(); ++i) remap[i] = static_cast<uint8_t>(i);
    if (k <= PaletteLimit && havePalette_) {
        const uint8_t* end = bytes_.data() + bytes_.size();
        const RunHeader last = ReadHeader(bytes_.data(), palettePlace_, end);
        Palette merged = last.palette;
        size_t mergedSize = last.paletteSize;
        for (size_t i = 0; i < k && mergedSize <= PaletteLimit; ++i)
            mergedSize = WithValue(merged, mergedSize, own[i]);
        if (IndexBits(mergedSize) <= IndexBits(k)) {
            shared = mergedSize == last.paletteSize;
            palette = merged;
            size = mergedSize;
            for (size_t i = 0; i < k; ++i)
                remap[i] = static_cast<uint8_t>(IndexOf(palette, size, own[i]));
        }
    }
    const unsigned bits = IndexBits(size);
    bytes_.push_back(static_cast<uint8_t>(bits << 4 | (options ? HasOptions : 0) |
                                          (rect ? HasRect : 0) | (shared ? SharedPalette : 0)));
    PutVarint(bytes_, textOffset);
    PutVarint(bytes_, static_cast<uint32_t>(advances.size()));
    if (options) PutVarint(bytes_, options);
    if (rect) {
        PutSigned(bytes_, rect->left);
        PutSigned(bytes_, rect->top);
        PutSigned(bytes_, rect->right);
        PutSigned(bytes_, rect->bottom);
    }
    if (bits == RawAdvances) {
        for (const int32_t a : advances) PutSigned(bytes_, a);
        return place;
    }
    if (shared) {
        PutVarint(bytes_, place - palettePlace_);
    } else {
        PutVarint(bytes_, static_cast<uint32_t>(size));
        for (size_t i = 0; i < size; ++i) PutSigned(bytes_, palette[i]);
        if (size > 0) {
            palettePlace_ = place;
            havePalette_ = true;
        }
    }
    if (bits == 0) return place;
    uint8_t packed = 0;
    for (size_t i = 0; i < advances.size(); ++i) {
        const size_t bit = i * bits;
        packed = static_cast<uint8_t>(packed | remap[indices[i]] << (bit & 7));
        if ((bit & 7) + bits == 8 || i + 1 == advances.size()) {
            bytes_.push_back(packed);
            packed = 0;
        }
    }
    return place;
}

TextRun TextRuns::operator[](uint32_t place) const {
    if (!Holds(place)) return TextRun{};
    return ReadHeader(bytes_.data(), place, bytes_.data() + bytes_.size()).run;
}

TextRun TextRuns::at(uint32_t place) const {
    if (!Holds(place)) throw std::out_of_range("no text run at this place");
    return (*this)[place];
}

std::span<const int32_t> TextRuns::Advances(uint32_t place) const {
    thread_local std::vector<int32_t> scratch;
    scratch.clear();
    if (!Holds(place)) return scratch;
    const uint8_t* end = bytes_.data() + bytes_.size();
    const RunHeader h = ReadHeader(bytes_.data(), place, end);
    scratch.resize(h.run.length);
    ForEachAdvance(h, end, [&](uint32_t i, int32_t a) { scratch[i] = a; });
    return scratch;
}

int32_t TextRuns::AdvanceAt(uint32_t index) const {
    const uint8_t* begin = bytes_.data();
    const uint8_t* end = begin + bytes_.size();
    for (const uint8_t* p = begin; p < end;) {
        const RunHeader h = ReadHeader(begin, static_cast<uint32_t>(p - begin), end);
        const bool inside = index >= h.run.textOffset && index - h.run.textOffset < h.run.length;
        int32_t found = 0;
        p = ForEachAdvance(h, end, [&](uint32_t i, int32_t a) {
            if (inside && i == index - h.run.textOffset) found = a;
        });
        if (inside) return found;
    }
    return 0;
}

}  // namespace qv
