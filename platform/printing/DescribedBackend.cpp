// The backend of printers described in files: their papers, forms and bins.

#include "platform/printing/Backends.h"

#include "platform/core/Exception.h"
#include "platform/printing/DriverModel.h"
#include "platform/printing/Spooler.h"

#include <QFile>

#include <algorithm>

namespace qv {
namespace {

bool NameTaken(const PrinterDescription& desc, const QString& name) {
    const std::vector<DescribedPaper> papers = driver::AllPapers(desc);
    return std::any_of(papers.begin(), papers.end(),
                       [&](const DescribedPaper& p) { return p.Name == name; });
}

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

PrinterDescription* DescribedBackend::Find(const QString& name) {
    auto it = Position(name);
    return it == printers_.end() ? nullptr : &*it;
}

uint32_t DescribedBackend::AddForm(const QString& printer, const DescribedForm& form) {
    PrinterDescription* d = Find(printer);
    if (d == nullptr) return ERROR_INVALID_PRINTER_NAME;
    if (!d->Forms) return ERROR_NOT_SUPPORTED;
    if (NameTaken(*d, form.Name)) return ERROR_FILE_EXISTS;
    DescribedForm added = form;
    added.Number = driver::FormNumber(*d, form);
    d->Forms->push_back(added);
    return ERROR_SUCCESS;
}

uint32_t DescribedBackend::SetForm(const QString& printer, const QString& name,
                                   const DescribedForm& form) {
    PrinterDescription* d = Find(printer);
    if (d == nullptr) return ERROR_INVALID_PRINTER_NAME;
    if (!d->Forms) return ERROR_NOT_SUPPORTED;
    auto it = FindForm(*d->Forms, name);
    if (it == d->Forms->end()) return ERROR_INVALID_FORM_NAME;
    it->Width = form.Width;
    it->Height = form.Height;
    return ERROR_SUCCESS;
}

uint32_t DescribedBackend::DeleteForm(const QString& printer, const QString& name) {
    PrinterDescription* d = Find(printer);
    if (d == nullptr) return ERROR_INVALID_PRINTER_NAME;
    if (!d->Forms) return ERROR_NOT_SUPPORTED;
    auto it = FindForm(*d->Forms, name);
    if (it == d->Forms->end()) return ERROR_INVALID_FORM_NAME;
    d->Forms->erase(it);
    return ERROR_SUCCESS;
}

void DescribedBackend::Submit(const PrintJob& job) {
    QFile file(job.PdfFile);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EPrinter(QStringLiteral("Cannot read the print job of \"%1\"").arg(job.Printer));
    }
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
    if (stored.Forms) {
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
