#pragma once

// Private to the toolkit: not installed and not part of its API.
// Compact stores of a metafile's records and text runs. A record is its op, a byte naming the
// fields that differ from the last record of that op, and their differences as variable-length
// integers; a text run keeps its
// advances as a palette of the few values they take and bit-packed indices into it, or as
// variable-length integers when they take many. Reading gives back the exact values written.

#include "platform/graphics/GdiTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace qv {

enum class RecordOp : uint8_t {
    SetMapMode,      // a
    SetWindowExt,    // a, b
    SetViewportExt,  // a, b
    SetWindowOrg,    // a, b
    SetViewportOrg,  // a, b
    SaveDC,
    RestoreDC,      // a: relative level (negative)
    IntersectClip,  // a, b, c, d
    SetBkMode,      // a
    SetBkColor,     // a
    SetTextColor,   // a
    SetTextAlign,   // a
    SelectObject,   // ref: object
    MoveTo,         // a, b
    LineTo,         // a, b
    Polyline,       // ref: first point, a: count
    Rectangle,      // a, b, c, d
    Ellipse,        // a, b, c, d
    FillRect,       // a, b, c, d; ref: brush object
    FrameRect,      // a, b, c, d; ref: brush object
    Text,           // a, b: reference point; ref: the run's place in runs
    Bitmap,         // a, b, c, d: destination x, y, width, height; ref: bitmap
    Play,           // a, b, c, d: rect; ref: nested picture
    // Records of pictures read from files, already in the picture's device pixels.
    Shape,        // ref: shape
    ClipPath,     // a: 1 with a clip, 0 without; ref: clip
    Rop2,         // a: mix mode
    PlacedText,   // ref: placed text
    PlacedImage,  // ref: placed image
};

struct Record {
    RecordOp op;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;
    uint32_t ref = 0;
};

struct TextRun {
    uint32_t textOffset = 0;  // into MetafileData::text
    uint32_t length = 0;
    uint32_t options = 0;
    bool hasRect = false;
    RECT rect;
};

// A growing byte store that hands out room to write into without clearing it first: records
// and runs are written in place, a few bytes at a time.
class PoolBytes {
  public:
    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    // Room for at least count bytes after the end; Commit(end) keeps what was written up to end.
    uint8_t* Room(size_t count) {
        if (capacity_ - size_ < count) Grow(count);
        return data_.get() + size_;
    }
    void Commit(const uint8_t* end) { size_ = static_cast<size_t>(end - data_.get()); }
    void reserve(size_t count);
    void shrink_to_fit();

  private:
    void Grow(size_t count);
    void Reallocate(size_t capacity);
    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

class RecordList {
    // The fields a..d of the last record of every op.
    using Last = std::array<std::array<int32_t, 4>, 32>;

  public:
    // Decodes one record at a time; the record it points at lives in the iterator.
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        using pointer = const Record*;
        using reference = const Record&;

        iterator() = default;
        reference operator*() const { return record_; }
        pointer operator->() const { return &record_; }
        iterator& operator++();
        iterator operator++(int);
        friend iterator operator+(iterator it, difference_type n) {
            for (; n > 0; --n) ++it;
            return it;
        }
        friend bool operator==(const iterator& x, const iterator& y) { return x.at_ == y.at_; }

      private:
        friend class RecordList;
        iterator(const uint8_t* at, const uint8_t* end);
        void Load();
        const uint8_t* at_ = nullptr;
        const uint8_t* next_ = nullptr;
        const uint8_t* end_ = nullptr;
        Record record_{};
        Last last_{};
    };

    void Add(const Record& record);
    iterator begin() const;
    iterator end() const;
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t ByteSize() const { return bytes_.capacity(); }
    void Reserve(size_t bytes) { bytes_.reserve(bytes); }
    // No record follows: the store takes its size and drops what adding needs.
    void Seal();

  private:
    PoolBytes bytes_;
    size_t count_ = 0;
    std::unique_ptr<Last> last_;  // while adding
};

class TextRuns {
  public:
    // A run keeps the distinct advances it takes, up to this many, as a palette.
    static constexpr size_t PaletteLimit = 16;
    using Palette = std::array<int32_t, PaletteLimit>;

    TextRuns();
    ~TextRuns();
    TextRuns(TextRuns&&) noexcept;
    TextRuns& operator=(TextRuns&&) noexcept;

    // Appends a run of advances.size() characters from textOffset; returns its place.
    uint32_t Add(uint32_t textOffset, std::span<const int32_t> advances, uint32_t options,
                 const RECT* rect);
    // The run at place (a place Add returned); at() throws std::out_of_range for another.
    TextRun operator[](uint32_t place) const;
    TextRun at(uint32_t place) const;
    bool Holds(uint32_t place) const { return place < bytes_.size(); }
    // The run's advances; the span is scratch space of this thread, valid until the next call.
    std::span<const int32_t> Advances(uint32_t place) const;
    size_t ByteSize() const { return bytes_.capacity(); }
    // No run follows: the store takes its size and drops what adding needs.
    void Seal();

  private:
    struct Encoder;
    bool AddWithStoredPalette(uint32_t textOffset, std::span<const int32_t> advances,
                              uint32_t options, const RECT* rect);
    uint8_t* StartRun(size_t body, uint8_t flags, uint32_t textOffset, size_t length,
                      uint32_t options, const RECT* rect);

    PoolBytes bytes_;
    std::unique_ptr<Encoder> encoder_;  // while adding
};

}  // namespace qv
