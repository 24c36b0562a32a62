#pragma once

// Window settings and form events shared by the engine (which stores them for its preview
// window) and the forms of the UI layer; plain values here so that the engine links without any
// widget library.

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

inline const TEnumType BorderIconInfo{"TBorderIcon",
                                      {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
inline const TSetType BorderIconsInfo{&BorderIconInfo, 8};
inline const TEnumType BorderStyleInfo{
    "TFormBorderStyle",
    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
inline const TEnumType PositionInfo{
    "TPosition",
    {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
     "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};

using TCloseEvent = TEvent<void(TComponent* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TComponent* Sender, bool& CanClose)>;

}  // namespace qv
