// Resolution, sheet, printable area and colour depth from the shared printer's device context.
#include "printer/qvSetPrinter.h"

#include "platform/graphics/dc/DC.h"

namespace qv {

int32_t TqvSetPrinter::GetDeviceMetric(int32_t Index) {
    if (FPrintersCount <= 0 || Index < 1 || Index > 10) return 0;
    HDC dc = Printer().Handle();
    switch (Index) {
        case 1:
            return GetDeviceCaps(dc, LOGPIXELSY);
        case 2:
            return GetDeviceCaps(dc, LOGPIXELSX);
        case 3:
            return GetDeviceCaps(dc, PHYSICALWIDTH);
        case 4:
            return GetDeviceCaps(dc, PHYSICALHEIGHT);
        case 5:
            return GetDeviceCaps(dc, HORZRES);
        case 6:
            return GetDeviceCaps(dc, VERTRES);
        case 7:
            return GetDeviceCaps(dc, PHYSICALOFFSETY);
        case 8:
            return GetDeviceCaps(dc, PHYSICALOFFSETY) + GetDeviceCaps(dc, VERTRES);
        case 9:
            return GetDeviceCaps(dc, PHYSICALOFFSETX);
        default:
            return GetDeviceCaps(dc, PHYSICALOFFSETX) + GetDeviceCaps(dc, HORZRES);
    }
}

// Colour depth only for a block set to colour; without a printer Color() reads monochrome.
int32_t TqvSetPrinter::ColorBit() {
    if (Color() != DMCOLOR_COLOR) return 0;
    HDC dc = Printer().Handle();
    return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
}

}  // namespace qv
