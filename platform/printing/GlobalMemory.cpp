#include "platform/printing/GlobalMemory.h"

#include "platform/printing/GlobalMemoryInternal.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace qv {
namespace {

struct Block {
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
    uint32_t locks = 0;
};

struct Registry {
    std::mutex mutex;
    std::map<HGLOBAL, Block> blocks;
    HGLOBAL next = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

HGLOBAL GlobalAlloc(uint32_t /*flags*/, std::size_t bytes) {
    if (bytes == 0) return 0;
    std::unique_ptr<std::byte[]> data(new (std::nothrow) std::byte[bytes]());
    if (!data) return 0;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const HGLOBAL h = r.next++;
    r.blocks.emplace(h, Block{std::move(data), bytes, 0});
    return h;
}

void* GlobalLock(HGLOBAL h) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.blocks.find(h);
    if (it == r.blocks.end()) return nullptr;
    ++it->second.locks;
    return it->second.data.get();
}

bool GlobalUnlock(HGLOBAL h) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.blocks.find(h);
    if (it == r.blocks.end() || it->second.locks == 0) return false;
    return --it->second.locks > 0;
}

std::size_t GlobalSize(HGLOBAL h) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.blocks.find(h);
    return it == r.blocks.end() ? 0 : it->second.size;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.blocks.erase(h) == 1 ? 0 : h;
}

uint32_t GlobalLockCount(HGLOBAL h) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.blocks.find(h);
    return it == r.blocks.end() ? 0 : it->second.locks;
}

namespace printing_internal {

std::size_t GlobalBytesFrom(const void* p, std::size_t fallback) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    for (const auto& [handle, block] : r.blocks) {
        const auto begin = reinterpret_cast<std::uintptr_t>(block.data.get());
        if (address >= begin && address < begin + block.size) {
            return begin + block.size - address;
        }
    }
    return fallback;
}

}  // namespace printing_internal

}  // namespace qv
