#pragma once

// A service that a test needs and that did not start: the test skips, except under CI (CI set),
// where the scripts install and start every service and a missing one is a failure.

#include <QtGlobal>

#include <gtest/gtest.h>

#define QV_MISSING_SERVICE(why)                                       \
    do {                                                              \
        if (qEnvironmentVariableIsEmpty("CI")) GTEST_SKIP() << (why); \
        GTEST_FAIL() << "CI is set: " << (why);                       \
    } while (false)
