// Movable memory blocks addressed by handle.

#include "platform/printing/GlobalMemory.h"

#include "platform/printing/GlobalMemory_p.h"
#include "platform/printing/HandleTable_p.h"

#include <memory>
#include <new>

namespace qv {
namespace {

// Keeps zero-filled heap blocks in one shared table and reaches them by handle. Table callbacks
// run under its non-recursive mutex, so they must not call these functions again. An address from
// GlobalLock outlives that mutex and stays fixed until GlobalFree, which ignores the lock count.
struct Block {
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
    uint32_t locks = 0;
};

using Blocks = printing_internal::HandleTable<HGLOBAL, Block>;

Blocks& blocks() {
    static Blocks table;
    return table;
}

}  // namespace

HGLOBAL GlobalAlloc(uint32_t /*flags*/, std::size_t bytes) {
    if (bytes == 0) return 0;
    // The trailing () zero-fills whatever the flags say; nothrow turns an allocation failure into
    // handle 0.
    std::unique_ptr<std::byte[]> data(new (std::nothrow) std::byte[bytes]());
    if (!data) return 0;
    return blocks().Add(Block{std::move(data), bytes, 0});
}

void* GlobalLock(HGLOBAL h) {
    return blocks().With(h, static_cast<void*>(nullptr), [](Block& b) -> void* {
        ++b.locks;
        return b.data.get();
    });
}

bool GlobalUnlock(HGLOBAL h) {
    // Testing for 0 first keeps the unsigned count from wrapping: 2 becomes 1 (true), 1 becomes 0
    // (false), 0 stays 0 (false).
    return blocks().With(h, false, [](Block& b) { return b.locks != 0 && --b.locks > 0; });
}

std::size_t GlobalSize(HGLOBAL h) {
    return blocks().With(h, std::size_t{0}, [](const Block& b) { return b.size; });
}

HGLOBAL GlobalFree(HGLOBAL h) { return blocks().Remove(h) ? 0 : h; }

uint32_t GlobalLockCount(HGLOBAL h) {
    return blocks().With(h, uint32_t{0}, [](const Block& b) { return b.locks; });
}

namespace printing_internal {

std::size_t GlobalBytesFrom(const void* p, std::size_t fallback) {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    std::size_t bytes = fallback;
    blocks().ForEach([&](HGLOBAL, const Block& block) {
        const auto begin = reinterpret_cast<std::uintptr_t>(block.data.get());
        // The end is exclusive: 30 bytes into a 100-byte block gives 70, while one past its end
        // does not match.
        if (address >= begin && address < begin + block.size) bytes = begin + block.size - address;
    });
    return bytes;
}

}  // namespace printing_internal

}  // namespace qv
