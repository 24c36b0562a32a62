#pragma once

// Private to the toolkit: not installed and not part of its API.
// The backend of the built-in PDF printer, as the printing system holds it.

#include "platform/printing/PrinterBackend.h"

#include <QString>

#include <optional>
#include <vector>

namespace qv {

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
    // Copies become the file's viewer preference.
    bool CopiesInDocument() const override { return true; }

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

}  // namespace qv
