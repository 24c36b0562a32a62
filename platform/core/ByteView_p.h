#pragma once

// Private to the toolkit: not installed and not part of its API.
// A bounded, read-only view of bytes in a file or record, with little- and big-endian reads.
//
// Contract: a read that does not lie wholly inside the view answers zero (0, an all-zero struct,
// an empty view) and never touches a byte outside it. Callers that must tell a short read from a
// stored zero ask Has() first; the view never throws.

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace qv {

class ByteView {
  public:
    ByteView() = default;
    ByteView(const char* data, size_t size) : data_(data), size_(data ? size : 0) {}
    // The bytes must outlive the view.
    explicit ByteView(const QByteArray& bytes)
        : ByteView(bytes.constData(), static_cast<size_t>(bytes.size())) {}

    size_t Size() const { return size_; }
    bool Has(size_t at, size_t n) const { return at <= size_ && n <= size_ - at; }

    // The n bytes at at, or an empty view.
    QByteArrayView Bytes(size_t at, size_t n) const {
        if (!Has(at, n)) return {};
        return QByteArrayView(data_ + at, static_cast<qsizetype>(n));
    }
    // The n bytes at at as a view of their own, or an empty one.
    ByteView Sub(size_t at, size_t n) const {
        return Has(at, n) ? ByteView(data_ + at, n) : ByteView();
    }

    template <class T>
    T LE(size_t at) const {
        static_assert(std::is_arithmetic_v<T>);
        return qFromLittleEndian(Fixed<T>(at));
    }
    template <class T>
    T BE(size_t at) const {
        static_assert(std::is_arithmetic_v<T>);
        return qFromBigEndian(Fixed<T>(at));
    }

    uint8_t U8(size_t at) const { return LE<uint8_t>(at); }
    uint16_t U16(size_t at) const { return LE<uint16_t>(at); }
    int16_t I16(size_t at) const { return LE<int16_t>(at); }
    uint32_t U32(size_t at) const { return LE<uint32_t>(at); }
    int32_t I32(size_t at) const { return LE<int32_t>(at); }
    float F32(size_t at) const { return std::bit_cast<float>(U32(at)); }
    uint16_t U16BE(size_t at) const { return BE<uint16_t>(at); }
    int16_t I16BE(size_t at) const { return BE<int16_t>(at); }
    uint32_t U32BE(size_t at) const { return BE<uint32_t>(at); }

    // A fixed-layout structure (GdiTypes.h), stored in little-endian order as the host keeps it.
    template <class T>
    T Fixed(size_t at) const {
        return Copy<T>(at, Has(at, sizeof(T)) ? sizeof(T) : 0);
    }
    // A header whose later versions grew at the end: the bytes the view holds from at, up to
    // the size of T, and zero for the fields an older or shorter header lacks.
    template <class T>
    T Grown(size_t at) const {
        return Copy<T>(at, at < size_ ? std::min(sizeof(T), size_ - at) : 0);
    }

  private:
    // A zeroed T with its first n bytes (checked by the caller) copied from at.
    template <class T>
    T Copy(size_t at, size_t n) const {
        static_assert(std::is_trivially_copyable_v<T>);
        static_assert(std::endian::native == std::endian::little);
        T v;
        std::memset(static_cast<void*>(&v), 0, sizeof v);
        if (n > 0) std::memcpy(static_cast<void*>(&v), data_ + at, n);
        return v;
    }

    const char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace qv
