#pragma once

// Private to the toolkit: not installed and not part of its API.
// A printer opened with OpenPrinterW for one scope (with the access asked for, or for use) and
// closed on every path.

#include "platform/printing/Spooler_p.h"

namespace qv {

class OpenedPrinter {
  public:
    // Access 0: for use, no defaults.
    explicit OpenedPrinter(const char16_t* Name, uint32_t Access = 0) {
        const PRINTER_DEFAULTSW defaults{nullptr, nullptr, Access};
        opened_ = OpenPrinterW(Name, &handle_, Access != 0 ? &defaults : nullptr);
    }
    ~OpenedPrinter() {
        if (opened_) ClosePrinter(handle_);
    }
    OpenedPrinter(const OpenedPrinter&) = delete;
    OpenedPrinter& operator=(const OpenedPrinter&) = delete;

    bool Opened() const { return opened_; }
    HANDLE Handle() const { return handle_; }

  private:
    HANDLE handle_ = 0;
    bool opened_ = false;
};

}  // namespace qv
