#pragma once

// Private to the toolkit: not installed and not part of its API.
// What the spooler calls and the printer object share of the printing system.

#include "platform/printing/PrinterBackend.h"
#include "platform/printing/PrintingSystem.h"

#include <QString>

#include <optional>
#include <vector>

namespace qv::printing_internal {

struct PrinterRef {
    PrinterBackend* Backend = nullptr;
    PrinterDescription Identity;  // name, hidden, default, server and port at least
};

struct ResolvedPrinter {
    PrinterBackend* Backend = nullptr;
    PrinterDescription Description;
};

// Every printer of the active backends, in enumeration order.
std::vector<PrinterRef> EnumerateAll();
// Position of the default printer in `printers`; -1 when there is none.
int DefaultIndex(const std::vector<PrinterRef>& printers);
// The current description of an enumerated printer; none when it went away meanwhile.
std::optional<ResolvedPrinter> Describe(const PrinterRef& printer);
// A printer by name: exact first, then ignoring letter case.
std::optional<ResolvedPrinter> Resolve(const QString& name);

PrintingSystem::DriverDialogHook DialogHook();
// The built-in PDF printer's backend, as the enumeration hands it out.
const PrinterBackend& PdfBackend();

}  // namespace qv::printing_internal
