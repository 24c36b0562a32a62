// Paper, orientation, bin, colour, collation, copies and duplex: one device-mode field each.
#include "printer/qvSetPrinter.h"

namespace qv {

namespace {

bool Declares(const DEVMODEW& DevMode, uint32_t Field) { return (DevMode.dmFields & Field) != 0; }

}  // namespace

int32_t TqvSetPrinter::DriverVersion() {
    return ReadDevModeField(0, [](const DEVMODEW& d) { return int32_t{d.dmDriverVersion}; });
}

int32_t TqvSetPrinter::PaperNumber() {
    return ReadDevModeField(0, [](const DEVMODEW& d) { return int32_t{d.dmPaperSize}; });
}

void TqvSetPrinter::WritePaperNumber(int32_t Value) {
    EditDevMode([Value](DEVMODEW& d) {
        if (!Declares(d, DM_PAPERSIZE)) return false;
        d.dmPaperSize = DevModeValue(Value);
        // The number decides the sheet, not a length and width left by a user paper.
        d.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        return true;
    });
}

bool TqvSetPrinter::SetPaperNumber(uint16_t Index) {
    WritePaperNumber(Index);
    return PaperNumber() == int32_t{Index};
}

TPrinterOrientation TqvSetPrinter::Orientation() {
    const int32_t orientation = ReadDevModeField(
        DMORIENT_PORTRAIT, [](const DEVMODEW& d) { return int32_t{d.dmOrientation}; });
    return orientation == DMORIENT_PORTRAIT ? poPortrait : poLandscape;
}

void TqvSetPrinter::WriteOrientation(TPrinterOrientation Value) {
    EditDevMode([Value](DEVMODEW& d) {
        if (!Declares(d, DM_ORIENTATION)) return false;
        d.dmOrientation = Value == poPortrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
        return true;
    });
}

bool TqvSetPrinter::SetOrientation(TPrinterOrientation Orient) {
    WriteOrientation(Orient);
    return Orientation() == Orient;
}

int32_t TqvSetPrinter::BinNumber() {
    return ReadDevModeField(0, [](const DEVMODEW& d) { return int32_t{d.dmDefaultSource}; });
}

void TqvSetPrinter::SetBinNumber(int32_t Value) {
    EditDevMode([Value](DEVMODEW& d) {
        if (!Declares(d, DM_DEFAULTSOURCE)) return false;
        d.dmDefaultSource = DevModeValue(Value);
        return true;
    });
}

int32_t TqvSetPrinter::Color() {
    return ReadDevModeField(DMCOLOR_MONOCHROME,
                            [](const DEVMODEW& d) { return int32_t{d.dmColor}; });
}

void TqvSetPrinter::SetColor(int32_t Value) {
    EditDevMode([Value](DEVMODEW& d) {
        if (!Declares(d, DM_COLOR)) return false;
        d.dmColor = DevModeValue(Value);
        return true;
    });
}

int32_t TqvSetPrinter::Collate() {
    return ReadDevModeField(DMCOLLATE_FALSE,
                            [](const DEVMODEW& d) { return int32_t{d.dmCollate}; });
}

// Collation only means something with two or more copies.
void TqvSetPrinter::SetCollate(int32_t Value) {
    EditDevMode([Value](DEVMODEW& d) {
        if (!Declares(d, DM_COLLATE) || d.dmCopies < 2) return false;
        d.dmCollate = DevModeValue(Value);
        return true;
    });
}

int32_t TqvSetPrinter::Copies() {
    return ReadDevModeField(1, [](const DEVMODEW& d) { return int32_t{d.dmCopies}; });
}

void TqvSetPrinter::SetCopies(int32_t Value) {
    EditDevMode([Value](DEVMODEW& d) {
        if (!Declares(d, DM_COPIES)) return false;
        d.dmCopies = DevModeValue(Value);
        if (Value <= 1 && Declares(d, DM_COLLATE)) d.dmCollate = DMCOLLATE_FALSE;
        return true;
    });
}

int32_t TqvSetPrinter::Duplex() {
    return ReadDevModeField(DMDUP_SIMPLEX, [](const DEVMODEW& d) { return int32_t{d.dmDuplex}; });
}

void TqvSetPrinter::SetDuplex(int32_t Value) {
    EditDevMode([Value](DEVMODEW& d) {
        if (!Declares(d, DM_DUPLEX)) return false;
        d.dmDuplex = DevModeValue(Value);
        return true;
    });
}

}  // namespace qv
