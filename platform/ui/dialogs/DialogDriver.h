#pragma once

// Installs our Qt Widgets dialogs as the standard dialogs of the printing platform: the print
// and printer set-up dialogs behind TPrintDialog and TPrinterSetupDialog, and the driver's
// document-properties dialog behind DocumentPropertiesW with DM_IN_PROMPT.

#include "platform/graphics/GdiTypes.h"

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace qv {

// Needs a QApplication; idempotent.
void InstallStandardDialogs();
// Back to no dialogs (every dialog answers Cancel).
void RemoveStandardDialogs();

namespace dialogs {
// The widget a dialog is modal to: the window Owner names, else the active modal dialog,
// else the active window.
QWidget* DialogOwner(HWND Owner);
// OK and Cancel buttons that accept and reject Dialog.
QDialogButtonBox* OkCancelButtons(QDialog& Dialog);
}  // namespace dialogs

}  // namespace qv
