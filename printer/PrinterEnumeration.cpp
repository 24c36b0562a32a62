// Printer enumeration and the name searches built on it.
#include "printer/qvSetPrinter.h"

#include "platform/printing/Spooler_p.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

constexpr uint32_t kEnumFlags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
constexpr uint32_t kEnumLevel = 4;

// A zero-terminated wide string inside [Begin, End), or empty when it is absent or runs past
// the buffer.
QString BufferString(const char16_t* Text, const uint8_t* Begin, const uint8_t* End) {
    const auto* first = reinterpret_cast<const uint8_t*>(Text);
    if (Text == nullptr || first < Begin || first >= End) return {};
    const std::size_t room = static_cast<std::size_t>(End - first) / sizeof(char16_t);
    std::size_t length = 0;
    while (length < room && Text[length] != u'\0') ++length;
    if (length == room) return {};
    return QString::fromUtf16(Text, static_cast<qsizetype>(length));
}

// Equal names, ignoring the case of ASCII letters only.
bool SameName(const QString& A, const QString& B) {
    if (A.size() != B.size()) return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        const char16_t a = A.at(i).unicode();
        const char16_t b = B.at(i).unicode();
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(a) != lower(b)) return false;
    }
    return true;
}

}  // namespace

// One enumeration in two calls: the byte count first, then the records with their strings.
// None when nothing is installed or the second call fails.
std::optional<std::vector<TqvSetPrinter::EnumeratedPrinter>> TqvSetPrinter::EnumeratePrinters()
    const {
    uint32_t needed = 0;
    uint32_t returned = 0;
    EnumPrintersW(kEnumFlags, nullptr, kEnumLevel, nullptr, 0, &needed, &returned);
    if (needed == 0) return std::nullopt;
    std::vector<uint8_t> buffer(needed);
    if (!EnumPrintersW(kEnumFlags, nullptr, kEnumLevel, buffer.data(), needed, &needed,
                       &returned)) {
        return std::nullopt;
    }
    const std::size_t records =
        std::min<std::size_t>(returned, buffer.size() / sizeof(PRINTER_INFO_4W));
    const uint8_t* end = buffer.data() + buffer.size();
    std::vector<EnumeratedPrinter> printers;
    printers.reserve(records);
    for (std::size_t i = 0; i < records; ++i) {
        PRINTER_INFO_4W info;
        std::memcpy(&info, buffer.data() + i * sizeof(info), sizeof(info));
        printers.push_back({BufferString(info.pPrinterName, buffer.data(), end),
                            (info.Attributes & PRINTER_ATTRIBUTE_HIDDEN) != 0});
    }
    return printers;
}

int32_t TqvSetPrinter::PrintersCount() const {
    const auto printers = EnumeratePrinters();
    return printers ? static_cast<int32_t>(printers->size()) : 0;
}

// The non-hidden printer named Text (ASCII case ignored), else the first whose name occurs in
// Text, ignoring case; refreshes the count.
std::optional<TqvSetPrinter::PrinterMatch> TqvSetPrinter::SearchPrinters(
    const QString& Text) const {
    if (Text.isEmpty()) return std::nullopt;
    const auto printers = EnumeratePrinters();
    if (!printers) return std::nullopt;
    FPrintersCount = static_cast<int32_t>(printers->size());
    // A printer of exactly that name wins, so that "Ricoh_PDF" is not taken for "Ricoh".
    for (std::size_t i = 0; i < printers->size(); ++i) {
        const EnumeratedPrinter& printer = (*printers)[i];
        if (!printer.Hidden && SameName(printer.Name, Text)) {
            return PrinterMatch{static_cast<int32_t>(i), printer.Name};
        }
    }
    const QString text = Text.toUpper();
    for (std::size_t i = 0; i < printers->size(); ++i) {
        const EnumeratedPrinter& printer = (*printers)[i];
        if (!printer.Hidden && !printer.Name.isEmpty() && text.contains(printer.Name.toUpper())) {
            return PrinterMatch{static_cast<int32_t>(i), printer.Name};
        }
    }
    return std::nullopt;
}

QString TqvSetPrinter::MatchPrinterName(const QString& Text) const {
    const auto match = SearchPrinters(Text);
    return match ? match->Name : QString();
}

int32_t TqvSetPrinter::FindPrinterIndex(const QString& Text) const {
    const auto match = SearchPrinters(Text);
    return match ? match->Index : -1;
}

TStringList* TqvSetPrinter::PrinterList() {
    FPrinterList.Clear();
    if (const auto printers = EnumeratePrinters()) {
        FPrintersCount = static_cast<int32_t>(printers->size());
        for (const EnumeratedPrinter& printer : *printers) {
            if (!printer.Hidden) FPrinterList.Add(printer.Name);
        }
    }
    FPrinterList.Sort();
    return &FPrinterList;
}

QString TqvSetPrinter::CurrentPrinterName() const {
    const QStringList& printers = Printer().Printers();
    const int index = Printer().PrinterIndex();
    if (index < 0 || index >= printers.size()) return {};
    return MatchPrinterName(printers.at(index));
}

}  // namespace qv
