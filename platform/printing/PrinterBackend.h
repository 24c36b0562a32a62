#pragma once

// The interface every printer backend implements, and the jobs handed to it.

#include "platform/printing/DriverOptions.h"
#include "platform/printing/FormResult.h"
#include "platform/printing/PrinterDescription.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv {

// A finished print job on its way to a backend: a PDF file already rendered at the printer's
// resolution, and the device-mode block it was printed with.
struct PrintJob {
    QString Printer;
    QString Title;
    QByteArray DevMode;  // public part and private part, as validated
    QString PdfFile;     // temporary file; the backend copies or sends it
    int32_t Pages = 0;
};

// A printer "driver" family. One backend serves many printers, identified by name. The
// printing system hands backends out wrapped in SerializedBackend, which forwards each call.
class PrinterBackend {
  public:
    virtual ~PrinterBackend() = default;

    // Name reported as the driver of its printers.
    virtual QString DriverName() const = 0;
    // Printers in a stable order; IsDefault marks the backend's default printer.
    virtual std::vector<PrinterDescription> Enumerate() = 0;
    // The printer's current description; none when it no longer exists.
    virtual std::optional<PrinterDescription> Describe(const QString& printer) = 0;
    // Forgets what the backend learnt of its printers, so that the next call asks the system
    // again. Default: nothing is kept.
    virtual void Refresh();

    // The private part of a fresh block, and validation of one in place (private.size() is
    // always the description's PrivateSize).
    virtual void DefaultPrivate(const QString& printer, std::span<uint8_t> privatePart);
    virtual void ValidatePrivate(const QString& printer, std::span<uint8_t> privatePart);
    // The driver's own options that the private part carries, with its values. Default: none.
    virtual std::vector<DriverOption> PrivateOptions(const QString& printer,
                                                     std::span<const uint8_t> privatePart);
    // Sets one of them; false when the option or value is not offered. Default: none offered.
    virtual bool SetPrivateOption(const QString& printer, std::span<uint8_t> privatePart,
                                  const QString& keyword, const QString& value);

    // The user chose the field (DM_PAPERSIZE or DM_DEFAULTSOURCE) of a block's public part:
    // where the printer constrains another of its settings against the choice, that one gives
    // way, so that what the block says is what the device gets. Default: no constraints.
    virtual void ResolveChoice(const QString& printer, DEVMODEW& publicPart, uint32_t chosen);

    // Form list changes. Default: no form list.
    virtual FormResult AddForm(const QString& printer, const DescribedForm& form);
    virtual FormResult SetForm(const QString& printer, const QString& name,
                               const DescribedForm& form);
    virtual FormResult DeleteForm(const QString& printer, const QString& name);

    // Hands the job over; raises EPrinter when it cannot.
    virtual void Submit(const PrintJob& job) = 0;
    // Whether the job's document itself asks viewers for its copies (a file that a person
    // prints later), rather than the backend passing them on. Default: no.
    virtual bool CopiesInDocument() const { return false; }
};

}  // namespace qv
