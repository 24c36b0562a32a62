#pragma once

// A fixture for tests on the test cupsd: skipped where it does not run, and the printing system
// reset around every test so that each sees the server's queues afresh.

#include "platform/printing/PrintingSystem.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace qv::test {

template <typename Base = ::testing::Test>
class OnTestCupsd : public Base {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "needs the cupsd fixture";
        PrintingSystem::Reset();
    }
    void TearDown() override { PrintingSystem::Reset(); }
};

}  // namespace qv::test
