// Papers, bins and options of a CUPS queue from its PPD, and the marking of a job's choices.
#include "platform/printing/CupsPpd_p.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

// The PPD interface is deprecated in libcups, but a PPD queue's filters mark their options
// through it, so the job's options are marked the same way here.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace qv::cups {

void PpdDeleter::operator()(ppd_file_t* p) const { ppdClose(p); }

namespace {

QString Utf8(const char* s) { return s == nullptr ? QString() : QString::fromUtf8(s); }

QString ChoiceText(const ppd_choice_t& c) { return Utf8(c.text[0] ? c.text : c.choice); }

int32_t PointsToTenths(double points) {
    return static_cast<int32_t>(std::lround(points * 254.0 / 72.0));
}
int32_t PointsToPixels(double points, int32_t dpi) {
    return static_cast<int32_t>(std::max(0.0, points) * dpi / 72.0);
}

QString Lower(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c.isLetterOrNumber()) out += c.toLower();
    }
    return out;
}

// Every option's marked choice.
std::map<QString, QString> Marked(ppd_file_t* ppd) {
    std::map<QString, QString> marked;
    for (ppd_option_t* o = ppdFirstOption(ppd); o != nullptr; o = ppdNextOption(ppd)) {
        if (ppd_choice_t* c = ppdFindMarkedChoice(ppd, o->keyword)) {
            marked[Utf8(o->keyword)] = Utf8(c->choice);
        }
    }
    return marked;
}

// The marked choices after cupsMarkOptions with one IPP attribute on the defaults.
std::map<QString, QString> MarkedWith(ppd_file_t* ppd, const char* name, const char* value) {
    ppdMarkDefaults(ppd);
    cups_option_t* options = nullptr;
    const int count = cupsAddOption(name, value, 0, &options);
    cupsMarkOptions(ppd, count, options);
    cupsFreeOptions(count, options);
    std::map<QString, QString> marked = Marked(ppd);
    ppdMarkDefaults(ppd);
    return marked;
}

// Options whose choice differs between two markings, with the choice of each.
std::vector<std::pair<QString, std::pair<QString, QString>>> Differences(
    const std::map<QString, QString>& a, const std::map<QString, QString>& b) {
    std::vector<std::pair<QString, std::pair<QString, QString>>> diff;
    for (const auto& [option, choice] : a) {
        auto it = b.find(option);
        if (it != b.end() && it->second != choice) diff.push_back({option, {choice, it->second}});
    }
    return diff;
}

// An option of the PPD's InstallableOptions group: what the queue has set up.
bool Installable(ppd_file_t* ppd, const char* keyword) {
    const ppd_option_t* o = ppdFindOption(ppd, keyword);
    if (o == nullptr) return false;
    for (int g = 0; g < ppd->num_groups; ++g) {
        const ppd_group_t& group = ppd->groups[g];
        if (std::strcmp(group.name, "InstallableOptions") != 0) continue;
        for (int k = 0; k < group.num_options; ++k) {
            if (&group.options[k] == o) return true;
        }
    }
    return false;
}

// Whether a choice can be had with the options the queue has installed. A constraint against
// another choice (a paper, say) does not take it away: such a conflict is resolved when the
// choice is made.
bool Available(ppd_file_t* ppd, const char* option, const char* choice) {
    ppdMarkDefaults(ppd);
    return ppdInstallableConflict(ppd, option, choice) == 0;
}

const QRegularExpression kGrayLike(QStringLiteral("gr[ae]y|mono|black|^bw|b&w"),
                                   QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kColorLike(QStringLiteral("colou?r|rgb|cmy"),
                                    QRegularExpression::CaseInsensitiveOption);

bool Like(const ppd_choice_t& c, const QRegularExpression& re) {
    return re.match(Utf8(c.choice)).hasMatch() || re.match(Utf8(c.text)).hasMatch();
}

// A vendor's colour option that CUPS does not map: a choice reads as grey, another as colour.
void GuessColorOption(ppd_file_t* ppd, PpdMapping& m) {
    for (ppd_option_t* o = ppdFirstOption(ppd); o != nullptr; o = ppdNextOption(ppd)) {
        if (o->ui != PPD_UI_PICKONE || Installable(ppd, o->keyword)) continue;
        const ppd_choice_t* gray = nullptr;
        const ppd_choice_t* color = nullptr;
        for (int c = 0; c < o->num_choices; ++c) {
            const ppd_choice_t& choice = o->choices[c];
            if (Like(choice, kGrayLike)) {
                if (gray == nullptr) gray = &choice;
            } else if (Like(choice, kColorLike)) {
                if (color == nullptr || std::strcmp(choice.choice, o->defchoice) == 0)
                    color = &choice;
            }
        }
        if (gray != nullptr && color != nullptr) {
            m.colorOption = Utf8(o->keyword);
            m.monoChoice = Utf8(gray->choice);
            m.colorChoice = Utf8(color->choice);
            return;
        }
    }
}

void ReadColor(ppd_file_t* ppd, PrinterDescription& desc, PpdMapping& m) {
    const auto diff = Differences(MarkedWith(ppd, "print-color-mode", "monochrome"),
                                  MarkedWith(ppd, "print-color-mode", "color"));
    if (!diff.empty()) {
        m.colorOption = diff.front().first;
        m.monoChoice = diff.front().second.first;
        m.colorChoice = diff.front().second.second;
    } else {
        GuessColorOption(ppd, m);
    }
    desc.ColorDevice = ppd->color_device != 0 || !m.colorOption.isEmpty();
    if (!desc.ColorDevice) return;
    desc.Fields |= DM_COLOR;
    desc.DefaultColor = DMCOLOR_COLOR;
    if (!m.colorOption.isEmpty()) {
        m.publicOptions.insert(m.colorOption);
        ppd_option_t* o = ppdFindOption(ppd, m.colorOption.toUtf8().constData());
        if (o != nullptr && Utf8(o->defchoice) == m.monoChoice)
            desc.DefaultColor = DMCOLOR_MONOCHROME;
    }
}

void ReadDuplex(ppd_file_t* ppd, PrinterDescription& desc, PpdMapping& m) {
    const std::map<QString, QString> one = MarkedWith(ppd, "sides", "one-sided");
    const std::map<QString, QString> longEdge = MarkedWith(ppd, "sides", "two-sided-long-edge");
    const std::map<QString, QString> shortEdge = MarkedWith(ppd, "sides", "two-sided-short-edge");
    const auto diff = Differences(one, longEdge);
    if (diff.empty()) return;
    m.duplexOption = diff.front().first;
    m.publicOptions.insert(m.duplexOption);
    m.duplexChoices[DMDUP_SIMPLEX] = one.at(m.duplexOption);
    m.duplexChoices[DMDUP_VERTICAL] = longEdge.at(m.duplexOption);
    m.duplexChoices[DMDUP_HORIZONTAL] = shortEdge.at(m.duplexOption);
    const QByteArray option = m.duplexOption.toUtf8();
    desc.DuplexDevice =
        Available(ppd, option.constData(), m.duplexChoices[DMDUP_VERTICAL].toUtf8().constData());
    if (!desc.DuplexDevice) return;
    desc.Fields |= DM_DUPLEX;
    ppd_option_t* o = ppdFindOption(ppd, option.constData());
    const QString def = o != nullptr ? Utf8(o->defchoice) : QString();
    desc.DefaultDuplex = DMDUP_SIMPLEX;
    for (const auto& [value, choice] : m.duplexChoices) {
        if (choice == def && value != DMDUP_SIMPLEX) desc.DefaultDuplex = value;
    }
}

bool NoMargins(const ppd_size_t& s) {
    const double left = s.left, bottom = s.bottom, right = s.width - s.right,
                 top = s.length - s.top;
    return left < 0.5 && bottom < 0.5 && right < 0.5 && top < 0.5;
}

// A borderless variant: named so, or a sheet without margins beside a twin that has them.
bool Borderless(ppd_file_t* ppd, const ppd_size_t& s) {
    const QString name = Utf8(s.name);
    if (name.contains(QStringLiteral(".Borderless"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral(".Fullbleed"), Qt::CaseInsensitive)) {
        return true;
    }
    if (!NoMargins(s)) return false;
    for (int k = 0; k < ppd->num_sizes; ++k) {
        const ppd_size_t& t = ppd->sizes[k];
        if (&t != &s && std::abs(double{t.width} - double{s.width}) < 1 &&
            std::abs(double{t.length} - double{s.length}) < 1 && !NoMargins(t)) {
            return true;
        }
    }
    return false;
}

// A PPD text that is only a keyword ("Env10", "ISOB5", "148.52x209.9mm"), not a name.
bool KeywordLike(const QString& text) {
    static const QRegularExpression re(QStringLiteral("\\d|[a-z][A-Z]|^[A-Z]{3,}"));
    return text.isEmpty() || re.match(text).hasMatch();
}

// A name for a size whose PPD text is only its keyword.
QString SizeName(const ppd_size_t& s, const QString& text, const DescribedPaper& standard) {
    if (!text.isEmpty() && (text != Utf8(s.name) || !KeywordLike(text))) return text;
    if (!standard.Name.isEmpty()) return standard.Name;
    return QStringLiteral("%1 x %2 mm")
        .arg(double{s.width} * 25.4 / 72.0, 0, 'f', 1)
        .arg(double{s.length} * 25.4 / 72.0, 0, 'f', 1);
}

void ReadPapers(ppd_file_t* ppd, PrinterDescription& desc) {
    ppd_option_t* pageSize = ppdFindOption(ppd, "PageSize");
    std::set<uint16_t> taken;
    for (int k = 0; k < ppd->num_sizes; ++k) {
        const ppd_size_t& s = ppd->sizes[k];
        if (std::strcmp(s.name, "Custom") == 0) continue;
        DescribedPaper p;
        p.Keyword = Utf8(s.name);
        p.Width = PointsToTenths(s.width);
        p.Height = PointsToTenths(s.length);
        const bool borderless = Borderless(ppd, s);
        p.Margins = borderless ? PrinterMargins{}
                               : PrinterMargins{PointsToPixels(s.left, desc.XResolution),
                                                PointsToPixels(s.length - s.top, desc.YResolution),
                                                PointsToPixels(s.width - s.right, desc.XResolution),
                                                PointsToPixels(s.bottom, desc.YResolution)};
        const DescribedPaper standard = StandardPaperForSize(p.Width, p.Height);
        const ppd_choice_t* choice = pageSize ? ppdFindChoice(pageSize, s.name) : nullptr;
        p.Name = SizeName(s, choice ? ChoiceText(*choice) : QString(), standard);
        if (borderless && !p.Name.contains(QStringLiteral("Borderless"), Qt::CaseInsensitive)) {
            p.Name += QStringLiteral(" (Borderless)");
        }
        if (!borderless && standard.Number != 0 && taken.count(standard.Number) == 0) {
            p.Number = standard.Number;
            taken.insert(p.Number);
        }
        desc.Papers.push_back(p);
    }
    NumberAndNamePapers(desc.Papers, taken);
    if (!desc.Papers.empty()) desc.Fields |= DM_PAPERSIZE;
    if (ppd_option_t* o = pageSize) {
        for (const DescribedPaper& p : desc.Papers) {
            if (p.Keyword == Utf8(o->defchoice)) desc.DefaultPaper = static_cast<int16_t>(p.Number);
        }
    }
    // Custom sizes only within the range the PPD declares.
    if (ppd->variable_sizes && ppd->custom_max[0] > 0 && ppd->custom_max[1] > 0) {
        desc.Fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        desc.MinExtentWidth = std::max(1, PointsToTenths(ppd->custom_min[0]));
        desc.MinExtentHeight = std::max(1, PointsToTenths(ppd->custom_min[1]));
        desc.MaxExtentWidth = std::min(32767, PointsToTenths(ppd->custom_max[0]));
        desc.MaxExtentHeight = std::min(32767, PointsToTenths(ppd->custom_max[1]));
    }
}

void ReadBins(ppd_file_t* ppd, PrinterDescription& desc) {
    ppd_option_t* slot = ppdFindOption(ppd, "InputSlot");
    if (slot == nullptr) return;
    std::set<uint16_t> numbers;
    uint16_t nextUserBin = static_cast<uint16_t>(DMBIN_USER + 1);
    for (int c = 0; c < slot->num_choices; ++c) {
        const ppd_choice_t& choice = slot->choices[c];
        if (!Available(ppd, "InputSlot", choice.choice)) continue;  // a tray not installed
        DescribedBin b;
        b.Keyword = Utf8(choice.choice);
        b.Name = ChoiceText(choice);
        b.Number = static_cast<uint16_t>(StandardBinNumber(b.Keyword));
        if (b.Number == 0) b.Number = static_cast<uint16_t>(StandardBinNumber(b.Name));
        if (b.Number == 0 || numbers.count(b.Number) != 0) b.Number = nextUserBin++;
        numbers.insert(b.Number);
        desc.Bins.push_back(b);
        if (std::strcmp(choice.choice, slot->defchoice) == 0)
            desc.DefaultBin = static_cast<int16_t>(b.Number);
    }
    UniqueBinNames(desc.Bins);
    if (!desc.Bins.empty()) desc.Fields |= DM_DEFAULTSOURCE;
}

// A name already given to an earlier entry gets the entry's keyword added.
template <typename Entry>
void UniqueNames(std::vector<Entry>& entries) {
    std::set<QString> seen;
    for (Entry& e : entries) {
        if (seen.count(e.Name) != 0) e.Name += QStringLiteral(" (%1)").arg(e.Keyword);
        seen.insert(e.Name);
    }
}

}  // namespace

void NumberAndNamePapers(std::vector<DescribedPaper>& papers, std::set<uint16_t>& taken) {
    for (DescribedPaper& p : papers) {
        if (p.Number != 0) continue;
        const QByteArray bytes = p.Keyword.toUtf8();
        auto n = static_cast<uint16_t>(257 + qChecksum(QByteArrayView(bytes)) % 30000);
        while (taken.count(n) != 0) n = static_cast<uint16_t>(n == 30256 ? 257 : n + 1);
        p.Number = n;
        taken.insert(n);
    }
    UniqueNames(papers);
}

void UniqueBinNames(std::vector<DescribedBin>& bins) { UniqueNames(bins); }

int16_t StandardBinNumber(const QString& keyword) {
    static const QHash<QString, int16_t> known{
        {"auto", DMBIN_AUTO},         {"autoselect", DMBIN_AUTO},
        {"automatic", DMBIN_AUTO},    {"manual", DMBIN_MANUAL},
        {"manualfeed", DMBIN_MANUAL}, {"bypasstray", DMBIN_MANUAL},
        {"envelope", DMBIN_ENVELOPE}, {"tractor", DMBIN_TRACTOR},
        {"upper", DMBIN_UPPER},       {"tray1", DMBIN_UPPER},
        {"top", DMBIN_UPPER},         {"main", DMBIN_UPPER},
        {"lower", DMBIN_LOWER},       {"tray2", DMBIN_LOWER},
        {"bottom", DMBIN_LOWER},      {"middle", DMBIN_MIDDLE},
        {"tray3", DMBIN_MIDDLE},      {"largecapacity", DMBIN_LARGECAPACITY},
        {"cassette", DMBIN_CASSETTE},
    };
    return known.value(Lower(keyword), 0);
}

PpdMapping ReadPpd(ppd_file_t* ppd, PrinterDescription& desc) {
    PpdMapping m;
    m.publicOptions = {QStringLiteral("PageSize"), QStringLiteral("PageRegion"),
                       QStringLiteral("InputSlot"), QStringLiteral("Resolution")};
    ReadPapers(ppd, desc);
    ReadBins(ppd, desc);
    ReadDuplex(ppd, desc, m);
    ReadColor(ppd, desc, m);
    ppdMarkDefaults(ppd);
    return m;
}

std::vector<DriverOption> PpdOptions(ppd_file_t* ppd, const std::set<QString>& publicOptions) {
    std::vector<DriverOption> options;
    std::function<void(ppd_group_t*, const QString&)> walk = [&](ppd_group_t* g,
                                                                 const QString& parent) {
        const QString group = parent.isEmpty() ? Utf8(g->text[0] ? g->text : g->name) : parent;
        const bool installable = std::strcmp(g->name, "InstallableOptions") == 0;
        for (int k = 0; k < g->num_options; ++k) {
            const ppd_option_t& o = g->options[k];
            const QString keyword = Utf8(o.keyword);
            if (publicOptions.count(keyword) != 0) continue;
            DriverOption option;
            option.Group = group;
            option.Keyword = keyword;
            option.Text = Utf8(o.text[0] ? o.text : o.keyword);
            option.Default = Utf8(o.defchoice);
            option.Current = option.Default;
            option.ReadOnly = installable;
            for (int c = 0; c < o.num_choices; ++c) {
                option.Choices.push_back({Utf8(o.choices[c].choice), ChoiceText(o.choices[c])});
            }
            options.push_back(std::move(option));
        }
        for (int k = 0; k < g->num_subgroups; ++k) walk(&g->subgroups[k], group);
    };
    for (int k = 0; k < ppd->num_groups; ++k) walk(&ppd->groups[k], {});
    return options;
}

std::pair<QString, QString> ResolveSizeAndSlot(ppd_file_t* ppd, const QString& pageSize,
                                               const QString& inputSlot, const char* chosen) {
    const QByteArray size = pageSize.toUtf8(), slot = inputSlot.toUtf8();
    ppdMarkDefaults(ppd);
    ppdMarkOption(ppd, "PageSize", size.constData());
    ppdMarkOption(ppd, "InputSlot", slot.constData());
    std::pair<QString, QString> result{pageSize, inputSlot};
    if (ppdConflicts(ppd) > 0) {
        cups_option_t* options = nullptr;
        int count = cupsAddOption("PageSize", size.constData(), 0, &options);
        count = cupsAddOption("InputSlot", slot.constData(), count, &options);
        const bool sizeChosen = std::strcmp(chosen, "PageSize") == 0;
        if (cupsResolveConflicts(ppd, chosen, sizeChosen ? size.constData() : slot.constData(),
                                 &count, &options) != 0) {
            result = {Utf8(cupsGetOption("PageSize", count, options)),
                      Utf8(cupsGetOption("InputSlot", count, options))};
            if (result.first.isEmpty()) result.first = pageSize;
            if (result.second.isEmpty()) result.second = inputSlot;
        }
        cupsFreeOptions(count, options);
    }
    ppdMarkDefaults(ppd);
    return result;
}

std::vector<std::pair<QString, QString>> MarkJob(ppd_file_t* ppd, const PpdMapping& mapping,
                                                 const PpdChoices& choices,
                                                 const std::map<QString, QString>& privateOptions) {
    ppdMarkDefaults(ppd);
    auto mark = [&](const QString& option, const QString& choice) {
        if (option.isEmpty() || choice.isEmpty()) return;
        // Its count of conflicts is not needed: they are resolved once everything is marked.
        ppdMarkOption(ppd, option.toUtf8().constData(), choice.toUtf8().constData());
    };
    for (const auto& [option, choice] : privateOptions) {
        if (!Installable(ppd, option.toUtf8().constData())) mark(option, choice);
    }
    // The block's own fields last, so that they win where a private option disagrees.
    mark(QStringLiteral("InputSlot"), choices.inputSlot);
    mark(QStringLiteral("Resolution"), choices.resolution);
    if (choices.duplex != 0) {
        auto it = mapping.duplexChoices.find(choices.duplex);
        if (it != mapping.duplexChoices.end()) mark(mapping.duplexOption, it->second);
    }
    if (choices.color != 0) {
        mark(mapping.colorOption,
             choices.color == DMCOLOR_COLOR ? mapping.colorChoice : mapping.monoChoice);
    }
    mark(QStringLiteral("PageSize"), choices.pageSize);
    if (ppdConflicts(ppd) > 0) {
        // The paper is what the document was laid out for: other options give way to it.
        cups_option_t* resolved = nullptr;
        int count = 0;
        const QByteArray size = choices.pageSize.toUtf8();
        // Conflicts that cannot be resolved are left to the queue's filters, as lp leaves them.
        if (cupsResolveConflicts(ppd, "PageSize", size.constData(), &count, &resolved) != 0) {
            cupsMarkOptions(ppd, count, resolved);
        }
        cupsFreeOptions(count, resolved);
    }
    std::vector<std::pair<QString, QString>> options;
    for (const auto& [option, choice] : Marked(ppd)) {
        if (option == QStringLiteral("PageRegion") || Installable(ppd, option.toUtf8().constData()))
            continue;
        // A custom size is marked as "Custom"; the job names its dimensions.
        const bool custom = option == QStringLiteral("PageSize") &&
                            choice == QStringLiteral("Custom") &&
                            choices.pageSize.startsWith(QStringLiteral("Custom."));
        options.push_back({option, custom ? choices.pageSize : choice});
    }
    return options;
}

}  // namespace qv::cups
