// The application object the toolkit makes for a program that has none: made on the main thread
// only, and never silently replaced by a second one of the program's.

#include "engine/qvPrev.h"
#include "platform/core/Exception.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

class LateApplication : public testing::Test {
  protected:
    // Each case needs a process without an application object: the fork's child gets one.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void EngineThenApplication() {
    qv::TqvPrev prev(nullptr);
    int argc = 1;
    char name[] = "late";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
}

TEST_F(LateApplication, ProgramsOwnApplicationAfterAnEngineEndsTheProgramWithTheFix) {
    EXPECT_DEATH(EngineThenApplication(), "create the QApplication before any qvpreview object");
}

TEST_F(LateApplication, FirstEngineOnAWorkerThreadIsRefused) {
    EXPECT_EXIT(
        {
            std::thread worker([] {
                try {
                    qv::TqvPrev prev(nullptr);
                } catch (const qv::Exception& e) {
                    std::fputs(e.what(), stderr);
                    std::_Exit(3);
                }
            });
            worker.join();
            std::_Exit(0);
        },
        testing::ExitedWithCode(3), "main thread");
}

}  // namespace
