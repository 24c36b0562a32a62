// The options a printer's driver offers: the public fields it declares and its own options.
#include "platform/printing/DriverOptions.h"

#include "platform/printing/DriverModel_p.h"
#include "platform/printing/PrintingSystem_p.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace qv {
namespace {

// Turns a printer's device-mode block into a list of options with choices, current value and
// default, and writes one chosen value back into such a block. Both entry points resolve the
// printer and work on a copy made by Merged, not on the caller's bytes. PublicOptions builds the
// list for display and, when a value is set, supplies the choices and limits that SetPublic checks
// it against. The private bytes right behind the DEVMODEW are left to the backend. The caller's
// block is overwritten as the last step, after the edited copy has passed through the driver's
// merge.
const QString kGeneral = QStringLiteral("General");

// A public field: its option keyword, bit and member.
struct PublicField {
    const char* keyword;
    const char* text;
    uint32_t bit;
    // A pointer to member lets the same code read and write whichever field the entry names.
    int16_t DEVMODEW::*member;
};

constexpr PublicField kOrientation{"Orientation", "Orientation", DM_ORIENTATION,
                                   &DEVMODEW::dmOrientation};
constexpr PublicField kPaperSize{"PaperSize", "Paper size", DM_PAPERSIZE, &DEVMODEW::dmPaperSize};
constexpr PublicField kSource{"DefaultSource", "Paper source", DM_DEFAULTSOURCE,
                              &DEVMODEW::dmDefaultSource};
constexpr PublicField kQuality{"PrintQuality", "Resolution", DM_PRINTQUALITY,
                               &DEVMODEW::dmPrintQuality};
constexpr PublicField kColor{"Color", "Color", DM_COLOR, &DEVMODEW::dmColor};
constexpr PublicField kDuplex{"Duplex", "Two-sided printing", DM_DUPLEX, &DEVMODEW::dmDuplex};
constexpr PublicField kCopies{"Copies", "Copies", DM_COPIES, &DEVMODEW::dmCopies};
constexpr PublicField kCollate{"Collate", "Collate", DM_COLLATE, &DEVMODEW::dmCollate};

// The keyword is the plain decimal number, the form FieldOption gives Current and Default, so they
// can be compared as strings.
DriverChoice Numbered(int32_t value, const QString& text) {
    return DriverChoice{QString::number(value), text};
}

// Equal axes are named once: 600 and 600 give "600dpi", 600 and 1200 give "600x1200dpi". SetPublic
// takes these strings apart again, so both must change together.
QString ResolutionKeyword(int32_t x, int32_t y) {
    return x == y ? QStringLiteral("%1dpi").arg(x) : QStringLiteral("%1x%2dpi").arg(x).arg(y);
}

DriverOption FieldOption(const PublicField& f, const DEVMODEW& dm, const DEVMODEW& def) {
    DriverOption o;
    o.Group = kGeneral;
    o.Keyword = QString::fromLatin1(f.keyword);
    o.Text = QString::fromLatin1(f.text);
    o.Field = f.bit;
    o.Current = QString::number(dm.*f.member);
    o.Default = QString::number(def.*f.member);
    return o;
}

// The choices of each declared public field, in the order a dialog shows them.
std::vector<DriverOption> PublicOptions(const PrinterDescription& desc, const DEVMODEW& dm,
                                        const DEVMODEW& def) {
    std::vector<DriverOption> options;
    const uint32_t declared = desc.Fields;
    auto add = [&](const PublicField& f, std::vector<DriverChoice> choices) {
        // A field the printer does not declare gives no option, nor does one without choices: with
        // no bins listed there is no DefaultSource entry.
        if ((declared & f.bit) == 0 || choices.empty()) return;
        DriverOption o = FieldOption(f, dm, def);
        o.Choices = std::move(choices);
        options.push_back(std::move(o));
    };
    std::vector<DriverChoice> papers;
    for (const DescribedPaper& p : driver::AllPapers(desc))
        papers.push_back(Numbered(p.Number, p.Name));
    add(kPaperSize, std::move(papers));
    std::vector<DriverChoice> bins;
    for (const DescribedBin& b : desc.Bins) bins.push_back(Numbered(b.Number, b.Name));
    add(kSource, std::move(bins));
    add(kOrientation, {Numbered(DMORIENT_PORTRAIT, QStringLiteral("Portrait")),
                       Numbered(DMORIENT_LANDSCAPE, QStringLiteral("Landscape"))});
    // Color needs the device flag as well as the declared bit, which add tests.
    if (desc.ColorDevice) {
        add(kColor, {Numbered(DMCOLOR_MONOCHROME, QStringLiteral("Monochrome")),
                     Numbered(DMCOLOR_COLOR, QStringLiteral("Color"))});
    }
    if (desc.DuplexDevice) {
        add(kDuplex, {Numbered(DMDUP_SIMPLEX, QStringLiteral("Off")),
                      Numbered(DMDUP_VERTICAL, QStringLiteral("Long edge")),
                      Numbered(DMDUP_HORIZONTAL, QStringLiteral("Short edge"))});
    }
    // Does not go through add, because FieldOption fills Current and Default with the bare
    // dmPrintQuality number, which would match no resolution keyword.
    if ((declared & DM_PRINTQUALITY) != 0) {
        // One choice per listed resolution; its keyword names both axes.
        DriverOption o = FieldOption(kQuality, dm, def);
        // Without a declared DM_YRESOLUTION the horizontal value stands for both axes, so 600
        // shows as "600dpi" whatever dmYResolution holds.
        const int32_t y = (declared & DM_YRESOLUTION) != 0 ? dm.dmYResolution : dm.dmPrintQuality;
        o.Current = ResolutionKeyword(dm.dmPrintQuality, y);
        o.Default = ResolutionKeyword(def.dmPrintQuality, def.dmYResolution);
        for (const DescribedResolution& r : driver::Resolutions(desc)) {
            const QString k = ResolutionKeyword(r.X, r.Y);
            o.Choices.push_back({k, k});
        }
        options.push_back(std::move(o));
    }
    if ((declared & DM_COPIES) != 0) {
        DriverOption o = FieldOption(kCopies, dm, def);
        o.Kind = DriverOptionKind::Number;
        o.Minimum = 1;
        // A MaxCopies of 0 still gives the range 1 to 1, not an empty one.
        o.Maximum = std::max<int32_t>(1, desc.MaxCopies);
        options.push_back(std::move(o));
    }
    add(kCollate, {Numbered(DMCOLLATE_FALSE, QStringLiteral("Off")),
                   Numbered(DMCOLLATE_TRUE, QStringLiteral("On"))});
    return options;
}

// The block as the driver sees it: the input merged into its defaults, or the defaults.
std::vector<uint8_t> Merged(const printing_internal::ResolvedPrinter& r, const uint8_t* block,
                            std::size_t bytes) {
    std::vector<uint8_t> merged(driver::BlockSize(r.Description));
    // Null is tested first, so MergeBlock is not called with it. When the merge fails, whatever it
    // left in merged is replaced as a whole by the defaults.
    if (block == nullptr ||
        !driver::MergeBlock(r.Description, *r.Backend, block, bytes, merged.data())) {
        merged = driver::DefaultBlock(r.Description, *r.Backend);
    }
    return merged;
}

// Stricter than Merged, which falls back to the defaults: a block to be edited must carry this
// printer's own sizes. The length is checked first because memcpy reads a whole DEVMODEW here and
// SetDriverOption later writes BlockSize bytes back.
bool IsPrintersBlock(const PrinterDescription& desc, const uint8_t* block, std::size_t bytes) {
    if (block == nullptr || bytes < driver::BlockSize(desc)) return false;
    DEVMODEW dm{};
    std::memcpy(&dm, block, sizeof dm);
    return dm.dmSize == sizeof(DEVMODEW) && dm.dmDriverExtra == desc.PrivateSize;
}

// Writes the value of one public option into dm; false when it is not one of its choices.
bool SetPublic(const DriverOption& option, const QString& value, DEVMODEW& dm) {
    if (option.Kind == DriverOptionKind::Number) {
        bool ok = false;
        const int32_t n = value.toInt(&ok);
        // Both limits are allowed values. With 1 and 99, "0", "100" and "abc" are refused before
        // dm is touched.
        if (!ok || n < option.Minimum || n > option.Maximum) return false;
        dm.dmCopies = static_cast<int16_t>(n);
        // A single copy leaves nothing to collate, so a setting left from a larger number is
        // turned off.
        if (n <= 1) dm.dmCollate = DMCOLLATE_FALSE;
        return true;
    }
    // Keywords are compared as text, so "09" does not match a choice "9".
    const bool offered = std::any_of(option.Choices.begin(), option.Choices.end(),
                                     [&](const DriverChoice& c) { return c.Keyword == value; });
    if (!offered) return false;
    if (option.Field == DM_PRINTQUALITY) {
        // "600x1200dpi" loses its suffix and splits into 600 and 1200. "600dpi" has no x, so front
        // and back are the same entry and both axes get 600.
        const QString digits = value.chopped(3);  // "dpi"
        const QStringList xy = digits.split(u'x');
        dm.dmPrintQuality = static_cast<int16_t>(xy.front().toInt());
        dm.dmYResolution = static_cast<int16_t>(xy.back().toInt());
        return true;
    }
    const int16_t n = static_cast<int16_t>(value.toInt());
    // Resolution and copies are not in this list because the branches above have handled them.
    for (const PublicField* f :
         {&kOrientation, &kPaperSize, &kSource, &kColor, &kDuplex, &kCollate}) {
        if (f->bit != option.Field) continue;
        // Goes with the copies rule above: below 2 copies collate cannot be set, not even to off,
        // and dm stays as it was.
        if (f->bit == DM_COLLATE && dm.dmCopies < 2) return false;
        dm.*(f->member) = n;
        // A listed paper is taken by its number, not by a length and width left by a form.
        if (f->bit == DM_PAPERSIZE) dm.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        return true;
    }
    return false;
}

}  // namespace

std::vector<DriverOption> DriverOptions(const QString& printer, const uint8_t* block,
                                        std::size_t bytes) {
    const std::optional<printing_internal::ResolvedPrinter> r = printing_internal::Resolve(printer);
    if (!r) return {};
    const PrinterDescription& desc = r->Description;
    const std::vector<uint8_t> merged = Merged(*r, block, bytes);
    const std::vector<uint8_t> defaults = driver::DefaultBlock(desc, *r->Backend);
    DEVMODEW dm{};
    DEVMODEW def{};
    // The blocks are plain bytes, so their fixed part is copied into a real DEVMODEW instead of
    // being read through a cast pointer.
    std::memcpy(&dm, merged.data(), sizeof dm);
    std::memcpy(&def, defaults.data(), sizeof def);
    std::vector<DriverOption> options = PublicOptions(desc, dm, def);
    // The span owns nothing; it points into merged, which lives until the function returns.
    const std::span<const uint8_t> privatePart(merged.data() + sizeof(DEVMODEW), desc.PrivateSize);
    for (DriverOption& o : r->Backend->PrivateOptions(desc.Name, privatePart)) {
        options.push_back(std::move(o));
    }
    return options;
}

bool SetDriverOption(const QString& printer, uint8_t* block, std::size_t bytes,
                     const QString& keyword, const QString& value) {
    const std::optional<printing_internal::ResolvedPrinter> r = printing_internal::Resolve(printer);
    if (!r || !IsPrintersBlock(r->Description, block, bytes)) return false;
    const PrinterDescription& desc = r->Description;
    std::vector<uint8_t> edited = Merged(*r, block, bytes);
    DEVMODEW dm{};
    std::memcpy(&dm, edited.data(), sizeof dm);
    bool changed = false;
    // dm also stands in for the defaults, since the choices and limits are what counts here. The
    // options hold their own copies of the values, so changing dm inside the loop does not disturb
    // them.
    for (const DriverOption& o : PublicOptions(desc, dm, dm)) {
        if (o.Keyword == keyword) changed = SetPublic(o, value, dm);
    }
    // If SetPublic refused the value, dm is unchanged and this copy alters nothing.
    std::memcpy(edited.data(), &dm, sizeof dm);
    // A keyword that is not public, or a public value that was refused, goes to the backend, whose
    // answer then decides.
    if (!changed) {
        const std::span<uint8_t> privatePart(edited.data() + sizeof(DEVMODEW), desc.PrivateSize);
        changed = r->Backend->SetPrivateOption(desc.Name, privatePart, keyword, value);
    }
    if (!changed) return false;
    // A separate buffer keeps the edited block intact as the input while the merge writes its
    // result.
    std::vector<uint8_t> validated(edited.size());
    if (!driver::MergeBlock(desc, *r->Backend, edited.data(), edited.size(), validated.data())) {
        return false;
    }
    // IsPrintersBlock has shown that the caller's buffer holds at least BlockSize bytes, the size
    // of validated. The returns above all leave that buffer untouched.
    std::memcpy(block, validated.data(), validated.size());
    return true;
}

}  // namespace qv
