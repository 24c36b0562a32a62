#pragma once

// Start-up of the demonstration: the five windows, created hidden in their order.

#include "platform/ui/GuiApplication.h"
#include "window/qvPrevForm.h"

namespace demo {

// The plain preview window without an engine of its own; the program never shows it.
extern qv::TqvPrevForm* qvPrevForm;

// Sets the title and creates the main window, the plain preview window and samples 3, 1 and 2,
// all hidden and owned by the application.
void CreateDemoForms(qv::TGuiApplication& App);

// The program on a desktop: the application object, the standard dialogs, the five windows,
// and the message loop until the main window closes (a QApplication must exist).
int RunDemo();

}  // namespace demo
