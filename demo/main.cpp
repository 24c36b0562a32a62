// qvdemo: the demonstration program. On a desktop it opens the main window with the three
// sample report windows; without a display it writes the samples' pages as PNG and PDF.
//
//   qvdemo [--headless] [--output FOLDER]

#include "demo/DemoProgram.h"
#include "demo/Headless.h"
#include "demo/SamplePages.h"
#include "platform/core/Exception.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Chooses between window and file output from the environment and the raw arguments, then creates
// the application, parses the options and runs one of the two. A platform name starting with
// offscreen or minimal counts as no display even when DISPLAY is set; otherwise a non-empty
// platform name, DISPLAY or WAYLAND_DISPLAY is enough. The chosen run's result becomes the exit
// code.
bool HasDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal")) return false;
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Looks the picture up by the program's current directory and only warns: both modes carry on
// without it.
void WarnWithoutPicture() {
    if (QFileInfo::exists(demo::kChestCTFile)) return;
    std::fprintf(stderr, "qvdemo: %s is missing from %s; the picture sample cannot draw it\n",
                 qPrintable(demo::kChestCTFile), qPrintable(QDir::currentPath()));
}

// Matches the exact spelling by hand, because the parser runs only after the application object
// exists.
bool AskedForHeadless(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--headless") == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The platform is chosen when the application object is made, before options are parsed.
    const bool display = HasDisplay();
    const bool headless = AskedForHeadless(argc, argv) || !display;
    if (headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The print-preview demonstration. Without a display (or with --headless) it writes the "
        "three samples' pages as PNG and PDF files instead of opening its window."));
    parser.addHelpOption();
    // Declared so that the parser accepts the option and lists it in the help; its effect was
    // already settled above.
    const QCommandLineOption headlessOption(QStringLiteral("headless"),
                                            QStringLiteral("Write the pages, open no window."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Folder for the pages without a display."),
                                    QStringLiteral("FOLDER"), QStringLiteral("qvdemo-out"));
    parser.addOptions({headlessOption, output});
    // Ends the program itself after --help or an unknown option, so nothing below runs then.
    parser.process(app);
    WarnWithoutPicture();

    try {
        const QString folder = QDir(parser.value(output)).absolutePath();
        if (!headless) return demo::RunDemo();
        const QString shown = QDir::toNativeSeparators(folder);
        // Here headless is true, so a display means the user asked for files with --headless.
        if (display)
            std::printf("qvdemo: writing the samples' pages into %s\n", qPrintable(shown));
        else
            std::printf("qvdemo: no display; writing the samples' pages into %s instead\n",
                        qPrintable(shown));
        return demo::WriteSamplesHeadless(folder);
    } catch (const qv::Exception& e) {
        std::fprintf(stderr, "qvdemo: %s\n", e.what());
        return 1;
    }
}
