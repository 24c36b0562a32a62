// The per-thread keyboard state.

#include "platform/core/Keyboard.h"

#include <array>
#include <cstring>

namespace qv {
namespace {

// Each thread owns a separate zeroed 256-byte state, which both functions copy whole, so the
// caller's buffer must hold 256 bytes; a null pointer leaves the state unchanged.
thread_local std::array<uint8_t, 256> keyboardState{};

}  // namespace

bool GetKeyboardState(uint8_t* lpKeyState) {
    if (lpKeyState == nullptr) return false;
    std::memcpy(lpKeyState, keyboardState.data(), keyboardState.size());
    return true;
}

bool SetKeyboardState(const uint8_t* lpKeyState) {
    if (lpKeyState == nullptr) return false;
    std::memcpy(keyboardState.data(), lpKeyState, keyboardState.size());
    return true;
}

}  // namespace qv
