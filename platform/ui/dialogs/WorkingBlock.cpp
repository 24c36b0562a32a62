// The block a dialog edits, from the printer object or the driver's defaults, and back.
#include "platform/ui/dialogs/WorkingBlock_p.h"

#include "platform/printing/DevMode.h"
#include "platform/printing/GlobalMemory.h"
#include "platform/printing/OpenedPrinter_p.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem_p.h"
#include "platform/printing/Spooler_p.h"

#include <cstring>

namespace qv::dialogs {

namespace {

// The result points into the vector, so a resize or assignment of the bytes invalidates it.
// Anything shorter than the public structure, an empty vector included, gives nullptr.
DEVMODEW* DevMode(std::vector<uint8_t>& bytes) {
    return bytes.size() >= sizeof(DEVMODEW) ? reinterpret_cast<DEVMODEW*>(bytes.data()) : nullptr;
}

// The pointer borrows the string's own storage and is good only while that string lives unchanged.
const char16_t* Wide(const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); }

}  // namespace

std::vector<PrinterEntry> VisiblePrinters() {
    constexpr uint32_t flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    uint32_t needed = 0;
    uint32_t count = 0;
    // With no buffer this call only reports the byte count in needed; the second call fetches the
    // records.
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<PrinterEntry> result;
    if (needed == 0) return result;
    std::vector<uint8_t> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count)) return result;
    // The enumeration just made, in the same order: it carries each printer's comment.
    const std::vector<printing_internal::PrinterRef> described = printing_internal::EnumerateAll();
    // Skipping a hidden printer does not renumber the rest: of three printers with the second
    // hidden, the result holds indexes 0 and 2.
    for (uint32_t i = 0; i < count; ++i) {
        PRINTER_INFO_4W info;
        // The copied record still points at strings inside buffer, so buffer has to outlive the
        // loop.
        std::memcpy(&info, buffer.data() + i * sizeof info, sizeof info);
        if ((info.Attributes & PRINTER_ATTRIBUTE_HIDDEN) != 0) continue;
        const QString name = QString::fromUtf16(info.pPrinterName);
        // The two enumerations are separate calls. Comparing names keeps a printer from getting
        // another's comment if the list changed in between.
        const QString comment = i < described.size() && described[i].Identity.Name == name
                                    ? described[i].Identity.Comment
                                    : QString();
        result.push_back({static_cast<int>(i), name, comment});
    }
    return result;
}

WorkingBlock WorkingBlock::Selected() {
    WorkingBlock w;
    TPrinter& printer = qv::Printer();
    const int index = printer.PrinterIndex();
    const QStringList& names = printer.Printers();
    // No valid selection leaves index -1 and no bytes.
    if (index < 0 || index >= names.size()) return w;
    w.printer_ = {index, names.at(index), {}};
    HGLOBAL handle = 0;
    printer.GetPrinter(nullptr, nullptr, nullptr, handle);
    const GlobalLockGuard lock(handle);
    const auto* data = static_cast<const uint8_t*>(lock.Data());
    // Copying the bytes keeps edits away from the printer object's block until Select.
    if (data != nullptr) w.bytes_.assign(data, data + lock.Size());
    if (DevMode(w.bytes_) == nullptr) w = Defaults(w.printer_);
    return w;
}

WorkingBlock WorkingBlock::Defaults(const PrinterEntry& Printer) {
    WorkingBlock w;
    w.printer_ = Printer;
    // Without buffers the driver answers with the size it needs, its private data included, or a
    // negative error. The signed cast below matters: compared as unsigned, -1 would pass as a huge
    // size.
    const int32_t size = DocumentPropertiesW(0, 0, Wide(Printer.Name), nullptr, nullptr, 0);
    if (size < static_cast<int32_t>(sizeof(DEVMODEW))) return w;
    w.bytes_.resize(static_cast<std::size_t>(size));
    if (DocumentPropertiesW(0, 0, Wide(Printer.Name), DevMode(w.bytes_), nullptr, DM_OUT_BUFFER) <
        0) {
        // Half-made bytes are dropped, so a failed fetch shows up as Empty().
        w.bytes_.clear();
    }
    return w;
}

bool WorkingBlock::EditInDriverDialog(HWND Owner) {
    DEVMODEW* dm = DevMode(bytes_);
    if (dm == nullptr) return false;
    const OpenedPrinter opened(Wide(printer_.Name));
    if (!opened.Opened()) return false;
    // The same block is input and output, so the dialog starts from the current edits and writes
    // back over them.
    return DocumentPropertiesW(Owner, opened.Handle(), Wide(printer_.Name), dm, dm,
                               DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK;
}

void WorkingBlock::Select() const {
    TPrinter& printer = qv::Printer();
    // The index goes first because GetPrinter then supplies the device, driver and port names of
    // that printer, which SetPrinter needs.
    printer.SetPrinterIndex(printer_.Index);
    char16_t device[PrinterNameBufferSize];
    char16_t driver[PrinterNameBufferSize];
    char16_t port[PrinterNameBufferSize];
    HGLOBAL current = 0;
    printer.GetPrinter(device, driver, port, current);
    // A handle of 0 asks the printer object for the driver's default block.
    const HGLOBAL block = bytes_.empty() ? 0 : GlobalAlloc(GHND, bytes_.size());
    if (block != 0) {
        // The inner scope unlocks the block before it is handed over.
        const GlobalLockGuard lock(block);
        std::memcpy(lock.Data(), bytes_.data(), bytes_.size());
    }
    try {
        printer.SetPrinter(device, driver, port, block);
    } catch (...) {
        // The printer object takes the block over on success; it is still ours to free only when
        // SetPrinter throws.
        if (block != 0) GlobalFree(block);
        throw;
    }
}

}  // namespace qv::dialogs
