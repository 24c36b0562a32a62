// Described printers the tests and applications can use as they are.

#include "platform/printing/SamplePrinters_p.h"

namespace qv::SamplePrinters {

// Builds fixed printer descriptions field by field, each starting from the defaults in
// PrinterDescription, so a change to those defaults also reaches the printers here that leave the
// field alone. Nothing is registered: the caller gets a value it can alter before declaring it.
PrinterDescription LaserA4() {
    PrinterDescription d;
    d.Name = QStringLiteral("QV Laser A4 720");
    d.DriverVersion = 0x0302;
    d.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
               DM_DEFAULTSOURCE | DM_COLOR | DM_DUPLEX | DM_COLLATE | DM_FORMNAME;
    DescribedPaper a4 = StandardPaper(DMPAPER_A4);
    // Computed from its size, the sheet would be 2100 x 720 / 254 = 5952 by 2970 x 720 / 254 =
    // 8418 pixels; these values override that.
    a4.PixelWidth = 5950;
    a4.PixelHeight = 8417;
    // Right and bottom are what the printable area leaves over: 83 and 396 pixels.
    a4.Margins = PrinterMargins{85, 85, 5950 - 85 - 5782, 8417 - 85 - 7936};
    d.Papers = {a4, StandardPaper(DMPAPER_A3), StandardPaper(DMPAPER_B5),
                StandardPaper(DMPAPER_LETTER)};
    DescribedPaper longName;
    longName.Number = 300;
    // Fills a 64-character name field completely, leaving no room for a terminating null.
    longName.Name = QString(64, QChar(u'W'));
    longName.Width = 1000;
    longName.Height = 2000;
    d.Papers.push_back(longName);
    d.Bins = {{static_cast<uint16_t>(DMBIN_AUTO), QStringLiteral("Automatically Select"), {}},
              {static_cast<uint16_t>(DMBIN_UPPER), QStringLiteral("Tray 1"), {}},
              {static_cast<uint16_t>(DMBIN_LOWER), QStringLiteral("Tray 2"), {}},
              {static_cast<uint16_t>(DMBIN_MANUAL), QStringLiteral("Manual Feed"), {}}};
    d.XResolution = 720;
    d.YResolution = 720;
    d.Margins = PrinterMargins{85, 85, 85, 85};
    d.PrivateSize = 64;
    d.DefaultPaper = DMPAPER_A4;
    d.DefaultBin = DMBIN_AUTO;
    d.ColorDevice = true;
    d.DuplexDevice = true;
    d.DefaultColor = DMCOLOR_COLOR;
    // An empty list, unlike none, means that the printer keeps forms.
    d.Forms.emplace();
    return d;
}

PrinterDescription DotMatrix() {
    PrinterDescription d;
    d.Name = QStringLiteral("QV DotMatrix 24");
    d.DriverVersion = 0x0100;
    d.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_COLLATE |
               DM_PRINTQUALITY | DM_YRESOLUTION;
    // DefaultPaper stays 0, so the first entry, A4, is the default.
    d.Papers = {StandardPaper(DMPAPER_A4), StandardPaper(DMPAPER_B4),
                StandardPaper(DMPAPER_FANFOLD_US)};
    d.Bins = {{static_cast<uint16_t>(DMBIN_TRACTOR), QStringLiteral("ﾄﾗｸﾀ"), {}},
              {static_cast<uint16_t>(DMBIN_MANUAL), QStringLiteral("手差し"), {}}};
    d.XResolution = 360;
    d.YResolution = 180;
    d.Resolutions = {{360, 180}, {180, 180}};
    // The resolutions differ per axis, so 36 and 18 pixels are both 0.1 inch.
    d.Margins = PrinterMargins{36, 18, 36, 18};
    d.DefaultBin = DMBIN_TRACTOR;
    return d;
}

PrinterDescription Plain() {
    PrinterDescription d;
    d.Name = QStringLiteral("QV Plain");
    d.Fields = DM_ORIENTATION | DM_COPIES;
    d.Papers = {StandardPaper(DMPAPER_A4)};
    d.XResolution = 300;
    d.YResolution = 300;
    return d;
}

PrinterDescription Hidden() {
    PrinterDescription d;
    d.Name = QStringLiteral("QV Hidden");
    // EnumerateAll() does not filter on this flag; it only passes it along.
    d.Hidden = true;
    d.Papers = {StandardPaper(DMPAPER_A4)};
    return d;
}

}  // namespace qv::SamplePrinters
