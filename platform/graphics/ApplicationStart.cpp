// Makes sure a GUI application object exists before fonts and images are used.

#include "platform/graphics/ApplicationStart.h"

#include "platform/core/Exception.h"

#include <QGuiApplication>

namespace qv {

void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            throw Exception(QStringLiteral(
                "qvpreview needs a QGuiApplication (fonts and images), but the program created "
                "a QCoreApplication; create a QGuiApplication instead"));
        return;
    }
    const bool display =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!display && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's font and image caches, and our own never-destroyed printer object,
    // are still in use while static destructors run.
    static int argc = 1;
    static char name[] = "qvpreview";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    (void)app;
}

}  // namespace qv
