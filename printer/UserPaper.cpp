// User paper forms: defining one in the printer's form list, selecting it, and removing it.
#include "printer/qvSetPrinter.h"

#include "platform/printing/DriverModel_p.h"
#include "platform/printing/OpenedPrinter_p.h"
#include "platform/printing/Spooler_p.h"

#include <cmath>
#include <optional>
#include <vector>

namespace qv {

namespace {

constexpr int32_t kFormNameBuffer = 64;
constexpr int32_t kLongestName = 31;  // dmFormName holds 32 characters with the zero
constexpr int32_t kTolerance = 2;     // 0.1 mm on each side

// Tenths of a millimetre of a length in device pixels, rounded up.
int32_t Tenths(int32_t Pixels, int32_t Resolution) {
    if (Resolution <= 0) return 0;
    return static_cast<int32_t>(std::ceil(static_cast<double>(Pixels) * 254.0 / Resolution));
}

}  // namespace

bool TqvSetPrinter::SetUserPaper(const QString& UserPaperName, int32_t CustomW, int32_t CustomH) {
    if (FPrintersCount == 0) return false;
    // Longer names would not fit dmFormName whole; nothing is changed for them.
    if (UserPaperName.isEmpty() || UserPaperName.size() > kLongestName) return false;
    DefineUserPaper(UserPaperName, CustomW, CustomH);
    const bool fits = CheckUserPaperSize(CustomW, CustomH);
    if (!fits) {
        FCustomPaperName.clear();
    } else if (FCustomPaperName.isEmpty()) {
        FCustomPaperName = UserPaperName;
    }
    return fits;
}

bool TqvSetPrinter::DefineUserPaper(const QString& Name, int32_t W, int32_t H) {
    char16_t formName[kFormNameBuffer];
    driver::CopyName(Name, formName, kFormNameBuffer);
    FetchPrinter();
    {
        const OpenedPrinter printer(ADevice, PRINTER_ALL_ACCESS);
        int32_t listed = -1;
        const bool exists = FindPaper(Name, listed);
        if (printer.Opened()) {
            FORM_INFO_1W form{FORM_USER, formName, SIZEL{W * 100, H * 100},
                              RECTL{0, 0, W * 100, H * 100}};
            if (exists || !AddFormW(printer.Handle(), 1, &form)) {
                SetFormW(printer.Handle(), formName, 1, &form);
            }
        }
    }
    bool ok = false;
    bool refused = false;
    std::optional<std::vector<uint8_t>> previous;
    int32_t previousSize = 0;
    {
        const LockedDevMode block = LockDevMode();
        previous = ASettings;
        previousSize = DevSize;
        DEVMODEW* devMode = block.DevMode();
        if (devMode != nullptr) {
            driver::CopyName(Name, devMode->dmFormName, CCHFORMNAME);
            int32_t number = -1;
            ok = FindPaper(Name, number);
            if (!ok) number = DMPAPER_USER;
            devMode->dmPaperSize = DevModeValue(number);
            devMode->dmPaperLength = DevModeValue(H);
            devMode->dmPaperWidth = DevModeValue(W);
            FCustomPaperName = Name;
            // Refused: the merge failed, or the driver put another paper in the size's place.
            refused = !UpdateDevMode(devMode) || devMode->dmPaperSize != DevModeValue(number);
            if (refused) ok = false;
        }
    }
    HandBackPrinter();
    if (refused) {
        // A size the driver cannot take leaves the paper that was in force. A form the driver
        // does not list keeps paper 256 with the size: the size check decides on it.
        ASettings = std::move(previous);
        DevSize = previousSize;
        RestoreSettings();
    }
    if (!ok) DeleteUserPaper(Name);
    return ok;
}

bool TqvSetPrinter::CheckUserPaperSize(int32_t W, int32_t H) {
    int32_t w = Tenths(PaperWidth(), XResolution());
    int32_t h = Tenths(PaperHeight(), YResolution());
    // The device reports the turned sheet; W and H are the upright one.
    if (Orientation() == poLandscape) std::swap(w, h);
    return W - kTolerance <= w && w <= W + kTolerance && H - kTolerance <= h && h <= H + kTolerance;
}

bool TqvSetPrinter::DeleteUserPaper(const QString& UserPaperName) {
    if (FPrintersCount == 0) return false;
    FetchPrinter();
    bool removed = false;
    {
        const OpenedPrinter printer(ADevice, PRINTER_ALL_ACCESS);
        int32_t number = -1;
        if (printer.Opened() && FindPaper(UserPaperName, number)) {
            const std::u16string name = UserPaperName.toStdU16String();
            removed = DeleteFormW(printer.Handle(), name.c_str());
        }
    }
    if (removed) FCustomPaperName.clear();
    return removed;
}

}  // namespace qv
