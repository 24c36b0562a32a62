#pragma once

// Application-wide set-up of the printing layer: active backends, described printers, the PDF
// printer's output and the driver dialog hook.

#include "platform/printing/DevMode.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/printing/PrinterDescription.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

/// The printer backends an application can make active.
enum class PrinterBackendKind {
    Described,  ///< printers declared by a PrinterDescription (simulated exactly)
    Cups,       ///< every queue of the CUPS server
    PdfPrinter  ///< the built-in PDF printer
};

/// Application-wide choices of the printing layer: which backends are active, the described
/// printers, where the PDF printer writes, and the driver dialog hook. These are shared by
/// every thread and may be called from any; set them up before worker threads print, since a
/// change applies to every thread's next lookup.
namespace PrintingSystem {

/// Default: { Cups, PdfPrinter }. Enumeration follows the order given. Resets Printer() and
/// refreshes the printers.
void SetActiveBackends(std::vector<PrinterBackendKind> kinds);
std::vector<PrinterBackendKind> ActiveBackends();

/// Described printers, in registration order; a name registered again replaces the old one.
void AddDescribedPrinter(const PrinterDescription& description);
bool RemoveDescribedPrinter(const QString& name);
void ClearDescribedPrinters();
/// The description as it is now (with forms added or removed since).
std::optional<PrinterDescription> DescribedPrinter(const QString& name);

/// Makes the backends ask the system for their printers again: the CUPS backend keeps its queue
/// list and what it read of each queue until then (or until libcups talks to another server).
/// The spooler's printer enumeration and the printer object's printer list refresh this way,
/// so a queue added or removed on the server shows after the next lookup.
void RefreshPrinters();

/// Everything back to the application defaults (backends, described printers, PDF output,
/// dialog hook, default printer, and the calling thread's printer object and last jobs).
void Reset();

/// The default printer by name; empty: the first backend's default, else the first printer.
void SetDefaultPrinter(const QString& name);

/// Name of the built-in PDF printer and where its jobs go: a file path ending in ".pdf" or a
/// folder (empty: the user's documents folder). An existing file is never overwritten: a
/// numbered name is chosen instead. Copies above 1 become the file's print preference
/// (/ViewerPreferences /NumCopies), which viewers use when they print it.
QString PdfPrinterName();
void SetPdfOutputPath(const QString& fileOrFolder);
QString PdfOutputPath();
/// File the PDF printer wrote last for the calling thread (empty before its first job).
QString LastPdfPrinterFile();

/// What was left out of the user's paper-forms file (the forms of the CUPS queues and the PDF
/// printer) when it was last read, one text each naming the line or form and why: a damaged
/// line, a form that repeats the name or number of another form of its printer, or one with
/// the name or number of a paper the printer lists itself.
std::vector<QString> DroppedUserForms();

/// The last job a described printer received from the calling thread (its PDF bytes and
/// block), for tests; none again after ClearDescribedPrinters on that thread.
struct DescribedJob {
    QString Printer;     ///< printer name
    QString Title;       ///< job title
    QByteArray DevMode;  ///< the device-mode block the job printed with
    QByteArray Pdf;      ///< the job as PDF
    int32_t Pages = 0;   ///< pages in the job
};
std::optional<DescribedJob> LastDescribedJob();

/// Driver dialog (DocumentPropertiesW with DM_IN_PROMPT): edits the block in place and
/// answers IDOK or IDCANCEL. Without a hook the dialog answers IDCANCEL.
using DriverDialogHook =
    std::function<int32_t(uintptr_t window, const QString& printer, DEVMODEW& block)>;
void SetDriverDialogHook(DriverDialogHook hook);

/// Backends in enumeration order (internal use by the spooler and the printer object).
std::vector<PrinterBackend*> Backends();

}  // namespace PrintingSystem

}  // namespace qv
