#pragma once

// The print test fixture: one described laser printer and a recording application.

#include "platform/printing/Printer.h"
#include "tests/support/EngineFixture.h"

namespace qv::test {

// The 720 dpi A4 laser alone (tests name others with UsePrinters) and a recording application.
class PrintJob : public EngineTest {
  protected:
    void SetUp() override { UsePrinters({SamplePrinters::LaserA4()}); }
};

}  // namespace qv::test
