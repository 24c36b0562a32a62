// Paper, orientation, bin, colour, collation, copies and duplex: one device-mode field each.
#include "printer/qvSetPrinter.h"

#include "platform/printing/Spooler_p.h"

namespace qv {

namespace {

// Reads and writes single print settings in the current printer's device-mode block. Readers go
// through ReadDevModeField, which fetches the live block and answers the given fallback when there
// is no printer or the block is too small; they don't look at dmFields. Writers hand EditDevMode a
// callback that changes the locked block and returns whether it did: true sends the block through
// the driver's merge and refreshes the stored image, false skips that step.
bool Declares(const DEVMODEW& DevMode, uint32_t Field) { return (DevMode.dmFields & Field) != 0; }

// Reads one field, widened to 32 bits (the 16-bit signed ones keep their sign).
template <typename T>
auto FieldOf(T DEVMODEW::*Member) {
    // Brace initialisation refuses a narrowing member type, so an unsigned 32-bit field such as
    // dmFields won't compile here.
    return [Member](const DEVMODEW& d) { return int32_t{d.*Member}; };
}

// Sets one field to Value where the driver declares it.
auto SetFieldTo(uint32_t Field, int16_t DEVMODEW::*Member, int32_t Value) {
    return [=](DEVMODEW& d) {
        // An undeclared field is left as it is, and the caller gets no sign of it.
        if (!Declares(d, Field)) return false;
        // Only the low 16 bits survive: 70000 is stored as 4464.
        d.*Member = DevModeValue(Value);
        return true;
    };
}

}  // namespace

int32_t TqvSetPrinter::DriverVersion() {
    return ReadDevModeField(0, FieldOf(&DEVMODEW::dmDriverVersion));
}

int32_t TqvSetPrinter::PaperNumber() {
    return ReadDevModeField(0, FieldOf(&DEVMODEW::dmPaperSize));
}

void TqvSetPrinter::WritePaperNumber(int32_t Value) {
    const QString printer = PrinterName();
    EditDevMode([Value, &printer](DEVMODEW& d) {
        if (!Declares(d, DM_PAPERSIZE)) return false;
        d.dmPaperSize = DevModeValue(Value);
        // The number decides the sheet, not a length and width left by a user paper.
        d.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        ResolveDevModeChoice(printer, d, DM_PAPERSIZE);
        return true;
    });
}

bool TqvSetPrinter::SetPaperNumber(uint16_t Index) {
    WritePaperNumber(Index);
    // Read back after the driver's merge, so a number the driver replaced answers false.
    return PaperNumber() == int32_t{Index};
}

TPrinterOrientation TqvSetPrinter::Orientation() {
    const int32_t orientation =
        ReadDevModeField(DMORIENT_PORTRAIT, FieldOf(&DEVMODEW::dmOrientation));
    // Whatever isn't DMORIENT_PORTRAIT, 0 included, counts as landscape.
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
    return ReadDevModeField(0, FieldOf(&DEVMODEW::dmDefaultSource));
}

void TqvSetPrinter::SetBinNumber(int32_t Value) {
    const QString printer = PrinterName();
    const auto setBin = SetFieldTo(DM_DEFAULTSOURCE, &DEVMODEW::dmDefaultSource, Value);
    EditDevMode([&](DEVMODEW& d) {
        if (!setBin(d)) return false;
        // A bin constrained against the paper takes a paper it can feed, as CUPS resolves it.
        ResolveDevModeChoice(printer, d, DM_DEFAULTSOURCE);
        return true;
    });
}

int32_t TqvSetPrinter::Color() {
    return ReadDevModeField(DMCOLOR_MONOCHROME, FieldOf(&DEVMODEW::dmColor));
}

void TqvSetPrinter::SetColor(int32_t Value) {
    EditDevMode(SetFieldTo(DM_COLOR, &DEVMODEW::dmColor, Value));
}

int32_t TqvSetPrinter::Collate() {
    return ReadDevModeField(DMCOLLATE_FALSE, FieldOf(&DEVMODEW::dmCollate));
}

// Collation only means something with two or more copies.
void TqvSetPrinter::SetCollate(int32_t Value) {
    EditDevMode([Value](DEVMODEW& d) {
        // Set the copies first: on a block with one copy, collation is dropped, and a later
        // SetCopies(3) doesn't bring it back.
        if (!Declares(d, DM_COLLATE) || d.dmCopies < 2) return false;
        d.dmCollate = DevModeValue(Value);
        return true;
    });
}

int32_t TqvSetPrinter::Copies() { return ReadDevModeField(1, FieldOf(&DEVMODEW::dmCopies)); }

void TqvSetPrinter::SetCopies(int32_t Value) {
    EditDevMode([Value](DEVMODEW& d) {
        if (!Declares(d, DM_COPIES)) return false;
        d.dmCopies = DevModeValue(Value);
        // Going down to one copy clears collation, so the block keeps the rule SetCollate checks.
        if (Value <= 1 && Declares(d, DM_COLLATE)) d.dmCollate = DMCOLLATE_FALSE;
        return true;
    });
}

int32_t TqvSetPrinter::Duplex() {
    return ReadDevModeField(DMDUP_SIMPLEX, FieldOf(&DEVMODEW::dmDuplex));
}

void TqvSetPrinter::SetDuplex(int32_t Value) {
    EditDevMode(SetFieldTo(DM_DUPLEX, &DEVMODEW::dmDuplex, Value));
}

}  // namespace qv
