#pragma once

// For tests: only the described backend with exactly these printers, no default printer chosen,
// a fresh printer object and no key held down.

#include "platform/core/Keyboard.h"
#include "platform/printing/PrintingSystem.h"

#include <array>
#include <vector>

namespace qv::test {

inline void UseDescribedPrinters(const std::vector<PrinterDescription>& printers) {
    PrintingSystem::ClearDescribedPrinters();
    for (const PrinterDescription& printer : printers) PrintingSystem::AddDescribedPrinter(printer);
    PrintingSystem::SetDefaultPrinter(QString());
    const std::array<uint8_t, 256> up{};
    SetKeyboardState(up.data());
    PrintingSystem::SetActiveBackends({PrinterBackendKind::Described});
}

}  // namespace qv::test
