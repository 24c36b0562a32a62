#pragma once

// Window settings the engine keeps for its preview window. The engine stores them and hands
// them to the window layer, which maps them onto real windows; they are plain values here so that
// the engine links without any widget library.

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>

namespace qv {

enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };

using TBorderIcons = TSmallSet<TBorderIcon>;

enum TFormBorderStyle : uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};

enum TPosition : uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = TEvent<void(TComponent* Sender)>;
using TCloseEvent = TEvent<void(TComponent* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TComponent* Sender, bool& CanClose)>;

}  // namespace qv
