// The spooler calls, answered from the active printer backends.

#include "platform/printing/Spooler_p.h"

#include "platform/printing/DriverModel_p.h"
#include "platform/printing/GlobalMemory_p.h"
#include "platform/printing/HandleTable_p.h"
#include "platform/printing/PrintingSystem_p.h"
#include "platform/printing/StandardDialogs.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace qv {
namespace {

// Answers spooler calls by resolving a printer name to a backend and its description, then copying
// the answer into caller-owned memory. An opened handle stands for a name and access bits in one
// table shared by all threads, so calls that need the printer behind a handle resolve the name
// afresh. Variable-length answers are counted with PackedBuffer first and written second, and the
// needed size is reported even if the buffer is too small. Form changes share the checks in
// ChangeForms, and driver blocks pass through driver::MergeBlock before they reach the caller.
// Failures leave their code in this per-thread variable.
thread_local uint32_t lastError = ERROR_SUCCESS;

// Holds the name instead of the description, so a handle never carries stale printer data; if the
// name stops resolving, calls on the handle fail with ERROR_INVALID_PRINTER_NAME.
struct OpenPrinter {
    QString name;
    // ChangeForms tests this for PRINTER_ACCESS_ADMINISTER; reading forms does not look at it.
    uint32_t access = PRINTER_ACCESS_USE;
};

using OpenPrinters = printing_internal::HandleTable<HANDLE, OpenPrinter>;

// Built on first use, which C++ makes thread-safe, so nothing depends on the order in which static
// objects are constructed.
OpenPrinters& handles() {
    static OpenPrinters table;
    return table;
}

// Copies the entry out, so the caller keeps its own name and access even if the handle is closed
// in the meantime. An unknown handle gives an empty optional.
std::optional<OpenPrinter> Opened(HANDLE h) {
    return handles().With(h, std::optional<OpenPrinter>(),
                          [](const OpenPrinter& p) { return std::optional<OpenPrinter>(p); });
}

// Null becomes an empty name, so callers can pass optional names straight on; other text must end
// in a zero.
QString FromWide(const char16_t* text) {
    return text == nullptr ? QString() : QString::fromUtf16(text);
}

// Returns false in every case, so a guard can set the code and leave in one statement.
bool Fail(uint32_t code) {
    lastError = code;
    return false;
}

// Records first, the zero-terminated strings after them.
class PackedBuffer {
  public:
    // recordBytes covers all the records together, since the strings start right behind the last
    // one.
    explicit PackedBuffer(std::size_t recordBytes) : recordBytes_(recordBytes) {}
    // Counting pass: the characters plus the zero, two bytes each, so "A4" adds 6. Every string
    // given to Place must have been added here first, or the writing runs past Needed().
    void AddString(const QString& s) {
        stringBytes_ += (static_cast<std::size_t>(s.size()) + 1) * 2;
    }
    std::size_t Needed() const { return recordBytes_ + stringBytes_; }

    // Writes s at the next string position of buf and answers its address.
    char16_t* Place(uint8_t* buf, const QString& s) {
        // The record sizes and written_ are even, so in an aligned buffer each string starts on a
        // char16_t boundary.
        auto* at = reinterpret_cast<char16_t*>(buf + recordBytes_ + written_);
        std::memcpy(at, s.utf16(), static_cast<std::size_t>(s.size()) * 2);
        at[s.size()] = u'\0';
        written_ += (static_cast<std::size_t>(s.size()) + 1) * 2;
        return at;
    }

  private:
    std::size_t recordBytes_;
    std::size_t stringBytes_ = 0;
    // Offset of the next string within the string area; it reaches stringBytes_ once every counted
    // string has been placed.
    std::size_t written_ = 0;
};

// Tells a bad handle from a printer name that no longer resolves. On success lastError stays as it
// was, and the caller sets it when its own work is done.
std::optional<printing_internal::ResolvedPrinter> PrinterOf(HANDLE h) {
    std::optional<OpenPrinter> p = Opened(h);
    if (!p) {
        lastError = ERROR_INVALID_HANDLE;
        return std::nullopt;
    }
    auto r = printing_internal::Resolve(p->name);
    if (!r) lastError = ERROR_INVALID_PRINTER_NAME;
    return r;
}

// The name is checked before the size, so a form with both wrong reports the name.
bool ValidForm(const FORM_INFO_1W* form) {
    if (form == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const QString name = FromWide(form->pName);
    // CCHFORMNAME counts the closing zero: 31 characters pass, 32 do not.
    if (name.isEmpty() || name.size() >= CCHFORMNAME) return Fail(ERROR_INVALID_FORM_NAME);
    if (form->Size.cx <= 0 || form->Size.cy <= 0) return Fail(ERROR_INVALID_FORM_SIZE);
    return true;
}

// Entry `index` of a list of fixed-width names: the name filling up to `width` characters
// (a pair is never cut), zero-padded; a name of exactly `width` characters has no zero.
void NameEntry(const QString& name, uint8_t* list, std::size_t index, int32_t width) {
    // The step is in characters, not bytes: with a width of 64, entry 2 starts at character 128,
    // which is byte 256.
    auto* entry = reinterpret_cast<char16_t*>(list) + index * static_cast<std::size_t>(width);
    qsizetype n = std::min<qsizetype>(name.size(), width);
    // Applies only when the name is really cut: if 30 characters go into 24 and the 24th is the
    // first half of a pair, 23 are kept.
    if (n < name.size() && n > 0 && name.at(n - 1).isHighSurrogate()) --n;
    // Clearing first leaves zeros behind a shorter name and removes whatever the caller's buffer
    // held.
    std::fill(entry, entry + width, u'\0');
    std::memcpy(entry, name.utf16(), static_cast<std::size_t>(n) * sizeof(char16_t));
}

// Call it only after ValidForm, which turns away a null form. The size needs no conversion, as
// both sides use 0.001 mm.
DescribedForm ToForm(const FORM_INFO_1W& f) {
    return DescribedForm{FromWide(f.pName), f.Size.cx, f.Size.cy, 0};
}

// Every form of a printer: its listed papers (built in) and its user forms.
struct FormEntry {
    uint32_t Flags;
    QString Name;
    int32_t Width;  // 0.001 mm
    int32_t Height;
};

// d.Forms must be present: GetFormW and EnumFormsW answer ERROR_NOT_SUPPORTED before they get
// here. Papers come first, so a search by name finds a built-in form ahead of a user form of the
// same name.
std::vector<FormEntry> FormsOf(const PrinterDescription& d) {
    std::vector<FormEntry> result;
    for (const DescribedPaper& p : d.Papers) {
        // Papers are measured in 0.1 mm and forms in 0.001 mm: a width of 2100 becomes 210000,
        // both 210 mm.
        result.push_back({FORM_BUILTIN, p.Name, p.Width * 100, p.Height * 100});
    }
    for (const DescribedForm& f : *d.Forms)
        result.push_back({FORM_USER, f.Name, f.Width, f.Height});
    return result;
}

// name must point into the caller's buffer, as PackedBuffer::Place returns it, because the record
// outlives this call. The whole sheet is reported as imageable.
void FillForm(FORM_INFO_1W& out, const FormEntry& e, char16_t* name) {
    out.Flags = e.Flags;
    out.pName = name;
    out.Size = SIZEL{e.Width, e.Height};
    out.ImageableArea = RECTL{0, 0, e.Width, e.Height};
}

// The spooler's error code for a backend's answer to a form change.
uint32_t ErrorCode(FormResult result) {
    switch (result) {
        case FormResult::Done:
            return ERROR_SUCCESS;
        case FormResult::NoSuchPrinter:
            return ERROR_INVALID_PRINTER_NAME;
        case FormResult::NotSupported:
            return ERROR_NOT_SUPPORTED;
        case FormResult::NameTaken:
            return ERROR_FILE_EXISTS;
        case FormResult::NoSuchForm:
            return ERROR_INVALID_FORM_NAME;
        case FormResult::BadForm:
            return ERROR_INVALID_PARAMETER;
        case FormResult::CannotWrite:
            return ERROR_ACCESS_DENIED;
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // when a new FormResult is left out of the switch.
    return ERROR_INVALID_PARAMETER;
}

// Common path of adding, setting and deleting a form. Support is tested before access, so a
// printer without a form list answers ERROR_NOT_SUPPORTED even to a handle that lacks the right to
// change forms.
bool ChangeForms(HANDLE hPrinter,
                 const std::function<FormResult(PrinterBackend&, const QString&)>& change) {
    std::optional<OpenPrinter> p = Opened(hPrinter);
    if (!p) return Fail(ERROR_INVALID_HANDLE);
    auto r = printing_internal::Resolve(p->name);
    if (!r) return Fail(ERROR_INVALID_PRINTER_NAME);
    if (!r->Description.Forms) return Fail(ERROR_NOT_SUPPORTED);
    // A handle opened with the default PRINTER_ACCESS_USE fails here (8 & 4 is 0), while
    // PRINTER_ALL_ACCESS includes the bit.
    if ((p->access & PRINTER_ACCESS_ADMINISTER) == 0) return Fail(ERROR_ACCESS_DENIED);
    const FormResult result = change(*r->Backend, r->Description.Name);
    if (result != FormResult::Done) return Fail(ErrorCode(result));
    lastError = ERROR_SUCCESS;
    return true;
}

}  // namespace

uint32_t GetLastError() { return lastError; }
void SetLastError(uint32_t code) { lastError = code; }

bool EnumPrintersW(uint32_t Flags, const char16_t* Name, uint32_t Level, uint8_t* pPrinterEnum,
                   uint32_t cbBuf, uint32_t* pcbNeeded, uint32_t* pcReturned) {
    if (pcbNeeded == nullptr || pcReturned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    *pcbNeeded = 0;
    *pcReturned = 0;
    if (Level != 4) return Fail(ERROR_INVALID_LEVEL);
    // Name would select a server to list; only null or an empty string is accepted.
    if (Name != nullptr && Name[0] != u'\0') return Fail(ERROR_INVALID_PRINTER_NAME);

    // Every enumeration sees the printers as the system has them now.
    PrintingSystem::RefreshPrinters();
    std::vector<printing_internal::PrinterRef> printers;
    // Either bit yields the full list, and PRINTER_ENUM_DEFAULT counts only when neither is set.
    // Flags with none of the three leave the list empty, which is a success below.
    if ((Flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS)) != 0) {
        printers = printing_internal::EnumerateAll();
    } else if ((Flags & PRINTER_ENUM_DEFAULT) != 0) {
        std::vector<printing_internal::PrinterRef> all = printing_internal::EnumerateAll();
        const int index = printing_internal::DefaultIndex(all);
        // A negative index means there is no default printer.
        if (index >= 0) printers.push_back(all[static_cast<std::size_t>(index)]);
    }
    if (printers.empty()) {
        lastError = ERROR_SUCCESS;
        return true;
    }

    PackedBuffer packed(printers.size() * sizeof(PRINTER_INFO_4W));
    for (const auto& p : printers) {
        packed.AddString(p.Identity.Name);
        // This condition must match the one in the filling loop: a server name placed but not
        // counted would overrun the buffer.
        if (!p.Identity.ServerName.isEmpty()) packed.AddString(p.Identity.ServerName);
    }
    // The size is reported in 32 bits, so a larger one could not be expressed.
    if (packed.Needed() > UINT32_MAX) return Fail(ERROR_NOT_SUPPORTED);
    *pcbNeeded = static_cast<uint32_t>(packed.Needed());
    // The needed size is already stored, so the caller can allocate and call again. The printers
    // are refreshed on each call, so a list that grew in between can fail here once more.
    if (pPrinterEnum == nullptr || cbBuf < packed.Needed()) return Fail(ERROR_INSUFFICIENT_BUFFER);

    std::memset(pPrinterEnum, 0, packed.Needed());
    // Taken from the list being returned, not from the full one, because it is compared with the
    // position i below.
    const int defaultIndex = printing_internal::DefaultIndex(printers);
    for (std::size_t i = 0; i < printers.size(); ++i) {
        const PrinterDescription& d = printers[i].Identity;
        PRINTER_INFO_4W info{};
        info.pPrinterName = packed.Place(pPrinterEnum, d.Name);
        info.pServerName =
            d.ServerName.isEmpty() ? nullptr : packed.Place(pPrinterEnum, d.ServerName);
        // Exactly one of local and network is set, depending on the server name. A hidden local
        // default printer gets 0x40 | 0x20 | 0x04 = 0x64.
        info.Attributes =
            (d.ServerName.isEmpty() ? PRINTER_ATTRIBUTE_LOCAL : PRINTER_ATTRIBUTE_NETWORK) |
            (d.Hidden ? PRINTER_ATTRIBUTE_HIDDEN : 0u) |
            (static_cast<int>(i) == defaultIndex ? PRINTER_ATTRIBUTE_DEFAULT : 0u);
        // Built in a local and copied as bytes, so the caller's byte buffer needs no alignment for
        // the record itself.
        std::memcpy(pPrinterEnum + i * sizeof info, &info, sizeof info);
    }
    *pcReturned = static_cast<uint32_t>(printers.size());
    lastError = ERROR_SUCCESS;
    return true;
}

bool OpenPrinterW(const char16_t* pPrinterName, HANDLE* phPrinter,
                  const PRINTER_DEFAULTSW* pDefault) {
    if (phPrinter == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    *phPrinter = 0;
    // The handle keeps the name from the resolved description, not the caller's text, so later
    // calls start from the backend's own name.
    auto r = printing_internal::Resolve(FromWide(pPrinterName));
    if (!r) return Fail(ERROR_INVALID_PRINTER_NAME);
    uint32_t access = pDefault != nullptr ? pDefault->DesiredAccess : 0;
    if (access == 0) access = PRINTER_ACCESS_USE;
    *phPrinter = handles().Add(OpenPrinter{r->Description.Name, access});
    lastError = ERROR_SUCCESS;
    return true;
}

bool ClosePrinter(HANDLE hPrinter) {
    // A call that already copied the entry through Opened carries on unaffected.
    if (!handles().Remove(hPrinter)) return Fail(ERROR_INVALID_HANDLE);
    lastError = ERROR_SUCCESS;
    return true;
}

// Works on a local block from start to end: default or merged input, then the dialog's edits, then
// the output. The caller's output is written last, so failure or cancelling leaves it untouched,
// and it may be the same memory as the input.
int32_t DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, const char16_t* pDeviceName,
                            DEVMODEW* pDevModeOutput, const DEVMODEW* pDevModeInput,
                            uint32_t fMode) {
    std::optional<printing_internal::ResolvedPrinter> r;
    // A nonzero handle decides alone: if it is bad the call fails, without falling back to
    // pDeviceName.
    if (hPrinter != 0) {
        r = PrinterOf(hPrinter);
    } else {
        r = printing_internal::Resolve(FromWide(pDeviceName));
        if (!r) lastError = ERROR_INVALID_PRINTER_NAME;
    }
    if (!r) return -1;
    const PrinterDescription& desc = r->Description;
    const std::size_t size = driver::BlockSize(desc);
    if (fMode == 0) return static_cast<int32_t>(size);

    std::vector<uint8_t> block(size);
    // DM_IN_BUFFER without an input is treated as a request for the defaults.
    if ((fMode & DM_IN_BUFFER) == 0 || pDevModeInput == nullptr) {
        block = driver::DefaultBlock(desc, *r->Backend);
    } else {
        const auto* in = reinterpret_cast<const uint8_t*>(pDevModeInput);
        // The sizes are read only once the block is known to hold them.
        constexpr std::size_t kSizes = offsetof(DEVMODEW, dmDriverExtra) + sizeof(uint16_t);
        const std::size_t readable = printing_internal::GlobalBytesFrom(in, SIZE_MAX);
        if (readable < kSizes) {
            lastError = ERROR_INVALID_PARAMETER;
            return -1;
        }
        // The block's own size fields are only a claim, so the merge gets the smaller of claim and
        // readable bytes: 220 + 1000 claimed with 1000 readable gives 1000.
        const std::size_t claimed =
            std::size_t{pDevModeInput->dmSize} + pDevModeInput->dmDriverExtra;
        if (!driver::MergeBlock(desc, *r->Backend, in, std::min(claimed, readable), block.data())) {
            lastError = ERROR_INVALID_PARAMETER;
            return -1;
        }
    }
    // Without a prompt this stays IDOK, which lets the output step below run.
    int32_t answer = IDOK;
    if ((fMode & DM_IN_PROMPT) != 0) {
        const PrintingSystem::DriverDialogHook& hook = printing_internal::DialogHook();
        // The dialog edits a copy, so whatever it did before a cancel never reaches block.
        std::vector<uint8_t> edited = block;
        IStandardDialogDriver* dialogs = StandardDialogDriver();
        // The hook takes precedence over the registered driver. With neither, the answer is
        // IDCANCEL, which is not an error: nothing is written and lastError becomes ERROR_SUCCESS.
        answer = hook      ? hook(hWnd, desc.Name, *reinterpret_cast<DEVMODEW*>(edited.data()))
                 : dialogs ? dialogs->DocumentPropertiesDialog(hWnd, desc.Name, edited)
                           : IDCANCEL;
        // A dialog that left something other than a block has not changed the settings.
        if (answer == IDOK &&
            !driver::MergeBlock(desc, *r->Backend, edited.data(), edited.size(), block.data())) {
            lastError = ERROR_INVALID_PARAMETER;
            return -1;
        }
    }
    if ((fMode & DM_OUT_BUFFER) != 0 && answer == IDOK) {
        if (pDevModeOutput == nullptr) {
            lastError = ERROR_INVALID_PARAMETER;
            return -1;
        }
        // No output length is passed in, so the caller must provide the number of bytes that fMode
        // 0 returned.
        std::memcpy(pDevModeOutput, block.data(), size);
    }
    lastError = ERROR_SUCCESS;
    return answer;
}

// With a null pOutput the list loops do not run and only the count comes back, so callers ask once
// for the count and again for the data. No length is passed, so pOutput must hold that many
// entries.
int32_t DeviceCapabilitiesW(const char16_t* pDevice, const char16_t* /*pPort*/,
                            uint16_t fwCapability, void* pOutput, const DEVMODEW* /*pDevMode*/) {
    auto r = printing_internal::Resolve(FromWide(pDevice));
    if (!r) {
        lastError = ERROR_INVALID_PRINTER_NAME;
        return -1;
    }
    const PrinterDescription& d = r->Description;
    // One list serves numbers, names and sizes, so entry i is the same paper in all three answers.
    const std::vector<DescribedPaper> papers = driver::AllPapers(d);
    auto count = [](std::size_t n) { return static_cast<int32_t>(n); };
    auto* out = static_cast<uint8_t*>(pOutput);
    // Set up front because each case returns directly; only the default case replaces it.
    lastError = ERROR_SUCCESS;
    switch (fwCapability) {
        case DC_FIELDS:
            return static_cast<int32_t>(d.Fields);
        case DC_PAPERS:
            for (std::size_t i = 0; out && i < papers.size(); ++i) {
                std::memcpy(out + i * 2, &papers[i].Number, 2);
            }
            return count(papers.size());
        case DC_PAPERNAMES:
            for (std::size_t i = 0; out && i < papers.size(); ++i) {
                NameEntry(papers[i].Name, out, i, CCHPAPERNAME);
            }
            return count(papers.size());
        case DC_PAPERSIZE:
            for (std::size_t i = 0; out && i < papers.size(); ++i) {
                // Width first, then height, in 0.1 mm: A4 is 2100, 2970.
                const int32_t wh[2] = {papers[i].Width, papers[i].Height};
                std::memcpy(out + i * sizeof wh, wh, sizeof wh);
            }
            return count(papers.size());
        case DC_BINS:
            for (std::size_t i = 0; out && i < d.Bins.size(); ++i) {
                std::memcpy(out + i * 2, &d.Bins[i].Number, 2);
            }
            return count(d.Bins.size());
        case DC_BINNAMES:
            for (std::size_t i = 0; out && i < d.Bins.size(); ++i) {
                NameEntry(d.Bins[i].Name, out, i, CCHBINNAME);
            }
            return count(d.Bins.size());
        case DC_ENUMRESOLUTIONS: {
            const std::vector<DescribedResolution> list = driver::Resolutions(d);
            for (std::size_t i = 0; out && i < list.size(); ++i) {
                const int32_t xy[2] = {list[i].X, list[i].Y};
                std::memcpy(out + i * sizeof xy, xy, sizeof xy);
            }
            return count(list.size());
        }
        case DC_MINEXTENT:
            // Width in the high word, height in the low one: 1000 by 1480 gives 1000 * 65536 +
            // 1480 = 65537480.
            return (d.MinExtentWidth << 16) | (d.MinExtentHeight & 0xFFFF);
        case DC_MAXEXTENT:
            // The cap keeps the width out of the sign bit; a negative result would look like the
            // failure answer.
            return (std::min(d.MaxExtentWidth, 0x7FFF) << 16) | (d.MaxExtentHeight & 0xFFFF);
        case DC_DUPLEX:
            // Needs both the device's ability and the DM_DUPLEX field in its settings.
            return d.DuplexDevice && (d.Fields & DM_DUPLEX) ? 1 : 0;
        case DC_SIZE:
            return static_cast<int32_t>(sizeof(DEVMODEW));
        case DC_EXTRA:
            return d.PrivateSize;
        case DC_VERSION:
            return DM_SPECVERSION;
        case DC_DRIVER:
            return d.DriverVersion;
        case DC_ORIENTATION:
            return (d.Fields & DM_ORIENTATION) ? 90 : 0;
        case DC_COPIES:
            // A printer that does not offer the copies field still prints one.
            return (d.Fields & DM_COPIES) ? d.MaxCopies : 1;
        case DC_COLLATE:
            return (d.Fields & DM_COLLATE) ? 1 : 0;
        case DC_COLORDEVICE:
            return d.ColorDevice ? 1 : 0;
        default:
            lastError = ERROR_NOT_SUPPORTED;
            return -1;
    }
}

bool AddFormW(HANDLE hPrinter, uint32_t Level, const FORM_INFO_1W* pForm) {
    if (Level != 1) return Fail(ERROR_INVALID_LEVEL);
    if (!ValidForm(pForm)) return false;
    // ChangeForms runs the lambda before it returns, so capturing pForm by reference is sound.
    return ChangeForms(hPrinter, [&](PrinterBackend& b, const QString& printer) {
        return b.AddForm(printer, ToForm(*pForm));
    });
}

bool SetFormW(HANDLE hPrinter, const char16_t* pFormName, uint32_t Level,
              const FORM_INFO_1W* pForm) {
    if (Level != 1) return Fail(ERROR_INVALID_LEVEL);
    if (!ValidForm(pForm)) return false;
    // Picks the form to change, while the name inside pForm travels with the new data. Only the
    // latter is checked here; the backend judges the former.
    const QString name = FromWide(pFormName);
    return ChangeForms(hPrinter, [&](PrinterBackend& b, const QString& printer) {
        return b.SetForm(printer, name, ToForm(*pForm));
    });
}

bool DeleteFormW(HANDLE hPrinter, const char16_t* pFormName) {
    const QString name = FromWide(pFormName);
    return ChangeForms(hPrinter, [&](PrinterBackend& b, const QString& printer) {
        return b.DeleteForm(printer, name);
    });
}

bool GetFormW(HANDLE hPrinter, const char16_t* pFormName, uint32_t Level, uint8_t* pForm,
              uint32_t cbBuf, uint32_t* pcbNeeded) {
    if (pcbNeeded == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    *pcbNeeded = 0;
    if (Level != 1) return Fail(ERROR_INVALID_LEVEL);
    auto r = PrinterOf(hPrinter);
    if (!r) return false;
    if (!r->Description.Forms) return Fail(ERROR_NOT_SUPPORTED);
    const QString name = FromWide(pFormName);
    for (const FormEntry& e : FormsOf(r->Description)) {
        // Exact, case-sensitive comparison; the first match wins.
        if (e.Name != name) continue;
        PackedBuffer packed(sizeof(FORM_INFO_1W));
        packed.AddString(e.Name);
        *pcbNeeded = static_cast<uint32_t>(packed.Needed());
        if (pForm == nullptr || cbBuf < packed.Needed()) return Fail(ERROR_INSUFFICIENT_BUFFER);
        FORM_INFO_1W info{};
        FillForm(info, e, packed.Place(pForm, e.Name));
        std::memcpy(pForm, &info, sizeof info);
        lastError = ERROR_SUCCESS;
        return true;
    }
    return Fail(ERROR_INVALID_FORM_NAME);
}

bool EnumFormsW(HANDLE hPrinter, uint32_t Level, uint8_t* pForm, uint32_t cbBuf,
                uint32_t* pcbNeeded, uint32_t* pcReturned) {
    if (pcbNeeded == nullptr || pcReturned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    *pcbNeeded = 0;
    *pcReturned = 0;
    if (Level != 1) return Fail(ERROR_INVALID_LEVEL);
    auto r = PrinterOf(hPrinter);
    if (!r) return false;
    if (!r->Description.Forms) return Fail(ERROR_NOT_SUPPORTED);
    // Kept for both passes, so the strings counted are the very ones placed.
    const std::vector<FormEntry> forms = FormsOf(r->Description);
    PackedBuffer packed(forms.size() * sizeof(FORM_INFO_1W));
    for (const FormEntry& e : forms) packed.AddString(e.Name);
    *pcbNeeded = static_cast<uint32_t>(packed.Needed());
    if (pForm == nullptr || cbBuf < packed.Needed()) return Fail(ERROR_INSUFFICIENT_BUFFER);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        FORM_INFO_1W info{};
        FillForm(info, forms[i], packed.Place(pForm, forms[i].Name));
        std::memcpy(pForm + i * sizeof info, &info, sizeof info);
    }
    *pcReturned = static_cast<uint32_t>(forms.size());
    lastError = ERROR_SUCCESS;
    return true;
}

// An unknown printer leaves the block as it is and reports nothing, not even through lastError.
void ResolveDevModeChoice(const QString& printer, DEVMODEW& publicPart, uint32_t chosen) {
    if (auto r = printing_internal::Resolve(printer))
        r->Backend->ResolveChoice(r->Description.Name, publicPart, chosen);
}

}  // namespace qv
