// The print and printer set-up dialog components and the registry of their driver.
#include "platform/printing/StandardDialogs.h"

namespace qv {

namespace {

// Declares the published properties of the two dialog components and passes their Execute calls to
// one driver shared by the whole process. The components only carry values: the driver receives
// the component itself and reads and changes it through its accessors. The names below follow the
// order of the enumerators, so a new option has to be added at the same place in both.
const TEnumType PrintDialogOptionInfo{
    "TPrintDialogOption",
    {"poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp", "poDisablePrintToFile"}};
const TSetType PrintDialogOptionsInfo{&PrintDialogOptionInfo, 8};
const TEnumType PrintRangeInfo{"TPrintRange", {"prAllPages", "prSelection", "prPageNums"}};

// Not owned: replacing the driver does not delete it, so whoever installs one must remove it
// before destroying it.
IStandardDialogDriver* gDriver = nullptr;

// The comma expression registers both classes while static objects are initialised; the value
// itself carries no information.
const bool kRegistered =
    (RegisterClass<TPrintDialog>(), RegisterClass<TPrinterSetupDialog>(), true);

}  // namespace

TPropList TPrintDialog::DeclareProperties() {
    using P = TProps<TPrintDialog>;
    using D = TPrintDialog;
    return {
        P::Set("Options", PrintDialogOptionsInfo, &D::Options, &D::SetOptions, 0u),
        P::Enum("PrintRange", PrintRangeInfo, &D::PrintRange, &D::SetPrintRange, prAllPages),
        P::Int("FromPage", &D::FromPage, &D::SetFromPage, 0),
        P::Int("ToPage", &D::ToPage, &D::SetToPage, 0),
        P::Int("MinPage", &D::MinPage, &D::SetMinPage, 0),
        P::Int("MaxPage", &D::MaxPage, &D::SetMaxPage, 0),
        P::Int("Copies", &D::Copies, &D::SetCopies, 0),
    };
}

TPrintDialog::TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {
    // Reads the constant so that it counts as used.
    static_cast<void>(kRegistered);
}

bool IStandardDialogDriver::ExecutePdfSaveDialog(QString& /*Path*/) { return true; }

bool TPrintDialog::Execute() { return gDriver != nullptr && gDriver->ExecutePrintDialog(*this); }

TPropList TPrinterSetupDialog::DeclareProperties() {
    using P = TProps<TPrinterSetupDialog>;
    return {
        P::Event("OnShow", &TPrinterSetupDialog::FOnShow),
        P::Event("OnClose", &TPrinterSetupDialog::FOnClose),
    };
}

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* AOwner) : TComponent(AOwner) {
    static_cast<void>(kRegistered);
}

bool TPrinterSetupDialog::Execute() {
    return gDriver != nullptr && gDriver->ExecutePrinterSetupDialog(*this);
}

void TPrinterSetupDialog::DoShow() {
    // A handler that was never assigned is skipped.
    if (FOnShow) FOnShow(this);
}

void TPrinterSetupDialog::DoClose() {
    if (FOnClose) FOnClose(this);
}

IStandardDialogDriver* SetStandardDialogDriver(IStandardDialogDriver* Driver) {
    // Returned so that a caller can install a driver temporarily and put the earlier one back.
    IStandardDialogDriver* previous = gDriver;
    gDriver = Driver;
    return previous;
}

IStandardDialogDriver* StandardDialogDriver() { return gDriver; }

}  // namespace qv
