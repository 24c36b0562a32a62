#pragma once

// TSmallSet: the one set type of enumerations with up to 32 members (font styles, format
// options, button options, component states ...).

#include <cstdint>
#include <initializer_list>

namespace qv {

// A set of up to 32 enumeration members, stored as bits (member n -> bit n).
template <class E>
class TSmallSet {
  public:
    constexpr TSmallSet() = default;
    constexpr TSmallSet(std::initializer_list<E> items) {
        for (E e : items) Include(e);
    }
    static constexpr TSmallSet FromBits(uint32_t bits) {
        TSmallSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr TSmallSet& Include(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSmallSet& Exclude(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint32_t Bits() const { return bits_; }
    constexpr bool operator==(const TSmallSet&) const = default;

  private:
    static constexpr uint32_t Bit(E e) { return 1u << static_cast<uint32_t>(e); }
    uint32_t bits_ = 0;
};

}  // namespace qv
