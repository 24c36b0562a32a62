/*
 * Holds the numbering and the byte access that reading and writing enhanced metafiles have in
 * common. Writer appends values to a byte array it owns, while Reader borrows memory that must
 * outlive it and answers out-of-range reads with zero. Values are copied in the machine's own byte
 * order, so the format's little-endian layout relies on a little-endian host.
 */
#pragma once

// Record types and little-endian helpers of the enhanced metafile format.

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace qv::emf {

enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYLINE16 = 87,
};

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
// Set in a select record's object number to mean a stock object: black pen, number 7, becomes
// 0x80000007.
constexpr uint32_t kStockObject = 0x80000000;
constexpr uint32_t kHeaderSize = 108;

class Writer {
  public:
    void U32(uint32_t v) { Raw(&v, 4); }
    void I32(int32_t v) { Raw(&v, 4); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void F32(float v) { Raw(&v, 4); }
    void Raw(const void* p, size_t n) {
        bytes_.append(static_cast<const char*>(p), static_cast<qsizetype>(n));
    }
    void Pad4() {
        while (bytes_.size() % 4) bytes_.append('\0');
    }
    qsizetype Size() const { return bytes_.size(); }
    QByteArray& Bytes() { return bytes_; }

  private:
    QByteArray bytes_;
};

// Bounds-checked reading inside one record.
class Reader {
  public:
    Reader(const char* data, size_t size) : data_(data), size_(size) {}
    // Written as a subtraction because at + n could wrap round and pass for a small number.
    bool Has(size_t at, size_t n) const { return at <= size_ && n <= size_ - at; }
    uint32_t U32(size_t at) const { return Get<uint32_t>(at); }
    int32_t I32(size_t at) const { return Get<int32_t>(at); }
    uint16_t U16(size_t at) const { return Get<uint16_t>(at); }
    int16_t I16(size_t at) const { return Get<int16_t>(at); }
    uint8_t U8(size_t at) const { return Get<uint8_t>(at); }
    // Does no checking, so call Has for the whole range before using the pointer.
    const char* At(size_t at) const { return data_ + at; }
    size_t Size() const { return size_; }

  private:
    template <typename T>
    T Get(size_t at) const {
        // Stays zero when the field does not fit, which callers cannot tell from a stored zero.
        T v{};
        if (Has(at, sizeof v)) std::memcpy(&v, data_ + at, sizeof v);
        return v;
    }
    const char* data_;
    size_t size_;
};

}  // namespace qv::emf
