// The options of a printer's driver dialog and their values in a device-mode block.
#include "platform/printing/DriverOptions.h"

#include "platform/printing/DevMode.h"
#include "platform/printing/DriverModel.h"
#include "platform/printing/SystemInternal.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <QByteArray>

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

// The PPD interface is deprecated in libcups but it is the only way to read a queue's option
// groups and the texts its driver gives them.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace qv {

namespace cups_private {

namespace {
constexpr char kMagic[4] = {'Q', 'V', 'C', '1'};
constexpr std::size_t kHeader = 6;
}  // namespace

QMap<QString, QString> ReadPrivate(std::span<const uint8_t> Part) {
    QMap<QString, QString> options;
    if (Part.size() < kHeader || std::memcmp(Part.data(), kMagic, 4) != 0) return options;
    const std::size_t length = std::size_t{Part[4]} | (std::size_t{Part[5]} << 8);
    if (length > Part.size() - kHeader) return options;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Part.data() + kHeader),
                                           static_cast<qsizetype>(length));
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) options.insert(line.left(eq), line.mid(eq + 1));
    }
    return options;
}

void WritePrivate(std::span<uint8_t> Part, const QMap<QString, QString>& Options) {
    std::fill(Part.begin(), Part.end(), uint8_t{0});
    if (Part.size() < kHeader) return;
    QByteArray text;
    for (auto it = Options.begin(); it != Options.end(); ++it) {
        const QByteArray line = (it.key() + u'=' + it.value() + u'\n').toUtf8();
        if (static_cast<std::size_t>(text.size() + line.size()) > Part.size() - kHeader) break;
        text += line;
    }
    std::memcpy(Part.data(), kMagic, 4);
    Part[4] = static_cast<uint8_t>(text.size() & 0xFF);
    Part[5] = static_cast<uint8_t>((text.size() >> 8) & 0xFF);
    std::memcpy(Part.data() + kHeader, text.constData(), static_cast<std::size_t>(text.size()));
}

}  // namespace cups_private

namespace {

struct PpdDeleter {
    void operator()(ppd_file_t* p) const { ppdClose(p); }
};
using PpdPtr = std::unique_ptr<ppd_file_t, PpdDeleter>;

QString Utf8(const char* s) { return s == nullptr ? QString() : QString::fromUtf8(s); }

QString Number(int32_t n) { return QString::number(n); }

DriverOption ChoiceOption(QString keyword, QString text, uint32_t field,
                          std::vector<DriverChoice> choices) {
    DriverOption o;
    o.Keyword = std::move(keyword);
    o.Text = std::move(text);
    o.Field = field;
    o.Choices = std::move(choices);
    return o;
}

DriverOption Orientation() {
    return ChoiceOption(QStringLiteral("Orientation"), QStringLiteral("印刷の向き"), DM_ORIENTATION,
                        {{Number(DMORIENT_PORTRAIT), QStringLiteral("縦")},
                         {Number(DMORIENT_LANDSCAPE), QStringLiteral("横")}});
}

DriverOption Papers(const PrinterDescription& d, QString text = QStringLiteral("用紙サイズ")) {
    std::vector<DriverChoice> choices;
    for (const DescribedPaper& p : driver::AllPapers(d))
        choices.push_back({Number(p.Number), p.Name});
    return ChoiceOption(QStringLiteral("PageSize"), std::move(text), DM_PAPERSIZE,
                        std::move(choices));
}

DriverOption Bins(const PrinterDescription& d, QString text = QStringLiteral("給紙方法")) {
    std::vector<DriverChoice> choices;
    for (const DescribedBin& b : d.Bins) choices.push_back({Number(b.Number), b.Name});
    return ChoiceOption(QStringLiteral("InputSlot"), std::move(text), DM_DEFAULTSOURCE,
                        std::move(choices));
}

DriverOption Resolutions(const PrinterDescription& d, QString text = QStringLiteral("解像度")) {
    std::vector<DriverChoice> choices;
    for (const DescribedResolution& r : driver::Resolutions(d)) {
        choices.push_back({QStringLiteral("%1x%2").arg(r.X).arg(r.Y),
                           QStringLiteral("%1 x %2 dpi").arg(r.X).arg(r.Y)});
    }
    return ChoiceOption(QStringLiteral("Resolution"), std::move(text), DM_PRINTQUALITY,
                        std::move(choices));
}

// The declared fields of a printer without a PPD.
DriverOptionGroup FieldGroup(const PrinterDescription& d, bool paperOnly) {
    DriverOptionGroup g{QStringLiteral("General"), QStringLiteral("基本設定"), {}};
    const uint32_t f = d.Fields;
    if (f & DM_PAPERSIZE) g.Options.push_back(Papers(d));
    if (f & DM_ORIENTATION) g.Options.push_back(Orientation());
    if (paperOnly) return g;
    if ((f & DM_DEFAULTSOURCE) && !d.Bins.empty()) g.Options.push_back(Bins(d));
    if (f & DM_COPIES) {
        DriverOption copies;
        copies.Keyword = QStringLiteral("Copies");
        copies.Text = QStringLiteral("部数");
        copies.Field = DM_COPIES;
        copies.Kind = DriverOptionKind::Number;
        copies.Maximum = std::max<int32_t>(1, d.MaxCopies);
        g.Options.push_back(copies);
    }
    if (f & DM_COLLATE) {
        g.Options.push_back(ChoiceOption(QStringLiteral("Collate"), QStringLiteral("部単位で印刷"),
                                         DM_COLLATE,
                                         {{Number(DMCOLLATE_FALSE), QStringLiteral("しない")},
                                          {Number(DMCOLLATE_TRUE), QStringLiteral("する")}}));
    }
    if ((f & DM_COLOR) && d.ColorDevice) {
        g.Options.push_back(ChoiceOption(QStringLiteral("ColorModel"), QStringLiteral("カラー"),
                                         DM_COLOR,
                                         {{Number(DMCOLOR_MONOCHROME), QStringLiteral("モノクロ")},
                                          {Number(DMCOLOR_COLOR), QStringLiteral("カラー")}}));
    }
    if ((f & DM_DUPLEX) && d.DuplexDevice) {
        g.Options.push_back(
            ChoiceOption(QStringLiteral("Duplex"), QStringLiteral("両面印刷"), DM_DUPLEX,
                         {{Number(DMDUP_SIMPLEX), QStringLiteral("片面")},
                          {Number(DMDUP_VERTICAL), QStringLiteral("両面 (長辺とじ)")},
                          {Number(DMDUP_HORIZONTAL), QStringLiteral("両面 (短辺とじ)")}}));
    }
    if ((f & DM_PRINTQUALITY) && driver::Resolutions(d).size() > 1) {
        g.Options.push_back(Resolutions(d));
    }
    return g;
}

PpdPtr FetchPpd(const QString& printer) {
    const QByteArray queue = printer.section(u'/', 0, 0).toUtf8();
    char path[1024] = "";
    time_t modified = 0;
    if (cupsGetPPD3(CUPS_HTTP_DEFAULT, queue.constData(), &modified, path, sizeof path) !=
        HTTP_STATUS_OK) {
        return nullptr;
    }
    PpdPtr ppd(ppdOpenFile(path));
    unlink(path);
    return ppd;
}

// A public PPD option as the public field that carries it (without choices when the queue
// does not declare that field); none for an option of the private part.
std::optional<DriverOption> PublicOption(const PrinterDescription& d, const ppd_option_t& o) {
    const QString keyword = Utf8(o.keyword);
    const QString text = Utf8(o.text[0] ? o.text : o.keyword);
    if (keyword == u"PageSize") return (d.Fields & DM_PAPERSIZE) ? Papers(d, text) : DriverOption{};
    if (keyword == u"InputSlot")
        return (d.Fields & DM_DEFAULTSOURCE) ? Bins(d, text) : DriverOption{};
    if (keyword == u"Resolution") {
        return (d.Fields & DM_PRINTQUALITY) ? Resolutions(d, text) : DriverOption{};
    }
    if (keyword == u"Duplex") {
        if (!(d.Fields & DM_DUPLEX)) return DriverOption{};
        DriverOption option = ChoiceOption(keyword, text, DM_DUPLEX, {});
        for (int c = 0; c < o.num_choices; ++c) {
            const QString choice = Utf8(o.choices[c].choice);
            const int16_t n = choice == u"DuplexNoTumble" ? DMDUP_VERTICAL
                              : choice == u"DuplexTumble" ? DMDUP_HORIZONTAL
                              : choice == u"None"         ? DMDUP_SIMPLEX
                                                          : 0;
            if (n != 0) option.Choices.push_back({Number(n), Utf8(o.choices[c].text)});
        }
        return option;
    }
    if (keyword == u"ColorModel") {
        if (!(d.Fields & DM_COLOR)) return DriverOption{};
        DriverOption option = ChoiceOption(keyword, text, DM_COLOR, {});
        for (int c = 0; c < o.num_choices; ++c) {
            const QString choice = Utf8(o.choices[c].choice).toLower();
            const bool mono = choice.contains(u"gray") || choice.contains(u"grey") ||
                              choice.contains(u"mono") || choice.contains(u"black");
            const QString n = Number(mono ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR);
            const bool taken = std::any_of(option.Choices.begin(), option.Choices.end(),
                                           [&](const DriverChoice& x) { return x.Keyword == n; });
            if (!taken) option.Choices.push_back({n, Utf8(o.choices[c].text)});
        }
        return option;
    }
    return std::nullopt;
}

// PageRegion follows PageSize and ManualFeed the source; the block carries neither.
bool Skipped(const ppd_option_t& o) {
    const QString keyword = Utf8(o.keyword);
    return keyword == u"PageRegion" || keyword == u"ManualFeed";
}

void AddPpdOptions(const PrinterDescription& d, const ppd_group_t& group, DriverOptionGroup& out) {
    for (int i = 0; i < group.num_options; ++i) {
        const ppd_option_t& o = group.options[i];
        if (Skipped(o)) continue;
        if (std::optional<DriverOption> pub = PublicOption(d, o)) {
            if (pub->Field != 0 && !pub->Choices.empty()) out.Options.push_back(std::move(*pub));
            continue;
        }
        DriverOption option =
            ChoiceOption(Utf8(o.keyword), Utf8(o.text[0] ? o.text : o.keyword), 0, {});
        for (int c = 0; c < o.num_choices; ++c) {
            option.Choices.push_back(
                {Utf8(o.choices[c].choice),
                 Utf8(o.choices[c].text[0] ? o.choices[c].text : o.choices[c].choice)});
        }
        option.Default = Utf8(o.defchoice);
        out.Options.push_back(std::move(option));
    }
    for (int s = 0; s < group.num_subgroups; ++s) AddPpdOptions(d, group.subgroups[s], out);
}

std::vector<DriverOptionGroup> PpdGroups(const PrinterDescription& d, ppd_file_t& ppd) {
    std::vector<DriverOptionGroup> groups;
    for (int g = 0; g < ppd.num_groups; ++g) {
        const ppd_group_t& group = ppd.groups[g];
        DriverOptionGroup out{Utf8(group.name), Utf8(group.text[0] ? group.text : group.name), {}};
        AddPpdOptions(d, group, out);
        if (!out.Options.empty()) groups.push_back(std::move(out));
    }
    if (d.Fields & DM_ORIENTATION) {
        if (groups.empty())
            groups.push_back({QStringLiteral("General"), QStringLiteral("基本設定"), {}});
        groups.front().Options.insert(groups.front().Options.begin(), Orientation());
    }
    return groups;
}

std::span<const uint8_t> PrivatePart(std::span<const uint8_t> block) {
    if (block.size() < sizeof(DEVMODEW)) return {};
    DEVMODEW dm;
    std::memcpy(&dm, block.data(), sizeof dm);
    if (dm.dmSize > block.size()) return {};
    return block.subspan(dm.dmSize,
                         std::min<std::size_t>(dm.dmDriverExtra, block.size() - dm.dmSize));
}

}  // namespace

std::vector<DriverOptionGroup> DriverOptions(const QString& Printer) {
    const std::optional<printing_internal::ResolvedPrinter> r = printing_internal::Resolve(Printer);
    if (!r) return {};
    const QString driverName = r->Backend->DriverName();
    if (driverName == u"CUPS") {
        if (PpdPtr ppd = FetchPpd(r->Description.Name)) return PpdGroups(r->Description, *ppd);
    }
    return {FieldGroup(r->Description, driverName == u"PDF")};
}

DriverOptionGroup FieldOptions(const QString& Printer) {
    const std::optional<printing_internal::ResolvedPrinter> r = printing_internal::Resolve(Printer);
    if (!r) return {};
    return FieldGroup(r->Description, false);
}

const DriverOption* FindFieldOption(const DriverOptionGroup& Group, uint32_t Field) {
    for (const DriverOption& o : Group.Options) {
        if (o.Field == Field) return &o;
    }
    return nullptr;
}

QString DriverOptionValue(const DriverOption& Option, std::span<const uint8_t> Block) {
    if (Block.size() < sizeof(DEVMODEW)) return {};
    DEVMODEW dm;
    std::memcpy(&dm, Block.data(), sizeof dm);
    switch (Option.Field) {
        case 0: {
            const QMap<QString, QString> values = cups_private::ReadPrivate(PrivatePart(Block));
            return values.value(Option.Keyword, Option.Default);
        }
        case DM_ORIENTATION:
            return Number(dm.dmOrientation);
        case DM_PAPERSIZE:
            return Number(dm.dmPaperSize);
        case DM_DEFAULTSOURCE:
            return Number(dm.dmDefaultSource);
        case DM_COPIES:
            return Number(dm.dmCopies);
        case DM_COLLATE:
            return Number(dm.dmCollate);
        case DM_COLOR:
            return Number(dm.dmColor);
        case DM_DUPLEX:
            return Number(dm.dmDuplex);
        case DM_PRINTQUALITY:
            return QStringLiteral("%1x%2")
                .arg(dm.dmPrintQuality)
                .arg(dm.dmYResolution > 0 ? dm.dmYResolution : dm.dmPrintQuality);
        default:
            return {};
    }
}

bool SetDriverOptionValue(const DriverOption& Option, std::span<uint8_t> Block,
                          const QString& Value) {
    if (Block.size() < sizeof(DEVMODEW)) return false;
    bool number = false;
    const int32_t n = Value.toInt(&number);
    if (Option.Kind == DriverOptionKind::Number) {
        if (!number || n < Option.Minimum || n > Option.Maximum) return false;
    } else if (std::none_of(Option.Choices.begin(), Option.Choices.end(),
                            [&](const DriverChoice& c) { return c.Keyword == Value; })) {
        return false;
    }
    if (Option.Field == 0) {
        const std::span<const uint8_t> part = PrivatePart(Block);
        if (part.empty()) return false;
        QMap<QString, QString> values = cups_private::ReadPrivate(part);
        values.insert(Option.Keyword, Value);
        cups_private::WritePrivate(
            Block.subspan(static_cast<std::size_t>(part.data() - Block.data()), part.size()),
            values);
        return true;
    }
    DEVMODEW dm;
    std::memcpy(&dm, Block.data(), sizeof dm);
    const auto value16 = static_cast<int16_t>(n);
    switch (Option.Field) {
        case DM_ORIENTATION:
            dm.dmOrientation = value16;
            break;
        case DM_PAPERSIZE:
            if (dm.dmPaperSize != value16) dm.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
            dm.dmPaperSize = value16;
            break;
        case DM_DEFAULTSOURCE:
            dm.dmDefaultSource = value16;
            break;
        case DM_COPIES:
            dm.dmCopies = value16;
            break;
        case DM_COLLATE:
            dm.dmCollate = value16;
            break;
        case DM_COLOR:
            dm.dmColor = value16;
            break;
        case DM_DUPLEX:
            dm.dmDuplex = value16;
            break;
        case DM_PRINTQUALITY:
            dm.dmPrintQuality = static_cast<int16_t>(Value.section(u'x', 0, 0).toInt());
            dm.dmYResolution = static_cast<int16_t>(Value.section(u'x', 1, 1).toInt());
            break;
        default:
            return false;
    }
    std::memcpy(Block.data(), &dm, sizeof dm);
    return true;
}

}  // namespace qv
