// The active printer backends, described printers, and printers resolved by name.

#include "platform/printing/PrintingSystem.h"

#include "platform/core/Keyboard.h"
#include "platform/printing/CupsBackend_p.h"
#include "platform/printing/DescribedBackend_p.h"
#include "platform/printing/FormsFile_p.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem_p.h"
#include "platform/printing/Spooler_p.h"

#include <algorithm>
#include <array>

namespace qv {
namespace {

const std::vector<PrinterBackendKind> kDefaultBackends{PrinterBackendKind::Cups,
                                                       PrinterBackendKind::PdfPrinter};

struct SystemState {
    std::vector<PrinterBackendKind> active = kDefaultBackends;
    DescribedBackend described;
    PdfPrinterBackend pdf;
    std::unique_ptr<PrinterBackend> cups = CreateCupsBackend();
    QString defaultPrinter;
    PrintingSystem::DriverDialogHook hook;
};

SystemState& state() {
    static SystemState s;
    return s;
}

PrinterBackend* BackendOf(PrinterBackendKind kind) {
    SystemState& s = state();
    switch (kind) {
        case PrinterBackendKind::Described:
            return &s.described;
        case PrinterBackendKind::Cups:
            return s.cups.get();
        case PrinterBackendKind::PdfPrinter:
            return &s.pdf;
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
    state().active = std::move(kinds);
    RefreshPrinters();
    Printer().Reset();
}

std::vector<PrinterBackendKind> ActiveBackends() { return state().active; }

void AddDescribedPrinter(const PrinterDescription& description) {
    state().described.Add(description);
}

bool RemoveDescribedPrinter(const QString& name) { return state().described.Remove(name); }

void ClearDescribedPrinters() { state().described.Clear(); }

std::optional<PrinterDescription> DescribedPrinter(const QString& name) {
    return state().described.Describe(name);
}

void RefreshPrinters() {
    SystemState& s = state();
    s.described.Refresh();
    s.pdf.Refresh();
    s.cups->Refresh();
}

void Reset() {
    SystemState& s = state();
    s.active = kDefaultBackends;
    s.described.Clear();
    s.pdf.SetOutputPath({});
    s.pdf.ResetLastFile();
    s.defaultPrinter.clear();
    s.hook = nullptr;
    ResetKeyboard();
    RefreshPrinters();
    Printer().Reset();
}

void SetDefaultPrinter(const QString& name) { state().defaultPrinter = name; }

QString PdfPrinterName() { return PdfPrinterBackend::PrinterName(); }

void SetPdfOutputPath(const QString& fileOrFolder) { state().pdf.SetOutputPath(fileOrFolder); }

QString PdfOutputPath() { return state().pdf.OutputPath(); }

QString LastPdfPrinterFile() { return state().pdf.LastFile(); }

std::vector<QString> DroppedUserForms() { return UserFormsFile().Dropped(); }

std::optional<DescribedJob> LastDescribedJob() { return state().described.LastJob(); }

void SetDriverDialogHook(DriverDialogHook hook) { state().hook = std::move(hook); }

std::vector<PrinterBackend*> Backends() {
    std::vector<PrinterBackend*> result;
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
            const bool duplicate = std::any_of(result.begin(), result.end(), [&](const auto& r) {
                return r.Identity.Name.compare(d.Name, Qt::CaseInsensitive) == 0;
            });
            // A name that an earlier backend already has is left out: names identify printers.
            if (!duplicate) result.push_back(PrinterRef{backend, std::move(d)});
        }
    }
    return result;
}

int DefaultIndex(const std::vector<PrinterRef>& printers) {
    if (printers.empty()) return -1;
    const QString& chosen = state().defaultPrinter;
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
    if (found == printers.end()) found = named(Qt::CaseInsensitive);
    if (found == printers.end()) return std::nullopt;
    return Describe(*found);
}

const PrintingSystem::DriverDialogHook& DialogHook() { return state().hook; }

PdfPrinterBackend& PdfBackend() { return state().pdf; }

}  // namespace printing_internal

}  // namespace qv
