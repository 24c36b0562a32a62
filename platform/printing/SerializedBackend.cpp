// Every backend call under the printing system's lock.

#include "platform/printing/SerializedBackend_p.h"

namespace qv::printing_internal {

// Wraps another backend and forwards each call to it while holding the lock shared with the
// printing system, so one backend call runs at a time across all threads. The lock covers single
// calls only: a sequence such as Enumerate() and then Describe() can be interleaved with other
// threads. Results are returned by value and stay usable after the lock is released.
QString SerializedBackend::DriverName() const {
    std::lock_guard hold(lock_);
    return inner_.DriverName();
}

std::vector<PrinterDescription> SerializedBackend::Enumerate() {
    std::lock_guard hold(lock_);
    return inner_.Enumerate();
}

std::optional<PrinterDescription> SerializedBackend::Describe(const QString& printer) {
    std::lock_guard hold(lock_);
    return inner_.Describe(printer);
}

// Has to be forwarded although the base class has a default: without this override the empty
// default would run and the inner backend would keep its data. The same goes for the other calls
// with defaults.
void SerializedBackend::Refresh() {
    std::lock_guard hold(lock_);
    inner_.Refresh();
}

void SerializedBackend::DefaultPrivate(const QString& printer, std::span<uint8_t> privatePart) {
    std::lock_guard hold(lock_);
    inner_.DefaultPrivate(printer, privatePart);
}

void SerializedBackend::ValidatePrivate(const QString& printer, std::span<uint8_t> privatePart) {
    std::lock_guard hold(lock_);
    inner_.ValidatePrivate(printer, privatePart);
}

std::vector<DriverOption> SerializedBackend::PrivateOptions(const QString& printer,
                                                            std::span<const uint8_t> privatePart) {
    std::lock_guard hold(lock_);
    return inner_.PrivateOptions(printer, privatePart);
}

bool SerializedBackend::SetPrivateOption(const QString& printer, std::span<uint8_t> privatePart,
                                         const QString& keyword, const QString& value) {
    std::lock_guard hold(lock_);
    return inner_.SetPrivateOption(printer, privatePart, keyword, value);
}

void SerializedBackend::ResolveChoice(const QString& printer, DEVMODEW& publicPart,
                                      uint32_t chosen) {
    std::lock_guard hold(lock_);
    inner_.ResolveChoice(printer, publicPart, chosen);
}

// Without forwarding, the base class would answer NotSupported even for a printer that keeps
// forms.
FormResult SerializedBackend::AddForm(const QString& printer, const DescribedForm& form) {
    std::lock_guard hold(lock_);
    return inner_.AddForm(printer, form);
}

FormResult SerializedBackend::SetForm(const QString& printer, const QString& name,
                                      const DescribedForm& form) {
    std::lock_guard hold(lock_);
    return inner_.SetForm(printer, name, form);
}

FormResult SerializedBackend::DeleteForm(const QString& printer, const QString& name) {
    std::lock_guard hold(lock_);
    return inner_.DeleteForm(printer, name);
}

void SerializedBackend::Submit(const PrintJob& job) {
    std::lock_guard hold(lock_);
    inner_.Submit(job);
    // Runs still under the lock, so the callback reads this job and not another thread's. If the
    // inner call raises, it is skipped and the previous record stays. The callback may be empty,
    // as for the CUPS wrapper.
    if (submitted_) submitted_();
}

bool SerializedBackend::CopiesInDocument() const {
    std::lock_guard hold(lock_);
    return inner_.CopiesInDocument();
}

}  // namespace qv::printing_internal
