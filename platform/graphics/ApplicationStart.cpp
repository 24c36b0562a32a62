// Makes sure a GUI application object exists before fonts and images are used.

#include "platform/graphics/ApplicationStart.h"

#include "platform/core/Exception.h"

#include <QGuiApplication>

#include <unistd.h>

namespace qv {

namespace {

QGuiApplication* gOwnApplication = nullptr;

// Qt calls this from every application object's constructor. A second one replacing ours would
// leave fonts, images and windows on a destroyed platform, so it ends the program with the fix.
void RefuseSecondApplication() {
    if (gOwnApplication == nullptr || QCoreApplication::instance() == gOwnApplication) return;
    qFatal(
        "qvpreview: this program creates its application object after a qvpreview engine, "
        "printer or font created a QGuiApplication for it, and Qt allows only one; create "
        "the QApplication before any qvpreview object");
}

}  // namespace

void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            throw Exception(QStringLiteral(
                "qvpreview needs a QGuiApplication (fonts and images), but the program created "
                "a QCoreApplication; create a QGuiApplication instead"));
        return;
    }
    // Qt's windows, fonts and event delivery belong to the thread that made the application.
    if (gettid() != getpid())
        throw Exception(QStringLiteral(
            "qvpreview makes its QGuiApplication on the main thread only: create the first "
            "engine, printer or font there, or a QGuiApplication, before using worker threads"));
    const bool display =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!display && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's font and image caches, and our own never-destroyed printer object,
    // are still in use while static destructors run.
    static int argc = 1;
    static char name[] = "qvpreview";
    static char* argv[] = {name, nullptr};
    gOwnApplication = new QGuiApplication(argc, argv);
    qAddPreRoutine(RefuseSecondApplication);
}

}  // namespace qv
