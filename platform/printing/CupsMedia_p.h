#pragma once

// Private to the toolkit: not installed and not part of its API.
// IPP media of a driverless queue: the media collection that tells it the sheet and the tray of
// a job, and the names of its media sources.

#include "platform/printing/DriverModel_p.h"
#include "platform/printing/PrinterDescription.h"

#include <QString>

namespace qv::cups {

// "{media-size={x-dimension=W y-dimension=H} media-source=KEYWORD}" in 0.01 mm, with zero
// margins for a borderless paper; a user form or custom sheet goes by its size alone. Empty
// when there is neither a sheet nor a bin.
QString MediaCollection(const driver::SelectedSheet& sheet, const DescribedBin* bin);

// The English name of a media-source keyword, for a printer that localises none: "tray-1" is
// "Tray 1", "large-capacity" "Large Capacity", "auto" "Automatic".
QString MediaSourceName(const QString& keyword);

}  // namespace qv::cups
