// The active printer backends, described printers, and printers resolved by name.

#include "platform/printing/PrintingSystem.h"

#include "platform/core/Keyboard.h"
#include "platform/printing/CupsBackend_p.h"
#include "platform/printing/DescribedBackend_p.h"
#include "platform/printing/FormsFile_p.h"
#include "platform/printing/PdfPrinterBackend_p.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem_p.h"
#include "platform/printing/SerializedBackend_p.h"
#include "platform/printing/Spooler_p.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace qv {
namespace {

// Keeps one process-wide set of printer backends with their settings, and turns the active ones
// into a printer list that can be searched by name. Set-up calls change the shared state under one
// lock; Backends() then hands out locking wrappers in the chosen order, EnumerateAll() merges
// their printers, and DefaultIndex() and Resolve() pick from the result. The lock is not held
// across a whole lookup, so a printer can vanish between being listed and being described. What
// was printed last is kept per thread, outside that shared state.
const std::vector<PrinterBackendKind> kDefaultBackends{PrinterBackendKind::Cups,
                                                       PrinterBackendKind::PdfPrinter};

// What a thread printed last: each thread asks about its own jobs.
thread_local QString tLastPdfFile;
thread_local std::optional<PrintingSystem::DescribedJob> tLastDescribedJob;

// Shared by every thread; each call below and each backend call holds the lock.
struct SystemState {
    // Recursive because SetActiveBackends() and Reset() call RefreshPrinters() while holding it,
    // which locks it again on the same thread.
    std::recursive_mutex lock;
    std::vector<PrinterBackendKind> active = kDefaultBackends;
    DescribedBackend described;
    PdfPrinterBackend pdf;
    std::unique_ptr<PrinterBackend> cups = CreateCupsBackend();
    // The wrappers refer to the backends and the lock above, and cups is dereferenced while they
    // are built, so they must stay declared after them. The callback runs on the submitting thread
    // with the lock held: it copies the job into that thread's own variable before another thread
    // can submit.
    printing_internal::SerializedBackend serializedDescribed{
        described, lock, [this] { tLastDescribedJob = described.LastJob(); }};
    printing_internal::SerializedBackend serializedPdf{pdf, lock,
                                                       [this] { tLastPdfFile = pdf.LastFile(); }};
    printing_internal::SerializedBackend serializedCups{*cups, lock};
    QString defaultPrinter;
    PrintingSystem::DriverDialogHook hook;
};

SystemState& state() {
    static SystemState s;
    return s;
}

// The result must be kept in a named variable; a discarded one would unlock again at the end of
// the same statement.
std::unique_lock<std::recursive_mutex> Locked() { return std::unique_lock(state().lock); }

// Gives out the wrapper, not the bare backend, because callers go on using it after Backends() has
// released the lock. A value outside the enumeration yields null, which Backends() skips.
PrinterBackend* BackendOf(PrinterBackendKind kind) {
    SystemState& s = state();
    switch (kind) {
        case PrinterBackendKind::Described:
            return &s.serializedDescribed;
        case PrinterBackendKind::Cups:
            return &s.serializedCups;
        case PrinterBackendKind::PdfPrinter:
            return &s.serializedPdf;
    }
    return nullptr;
}

void ResetKeyboard() {
    const std::array<uint8_t, 256> up{};
    SetKeyboardState(up.data());
}

}  // namespace

namespace PrintingSystem {

void SetActiveBackends(std::vector<PrinterBackendKind> kinds) {
    {
        const auto hold = Locked();
        state().active = std::move(kinds);
        RefreshPrinters();
    }
    Printer().Reset();
}

std::vector<PrinterBackendKind> ActiveBackends() {
    const auto hold = Locked();
    return state().active;
}

// Registers the printer whether or not the Described backend is active. That kind is not in the
// default set, so the printer is listed only once SetActiveBackends() includes it.
void AddDescribedPrinter(const PrinterDescription& description) {
    const auto hold = Locked();
    state().described.Add(description);
}

bool RemoveDescribedPrinter(const QString& name) {
    const auto hold = Locked();
    return state().described.Remove(name);
}

void ClearDescribedPrinters() {
    const auto hold = Locked();
    state().described.Clear();
    // Clears the calling thread's copy; other threads keep theirs.
    tLastDescribedJob.reset();
}

std::optional<PrinterDescription> DescribedPrinter(const QString& name) {
    const auto hold = Locked();
    return state().described.Describe(name);
}

void RefreshPrinters() {
    const auto hold = Locked();
    SystemState& s = state();
    // Covers inactive backends too, and calls them without their wrappers since the lock is
    // already held.
    s.described.Refresh();
    s.pdf.Refresh();
    s.cups->Refresh();
}

void Reset() {
    {
        const auto hold = Locked();
        SystemState& s = state();
        s.active = kDefaultBackends;
        s.described.Clear();
        s.pdf.SetOutputPath({});
        s.pdf.ResetLastFile();
        s.defaultPrinter.clear();
        s.hook = nullptr;
        RefreshPrinters();
    }
    tLastPdfFile.clear();
    tLastDescribedJob.reset();
    ResetKeyboard();
    Printer().Reset();
}

// The name is stored without checking that such a printer exists; DefaultIndex() looks for it anew
// on each call.
void SetDefaultPrinter(const QString& name) {
    const auto hold = Locked();
    state().defaultPrinter = name;
}

QString PdfPrinterName() { return PdfPrinterBackend::PrinterName(); }

void SetPdfOutputPath(const QString& fileOrFolder) {
    const auto hold = Locked();
    state().pdf.SetOutputPath(fileOrFolder);
}

QString PdfOutputPath() {
    const auto hold = Locked();
    return state().pdf.OutputPath();
}

QString LastPdfPrinterFile() { return tLastPdfFile; }

std::vector<QString> DroppedUserForms() {
    const auto hold = Locked();
    return UserFormsFile().Dropped();
}

std::optional<DescribedJob> LastDescribedJob() { return tLastDescribedJob; }

void SetDriverDialogHook(DriverDialogHook hook) {
    const auto hold = Locked();
    state().hook = std::move(hook);
}

std::vector<PrinterBackend*> Backends() {
    const auto hold = Locked();
    std::vector<PrinterBackend*> result;
    // A kind listed twice yields its backend twice; EnumerateAll() then drops the repeated names.
    for (PrinterBackendKind kind : state().active) {
        if (PrinterBackend* b = BackendOf(kind)) result.push_back(b);
    }
    return result;
}

}  // namespace PrintingSystem

namespace printing_internal {

std::vector<PrinterRef> EnumerateAll() {
    std::vector<PrinterRef> result;
    for (PrinterBackend* backend : PrintingSystem::Backends()) {
        for (PrinterDescription& d : backend->Enumerate()) {
            // Letter case is ignored: after "Office" from one backend, "OFFICE" from the next is
            // dropped. The test has to come before the move, which takes the name out of d.
            const bool duplicate = std::any_of(result.begin(), result.end(), [&](const auto& r) {
                return r.Identity.Name.compare(d.Name, Qt::CaseInsensitive) == 0;
            });
            // A name that an earlier backend already has is left out: names identify printers.
            if (!duplicate) result.push_back(PrinterRef{backend, std::move(d)});
        }
    }
    return result;
}

// A chosen name must match letter for letter; if it is not listed, the search falls through to the
// flags. With three printers and IsDefault on the second and third, the answer is 1; with no flag
// set it is 0.
int DefaultIndex(const std::vector<PrinterRef>& printers) {
    if (printers.empty()) return -1;
    const QString chosen = [] {
        const auto hold = Locked();
        return state().defaultPrinter;
    }();
    if (!chosen.isEmpty()) {
        for (std::size_t i = 0; i < printers.size(); ++i) {
            if (printers[i].Identity.Name == chosen) return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < printers.size(); ++i) {
        if (printers[i].Identity.IsDefault) return static_cast<int>(i);
    }
    return 0;
}

std::optional<ResolvedPrinter> Describe(const PrinterRef& printer) {
    std::optional<PrinterDescription> d = printer.Backend->Describe(printer.Identity.Name);
    if (!d) return std::nullopt;
    return ResolvedPrinter{printer.Backend, std::move(*d)};
}

std::optional<ResolvedPrinter> Resolve(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    const std::vector<PrinterRef> printers = EnumerateAll();
    auto named = [&](Qt::CaseSensitivity cs) {
        return std::find_if(printers.begin(), printers.end(), [&](const PrinterRef& r) {
            return r.Identity.Name.compare(name, cs) == 0;
        });
    };
    auto found = named(Qt::CaseSensitive);
    // No two listed names differ only in case, so this pass can find at most one printer.
    if (found == printers.end()) found = named(Qt::CaseInsensitive);
    if (found == printers.end()) return std::nullopt;
    // A listed entry is only sure to carry the identity fields, so the backend is asked again for
    // the full description.
    return Describe(*found);
}

const PrinterBackend& PdfBackend() { return state().serializedPdf; }

// Returns a copy, so the caller can run the dialog without holding the lock, and a concurrent
// SetDriverDialogHook() cannot replace the function while it runs.
PrintingSystem::DriverDialogHook DialogHook() {
    const auto hold = Locked();
    return state().hook;
}

}  // namespace printing_internal

}  // namespace qv
