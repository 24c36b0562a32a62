// A widget application on the offscreen platform with our standard dialogs installed.

#include "platform/ui/dialogs/DialogDriver.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives the test program one QApplication and the standard dialogs for its whole run, set up
// before the first test and taken down in reverse order after the last.
class DialogsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication keeps referring to argc and argv, so they must outlive it.
        static int argc = 1;
        static char name[] = "qv-dialog-tests";
        static char* argv[] = {name, nullptr};
        // Has to be set before the application is constructed, which is when Qt picks its platform
        // plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc, argv);
        qv::InstallStandardDialogs();
    }
    void TearDown() override {
        qv::RemoveStandardDialogs();
        app_.reset();
    }

  private:
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation; googletest takes ownership and deletes the object.
[[maybe_unused]] ::testing::Environment* const kDialogsEnvironment =
    ::testing::AddGlobalTestEnvironment(new DialogsEnvironment);

}  // namespace
