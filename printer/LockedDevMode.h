#pragma once

// A device-mode block locked for one operation, and checks of its size.

#include "platform/printing/DevMode.h"
#include "platform/printing/GlobalMemory.h"

#include <cstddef>
#include <cstdint>

namespace qv {

// Smallest public part whose fields the settings component reads or writes (up to dmCollate).
inline constexpr std::size_t kDevModeFieldsSize = offsetof(DEVMODEW, dmFormName);

// A 16-bit device-mode field holds the low 16 bits of the value it is given.
inline int16_t DevModeValue(int32_t Value) {
    return static_cast<int16_t>(static_cast<uint16_t>(Value));
}

// True when `Size` bytes hold a device-mode block whose header does not claim more bytes than
// there are, and whose public part reaches every field the component touches.
bool DevModeFits(const uint8_t* Bytes, std::size_t Size);

// A movable device-mode block locked for the span of one operation; unlocked on every path.
// Handed out by value only as a prvalue, so it needs no move.
class LockedDevMode {
  public:
    explicit LockedDevMode(HGLOBAL Handle) : lock_(Handle) {}

    // The raw bytes (nullptr when the handle is stale or unknown) and their allocated size.
    uint8_t* Bytes() const { return static_cast<uint8_t*>(lock_.Data()); }
    std::size_t Size() const { return lock_.Size(); }
    // The public fields for reading, or nullptr when the block is too small to hold them.
    const DEVMODEW* PublicPart() const;
    // The block for editing and for the driver, or nullptr when it is absent or its header
    // claims more than it holds (see DevModeFits).
    DEVMODEW* DevMode() const;

  private:
    GlobalLockGuard lock_;
};

}  // namespace qv
