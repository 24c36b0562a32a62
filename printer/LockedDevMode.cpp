#include "printer/LockedDevMode.h"

#include <cstring>

namespace qv {

bool DevModeFits(const uint8_t* Bytes, std::size_t Size) {
    if (Bytes == nullptr || Size < kDevModeFieldsSize) return false;
    DEVMODEW header;
    std::memcpy(&header, Bytes, kDevModeFieldsSize);
    const std::size_t claimed = std::size_t{header.dmSize} + header.dmDriverExtra;
    return header.dmSize >= kDevModeFieldsSize && claimed <= Size;
}

LockedDevMode::LockedDevMode(HGLOBAL Handle)
    : handle_(Handle),
      bytes_(static_cast<uint8_t*>(GlobalLock(Handle))),
      size_(bytes_ != nullptr ? GlobalSize(Handle) : 0) {}

LockedDevMode::LockedDevMode(LockedDevMode&& Other) noexcept
    : handle_(Other.handle_), bytes_(Other.bytes_), size_(Other.size_) {
    Other.bytes_ = nullptr;
    Other.size_ = 0;
}

LockedDevMode::~LockedDevMode() {
    if (bytes_ != nullptr) GlobalUnlock(handle_);
}

const DEVMODEW* LockedDevMode::PublicPart() const {
    return bytes_ != nullptr && size_ >= kDevModeFieldsSize ? reinterpret_cast<DEVMODEW*>(bytes_)
                                                            : nullptr;
}

DEVMODEW* LockedDevMode::DevMode() const {
    return DevModeFits(bytes_, size_) ? reinterpret_cast<DEVMODEW*>(bytes_) : nullptr;
}

}  // namespace qv
