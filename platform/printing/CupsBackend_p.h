#pragma once

// Private to the toolkit: not installed and not part of its API.
// The backend of the CUPS queues, made by the printing system.

#include "platform/printing/PrinterBackend.h"

#include <memory>

namespace qv {

// Every queue of the CUPS server that CUPS_SERVER (or the client configuration) names; its user
// forms are kept in the user's forms file.
std::unique_ptr<PrinterBackend> CreateCupsBackend();

}  // namespace qv
