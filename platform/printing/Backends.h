#pragma once

// The three backends behind PrinterBackend, as the printing system holds them.

#include "platform/printing/PrinterBackend.h"
#include "platform/printing/PrintingSystem.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qv {

// Printers declared by a description; their forms live in the description itself.
class DescribedBackend final : public PrinterBackend {
  public:
    QString DriverName() const override;
    std::vector<PrinterDescription> Enumerate() override;
    std::optional<PrinterDescription> Describe(const QString& printer) override;
    FormResult AddForm(const QString& printer, const DescribedForm& form) override;
    FormResult SetForm(const QString& printer, const QString& name,
                       const DescribedForm& form) override;
    FormResult DeleteForm(const QString& printer, const QString& name) override;
    void Submit(const PrintJob& job) override;

    void Add(const PrinterDescription& description);
    bool Remove(const QString& name);
    void Clear();
    const std::optional<PrintingSystem::DescribedJob>& LastJob() const { return lastJob_; }

  private:
    std::vector<PrinterDescription>::iterator Position(const QString& name);
    PrinterDescription* Find(const QString& name);

    std::vector<PrinterDescription> printers_;
    std::optional<PrintingSystem::DescribedJob> lastJob_;
};

// The built-in PDF printer: every job becomes a PDF file.
class PdfPrinterBackend final : public PrinterBackend {
  public:
    static QString PrinterName();

    QString DriverName() const override;
    std::vector<PrinterDescription> Enumerate() override;
    std::optional<PrinterDescription> Describe(const QString& printer) override;
    // User forms in the user's forms file; every size is accepted.
    FormResult AddForm(const QString& printer, const DescribedForm& form) override;
    FormResult SetForm(const QString& printer, const QString& name,
                       const DescribedForm& form) override;
    FormResult DeleteForm(const QString& printer, const QString& name) override;
    void Submit(const PrintJob& job) override;

    void SetOutputPath(const QString& fileOrFolder) { outputPath_ = fileOrFolder; }
    const QString& OutputPath() const { return outputPath_; }
    const QString& LastFile() const { return lastFile_; }
    void ResetLastFile() { lastFile_.clear(); }

    // Where a job titled `title` goes: the path set (or the documents folder), never an
    // existing file.
    QString TargetFile(const QString& title) const;

  private:
    QString outputPath_;
    QString lastFile_;
};

// Every queue of the CUPS server that CUPS_SERVER (or the client configuration) names; its user
// forms are kept in the user's forms file.
std::unique_ptr<PrinterBackend> CreateCupsBackend();

}  // namespace qv
