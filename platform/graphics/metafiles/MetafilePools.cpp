// Encoding and decoding of the compact record and text-run stores of a metafile.

#include "platform/graphics/metafiles/MetafilePools_p.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace qv {
namespace {

// Writes value at out as a variable-length integer (at most five bytes); returns the end.
uint8_t* PutVarint(uint8_t* out, uint32_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<uint8_t>(value);
    return out;
}

uint32_t Zigzag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}

int32_t Unzigzag(uint32_t value) { return static_cast<int32_t>((value >> 1) ^ (0u - (value & 1))); }

uint8_t* PutSigned(uint8_t* out, int32_t value) { return PutVarint(out, Zigzag(value)); }

constexpr size_t VarintLimit = 5;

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
constexpr size_t PaletteLimit = TextRuns::PaletteLimit;
using Palette = TextRuns::Palette;

unsigned IndexBits(size_t values) {
    return values > PaletteLimit ? RawAdvances
           : values > 4          ? 4
           : values > 2          ? 2
           : values > 1          ? 1
                                 : 0;
}

// The index of value among the first size entries of palette, or size; palettes are short.
size_t IndexOf(const Palette& palette, size_t size, int32_t value) {
    size_t index = 0;
    while (index < size && palette[index] != value) ++index;
    return index;
}

// The size of palette with value in it; PaletteLimit + 1 when it does not fit.
size_t WithValue(Palette& palette, size_t size, int32_t value) {
    if (IndexOf(palette, size, value) < size) return size;
    if (size == PaletteLimit) return PaletteLimit + 1;
    palette[size] = value;
    return size + 1;
}

// Palette entries by their value's low bits, so that a value's index costs one look-up; a
// value whose slot another holds is searched for.
class PaletteSlots {
  public:
    PaletteSlots() { slots_.fill(Empty); }
    void Put(int32_t value, size_t index) {
        uint8_t& slot = slots_[Slot(value)];
        if (slot == Empty) slot = static_cast<uint8_t>(index);
    }
    // value's index among the first size entries of palette, or Empty when its slot holds
    // another; no search.
    size_t Lookup(const Palette& palette, size_t size, int32_t value) const {
        const size_t index = slots_[Slot(value)];
        const bool found = (index < size) & (palette[index % PaletteLimit] == value);
        return found ? index : Empty;
    }
    // value's index among the first size entries of palette, or size.
    size_t Find(const Palette& palette, size_t size, int32_t value) const {
        const size_t index = slots_[Slot(value)];
        if (index < size && palette[index] == value) return index;
        return IndexOf(palette, size, value);
    }

  private:
    static constexpr uint8_t Empty = 0xFF;
    static size_t Slot(int32_t value) { return static_cast<uint32_t>(value) & 63; }
    std::array<uint8_t, 64> slots_;
};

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

void PoolBytes::Grow(size_t count) {
    Reallocate(std::max({capacity_ * 2, size_ + count, size_t{256}}));
}

void PoolBytes::Reallocate(size_t capacity) {
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
}

void PoolBytes::reserve(size_t count) {
    if (count > capacity_) Reallocate(count);
}

void PoolBytes::shrink_to_fit() {
    if (size_ == capacity_) return;
    if (size_ == 0) {
        data_.reset();
        capacity_ = 0;
        return;
    }
    Reallocate(size_);
}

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
    uint8_t* const encoded = bytes_.Room(2 + 5 * VarintLimit);
    uint8_t* out = encoded + 2;
    uint8_t fields = r.ref != 0 ? 16 : 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == last[i]) continue;
        fields = static_cast<uint8_t>(fields | 1u << i);
        out = PutSigned(out, static_cast<int32_t>(static_cast<uint32_t>(values[i]) -
                                                  static_cast<uint32_t>(last[i])));
        last[i] = values[i];
    }
    if (r.ref) out = PutVarint(out, r.ref);
    encoded[0] = op;
    encoded[1] = fields;
    bytes_.Commit(out);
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

// What adding runs keeps: the last run that stored a palette, that palette and its slots.
struct TextRuns::Encoder {
    uint32_t place = 0;
    Palette palette{};
    size_t size = 0;
    PaletteSlots slots;

    void Store(uint32_t at, const Palette& values, size_t count) {
        place = at;
        palette = values;
        size = count;
        slots = PaletteSlots();
        for (size_t i = 0; i < count; ++i) slots.Put(values[i], i);
    }
};

TextRuns::TextRuns() = default;
TextRuns::~TextRuns() = default;
TextRuns::TextRuns(TextRuns&&) noexcept = default;
TextRuns& TextRuns::operator=(TextRuns&&) noexcept = default;

void TextRuns::Seal() {
    bytes_.shrink_to_fit();
    encoder_.reset();
}

// Appends the run's header with room for body bytes after it; returns where the body goes.
uint8_t* TextRuns::StartRun(size_t body, uint8_t flags, uint32_t textOffset, size_t length,
                            uint32_t options, const RECT* rect) {
    uint8_t* out = bytes_.Room(1 + 3 * VarintLimit + (rect ? 4 * VarintLimit : 0) + body);
    *out++ = static_cast<uint8_t>(flags | (options ? HasOptions : 0) | (rect ? HasRect : 0));
    out = PutVarint(out, textOffset);
    out = PutVarint(out, static_cast<uint32_t>(length));
    if (options) out = PutVarint(out, options);
    if (rect) {
        out = PutSigned(out, rect->left);
        out = PutSigned(out, rect->top);
        out = PutSigned(out, rect->right);
        out = PutSigned(out, rect->bottom);
    }
    return out;
}

// The indices of a run's advances, packed bits wide, each byte filled from its low bits.
struct PackedIndices {
    uint8_t* end;
    bool missing;   // an advance has no index
    uint32_t used;  // the indices taken
};

// Writes indexOf(advance), Bits wide, for every advance at out, a 64-bit word at a time;
// indexOf answers PaletteLimit or more for an advance it has no index for.
template <unsigned Bits, typename IndexOf>
PackedIndices PackIndicesOf(uint8_t* out, std::span<const int32_t> advances, IndexOf indexOf) {
    constexpr size_t PerWord = 64 / Bits;
    constexpr uint64_t Mask = (uint64_t{1} << Bits) - 1;
    bool missing = false;
    uint32_t used = 0;
    const auto pack = [&](const int32_t* values, size_t count) {
        uint64_t word = 0;
        for (size_t j = 0; j < count; ++j) {
            const size_t index = indexOf(values[j]);
            missing |= index >= PaletteLimit;
            used |= 1u << (index & 31);
            word |= (uint64_t{index} & Mask) << (j * Bits);
        }
        return word;
    };
    const auto put = [&](uint64_t word, size_t byteCount) {
        for (size_t j = 0; j < byteCount; ++j) *out++ = static_cast<uint8_t>(word >> 8 * j);
    };
    const size_t n = advances.size();
    size_t i = 0;
    for (; i + PerWord <= n; i += PerWord) put(pack(advances.data() + i, PerWord), 8);
    if (i < n) put(pack(advances.data() + i, n - i), ((n - i) * Bits + 7) / 8);
    return {out, missing, used};
}

template <typename IndexOf>
PackedIndices PackIndices(uint8_t* out, std::span<const int32_t> advances, unsigned bits,
                          IndexOf indexOf) {
    switch (bits) {
        case 1:
            return PackIndicesOf<1>(out, advances, indexOf);
        case 2:
            return PackIndicesOf<2>(out, advances, indexOf);
        default:
            return PackIndicesOf<4>(out, advances, indexOf);
    }
}

// Most runs take only values of the palette stored last, and as many of them as need its
// index width: those are written in one pass. False, with nothing added, for any other run.
bool TextRuns::AddWithStoredPalette(uint32_t textOffset, std::span<const int32_t> advances,
                                    uint32_t options, const RECT* rect) {
    const Encoder& e = *encoder_;
    const unsigned bits = IndexBits(e.size);
    if (e.size < 2 || advances.empty()) return false;
    const auto place = static_cast<uint32_t>(bytes_.size());
    const size_t n = advances.size();
    uint8_t* out =
        StartRun(VarintLimit + (n * bits + 7) / 8, static_cast<uint8_t>(bits << 4 | SharedPalette),
                 textOffset, n, options, rect);
    out = PutVarint(out, place - e.place);
    // Copies, so that writing the indices cannot be taken to change them.
    const PaletteSlots slots = e.slots;
    const Palette palette = e.palette;
    const size_t size = e.size;
    const PackedIndices packed = PackIndices(
        out, advances, bits, [&](int32_t value) { return slots.Lookup(palette, size, value); });
    if (packed.missing || IndexBits(static_cast<size_t>(std::popcount(packed.used))) < bits) {
        return false;  // nothing committed
    }
    out = packed.end;
    bytes_.Commit(out);
    return true;
}

uint32_t TextRuns::Add(uint32_t textOffset, std::span<const int32_t> advances, uint32_t options,
                       const RECT* rect) {
    if (!encoder_) encoder_ = std::make_unique<Encoder>();
    const auto place = static_cast<uint32_t>(bytes_.size());
    if (AddWithStoredPalette(textOffset, advances, options, rect)) return place;
    Encoder& e = *encoder_;
    const size_t n = advances.size();
    // The run's own palette: the values it takes, while there are few.
    Palette own{};
    size_t k = 0;
    {
        PaletteSlots slots;
        for (size_t i = 0; i < n && k <= PaletteLimit; ++i) {
            const int32_t value = advances[i];
            if (slots.Find(own, k, value) < k) continue;
            if (k < PaletteLimit) {
                own[k] = value;
                slots.Put(value, k);
            }
            ++k;
        }
    }
    // Runs in one font take the same few advances: a run uses the palette an earlier run stored
    // when its values are all there and the indices stay as short; a stored palette also takes
    // the values of the one before it while its indices stay as short, for later runs to share.
    Palette palette = own;
    size_t size = k;
    bool shared = false;
    if (k <= PaletteLimit && e.size > 0) {
        Palette merged = e.palette;
        size_t mergedSize = e.size;
        for (size_t i = 0; i < k && mergedSize <= PaletteLimit; ++i)
            mergedSize = WithValue(merged, mergedSize, own[i]);
        if (IndexBits(mergedSize) <= IndexBits(k)) {
            shared = mergedSize == e.size;
            palette = merged;
            size = mergedSize;
        }
    }
    const unsigned bits = IndexBits(size);
    if (bits == RawAdvances) {
        uint8_t* out = StartRun(n * VarintLimit, static_cast<uint8_t>(RawAdvances << 4), textOffset,
                                n, options, rect);
        for (const int32_t a : advances) out = PutSigned(out, a);
        bytes_.Commit(out);
        return place;
    }
    uint8_t* out = StartRun((1 + PaletteLimit) * VarintLimit + (n * bits + 7) / 8,
                            static_cast<uint8_t>(bits << 4 | (shared ? SharedPalette : 0)),
                            textOffset, n, options, rect);
    if (shared) {
        out = PutVarint(out, place - e.place);
    } else {
        out = PutVarint(out, static_cast<uint32_t>(size));
        for (size_t i = 0; i < size; ++i) out = PutSigned(out, palette[i]);
        if (size > 0) e.Store(place, palette, size);
    }
    if (bits > 0) {
        PaletteSlots slots;
        for (size_t i = 0; i < size; ++i) slots.Put(palette[i], i);
        out = PackIndices(out, advances, bits, [&](int32_t value) {
                  return slots.Find(palette, size, value);
              }).end;
    }
    bytes_.Commit(out);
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

}  // namespace qv
