#pragma once

// A printer opened with OpenPrinterW for one scope and closed on every path.

#include "platform/printing/Spooler.h"

namespace qv {

class OpenedPrinter {
  public:
    // Default access, no defaults.
    explicit OpenedPrinter(const char16_t* Name) : opened_(OpenPrinterW(Name, &handle_, nullptr)) {}
    ~OpenedPrinter() {
        if (opened_) ClosePrinter(handle_);
    }
    OpenedPrinter(const OpenedPrinter&) = delete;
    OpenedPrinter& operator=(const OpenedPrinter&) = delete;

    bool Opened() const { return opened_; }
    HANDLE Handle() const { return handle_; }

  private:
    HANDLE handle_ = 0;
    bool opened_;
};

}  // namespace qv
