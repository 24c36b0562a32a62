// The settings image: taking it from the live block, putting it back, and the edit bracket.
#include "printer/qvSetPrinter.h"

#include "platform/printing/OpenedPrinter_p.h"
#include "platform/printing/Spooler_p.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace qv {

namespace {

// Merge the input block into the driver's and write the result back (DM_IN_BUFFER |
// DM_OUT_BUFFER).
constexpr uint32_t kMergeMode = DM_IN_BUFFER | DM_OUT_BUFFER;
// Documents are not tied to a window here.
constexpr HWND kNoWindow = 0;

int32_t ByteCount(std::size_t Size) {
    return static_cast<int32_t>(std::min<std::size_t>(Size, INT32_MAX));
}

// Forgets the address of the edited block when the edit ends, however it ends.
class EditScope {
  public:
    explicit EditScope(DEVMODEW*& Block) : block_(Block) {}
    ~EditScope() { block_ = nullptr; }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

  private:
    DEVMODEW*& block_;
};

}  // namespace

void TqvSetPrinter::FetchPrinter() { Printer().GetPrinter(ADevice, ADriver, APort, hPrtHandle); }

void TqvSetPrinter::HandBackPrinter() { Printer().SetPrinter(ADevice, ADriver, APort, hPrtHandle); }

void TqvSetPrinter::StoreSettings() {
    if (FPrintersCount == 0) return;
    FetchPrinter();
    ASettings.reset();
    const LockedDevMode block(hPrtHandle);
    DevSize = ByteCount(block.Size());
    if (block.Bytes() == nullptr) return;
    ASettings.emplace(block.Bytes(), block.Bytes() + block.Size());
    if (const DEVMODEW* devMode = block.PublicPart()) {
        FOrientation = devMode->dmOrientation == DMORIENT_PORTRAIT ? poPortrait : poLandscape;
        FPaperNumber = devMode->dmPaperSize;
        FBinNumber = devMode->dmDefaultSource;
    }
}

bool TqvSetPrinter::UpdateDevMode(DEVMODEW* Block) {
    const OpenedPrinter printer(ADevice);
    bool merged = false;
    if (printer.Opened()) {
        merged = DocumentPropertiesW(kNoWindow, printer.Handle(), ADriver, Block, Block,
                                     kMergeMode) >= 0;
    }
    // A refused merge still leaves a block worth keeping: the image follows it as it is.
    StoreSettings();
    return merged && ASettings.has_value();
}

// The image goes back over the live block when it belongs to the same printer and has the
// block's size; false asks for a rebuild from the driver's defaults.
bool TqvSetPrinter::PutImageBack() {
    FetchPrinter();
    const std::size_t imageSize = static_cast<std::size_t>(std::max(DevSize, 0));
    bool ok = true;
    {
        const LockedDevMode block(hPrtHandle);
        DevSize = ByteCount(block.Size());
        if (block.Size() > 0) {
            // An image that disagrees with its size or with its own header is never copied;
            // without an image (a stored one was refused) the remembered fields rebuild it.
            const bool fits = ASettings && imageSize == block.Size() &&
                              ASettings->size() == block.Size() &&
                              DevModeFits(ASettings->data(), ASettings->size());
            ok = fits;
            if (fits) {
                std::memcpy(block.Bytes(), ASettings->data(), block.Size());
                DEVMODEW* devMode = block.DevMode();
                ok = devMode != nullptr && UpdateDevMode(devMode);
            }
        }
    }
    HandBackPrinter();
    return ok;
}

// Driver defaults plus the remembered orientation, paper and bin.
void TqvSetPrinter::RebuildFromDefaults() {
    ASettings.reset();
    FetchPrinter();
    if (LockedDevMode(hPrtHandle).DevMode() == nullptr) {
        // A block that claims more than it holds is no base to build on.
        Printer().SetPrinter(ADevice, ADriver, APort, 0);
        FetchPrinter();
    }
    {
        const LockedDevMode block(hPrtHandle);
        DevSize = ByteCount(block.Size());
        DEVMODEW* devMode = block.DevMode();
        if (devMode != nullptr && (devMode->dmFields & DM_PAPERSIZE) != 0) {
            if ((devMode->dmFields & DM_ORIENTATION) != 0) {
                devMode->dmOrientation =
                    FOrientation == poPortrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
            }
            devMode->dmPaperSize = DevModeValue(FPaperNumber);
            if ((devMode->dmFields & DM_DEFAULTSOURCE) != 0) {
                devMode->dmDefaultSource = DevModeValue(FBinNumber);
            }
            UpdateDevMode(devMode);
        } else {
            StoreSettings();
        }
    }
    HandBackPrinter();
}

void TqvSetPrinter::RestoreSettings() {
    if (FPrintersCount == 0) return;
    const bool restored = FdsPrinterName == FPrinterName && PutImageBack();
    if (!restored) RebuildFromDefaults();
    FdsPrinterName = FPrinterName;
}

LockedDevMode TqvSetPrinter::LockDevMode() {
    if (CurrentPrinterName() != FPrinterName) SelectPrinter();
    RestoreSettings();
    FetchPrinter();
    return LockedDevMode(hPrtHandle);
}

void TqvSetPrinter::EditDevMode(const std::function<bool(DEVMODEW&)>& Change) {
    if (FPrintersCount == 0) return;
    {
        const LockedDevMode block = LockDevMode();
        ADevMode = block.DevMode();
        const EditScope scope(ADevMode);
        if (ADevMode != nullptr && Change(*ADevMode)) UpdateDevMode(ADevMode);
    }
    HandBackPrinter();
}

int32_t TqvSetPrinter::ReadDevModeField(int32_t Fallback,
                                        const std::function<int32_t(const DEVMODEW&)>& Read) {
    if (FPrintersCount <= 0) return Fallback;
    FetchPrinter();
    const LockedDevMode block(hPrtHandle);
    const DEVMODEW* devMode = block.PublicPart();
    return devMode != nullptr ? Read(*devMode) : Fallback;
}

}  // namespace qv
