// Choosing the component's printer and adopting what the shared printer object holds.
#include "printer/qvSetPrinter.h"

#include "platform/core/Exception.h"

namespace qv {

// Keeps the chosen name, its index and the shared printer object in step. The setters resolve
// their input to an installed name, SelectPrinter pushes it to the printer object with a default
// block, and RestoreSettings then puts the stored image back or rebuilds from defaults. That order
// matters, because SelectPrinter discards the live settings.
void TqvSetPrinter::SelectPrinter() {
    if (FPrintersCount == 0) return;
    FPrinterNumber = FindPrinterIndex(FPrinterName);
    Printer().SetPrinterIndex(FPrinterNumber);
    FetchPrinter();
    // A handle of 0 makes the printer object build the driver's default block; the handle
    // just fetched is stale from here on.
    Printer().SetPrinter(ADevice, ADriver, APort, 0);
    // No installed printer matched, so name and number follow whatever the printer object has as
    // current.
    if (FPrinterNumber == -1) {
        FPrinterName = CurrentPrinterName();
        FPrinterNumber = Printer().PrinterIndex();
    }
}

QString TqvSetPrinter::PrinterName() const {
    if (FPrintersCount == 0) return {};
    // A chosen printer that is not listed now (its queue removed, the server stopped) stays
    // the component's choice until another is chosen: saved settings keep it.
    const QString listed = MatchPrinterName(FPrinterName);
    return listed.isEmpty() ? FPrinterName : listed;
}

void TqvSetPrinter::SetPrinterName(const QString& Value) {
    if (FPrintersCount == 0) return;
    const QString old = FPrinterName;
    if (const QString match = MatchPrinterName(Value); !match.isEmpty()) {
        FPrinterName = match;
    } else {
        Printer().SetPrinterIndex(-1);
        FPrinterName = CurrentPrinterName();
    }
    // While streaming in, Loaded finishes the selection.
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
    SelectPrinter();
    RestoreSettings();
    // SelectPrinter may have replaced the name, so the comparison waits until after it.
    if (!ComponentState().Contains(csDesigning) && FOnPrinterChange && FPrinterName != old) {
        FOnPrinterChange(this);
    }
}

void TqvSetPrinter::SelectInstalledPrinter(const QString& Name) {
    if (Name.isEmpty() || MatchPrinterName(Name).isEmpty()) {
        const QStringList installed = Printer().Printers();
        throw EPrinter(QStringLiteral("No printer is named \"%1\"; installed printers: %2")
                           .arg(Name, installed.isEmpty() ? QStringLiteral("none")
                                                          : installed.join(QStringLiteral(", "))));
    }
    SetPrinterName(Name);
}

void TqvSetPrinter::SetPrinterNumber(int32_t Value) {
    if (FPrintersCount == 0) return;
    const QString old = FPrinterName;
    const QStringList& printers = Printer().Printers();
    // The enumerated count and the shared list can differ: with counts of 3 and 2, a Value of 2
    // takes the fallback.
    if (Value >= 0 && Value < FPrintersCount && Value < printers.size()) {
        FPrinterNumber = Value;
        FPrinterName = MatchPrinterName(printers.at(Value));
    } else {
        Printer().SetPrinterIndex(-1);
        FPrinterNumber = Printer().PrinterIndex();
        FPrinterName = CurrentPrinterName();
    }
    SelectPrinter();
    RestoreSettings();
    if (FOnPrinterChange && FPrinterName != old) FOnPrinterChange(this);
}

void TqvSetPrinter::GetPrinterInfo(bool GetFlag) {
    if (FPrintersCount == 0) return;
    FPrinterName = CurrentPrinterName();
    if (GetFlag) {
        SelectPrinter();
        FetchPrinter();
        return;
    }
    // Captures the live block before SelectPrinter can replace it with defaults. For a printer
    // other than the image's, RestoreSettings then carries over only orientation, paper and bin.
    StoreSettings();
    if (FPrinterName != FdsPrinterName) SelectPrinter();
    RestoreSettings();
}

std::optional<QString> TqvSetPrinter::MissingPrinter() const {
    // A hidden printer counts as missing too, since the search skips it.
    if (FPrintersCount == 0 || FPrinterName.isEmpty() || FindPrinterIndex(FPrinterName) >= 0)
        return std::nullopt;
    return FPrinterName;
}

void TqvSetPrinter::CallSetting() {
    SelectPrinter();
    RestoreSettings();
}

}  // namespace qv
