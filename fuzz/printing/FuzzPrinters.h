#pragma once

// The printers every printing fuzzer runs against: the sample described printers, no server.

#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "tests/support/DescribedPrinters.h"

#include <QString>

#include <array>
#include <cstdint>

namespace qv::fuzz {

// Laser (colour, duplex, private part), Hidden, DotMatrix (tractor, no form list), Plain (no
// paper field), then a name no printer has.
inline const std::array<QString, 5>& PrinterNames() {
    static const std::array<QString, 5> names = {
        SamplePrinters::LaserA4().Name, SamplePrinters::Hidden().Name,
        SamplePrinters::DotMatrix().Name, SamplePrinters::Plain().Name,
        QStringLiteral("QV Missing")};
    return names;
}

inline void InstallSamplePrinters() {
    test::UseDescribedPrinters({SamplePrinters::LaserA4(), SamplePrinters::Hidden(),
                                SamplePrinters::DotMatrix(), SamplePrinters::Plain()});
}

}  // namespace qv::fuzz
