// Printers declared by a description; their forms are kept in the description itself.

#include "platform/printing/DescribedBackend_p.h"

#include "platform/core/Exception.h"
#include "platform/printing/DriverModel_p.h"
#include "platform/printing/Spooler_p.h"

#include <QFile>

#include <algorithm>

namespace qv {
namespace {

// Keeps printers in memory as plain descriptions and edits their forms in place. Calls that name a
// printer look it up by exact name in one vector, and the form calls then work on the list inside
// the entry found. Paper numbers for forms come from the driver model, both when a form is added
// and when a whole description is. A submitted job is not printed but held as the last job until
// the next one or Clear.
std::vector<DescribedForm>::iterator FindForm(std::vector<DescribedForm>& forms,
                                              const QString& name) {
    return std::find_if(forms.begin(), forms.end(),
                        [&](const DescribedForm& f) { return f.Name == name; });
}

}  // namespace

QString DescribedBackend::DriverName() const { return QStringLiteral("Described"); }

std::vector<PrinterDescription> DescribedBackend::Enumerate() { return printers_; }

std::optional<PrinterDescription> DescribedBackend::Describe(const QString& printer) {
    if (PrinterDescription* d = Find(printer)) return *d;
    return std::nullopt;
}

std::vector<PrinterDescription>::iterator DescribedBackend::Position(const QString& name) {
    return std::find_if(printers_.begin(), printers_.end(),
                        [&](const PrinterDescription& d) { return d.Name == name; });
}

// The pointer leads into printers_, so adding or removing a printer can invalidate it; look the
// name up again afterwards.
PrinterDescription* DescribedBackend::Find(const QString& name) {
    auto it = Position(name);
    return it == printers_.end() ? nullptr : &*it;
}

FormResult DescribedBackend::AddForm(const QString& printer, const DescribedForm& form) {
    PrinterDescription* d = Find(printer);
    if (d == nullptr) return FormResult::NoSuchPrinter;
    if (!d->Forms) return FormResult::NotSupported;
    if (driver::NameTaken(*d, form.Name)) return FormResult::NameTaken;
    DescribedForm added = form;
    // The number is chosen before the form joins the list, or the form would collide with itself.
    added.Number = driver::FormNumber(*d, form);
    d->Forms->push_back(added);
    return FormResult::Done;
}

FormResult DescribedBackend::SetForm(const QString& printer, const QString& name,
                                     const DescribedForm& form) {
    PrinterDescription* d = Find(printer);
    if (d == nullptr) return FormResult::NoSuchPrinter;
    if (!d->Forms) return FormResult::NotSupported;
    auto it = FindForm(*d->Forms, name);
    if (it == d->Forms->end()) return FormResult::NoSuchForm;
    // Only the size changes; name and number stay, so blocks that select the form by number still
    // find it.
    it->Width = form.Width;
    it->Height = form.Height;
    return FormResult::Done;
}

FormResult DescribedBackend::DeleteForm(const QString& printer, const QString& name) {
    PrinterDescription* d = Find(printer);
    if (d == nullptr) return FormResult::NoSuchPrinter;
    if (!d->Forms) return FormResult::NotSupported;
    auto it = FindForm(*d->Forms, name);
    if (it == d->Forms->end()) return FormResult::NoSuchForm;
    d->Forms->erase(it);
    return FormResult::Done;
}

void DescribedBackend::Submit(const PrintJob& job) {
    QFile file(job.PdfFile);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EPrinter(QStringLiteral("Cannot read the print job of \"%1\"").arg(job.Printer));
    }
    // The PDF is read whole, so the job no longer depends on the file. A failed open throws
    // earlier and leaves the previous job in place.
    lastJob_ = PrintingSystem::DescribedJob{job.Printer, job.Title, job.DevMode, file.readAll(),
                                            job.Pages};
}

void DescribedBackend::Add(const PrinterDescription& description) {
    if (PrinterDescription* d = Find(description.Name)) {
        *d = description;
    } else {
        printers_.push_back(description);
    }
    // Forms get their paper numbers as the driver would have given them.
    PrinterDescription& stored = *Find(description.Name);
    // No list means the printer does not support forms; an empty list means it has none yet.
    if (stored.Forms) {
        // Forms are added back one by one, so each is checked against the papers and the forms
        // before it. Of two forms numbered 300, the first keeps 300 if no paper has it, and the
        // second gets a free number.
        std::vector<DescribedForm> forms = std::move(*stored.Forms);
        stored.Forms.emplace();
        for (DescribedForm& f : forms) {
            f.Number = driver::FormNumber(stored, f);
            stored.Forms->push_back(f);
        }
    }
}

bool DescribedBackend::Remove(const QString& name) {
    auto it = Position(name);
    if (it == printers_.end()) return false;
    printers_.erase(it);
    return true;
}

void DescribedBackend::Clear() {
    printers_.clear();
    lastJob_.reset();
}

}  // namespace qv
