#pragma once

// The thread's keyboard state: 256 key bytes (bit 7 down, bit 0 toggled) that code can read and
// set, as a user-interface service that the printing layer and the engine share.

#include <cstdint>

namespace qv {

inline constexpr uint8_t VK_SHIFT = 0x10;
inline constexpr uint8_t VK_CONTROL = 0x11;
inline constexpr uint8_t VK_MENU = 0x12;

// Copies all 256 bytes out or in; a null pointer answers false.
bool GetKeyboardState(uint8_t* lpKeyState);
bool SetKeyboardState(const uint8_t* lpKeyState);

}  // namespace qv
