// Creates the demonstration's windows and runs the application.

#include "demo/DemoProgram.h"

#include "demo/Carrier1Unit.h"
#include "demo/Unit1.h"
#include "demo/Unit2.h"
#include "demo/Unit3.h"
#include "platform/ui/dialogs/DialogDriver.h"

#include <memory>

namespace demo {

// Starts the program: RunDemo sets up the application and its dialogs, lets CreateDemoForms fill
// the global window pointers and then stays in the message loop.
qv::TqvPrevForm* qvPrevForm = nullptr;

void CreateDemoForms(qv::TGuiApplication& App) {
    App.SetTitle(QStringLiteral("印刷プレビューテスト"));
    App.CreateForm(Form1);
    App.CreateForm(qvPrevForm);
    App.CreateForm(qvPrevForm3);
    App.CreateForm(qvPrevForm1);
    App.CreateForm(qvPrevForm2);
}

int RunDemo() {
    // Must come before GuiApplication() is asked for the application, and stays alive until Run
    // has returned.
    const qv::TScopedApplication services(std::make_unique<qv::TGuiApplication>());
    qv::InstallStandardDialogs();
    qv::TGuiApplication& app = *qv::GuiApplication();
    CreateDemoForms(app);
    app.Run();
    return 0;
}

}  // namespace demo
