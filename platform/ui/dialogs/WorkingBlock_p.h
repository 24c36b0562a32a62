#pragma once

// Private to the toolkit: not installed and not part of its API.
// A printer and a copy of a device-mode block that a dialog edits before it is selected in
// the printer object: the printer list the dialogs offer, the driver's merge, its dialog, and
// the hand-over on OK.

#include "platform/graphics/GdiTypes.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace qv::dialogs {

struct PrinterEntry {
    int Index;  // position in the printer object's list (hidden printers counted)
    QString Name;
    QString Comment;  // what users call it, when the printer says
};

// The printers a user may choose from (hidden ones left out), in enumeration order.
std::vector<PrinterEntry> VisiblePrinters();

class WorkingBlock {
  public:
    // The printer object's selected printer with a copy of its live block.
    static WorkingBlock Selected();
    // A printer with its driver's default block.
    static WorkingBlock Defaults(const PrinterEntry& Printer);

    const PrinterEntry& Printer() const { return printer_; }
    std::span<uint8_t> Bytes() { return bytes_; }
    std::span<const uint8_t> Bytes() const { return bytes_; }
    bool Empty() const { return bytes_.empty(); }

    // The driver's document-properties dialog on the block; true on OK.
    bool EditInDriverDialog(HWND Owner);
    // Selects the printer in the printer object with this block.
    void Select() const;

  private:
    PrinterEntry printer_{-1, {}, {}};
    std::vector<uint8_t> bytes_;
};

}  // namespace qv::dialogs
