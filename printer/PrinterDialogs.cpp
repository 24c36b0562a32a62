// The driver's document-properties dialog and the standard printer set-up dialog.
#include "printer/qvSetPrinter.h"

#include "platform/core/Application.h"
#include "platform/printing/OpenedPrinter_p.h"
#include "platform/printing/Spooler_p.h"
#include "platform/printing/StandardDialogs.h"

#include <functional>
#include <memory>

namespace qv {

namespace {

// Show the dialog, start from the given block, write the result back into the same block.
constexpr uint32_t kPromptMode = DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER;
// The dialog is modal to whatever window is active.
constexpr HWND kActiveWindow = 0;
// What a failed dialog answers.
constexpr int32_t kFailed = -1;

}  // namespace

bool TqvSetPrinter::ShowDialog() {
    if (FPrintersCount == 0) return false;
    const bool ok = EditDocumentProperties();
    if (FOnDialogClose) FOnDialogClose(this, ok ? IDOK : IDCANCEL);
    return ok;
}

bool TqvSetPrinter::EditDocumentProperties() {
    if (FPrintersCount == 0) return false;
    int32_t answer = kFailed;
    {
        const LockedDevMode block = LockDevMode();
        const OpenedPrinter printer(ADevice);
        if (printer.Opened() && block.DevMode() != nullptr) {
            answer = DocumentPropertiesW(kActiveWindow, printer.Handle(), ADevice, block.DevMode(),
                                         block.DevMode(), kPromptMode);
        }
    }
    if (answer != IDOK) return false;
    HandBackPrinter();
    StoreSettings();
    return true;
}

bool TqvSetPrinter::ShowSetupDialog() {
    if (FPrintersCount == 0) return false;
    const auto dialog = std::make_unique<TPrinterSetupDialog>(this);
    using Handler = std::function<void(TComponent*)>;
    dialog->SetOnShow({Handler([this](TComponent* Sender) { SetupDialogShow(Sender); }),
                       QStringLiteral("SetupDialogShow")});
    dialog->SetOnClose({Handler([this](TComponent* Sender) { SetupDialogClose(Sender); }),
                        QStringLiteral("SetupDialogClose")});
    // The dialog starts from this component's printer and settings.
    static_cast<void>(LockDevMode());
    if (!dialog->Execute()) return false;
    FPrinterNumber = Printer().PrinterIndex();
    const QStringList& printers = Printer().Printers();
    FPrinterName = FPrinterNumber >= 0 && FPrinterNumber < printers.size()
                       ? MatchPrinterName(printers.at(FPrinterNumber))
                       : QString();
    FdsPrinterName = FPrinterName;
    StoreSettings();
    return true;
}

void TqvSetPrinter::SetupDialogShow(TComponent* Sender) {
    if (FOnSetupDialogShow) FOnSetupDialogShow(Sender);
}

void TqvSetPrinter::SetupDialogClose(TComponent* Sender) {
    if (FOnSetupDialogClose) FOnSetupDialogClose(Sender);
}

}  // namespace qv
