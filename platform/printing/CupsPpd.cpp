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

// Finds out what a queue offers by marking choices in its PPD and looking at what changes, and
// later marks a job's choices in the same way. ReadPpd fills the description and returns the
// mapping that MarkJob needs to turn DMDUP_* and DMCOLOR_* values into PPD choices. The marks live
// in the ppd_file_t itself, so they are shared state: the probes start from the defaults and go
// back to them, and marks made before ReadPpd or MarkJob are lost. The margins of papers are
// computed in pixels, so the resolution must be in the description before ReadPpd is called.
void PpdDeleter::operator()(ppd_file_t* p) const { ppdClose(p); }

namespace {

QString Utf8(const char* s) { return s == nullptr ? QString() : QString::fromUtf8(s); }

// A choice without a display text is shown by its keyword.
QString ChoiceText(const ppd_choice_t& c) { return Utf8(c.text[0] ? c.text : c.choice); }

// The longest side a sheet may have, in points: 32767 tenths of a millimetre.
constexpr double kMaxPoints = 32767 * 72.0 / 254.0;

// Callers pass lengths within +-kMaxPoints (SaneSize, Extent), which keeps both in range.
int32_t PointsToTenths(double points) {
    return static_cast<int32_t>(std::lround(points * 254.0 / 72.0));
}
// Negative margins count as zero, and the fraction of a pixel is dropped: 18 points at 600 dpi are
// 150 pixels.
int32_t PointsToPixels(double points, int32_t dpi) {
    return static_cast<int32_t>(std::max(0.0, points) * dpi / 72.0);
}

// At least a tenth of a millimetre, the smallest extent the block can give.
bool SaneLength(double points) {
    return std::isfinite(points) && points >= 72.0 / 254.0 && points <= kMaxPoints;
}

// A size a sheet can have, with its printable area on the sheet (a margin may be negative,
// which reads as none, but never wider than the sheet).
bool SaneSize(const ppd_size_t& s) {
    const double width = s.width, length = s.length;
    if (!SaneLength(width) || !SaneLength(length)) return false;
    const auto within = [](double v, double side) {
        return std::isfinite(v) && v >= -side && v <= 2 * side;
    };
    return within(s.left, width) && within(s.right, width) && within(s.bottom, length) &&
           within(s.top, length) && s.left <= s.right && s.bottom <= s.top;
}

// A custom-size range with finite bounds; a maximum past any sheet reads as that sheet's
// length (Extent).
bool SaneRange(const float min[2], const float max[2]) {
    for (int k = 0; k < 2; ++k) {
        if (!std::isfinite(max[k]) || !(min[k] >= 0 && min[k] <= max[k] && max[k] > 0))
            return false;
    }
    return true;
}

int32_t Extent(double points) { return PointsToTenths(std::min(points, kMaxPoints)); }

// Dropping everything but letters and digits lets different spellings meet: "Tray-1", "Tray 1" and
// "tray1" all become "tray1".
QString Lower(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c.isLetterOrNumber()) out += c.toLower();
    }
    return out;
}

// Every option of every group and subgroup in the file's order, with the group it is listed
// in and that group's top-level group. The groups are walked, not libcups' option iterator:
// any lookup by keyword moves that iterator, and a keyword listed in two groups then makes a
// walk through it cycle.
using OptionVisitor =
    std::function<void(const ppd_group_t& top, const ppd_group_t& own, ppd_option_t& option)>;

void ForEachOption(ppd_file_t* ppd, const OptionVisitor& visit) {
    std::function<void(const ppd_group_t&, ppd_group_t&)> walk = [&](const ppd_group_t& top,
                                                                     ppd_group_t& g) {
        for (int k = 0; k < g.num_options; ++k) visit(top, g, g.options[k]);
        for (int k = 0; k < g.num_subgroups; ++k) walk(top, g.subgroups[k]);
    };
    for (int k = 0; k < ppd->num_groups; ++k) walk(ppd->groups[k], ppd->groups[k]);
}

// Every option's marked choice.
std::map<QString, QString> Marked(ppd_file_t* ppd) {
    std::map<QString, QString> marked;
    ForEachOption(ppd, [&](const ppd_group_t&, const ppd_group_t&, ppd_option_t& o) {
        for (int c = 0; c < o.num_choices; ++c) {
            if (o.choices[c].marked) {
                marked.try_emplace(Utf8(o.keyword), Utf8(o.choices[c].choice));
                return;
            }
        }
    });
    return marked;
}

// The marked choices after cupsMarkOptions with one IPP attribute on the defaults.
std::map<QString, QString> MarkedWith(ppd_file_t* ppd, const char* name, const char* value) {
    // Starting from the defaults makes the result depend on this one attribute alone, so that two
    // results can be compared.
    ppdMarkDefaults(ppd);
    cups_option_t* options = nullptr;
    const int count = cupsAddOption(name, value, 0, &options);
    cupsMarkOptions(ppd, count, options);
    cupsFreeOptions(count, options);
    std::map<QString, QString> marked = Marked(ppd);
    // The choices were copied into strings above, so resetting the marks does not change the
    // result.
    ppdMarkDefaults(ppd);
    return marked;
}

// Options whose choice differs between two markings, with the choice of each.
std::vector<std::pair<QString, std::pair<QString, QString>>> Differences(
    const std::map<QString, QString>& a, const std::map<QString, QString>& b) {
    std::vector<std::pair<QString, std::pair<QString, QString>>> diff;
    for (const auto& [option, choice] : a) {
        auto it = b.find(option);
        // An option marked on one side only is no difference. The result follows the keyword order
        // of the map, and callers that take the first entry rely on that when several options
        // differ.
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
            // The option is recognised by its address in the group's array, not by comparing
            // keywords again.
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

// The patterns match anywhere in the text except "bw", which must start it. "Grayscale" and
// "Monochrome" both match.
const QRegularExpression kGrayLike(QStringLiteral("gr[ae]y|mono|black|^bw|b&w"),
                                   QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kColorLike(QStringLiteral("colou?r|rgb|cmy"),
                                    QRegularExpression::CaseInsensitiveOption);

// The keyword and the display text are both tried, since either one may be the telling one.
bool Like(const ppd_choice_t& c, const QRegularExpression& re) {
    return re.match(Utf8(c.choice)).hasMatch() || re.match(Utf8(c.text)).hasMatch();
}

// A vendor's colour option that CUPS does not map: a choice reads as grey, another as colour.
void GuessColorOption(ppd_file_t* ppd, PpdMapping& m) {
    ForEachOption(ppd, [&](const ppd_group_t&, const ppd_group_t&, ppd_option_t& o) {
        if (!m.colorOption.isEmpty() || o.ui != PPD_UI_PICKONE || Installable(ppd, o.keyword))
            return;
        const ppd_choice_t* gray = nullptr;
        const ppd_choice_t* color = nullptr;
        for (int c = 0; c < o.num_choices; ++c) {
            const ppd_choice_t& choice = o.choices[c];
            if (Like(choice, kGrayLike)) {
                if (gray == nullptr) gray = &choice;
            } else if (Like(choice, kColorLike)) {
                if (color == nullptr || std::strcmp(choice.choice, o.defchoice) == 0)
                    color = &choice;
            }
        }
        if (gray != nullptr && color != nullptr) {
            m.colorOption = Utf8(o.keyword);
            m.monoChoice = Utf8(gray->choice);
            m.colorChoice = Utf8(color->choice);
        }
    });
}

void ReadColor(ppd_file_t* ppd, PrinterDescription& desc, PpdMapping& m) {
    // If "monochrome" marks ColorModel as Gray and "color" marks it as RGB, then ColorModel is the
    // colour option, with Gray and RGB as its two choices. The order of the arguments decides
    // which is which.
    const auto diff = Differences(MarkedWith(ppd, "print-color-mode", "monochrome"),
                                  MarkedWith(ppd, "print-color-mode", "color"));
    if (!diff.empty()) {
        m.colorOption = diff.front().first;
        m.monoChoice = diff.front().second.first;
        m.colorChoice = diff.front().second.second;
    } else {
        GuessColorOption(ppd, m);
    }
    // Either sign is enough: the PPD's own colour flag, or an option that switches between grey
    // and colour. With the flag alone the mapping stays empty, and MarkJob then marks nothing for
    // colour.
    desc.ColorDevice = ppd->color_device != 0 || !m.colorOption.isEmpty();
    if (!desc.ColorDevice) return;
    desc.Fields |= DM_COLOR;
    desc.DefaultColor = DMCOLOR_COLOR;
    if (!m.colorOption.isEmpty()) {
        m.publicOptions.insert(m.colorOption);
        ppd_option_t* o = ppdFindOption(ppd, m.colorOption.toUtf8().constData());
        // Colour is the default unless the option's own default is exactly the grey choice.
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
    // Without a choice for short-edge binding that value has none: the job keeps the default.
    if (auto it = shortEdge.find(m.duplexOption); it != shortEdge.end())
        m.duplexChoices[DMDUP_HORIZONTAL] = it->second;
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

// A PPD gives the printable area as coordinates from the lower left corner, so the right and top
// margins are differences: width 612 with right 594 leaves 18 points. Less than half a point
// counts as none.
bool NoMargins(const ppd_size_t& s) {
    const double left = s.left, bottom = s.bottom, right = s.width - s.right,
                 top = s.length - s.top;
    return left < 0.5 && bottom < 0.5 && right < 0.5 && top < 0.5;
}

// The sizes that have margins, by their dimensions rounded to whole points, so that a twin of
// a size is found without walking all of them.
using MarginedSizes = std::multimap<std::pair<long, long>, const ppd_size_t*>;

MarginedSizes SizesWithMargins(ppd_file_t* ppd) {
    MarginedSizes sizes;
    for (int k = 0; k < ppd->num_sizes; ++k) {
        const ppd_size_t& t = ppd->sizes[k];
        if (SaneSize(t) && !NoMargins(t))
            sizes.insert({{std::lround(t.width), std::lround(t.length)}, &t});
    }
    return sizes;
}

// A borderless variant: named so, or a sheet without margins beside a twin that has them.
bool Borderless(const MarginedSizes& margined, const ppd_size_t& s) {
    const QString name = Utf8(s.name);
    if (name.contains(QStringLiteral(".Borderless"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral(".Fullbleed"), Qt::CaseInsensitive)) {
        return true;
    }
    if (!NoMargins(s)) return false;
    // A twin within a point on each side rounds to at most one away.
    const long w = std::lround(s.width), l = std::lround(s.length);
    for (long dw = -1; dw <= 1; ++dw) {
        for (long dl = -1; dl <= 1; ++dl) {
            const auto [first, last] = margined.equal_range({w + dw, l + dl});
            for (auto it = first; it != last; ++it) {
                const ppd_size_t& t = *it->second;
                if (std::abs(double{t.width} - double{s.width}) < 1 &&
                    std::abs(double{t.length} - double{s.length}) < 1)
                    return true;
            }
        }
    }
    return false;
}

// A PPD text that is only a keyword ("Env10", "ISOB5", "148.52x209.9mm"), not a name.
bool KeywordLike(const QString& text) {
    // The three patterns are a digit, a small letter followed by a capital, and three or more
    // capitals at the start. "A4" is therefore like a keyword, while "Letter" is not.
    static const QRegularExpression re(QStringLiteral("\\d|[a-z][A-Z]|^[A-Z]{3,}"));
    return text.isEmpty() || re.match(text).hasMatch();
}

// A name for a size whose PPD text is only its keyword.
QString SizeName(const ppd_size_t& s, const QString& text, const DescribedPaper& standard) {
    // A text that differs from the keyword is kept as it is, and so is one like "Letter" that
    // equals it but reads as a name. Otherwise the standard name is used, and failing that the
    // measurements: 283 by 420 points give "99.8 x 148.2 mm".
    if (!text.isEmpty() && (text != Utf8(s.name) || !KeywordLike(text))) return text;
    if (!standard.Name.isEmpty()) return standard.Name;
    return QStringLiteral("%1 x %2 mm")
        .arg(double{s.width} * 25.4 / 72.0, 0, 'f', 1)
        .arg(double{s.length} * 25.4 / 72.0, 0, 'f', 1);
}

void ReadPapers(ppd_file_t* ppd, PrinterDescription& desc) {
    ppd_option_t* pageSize = ppdFindOption(ppd, "PageSize");
    std::set<uint16_t> taken;
    const MarginedSizes margined = SizesWithMargins(ppd);
    for (int k = 0; k < ppd->num_sizes; ++k) {
        const ppd_size_t& s = ppd->sizes[k];
        // A size no sheet can have is left out rather than listed with a made-up extent.
        if (std::strcmp(s.name, "Custom") == 0 || !SaneSize(s)) continue;
        DescribedPaper p;
        p.Keyword = Utf8(s.name);
        p.Width = PointsToTenths(s.width);
        p.Height = PointsToTenths(s.length);
        const bool borderless = Borderless(margined, s);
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
    if (ppd->variable_sizes && SaneRange(ppd->custom_min, ppd->custom_max)) {
        desc.Fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        desc.MinExtentWidth = std::max(1, Extent(ppd->custom_min[0]));
        desc.MinExtentHeight = std::max(1, Extent(ppd->custom_min[1]));
        desc.MaxExtentWidth = Extent(ppd->custom_max[0]);
        desc.MaxExtentHeight = Extent(ppd->custom_max[1]);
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
        // The keyword is tried first and the display name second, so a tray with a vendor's
        // keyword but the text "Tray 2" still gets its standard number.
        if (b.Number == 0) b.Number = static_cast<uint16_t>(StandardBinNumber(b.Name));
        // Numbers must be unique within the queue. "Upper" and "Tray1" both map to DMBIN_UPPER, so
        // the first keeps it and the second gets a number above DMBIN_USER.
        if (b.Number == 0 || numbers.count(b.Number) != 0) b.Number = nextUserBin++;
        numbers.insert(b.Number);
        desc.Bins.push_back(b);
        // A default tray that is not installed was skipped above, and then DefaultBin keeps the
        // value it had.
        if (std::strcmp(choice.choice, slot->defchoice) == 0)
            desc.DefaultBin = static_cast<int16_t>(b.Number);
    }
    UniqueBinNames(desc.Bins);
    if (!desc.Bins.empty()) desc.Fields |= DM_DEFAULTSOURCE;
}

// A name already given to an earlier entry gets the entry's keyword added, and a number when
// that is taken too (a keyword can repeat, or another entry be named so).
template <typename Entry>
void UniqueNames(std::vector<Entry>& entries) {
    std::set<QString> seen;
    for (Entry& e : entries) {
        if (seen.count(e.Name) != 0) e.Name += QStringLiteral(" (%1)").arg(e.Keyword);
        const QString named = e.Name;
        for (int n = 2; seen.count(e.Name) != 0; ++n)
            e.Name = QStringLiteral("%1 %2").arg(named).arg(n);
        seen.insert(e.Name);
    }
}

}  // namespace

void NumberAndNamePapers(std::vector<DescribedPaper>& papers, std::set<uint16_t>& taken) {
    constexpr size_t kFirst = 257, kCount = 30000;
    std::vector<bool> used(kCount, false);
    for (uint16_t n : taken) {
        if (n >= kFirst && n < kFirst + kCount) used[static_cast<size_t>(n - kFirst)] = true;
    }
    auto free = static_cast<size_t>(std::count(used.begin(), used.end(), false));
    for (DescribedPaper& p : papers) {
        if (p.Number != 0) continue;
        if (free == 0) break;  // every number is taken: the rest stay unnumbered
        const QByteArray bytes = p.Keyword.toUtf8();
        size_t k = qChecksum(QByteArrayView(bytes)) % kCount;
        while (used[k]) k = (k + 1) % kCount;
        used[k] = true;
        --free;
        p.Number = static_cast<uint16_t>(kFirst + k);
        taken.insert(p.Number);
    }
    // A paper without a number cannot be chosen.
    std::erase_if(papers, [](const DescribedPaper& p) { return p.Number == 0; });
    UniqueNames(papers);
}

void UniqueBinNames(std::vector<DescribedBin>& bins) { UniqueNames(bins); }

int16_t StandardBinNumber(const QString& keyword) {
    // Keys must be written as Lower leaves them, in small letters and digits without separators,
    // or they are never found.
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
    // These are public on each queue, whatever the probes find; the duplex and colour options are
    // added as they are discovered.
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
    std::set<QString> listed;  // a keyword listed in a second group is the same option
    ForEachOption(ppd, [&](const ppd_group_t& top, const ppd_group_t& own, ppd_option_t& o) {
        const QString keyword = Utf8(o.keyword);
        if (publicOptions.count(keyword) != 0 || !listed.insert(keyword).second) return;
        DriverOption option;
        option.Group = Utf8(top.text[0] ? top.text : top.name);
        option.Keyword = keyword;
        option.Text = Utf8(o.text[0] ? o.text : o.keyword);
        option.Default = Utf8(o.defchoice);
        option.Current = option.Default;
        option.ReadOnly = std::strcmp(own.name, "InstallableOptions") == 0;
        for (int c = 0; c < o.num_choices; ++c) {
            option.Choices.push_back({Utf8(o.choices[c].choice), ChoiceText(o.choices[c])});
        }
        options.push_back(std::move(option));
    });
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
        // An empty name or choice leaves the PPD's default marked. This covers both a field the
        // block does not set and an option the mapping does not have.
        if (option.isEmpty() || choice.isEmpty()) return;
        // Its count of conflicts is not needed: they are resolved once everything is marked.
        ppdMarkOption(ppd, option.toUtf8().constData(), choice.toUtf8().constData());
    };
    for (const auto& [option, choice] : privateOptions) {
        // A job may not change what the queue says is installed, so such entries are passed over.
        if (!Installable(ppd, option.toUtf8().constData())) mark(option, choice);
    }
    // The block's own fields last, so that they win where a private option disagrees.
    mark(QStringLiteral("InputSlot"), choices.inputSlot);
    mark(QStringLiteral("Resolution"), choices.resolution);
    if (choices.duplex != 0) {
        auto it = mapping.duplexChoices.find(choices.duplex);
        // A duplex value without a choice in the mapping is ignored and the earlier marking
        // stands.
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
            // The resolved options are marked on top of the present ones, so choices without a
            // conflict stay as they were.
            cupsMarkOptions(ppd, count, resolved);
        }
        // Reached in both cases; the list began as null with a count of 0, so there is nothing to
        // free if none was made.
        cupsFreeOptions(count, resolved);
    }
    std::vector<std::pair<QString, QString>> options;
    // Marked also returns the defaults nobody changed, so the job states its full setup.
    // PageRegion is left out because PageSize already names the sheet.
    for (const auto& [option, choice] : Marked(ppd)) {
        if (option == QStringLiteral("PageRegion") || Installable(ppd, option.toUtf8().constData()))
            continue;
        // A custom size is marked as "Custom"; the job names its dimensions.
        const bool custom = option == QStringLiteral("PageSize") &&
                            choice == QStringLiteral("Custom") &&
                            choices.pageSize.startsWith(QStringLiteral("Custom."));
        // For a page size of "Custom.100x150mm" the PPD holds just "Custom", which would lose the
        // measurements, so the original text is sent.
        options.push_back({option, custom ? choices.pageSize : choice});
    }
    return options;
}

}  // namespace qv::cups
