#pragma once

// Private to the toolkit: not installed and not part of its API.
// A printer backend whose every call runs under the printing system's lock: backends keep
// what they learnt of their printers, and the PDF printer picks unused file names, so threads
// printing at once take turns inside them. It forwards every virtual call of PrinterBackend:
// one added there must be forwarded here too.

#include "platform/printing/PrinterBackend.h"

#include <functional>
#include <mutex>

namespace qv::printing_internal {

class SerializedBackend final : public PrinterBackend {
  public:
    // `submitted` runs after each job the inner backend took, still under the lock.
    SerializedBackend(PrinterBackend& inner, std::recursive_mutex& lock,
                      std::function<void()> submitted = {})
        : inner_(inner), lock_(lock), submitted_(std::move(submitted)) {}

    QString DriverName() const override;
    std::vector<PrinterDescription> Enumerate() override;
    std::optional<PrinterDescription> Describe(const QString& printer) override;
    void Refresh() override;
    void DefaultPrivate(const QString& printer, std::span<uint8_t> privatePart) override;
    void ValidatePrivate(const QString& printer, std::span<uint8_t> privatePart) override;
    std::vector<DriverOption> PrivateOptions(const QString& printer,
                                             std::span<const uint8_t> privatePart) override;
    bool SetPrivateOption(const QString& printer, std::span<uint8_t> privatePart,
                          const QString& keyword, const QString& value) override;
    void ResolveChoice(const QString& printer, DEVMODEW& publicPart, uint32_t chosen) override;
    FormResult AddForm(const QString& printer, const DescribedForm& form) override;
    FormResult SetForm(const QString& printer, const QString& name,
                       const DescribedForm& form) override;
    FormResult DeleteForm(const QString& printer, const QString& name) override;
    void Submit(const PrintJob& job) override;
    bool CopiesInDocument() const override;

  private:
    PrinterBackend& inner_;
    std::recursive_mutex& lock_;
    std::function<void()> submitted_;
};

}  // namespace qv::printing_internal
