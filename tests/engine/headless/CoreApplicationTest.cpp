// A program that made a QCoreApplication gets a clear error from the engine, not an abort.

#include "engine/qvPrev.h"
#include "platform/core/Exception.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(Headless, CoreApplicationIsRefusedWithAReadableError) {
    int argc = 1;
    char name[] = "headless";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    try {
        qv::TqvPrev prev(nullptr);
        FAIL() << "the engine started without a GUI application";
    } catch (const qv::Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("QGuiApplication"))) << e.what();
    }
}

}  // namespace
