// The driver's paper and bin lists, and the options that are looked up by name in them.
#include "printer/qvSetPrinter.h"

#include "platform/printing/Spooler_p.h"

#include <algorithm>

namespace qv {

namespace {

// Where a driver list comes from and how wide its names are.
struct ListSource {
    // Asked with a null output, this capability answers the number of entries.
    uint16_t CountCapability;
    uint16_t NameCapability;
    uint16_t NumberCapability;
    // Counted in UTF-16 characters, not bytes.
    int32_t NameLength;
};

constexpr ListSource kPapers{DC_PAPERNAMES, DC_PAPERNAMES, DC_PAPERS, CCHPAPERNAME};
// DC_BINS serves twice: it gives the count without a buffer and the bin numbers with one.
constexpr ListSource kBins{DC_BINS, DC_BINNAMES, DC_BINS, CCHBINNAME};

// A fixed-width name ends at its first zero or fills the whole slot.
QString SlotName(const char16_t* Slot, int32_t Width) {
    const char16_t* end = std::find(Slot, Slot + Width, u'\0');
    return QString::fromUtf16(Slot, static_cast<qsizetype>(end - Slot));
}

// Keeps the device and port pointers without copying the text, so both buffers must outlive the
// object. The count is taken once, and both lists are sized from it.
class DriverList {
  public:
    // A driver that fails answers a negative count, which becomes 0 and makes both lists empty.
    DriverList(const char16_t* Device, const char16_t* Port, const ListSource& Source)
        : device_(Device),
          port_(Port),
          source_(Source),
          count_(std::max(
              0, DeviceCapabilitiesW(Device, Port, Source.CountCapability, nullptr, nullptr))) {}

    std::vector<QString> Names() const {
        if (count_ == 0) return {};
        std::vector<char16_t> buffer(static_cast<std::size_t>(count_) *
                                     static_cast<std::size_t>(source_.NameLength));
        const int32_t filled = Fetch(source_.NameCapability, buffer.data());
        std::vector<QString> names;
        names.reserve(static_cast<std::size_t>(filled));
        for (int32_t i = 0; i < filled; ++i) {
            // Slots lie back to back: with slots of 24 characters, entry 2 starts at character 48.
            names.push_back(SlotName(buffer.data() + i * source_.NameLength, source_.NameLength));
        }
        return names;
    }

    std::vector<uint16_t> Numbers() const {
        if (count_ == 0) return {};
        std::vector<uint16_t> numbers(static_cast<std::size_t>(count_));
        // The driver writes through data() before the resize, which can only shorten the vector to
        // the entries filled.
        numbers.resize(static_cast<std::size_t>(Fetch(source_.NumberCapability, numbers.data())));
        return numbers;
    }

  private:
    // Entries the driver filled, never more than the buffer was made for.
    int32_t Fetch(uint16_t Capability, void* Output) const {
        const int32_t filled = DeviceCapabilitiesW(device_, port_, Capability, Output, nullptr);
        // With a count of 5, an answer of 7 is cut to 5 and an error of -1 becomes 0.
        return std::clamp(filled, 0, count_);
    }

    const char16_t* device_;
    const char16_t* port_;
    ListSource source_;
    int32_t count_;
};

const ListSource& SourceOf(bool Papers) { return Papers ? kPapers : kBins; }

}  // namespace

// Reads the device buffers as they stand; callers that need this component's printer there
// re-assert it first, as FillDriverList does.
std::vector<QString> TqvSetPrinter::DriverNames(DriverListKind Kind) const {
    return DriverList(ADevice, APort, SourceOf(Kind == DriverListKind::Papers)).Names();
}

std::vector<TqvSetPrinter::DriverListEntry> TqvSetPrinter::DriverEntries(
    DriverListKind Kind) const {
    const DriverList list(ADevice, APort, SourceOf(Kind == DriverListKind::Papers));
    const std::vector<QString> names = list.Names();
    const std::vector<uint16_t> numbers = list.Numbers();
    std::vector<DriverListEntry> entries;
    // Names and numbers are paired by position, so the shorter list sets the length: 5 names and 4
    // numbers give 4 entries.
    const std::size_t count = std::min(names.size(), numbers.size());
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) entries.push_back({names[i], numbers[i]});
    return entries;
}

// The match is exact, case included, and the first of duplicate names wins. An empty optional
// means not listed, which keeps 0 usable as a number.
std::optional<uint16_t> TqvSetPrinter::DriverNumberOf(DriverListKind Kind,
                                                      const QString& Name) const {
    for (const DriverListEntry& entry : DriverEntries(Kind)) {
        if (entry.Name == Name) return entry.Number;
    }
    return std::nullopt;
}

// Listed numbers are unsigned 16-bit, so a negative Number never matches and gives an empty name.
QString TqvSetPrinter::DriverNameOf(DriverListKind Kind, int32_t Number) const {
    for (const DriverListEntry& entry : DriverEntries(Kind)) {
        if (entry.Number == Number) return entry.Name;
    }
    return {};
}

// The list is cleared even without printers. The returned pointer is to the caller's own list,
// which the next fill overwrites.
TStringList* TqvSetPrinter::FillDriverList(TStringList& List, DriverListKind Kind) {
    List.Clear();
    if (FPrintersCount > 0) {
        static_cast<void>(LockDevMode());  // only re-asserts this component's printer and image
        for (const QString& name : DriverNames(Kind)) List.Add(name);
    }
    return &List;
}

// Without printers Number is left untouched; otherwise an unlisted name sets it to -1.
bool TqvSetPrinter::FindPaper(const QString& Name, int32_t& Number) {
    if (FPrintersCount == 0) return false;
    const std::optional<uint16_t> number = DriverNumberOf(DriverListKind::Papers, Name);
    Number = number ? int32_t{*number} : -1;
    return number.has_value();
}

QString TqvSetPrinter::PaperName() {
    if (FPrintersCount <= 0) return {};
    const int32_t number = PaperNumber();
    // Numbers from 32768 up read negative: the user paper defined last.
    if (number < 0) return FCustomPaperName;
    return DriverNameOf(DriverListKind::Papers, number);
}

void TqvSetPrinter::WritePaperName(const QString& Value) {
    if (FPrintersCount == 0) return;
    // An unlisted name writes nothing, so the current paper stays.
    if (int32_t number = -1; FindPaper(Value, number)) WritePaperNumber(number);
}

bool TqvSetPrinter::SetPaperName(const QString& PaperStr) {
    WritePaperName(PaperStr);
    // Success is judged by reading back, because the write does nothing for an unlisted name or a
    // driver that does not declare the paper field.
    return PaperName() == PaperStr;
}

QString TqvSetPrinter::BinName() {
    if (FPrintersCount <= 0) return {};
    return DriverNameOf(DriverListKind::Bins, BinNumber());
}

void TqvSetPrinter::WriteBinName(const QString& Value) {
    if (FPrintersCount == 0) return;
    // Re-asserting leaves the device buffers naming this component's printer.
    static_cast<void>(LockDevMode());
    if (const std::optional<uint16_t> number = DriverNumberOf(DriverListKind::Bins, Value)) {
        // Setting the bin may also change the paper, since the driver's constraints are resolved
        // in favour of the bin.
        SetBinNumber(*number);
    }
}

bool TqvSetPrinter::SetBinName(const QString& BinStr) {
    WriteBinName(BinStr);
    // As with the paper, the name read back decides, so asking for the bin already set also
    // answers true.
    return BinName() == BinStr;
}

TStringList* TqvSetPrinter::PaperList() {
    return FillDriverList(FPaperList, DriverListKind::Papers);
}

// Papers and bins fill separate lists, so refreshing one leaves a pointer to the other's contents
// intact.
TStringList* TqvSetPrinter::BinList() { return FillDriverList(FBinList, DriverListKind::Bins); }

}  // namespace qv
