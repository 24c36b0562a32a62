// Checks of device-mode blocks handed to the settings component.

#include "printer/LockedDevMode.h"

#include <cstring>

namespace qv {

// Decides how much of a raw device-mode block may be used: PublicPart needs only the fixed fields
// to be present, while DevMode also needs the length claimed in the header to fit.
bool DevModeFits(const uint8_t* Bytes, std::size_t Size) {
    if (Bytes == nullptr || Size < kDevModeFieldsSize) return false;
    DEVMODEW header;
    std::memcpy(&header, Bytes, kDevModeFieldsSize);
    // A dmSize of 220 with 100 extra needs 320 bytes.
    const std::size_t claimed = std::size_t{header.dmSize} + header.dmDriverExtra;
    return header.dmSize >= kDevModeFieldsSize && claimed <= Size;
}

const DEVMODEW* LockedDevMode::PublicPart() const {
    return Bytes() != nullptr && Size() >= kDevModeFieldsSize
               ? reinterpret_cast<const DEVMODEW*>(Bytes())
               : nullptr;
}

DEVMODEW* LockedDevMode::DevMode() const {
    return DevModeFits(Bytes(), Size()) ? reinterpret_cast<DEVMODEW*>(Bytes()) : nullptr;
}

}  // namespace qv
