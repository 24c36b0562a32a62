#pragma once

// The IPP media collection that tells a driverless queue the sheet and the tray of a job.

#include "platform/printing/DriverModel.h"
#include "platform/printing/PrinterDescription.h"

#include <QString>

namespace qv::cups {

// "{media-size={x-dimension=W y-dimension=H} media-source=KEYWORD}" in 0.01 mm, with zero
// margins for a borderless paper; a user form or custom sheet goes by its size alone. Empty
// when there is neither a sheet nor a bin.
QString MediaCollection(const driver::SelectedSheet& sheet, const DescribedBin* bin);

}  // namespace qv::cups
