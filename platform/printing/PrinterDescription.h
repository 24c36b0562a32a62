#pragma once

// A printer described by its fields, papers, bins, resolutions and margins.

#include "platform/printing/DevMode.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

// Unprintable strips of a sheet in device pixels at the printer's resolution, portrait.
struct PrinterMargins {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const PrinterMargins&, const PrinterMargins&) = default;
};

// One paper the driver lists. Width and Height are the portrait sheet in 0.1 mm.
// PixelWidth/PixelHeight, when set, give the exact sheet in device pixels at the printer's
// resolution (a driver that rounds its own way); otherwise the sheet is size x dpi / 254, cut.
struct DescribedPaper {
    uint16_t Number = 0;
    QString Name;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t PixelWidth = 0;
    int32_t PixelHeight = 0;
    std::optional<PrinterMargins> Margins;  // none: the printer's margins
    QString Keyword;                        // backend's own name for it (CUPS media name)
};

struct DescribedBin {
    uint16_t Number = 0;
    QString Name;
    QString Keyword;  // backend's own name for it (CUPS media-source keyword)
};

struct DescribedResolution {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const DescribedResolution&, const DescribedResolution&) = default;
};

// A user paper form of a printer that keeps a form list. Size in 0.001 mm.
struct DescribedForm {
    QString Name;
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t Number = 0;  // paper number the driver lists it under; 0: the next free from 257
};

// Everything a printer "driver" knows about one printer. Described printers are declared
// with it directly; the CUPS and PDF backends translate their printers into it.
struct PrinterDescription {
    QString Name;
    QString Comment;  // what users call the printer (a CUPS queue's printer-info)
    bool Hidden = false;
    bool IsDefault = false;
    QString ServerName;
    QString Port;
    uint16_t DriverVersion = 0x0100;
    uint32_t Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_COLLATE;
    std::vector<DescribedPaper> Papers;
    std::vector<DescribedBin> Bins;
    int32_t XResolution = 300;
    int32_t YResolution = 300;
    std::vector<DescribedResolution> Resolutions;  // empty: only the one above
    PrinterMargins Margins;
    uint16_t PrivateSize = 0;

    // Defaults of a fresh block; 0 means the first listed paper / bin.
    int16_t DefaultPaper = 0;
    int16_t DefaultBin = 0;
    int16_t DefaultOrientation = DMORIENT_PORTRAIT;
    int16_t DefaultColor = DMCOLOR_MONOCHROME;
    int16_t DefaultDuplex = DMDUP_SIMPLEX;
    int16_t DefaultCopies = 1;
    int16_t DefaultCollate = DMCOLLATE_FALSE;

    bool ColorDevice = false;   // can print colour (DC_COLORDEVICE)
    bool DuplexDevice = false;  // can print both sides (DC_DUPLEX)
    int16_t MaxCopies = 999;    // DC_COPIES
    int32_t BitsPerPixel = 24;  // BITSPIXEL of its device context when printing colour
    // Range of explicit paper sizes (dmPaperWidth/dmPaperLength), 0.1 mm.
    int32_t MinExtentWidth = 100;
    int32_t MinExtentHeight = 100;
    int32_t MaxExtentWidth = 3300;
    int32_t MaxExtentHeight = 4800;

    std::optional<std::vector<DescribedForm>> Forms;  // none: the printer keeps no form list
    // An explicit sheet or user form as the driver makes it: rounded up to a multiple of this
    // (0.1 mm).
    // A form is a paper of the printer only while explicit sizes are declared and it lies
    // within the extents above.
    int32_t FormRounding = 1;
};

// Ready-made papers with their standard numbers and names (portrait, 0.1 mm).
DescribedPaper StandardPaper(int16_t number);
// The standard paper of a size within 1 mm, of the same shape first, else turned (Number 0 when
// there is none).
DescribedPaper StandardPaperForSize(int32_t width, int32_t height);

}  // namespace qv
