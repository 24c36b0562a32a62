// Default behaviour shared by the printer backends.

#include "platform/printing/PrinterBackend.h"

#include <algorithm>

namespace qv {

// Gives the optional parts of the interface a harmless answer, so a backend without private driver
// data, driver options or a form list has only the pure virtual calls to write. Queries come back
// empty, changes report false or NotSupported, and none of these bodies raises or keeps anything.
void PrinterBackend::Refresh() {}

void PrinterBackend::DefaultPrivate(const QString& /*printer*/, std::span<uint8_t> privatePart) {
    // An empty span, as for a printer whose PrivateSize is 0, makes this a no-op.
    std::fill(privatePart.begin(), privatePart.end(), uint8_t{0});
}

// Accepts whatever bytes the block holds and leaves them unchanged.
void PrinterBackend::ValidatePrivate(const QString& /*printer*/,
                                     std::span<uint8_t> /*privatePart*/) {}

std::vector<DriverOption> PrinterBackend::PrivateOptions(const QString& /*printer*/,
                                                         std::span<const uint8_t> /*privatePart*/) {
    return {};
}

bool PrinterBackend::SetPrivateOption(const QString& /*printer*/,
                                      std::span<uint8_t> /*privatePart*/,
                                      const QString& /*keyword*/, const QString& /*value*/) {
    return false;
}

void PrinterBackend::ResolveChoice(const QString& /*printer*/, DEVMODEW& /*publicPart*/,
                                   uint32_t /*chosen*/) {}

FormResult PrinterBackend::AddForm(const QString& /*printer*/, const DescribedForm& /*form*/) {
    return FormResult::NotSupported;
}

FormResult PrinterBackend::SetForm(const QString& /*printer*/, const QString& /*name*/,
                                   const DescribedForm& /*form*/) {
    return FormResult::NotSupported;
}

FormResult PrinterBackend::DeleteForm(const QString& /*printer*/, const QString& /*name*/) {
    return FormResult::NotSupported;
}

}  // namespace qv
