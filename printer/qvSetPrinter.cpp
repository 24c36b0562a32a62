// Life cycle, registration and the stored-property table of the printer-settings component.
#include "printer/qvSetPrinter.h"

namespace qv {

namespace {

const bool kRegistered = (RegisterClass<TqvSetPrinter>("TqvSetPrinter", "TComponent"), true);

}  // namespace

TPropList TqvSetPrinter::DeclareProperties() {
    using P = TProps<TqvSetPrinter>;
    return {
        P::String("PrinterName", &TqvSetPrinter::PrinterName, &TqvSetPrinter::SetPrinterName),
        P::Event("OnDialogClose", &TqvSetPrinter::FOnDialogClose),
        P::Event("OnPrinterChange", &TqvSetPrinter::FOnPrinterChange),
        P::Event("OnSetupDialogShow", &TqvSetPrinter::FOnSetupDialogShow),
        P::Event("OnSetupDialogClose", &TqvSetPrinter::FOnSetupDialogClose),
    };
}

TqvSetPrinter::TqvSetPrinter(TComponent* AOwner) : TComponent(AOwner) {
    static_cast<void>(kRegistered);
    FPrintersCount = PrintersCount();
}

// The live block stays with the shared printer object; the image and lists are members.
TqvSetPrinter::~TqvSetPrinter() {
    // Leave the owner while still a TqvSetPrinter, so that siblings (an engine that may be
    // linked to it) can tell what kind of component goes away.
    if (Owner() != nullptr) Owner()->RemoveComponent(this);
}

void TqvSetPrinter::Loaded() {
    TComponent::Loaded();
    if (FPrintersCount != 0) {
        SelectPrinter();
        RestoreSettings();
    }
}

QByteArray TqvSetPrinter::DevData() const {
    if (!ASettings) return {};
    return QByteArray(reinterpret_cast<const char*>(ASettings->data()),
                      static_cast<qsizetype>(ASettings->size()));
}

}  // namespace qv
