// Movable memory blocks: zeroing, locking and bad handles.

#include "platform/printing/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

// Checks the handle-based memory calls that carry printer settings blocks: GlobalAlloc returns a
// handle, GlobalLock turns it into a pointer and adds to a lock count, and GlobalUnlock lowers
// that count and returns true only while a lock remains. GlobalLockGuard pairs the two calls by
// scope. Handles that are freed, zero or unknown must give null or zero instead of a crash.
TEST(PrintingGlobalMemory, BlockIsZeroedAndKeepsItsBytesAcrossLocks) {
    const HGLOBAL h = GlobalAlloc(GHND, 220);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GlobalSize(h), 220u);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 220; ++i) ASSERT_EQ(p[i], 0) << i;
    std::memset(p, 0xAB, 220);
    EXPECT_EQ(GlobalLockCount(h), 1u);
    EXPECT_FALSE(GlobalUnlock(h));  // no lock left
    EXPECT_EQ(GlobalLockCount(h), 0u);
    auto* again = static_cast<uint8_t*>(GlobalLock(h));
    EXPECT_EQ(again[219], 0xAB);
    EXPECT_TRUE(GlobalLock(h) != nullptr);
    EXPECT_TRUE(GlobalUnlock(h));  // one lock still held
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFree(h), 0u);
}

TEST(PrintingGlobalMemory, FreedAndUnknownHandlesAreDetected) {
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_EQ(GlobalFree(h), 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_FALSE(GlobalUnlock(h));
    // Success is 0 and failure is the handle itself, so the result must not be read as a boolean
    // for success.
    EXPECT_EQ(GlobalFree(h), h);  // a second free reports the handle back
    EXPECT_EQ(GlobalLock(0), nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, 0), 0u);

    // Handles are never reused, so the stale one stays dead.
    const HGLOBAL next = GlobalAlloc(GHND, 16);
    EXPECT_NE(next, h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    GlobalFree(next);
}

TEST(PrintingGlobalMemory, LockGuardUnlocksOnEveryPath) {
    const HGLOBAL h = GlobalAlloc(GHND, 8);
    try {
        GlobalLockGuard lock(h);
        EXPECT_EQ(lock.Size(), 8u);
        EXPECT_EQ(GlobalLockCount(h), 1u);
        // Leaves the scope by unwinding, so only the guard's destructor can bring the count back
        // to 0.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(GlobalLockCount(h), 0u);
    // A guard on a handle that was not allocated is still usable: callers test Data() for null.
    GlobalLockGuard stale(12345678);
    EXPECT_EQ(stale.Data(), nullptr);
    EXPECT_EQ(stale.Size(), 0u);
    GlobalFree(h);
}

}  // namespace
}  // namespace qv
