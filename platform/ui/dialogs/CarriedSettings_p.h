#pragma once

// Private to the toolkit: not installed and not part of its API.
// What a dialog keeps when the user picks another printer: the paper, orientation, copies and
// duplex of the settings being edited, on the new printer's defaults where it offers them.

#include "platform/ui/dialogs/WorkingBlock_p.h"

#include <QString>

namespace qv::dialogs {

struct CarriedSettings {
    WorkingBlock Block;
    // The paper that was chosen and the one used instead, when the new printer lacks it.
    QString MissingPaper;
    QString NearestPaper;
};

// Printer's defaults with From's settings carried over; the paper matched by size first, then
// by name (numbers differ between printers), else the nearest one the printer has.
CarriedSettings CarryOver(const WorkingBlock& From, const PrinterEntry& Printer);

}  // namespace qv::dialogs
