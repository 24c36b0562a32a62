// The UI layer's classes in the class registry.

#include "platform/ui/UiClasses_p.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

namespace qv {

// Enters the UI layer's component classes in the registry, once per process. The work sits in the
// initialiser of a static local, which C++ runs on the first call only, so later calls cost almost
// nothing. A new class that definitions should name needs its own line here.
void RegisterUiClasses() {
    static const bool done = [] {
        RegisterClass<TControl>();
        RegisterClass<TWinControl>();
        RegisterClass<TForm>();
        RegisterClass<TPanel>();
        RegisterClass<TScrollBox>();
        RegisterClass<TImage>();
        RegisterClass<TShape>();
        RegisterClass<TStatusBar>();
        RegisterClass<TCoolBar>();
        RegisterClass<TSpeedButton>();
        RegisterClass<TButton>();
        RegisterClass<TMenu>();
        RegisterClass<TMenuItem>();
        RegisterClass<TPopupMenu>();
        RegisterClass<TMainMenu>();
        return true;
    }();
    (void)done;
}

}  // namespace qv
