#pragma once

// Private to the toolkit: not installed and not part of its API.
// Ready-made printer descriptions that simulate typical printers exactly, for tests and for
// applications that want a printer without a print server.

#include "platform/printing/PrinterDescription.h"

namespace qv::SamplePrinters {

// "QV Laser A4 720": colour laser at 720 dpi with duplex, a user form list and a 64-byte
// private part. Its A4 sheet is 5950 x 8417 pixels with the printable area at 85, 85 and
// 5782 x 7936 pixels large. Papers A4 (default), A3, B5 (JIS), Letter and a 64-character name;
// bins 7 "Automatically Select", 1 "Tray 1", 2 "Tray 2", 4 "Manual Feed".
PrinterDescription LaserA4();

// "QV DotMatrix 24": 360 x 180 dpi monochrome 24-pin printer. Papers A4, B4 (JIS) and
// "US Std Fanfold" (39); bins 8 "ﾄﾗｸﾀ" (default) and 4 "手差し". No form list.
PrinterDescription DotMatrix();

// "QV Plain": declares orientation and copies only (no DM_PAPERSIZE); one A4 paper.
PrinterDescription Plain();

// "QV Hidden": a hidden A4 printer.
PrinterDescription Hidden();

}  // namespace qv::SamplePrinters
