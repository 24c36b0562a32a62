#pragma once

// Movable memory blocks addressed by handle, with lock counts.

#include <cstddef>
#include <cstdint>

namespace qv {

// Movable memory blocks addressed by handle. Handles are ids in a registry and are never
// reused, so a stale or unknown handle is detected instead of touching freed memory.
using HGLOBAL = std::uintptr_t;  // 0 = none

inline constexpr uint32_t GMEM_FIXED = 0x0000;
inline constexpr uint32_t GMEM_MOVEABLE = 0x0002;
inline constexpr uint32_t GMEM_ZEROINIT = 0x0040;
inline constexpr uint32_t GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new block of `bytes` bytes (always zero-filled); 0 when bytes is 0 or memory is short.
HGLOBAL GlobalAlloc(uint32_t flags, std::size_t bytes);
// The block's address, counting one more lock; nullptr for a freed or unknown handle.
void* GlobalLock(HGLOBAL h);
// Counts one lock less; true while the block is still locked.
bool GlobalUnlock(HGLOBAL h);
// Allocated size in bytes; 0 for a freed or unknown handle.
std::size_t GlobalSize(HGLOBAL h);
// Frees the block; answers 0 on success and h itself when the handle is unknown.
HGLOBAL GlobalFree(HGLOBAL h);
// Lock count of a block (0 for unknown handles), for diagnostics and tests.
uint32_t GlobalLockCount(HGLOBAL h);

// Locks a block for one scope and unlocks it on every path.
class GlobalLockGuard {
  public:
    explicit GlobalLockGuard(HGLOBAL h) : handle_(h), data_(GlobalLock(h)) {}
    ~GlobalLockGuard() {
        if (data_ != nullptr) GlobalUnlock(handle_);
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;

    void* Data() const { return data_; }
    std::size_t Size() const { return data_ != nullptr ? GlobalSize(handle_) : 0; }

  private:
    HGLOBAL handle_;
    void* data_;
};

}  // namespace qv
