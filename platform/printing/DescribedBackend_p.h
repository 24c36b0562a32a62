#pragma once

// Private to the toolkit: not installed and not part of its API.
// The backend of described printers, as the printing system holds it.

#include "platform/printing/PrinterBackend.h"
#include "platform/printing/PrintingSystem.h"

#include <QString>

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

}  // namespace qv
