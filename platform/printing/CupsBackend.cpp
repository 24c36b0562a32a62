// The CUPS backend: the queues of the server in use, their papers, bins and options; PDF jobs.

#include "platform/printing/CupsBackend_p.h"

#include "platform/core/Exception.h"
#include "platform/printing/CupsMedia_p.h"
#include "platform/printing/CupsPpdTranslation_p.h"
#include "platform/printing/CupsPpd_p.h"
#include "platform/printing/DriverModel_p.h"
#include "platform/printing/FormsFile_p.h"
#include "platform/printing/Spooler_p.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>

// The PPD interface is deprecated in libcups but it is the only way to read the names a queue's
// driver gives its papers and sources; it is used for nothing else.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace qv {
namespace {

// Bytes of driver data behind the public DEVMODEW. Load reports this size for each queue, and
// Submit ignores a private part of any other length.
constexpr uint16_t kPrivateSize = 1024;
constexpr char kPrivateMagic[4] = {'Q', 'V', 'C', '1'};
// Four magic bytes and a two-byte length, low byte first; a part of 1024 bytes thus has 1018 left
// for the option text.
constexpr std::size_t kPrivateHeader = 6;

// IPP attributes that the public part of the block carries; the private part keeps the others.
const std::set<QString> kPublicIppOptions{"media",
                                          "media-col",
                                          "media-source",
                                          "sides",
                                          "copies",
                                          "print-color-mode",
                                          "multiple-document-handling",
                                          "orientation-requested",
                                          "printer-resolution",
                                          "job-name"};

// cupsFreeDests needs the length of the array, so the deleter carries it.
struct DestsDeleter {
    int count;
    void operator()(cups_dest_t* d) const { cupsFreeDests(count, d); }
};
struct DestDeleter {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoDeleter>;
using cups::PpdPtr;

// Many libcups lookups answer null for "not there"; that becomes an empty string here, which the
// callers test for.
QString Utf8(const char* s) { return s == nullptr ? QString() : QString::fromUtf8(s); }

// Builds the name that NamedDest takes apart again, so the two must agree on the separator.
QString DestName(const cups_dest_t& d) {
    QString name = Utf8(d.name);
    if (d.instance != nullptr) name += u'/' + Utf8(d.instance);
    return name;
}

// The destination of a printer name "queue" or "queue/instance".
DestPtr NamedDest(const QString& name) {
    // "office/draft" gives the queue "office" and the instance "draft"; plain "office" gives an
    // empty instance, which has to be passed as null.
    const QByteArray queue = name.section(u'/', 0, 0).toUtf8();
    const QByteArray instance = name.section(u'/', 1).toUtf8();
    return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                    instance.isEmpty() ? nullptr : instance.constData()));
}

// An attribute the queue does not report gives an empty list, and values that are not strings are
// left out, so callers can test with contains() alone.
QStringList SupportedValues(cups_dest_t* dest, cups_dinfo_t* info, const char* attribute) {
    QStringList values;
    ipp_attribute_t* attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, attribute);
    for (int i = 0; attr != nullptr && i < ippGetCount(attr); ++i) {
        if (const char* s = ippGetString(attr, i, nullptr)) values << Utf8(s);
    }
    return values;
}

// An option saved with the destination itself wins over the default that the printer reports.
// Empty when neither exists.
QString DefaultValue(cups_dest_t* dest, cups_dinfo_t* info, const char* attribute) {
    if (const char* own = cupsGetOption(attribute, dest->num_options, dest->options)) {
        return Utf8(own);
    }
    ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, attribute);
    if (attr == nullptr) return {};
    char buffer[256] = "";
    ippAttributeString(attr, buffer, sizeof buffer);
    return Utf8(buffer);
}

// The queue's PPD from the server, when it has one.
PpdPtr FetchPpd(const char* queue) {
    // An empty path makes libcups create a temporary file and put its name here.
    char path[1024] = "";
    time_t modified = 0;
    if (cupsGetPPD3(CUPS_HTTP_DEFAULT, queue, &modified, path, sizeof path) != HTTP_STATUS_OK) {
        return nullptr;
    }
    // The PPD is parsed into memory at this point, so the file can go before the PPD is used.
    PpdPtr ppd(ppdOpenFile(path));
    unlink(path);  // a temporary copy: a failed removal leaves a file, nothing worse
    return ppd;
}

// Everything Load learnt about one queue. It holds its own copies of all strings, because the
// libcups destination and info they came from are freed when Load returns.
struct QueueInfo {
    PrinterDescription description;
    PpdPtr ppd;  // none: a driverless queue, driven by IPP attributes
    cups::PpdMapping mapping;
    // The driver's own options; the editable ones travel in the private part.
    std::vector<DriverOption> options;
    QStringList jobAttributes;  // job-creation-attributes-supported

    // The pointer leads into options and is good only while that vector is unchanged.
    const DriverOption* Option(const QString& keyword) const {
        for (const DriverOption& o : options) {
            if (o.Keyword == keyword) return &o;
        }
        return nullptr;
    }
    // A value the private part may carry for keyword.
    bool Accepts(const QString& keyword, const QString& value) const {
        // A driver option takes only its listed choices, and none when read-only. Any other
        // keyword must be a job attribute the queue supports; its value is not checked. Public
        // attributes such as "sides" are refused even when supported, because Submit sets them
        // from the DEVMODEW.
        if (const DriverOption* o = Option(keyword)) {
            return !o->ReadOnly &&
                   std::any_of(o->Choices.begin(), o->Choices.end(),
                               [&](const DriverChoice& c) { return c.Keyword == value; });
        }
        return kPublicIppOptions.count(keyword) == 0 && jobAttributes.contains(keyword);
    }
    // Read-only options are left out: Accepts would refuse them, so they have no place in the
    // private part.
    QMap<QString, QString> Defaults() const {
        QMap<QString, QString> values;
        for (const DriverOption& o : options) {
            if (!o.ReadOnly) values.insert(o.Keyword, o.Default);
        }
        return values;
    }
};

// Resolution first: margins are kept in device pixels.
void ReadResolutions(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i) {
    if (ipp_attribute_t* res = cupsFindDestDefault(CUPS_HTTP_DEFAULT, d, i, "printer-resolution")) {
        ipp_res_t units;
        int y = 0;
        const int x = ippGetResolution(res, 0, &y, &units);
        if (x > 0 && y > 0) {
            // Dots per centimetre become dots per inch in whole numbers: 118 per cm is 118 * 254 /
            // 100 = 299. When the queue gives no usable default, the description keeps the values
            // it started with.
            const bool perCm = units == IPP_RES_PER_CM;
            desc.XResolution = perCm ? x * 254 / 100 : x;
            desc.YResolution = perCm ? y * 254 / 100 : y;
        }
    }
    if (ipp_attribute_t* res =
            cupsFindDestSupported(CUPS_HTTP_DEFAULT, d, i, "printer-resolution")) {
        for (int k = 0; k < ippGetCount(res); ++k) {
            ipp_res_t units;
            int y = 0;
            const int x = ippGetResolution(res, k, &y, &units);
            if (x > 0 && y > 0 && units == IPP_RES_PER_INCH) desc.Resolutions.push_back({x, y});
        }
        // A single resolution is no choice, so the fields are announced only from two on. Submit
        // asks for a resolution only when DM_PRINTQUALITY is set here.
        if (desc.Resolutions.size() > 1) desc.Fields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    }
}

// A driverless queue's papers: its media with their margins, borderless ones as papers of
// their own, named as CUPS localises them.
void ReadMedia(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i) {
    // Paper numbers already given out; each standard number may go to one paper only.
    std::set<uint16_t> taken;
    const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, d, i, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int k = 0; k < count; ++k) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, d, i, k, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;  // a size the server cannot describe is not offered
        DescribedPaper p;
        p.Keyword = Utf8(size.media);
        // CUPS measures in hundredths of a millimetre, the description in tenths. Adding 5 rounds
        // to the nearest: 10477 becomes 1048.
        p.Width = (size.width + 5) / 10;
        p.Height = (size.length + 5) / 10;
        // Hundredths of a millimetre to device pixels, cut to whole ones: 423 at 600 dpi is 423 *
        // 600 / 2540 = 99. This is why the resolution has to be known by now.
        p.Margins = PrinterMargins{
            size.left * desc.XResolution / 2540, size.top * desc.YResolution / 2540,
            size.right * desc.XResolution / 2540, size.bottom * desc.YResolution / 2540};
        // Judged after the conversion, so margins of less than one pixel count as none.
        const bool borderless = *p.Margins == PrinterMargins{};
        const DescribedPaper standard = StandardPaperForSize(p.Width, p.Height);
        p.Name =
            Utf8(cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, d, i, CUPS_MEDIA_FLAGS_DEFAULT, &size));
        // The localised name comes first, then the name of the standard size, and the bare keyword
        // only when both are missing.
        if (p.Name.isEmpty() || p.Name == p.Keyword) p.Name = standard.Name;
        if (p.Name.isEmpty()) p.Name = p.Keyword;
        if (borderless && !p.Name.contains(QStringLiteral("Borderless"), Qt::CaseInsensitive))
            p.Name += QStringLiteral(" (Borderless)");
        // The first paper with margins gets the standard number of its size. A borderless one
        // never does, or a program that asks for plain A4 could end up with the borderless sheet.
        if (!borderless && standard.Number != 0 && taken.count(standard.Number) == 0) {
            p.Number = standard.Number;
            taken.insert(p.Number);
        }
        desc.Papers.push_back(p);
    }
    // Has to run before the default paper is looked up below, since that copies the paper's
    // number.
    cups::NumberAndNamePapers(desc.Papers, taken);
    if (!desc.Papers.empty()) desc.Fields |= DM_PAPERSIZE;
    // Custom sizes only within the range the queue declares.
    pwg_media_t* low = nullptr;
    pwg_media_t* high = nullptr;
    for (const QString& m : SupportedValues(d, i, "media")) {
        const QByteArray k = m.toUtf8();
        if (m.startsWith(QStringLiteral("custom_min_"))) low = pwgMediaForPWG(k.constData());
        if (m.startsWith(QStringLiteral("custom_max_"))) high = pwgMediaForPWG(k.constData());
    }
    if (low != nullptr && high != nullptr && high->width > 0 && high->length > 0) {
        desc.Fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        desc.MinExtentWidth = std::max(1, low->width / 10);
        desc.MinExtentHeight = std::max(1, low->length / 10);
        desc.MaxExtentWidth = std::min(32767, high->width / 10);
        desc.MaxExtentHeight = std::min(32767, high->length / 10);
    }
    cups_size_t def{};
    // The default is matched by keyword. When the queue names none, or one that is not in the
    // list, DefaultPaper is left as it was.
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d, i, CUPS_MEDIA_FLAGS_DEFAULT, &def)) {
        for (const DescribedPaper& p : desc.Papers) {
            if (p.Keyword == Utf8(def.media)) {
                desc.DefaultPaper = static_cast<int16_t>(p.Number);
                break;
            }
        }
    }
}

// The printer's own name of a media source, else its standard name ("Tray 1" for "tray-1").
QString SourceName(cups_dest_t* d, cups_dinfo_t* i, const QString& keyword) {
    // A printer without a text of its own may give nothing or just the keyword back; both count as
    // no name.
    const QString name = Utf8(cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, d, i, "media-source",
                                                    keyword.toUtf8().constData()));
    return name.isEmpty() || name == keyword ? cups::MediaSourceName(keyword) : name;
}

// A PPD that the scheduler made for a driverless printer gives its input slots no text, only
// keywords ("Tray1"); such a slot takes the name of the media source it stands for ("tray-1").
void NameSlotsAsSources(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i) {
    // Only slots whose name is still their keyword are touched, so texts from the PPD stay.
    // "tray-1" without its hyphen is "tray1", which equals "Tray1" when case is ignored. A slot
    // that matches no source keeps its keyword.
    const QStringList sources = SupportedValues(d, i, "media-source");
    for (DescribedBin& b : desc.Bins) {
        if (b.Name != b.Keyword) continue;
        for (const QString& source : sources) {
            if (QString(source).remove(u'-').compare(b.Keyword, Qt::CaseInsensitive) == 0)
                b.Name = SourceName(d, i, source);
        }
    }
    // Renaming can give two slots the same name, so this comes after the loop.
    cups::UniqueBinNames(desc.Bins);
}

// A driverless queue's bins: its media sources.
void ReadSources(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i) {
    std::set<uint16_t> bins;
    // Numbers for sources without a standard one start at 257, just above DMBIN_USER.
    uint16_t nextUserBin = static_cast<uint16_t>(DMBIN_USER + 1);
    for (const QString& keyword : SupportedValues(d, i, "media-source")) {
        DescribedBin b;
        b.Keyword = keyword;
        b.Number = static_cast<uint16_t>(cups::StandardBinNumber(keyword));
        // Bins are selected by number, so no two may share one. A second source that maps to a
        // standard number already taken gets the next user number instead.
        if (b.Number == 0 || bins.count(b.Number) != 0) b.Number = nextUserBin++;
        bins.insert(b.Number);
        b.Name = SourceName(d, i, keyword);
        desc.Bins.push_back(b);
    }
    cups::UniqueBinNames(desc.Bins);
    if (!desc.Bins.empty()) desc.Fields |= DM_DEFAULTSOURCE;
    // A default that matches no listed source leaves DefaultBin unchanged.
    const QString sourceDefault = DefaultValue(d, i, "media-source");
    for (const DescribedBin& b : desc.Bins) {
        if (b.Keyword == sourceDefault) desc.DefaultBin = static_cast<int16_t>(b.Number);
    }
}

// A driverless queue's duplex and colour.
void ReadSidesAndColor(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i) {
    const QStringList sides = SupportedValues(d, i, "sides");
    desc.DuplexDevice = sides.contains(QStringLiteral("two-sided-long-edge")) ||
                        sides.contains(QStringLiteral("two-sided-short-edge"));
    if (desc.DuplexDevice) desc.Fields |= DM_DUPLEX;
    const QString sidesDefault = DefaultValue(d, i, "sides");
    // Long-edge binding is DMDUP_VERTICAL and short-edge DMDUP_HORIZONTAL. Any other answer, or
    // none at all, counts as one-sided.
    desc.DefaultDuplex = sidesDefault == QStringLiteral("two-sided-long-edge")    ? DMDUP_VERTICAL
                         : sidesDefault == QStringLiteral("two-sided-short-edge") ? DMDUP_HORIZONTAL
                                                                                  : DMDUP_SIMPLEX;
    const QStringList colour = SupportedValues(d, i, "print-color-mode");
    desc.ColorDevice = colour.contains(QStringLiteral("color"));
    if (desc.ColorDevice) desc.Fields |= DM_COLOR;
    // A colour device defaults to colour unless its default is exactly "monochrome"; a mode such
    // as "auto" therefore counts as colour.
    desc.DefaultColor =
        desc.ColorDevice && DefaultValue(d, i, "print-color-mode") != QStringLiteral("monochrome")
            ? DMCOLOR_COLOR
            : DMCOLOR_MONOCHROME;
}

// Copies, collation and orientation.
void ReadCapabilities(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i) {
    if (ipp_attribute_t* copies = cupsFindDestSupported(CUPS_HTTP_DEFAULT, d, i, "copies")) {
        int upper = 1;
        ippGetRange(copies, 0, &upper);
        // The limit has to fit the signed 16-bit field, so a queue that reports more than 9999
        // copies is cut to that.
        desc.MaxCopies = static_cast<int16_t>(std::clamp(upper, 1, 9999));
        if (upper > 1) desc.Fields |= DM_COPIES;
    }
    if (SupportedValues(d, i, "multiple-document-handling")
            .contains(QStringLiteral("separate-documents-collated-copies"))) {
        desc.Fields |= DM_COLLATE;
    }
    // The attribute's presence is enough; which orientations it lists is not examined.
    if (cupsFindDestSupported(CUPS_HTTP_DEFAULT, d, i, "orientation-requested") != nullptr) {
        desc.Fields |= DM_ORIENTATION;
    }
}

// A driverless queue's own job attributes with a list of supported values.
void ReadIppOptions(QueueInfo& q, cups_dest_t* d, cups_dinfo_t* i) {
    // Public attributes are skipped, since Submit sends them from the DEVMODEW. An attribute with
    // fewer than two values offers no choice, and value types other than keyword, enum and integer
    // cannot be shown as a list here.
    for (const QString& name : q.jobAttributes) {
        if (kPublicIppOptions.count(name) != 0) continue;
        const QByteArray n = name.toUtf8();
        ipp_attribute_t* attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, d, i, n.constData());
        if (attr == nullptr || ippGetCount(attr) < 2) continue;
        const ipp_tag_t tag = ippGetValueTag(attr);
        if (tag != IPP_TAG_KEYWORD && tag != IPP_TAG_ENUM && tag != IPP_TAG_INTEGER) continue;
        DriverOption option;
        option.Group = QStringLiteral("Job");
        option.Keyword = name;
        option.Text = Utf8(cupsLocalizeDestOption(CUPS_HTTP_DEFAULT, d, i, n.constData()));
        for (int k = 0; k < ippGetCount(attr); ++k) {
            // Enums and integers are kept as decimal text, so that all values can travel as
            // strings in the private part.
            QString value = tag == IPP_TAG_KEYWORD ? Utf8(ippGetString(attr, k, nullptr))
                                                   : QString::number(ippGetInteger(attr, k));
            const QByteArray v = value.toUtf8();
            QString text =
                Utf8(cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, d, i, n.constData(), v.constData()));
            option.Choices.push_back({value, text.isEmpty() ? value : text});
        }
        option.Default = DefaultValue(d, i, n.constData());
        // Without a default from the queue the first choice stands in. The list has at least two
        // entries here, so front() is valid.
        if (option.Default.isEmpty()) option.Default = option.Choices.front().Keyword;
        option.Current = option.Default;
        q.options.push_back(std::move(option));
    }
}

// Reads a queue in full, which takes several requests to the server; Queue keeps the result.
// Returns nothing when the destination is unknown or its details cannot be had. A missing PPD is
// no failure but selects the driverless path.
std::optional<QueueInfo> Load(const QString& name) {
    DestPtr dest = NamedDest(name);
    if (!dest) return std::nullopt;
    InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) return std::nullopt;
    PpdPtr ppd = FetchPpd(dest->name);
    cups_dest_t* d = dest.get();
    cups_dinfo_t* i = info.get();

    QueueInfo q;
    PrinterDescription& desc = q.description;
    desc.Name = name;
    desc.IsDefault = d->is_default != 0;
    desc.Port = Utf8(cupsGetOption("device-uri", d->num_options, d->options));
    desc.DriverVersion = 0x0100;
    desc.PrivateSize = kPrivateSize;
    // The readers below only add bits, so the fields start from none. A bit that stays unset makes
    // Submit leave the matching option out of the job.
    desc.Fields = 0;
    // Comes before the papers, whose margins are worked out from the resolution.
    ReadResolutions(desc, d, i);
    ReadCapabilities(desc, d, i);
    // Read for both kinds of queue: ReadIppOptions walks this list, and Accepts consults it even
    // when there is a PPD.
    q.jobAttributes = SupportedValues(d, i, "job-creation-attributes");
    if (ppd) {
        q.mapping = cups::ReadPpd(ppd.get(), desc);
        NameSlotsAsSources(desc, d, i);
        q.options = cups::PpdOptions(ppd.get(), q.mapping.publicOptions);
    } else {
        ReadMedia(desc, d, i);
        ReadSources(desc, d, i);
        ReadSidesAndColor(desc, d, i);
        ReadIppOptions(q, d, i);
    }
    // Moved last, because the calls above still read it. The PPD stays open with the queue, as
    // marking a job and translating its options need it later.
    q.ppd = std::move(ppd);
    return q;
}

// Anything that is not a well-formed part, be it too short, without the magic or with a length
// beyond its end, gives an empty map rather than an error. Callers then fall back to defaults.
QMap<QString, QString> ReadPrivate(std::span<const uint8_t> part) {
    QMap<QString, QString> options;
    if (part.size() < kPrivateHeader || std::memcmp(part.data(), kPrivateMagic, 4) != 0) {
        return options;
    }
    // Low byte first: 0x2C and 0x01 make 300. The check that follows keeps the text from being
    // read past the end of the part.
    const std::size_t length = std::size_t{part[4]} | (std::size_t{part[5]} << 8);
    if (length > part.size() - kPrivateHeader) return options;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(part.data() + kPrivateHeader),
                          static_cast<qsizetype>(length));
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        // Split at the first equals sign, so "a=b=c" is the key "a" with the value "b=c". A line
        // without a key is skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) options.insert(line.left(eq), line.mid(eq + 1));
    }
    return options;
}

// The counterpart of ReadPrivate: one "key=value" line for each option, in key order, so equal
// options give equal bytes.
void WritePrivate(std::span<uint8_t> part, const QMap<QString, QString>& options) {
    // Clears what a longer, earlier text would leave behind the new one. A part too small for the
    // header stays all zero, which ReadPrivate reads as no options.
    std::fill(part.begin(), part.end(), uint8_t{0});
    if (part.size() < kPrivateHeader) return;
    QByteArray text;
    for (auto it = options.begin(); it != options.end(); ++it) {
        const QByteArray line = (it.key() + u'=' + it.value() + u'\n').toUtf8();
        // Options that do not fit are dropped whole, never cut.
        if (static_cast<std::size_t>(text.size() + line.size()) > part.size() - kPrivateHeader)
            break;
        // The loop stops at the first line that does not fit, so the options after it in key order
        // are dropped as well.
        text += line;
    }
    std::memcpy(part.data(), kPrivateMagic, 4);
    part[4] = static_cast<uint8_t>(text.size() & 0xFF);
    part[5] = static_cast<uint8_t>((text.size() >> 8) & 0xFF);
    std::memcpy(part.data() + kPrivateHeader, text.constData(),
                static_cast<std::size_t>(text.size()));
}

// DMDUP_SIMPLEX and any value that is not a known duplex mode print one-sided.
const char* Sides(int16_t duplex) {
    switch (duplex) {
        case DMDUP_VERTICAL:
            return "two-sided-long-edge";
        case DMDUP_HORIZONTAL:
            return "two-sided-short-edge";
        default:
            return "one-sided";
    }
}

// The options of one job, freed on every path.
struct JobOptions {
    int count = 0;
    cups_option_t* list = nullptr;
    JobOptions() = default;
    // The destructor frees the list, so a copy would free it a second time.
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    ~JobOptions() { cupsFreeOptions(count, list); }
    void Add(const char* name, const QString& value) {
        const QByteArray v = value.toUtf8();
        // cupsAddOption copies the strings, may move the array and returns the new count, so count
        // and list have to change together. A name that is already present has its value replaced:
        // the last Add wins.
        count = cupsAddOption(name, v.constData(), count, &list);
    }
};

// Equal values give "600dpi", different ones "600x1200dpi". The vertical value counts only when
// the queue announces DM_YRESOLUTION and the block sets it above zero; otherwise the horizontal
// one serves for both.
QString Resolution(const DEVMODEW& dm, uint32_t fields) {
    const int y = (fields & DM_YRESOLUTION) != 0 && dm.dmYResolution > 0 ? dm.dmYResolution
                                                                         : dm.dmPrintQuality;
    return y == dm.dmPrintQuality ? QStringLiteral("%1dpi").arg(dm.dmPrintQuality)
                                  : QStringLiteral("%1x%2dpi").arg(dm.dmPrintQuality).arg(y);
}

// PWG name of a sheet in 0.1 mm.
QString PwgSizeName(int32_t width, int32_t height) {
    // pwgFormatSizeName takes hundredths of a millimetre, hence the factor: 2100 by 2970 becomes
    // "custom_qv_210x297mm".
    char keyword[256];
    pwgFormatSizeName(keyword, sizeof keyword, "custom", "qv", width * 10, height * 10, "mm");
    return Utf8(keyword);
}

// A PPD queue: its own options, marked as its filters mark them, so that the device gets the
// block's paper, tray, duplex, colour and resolution.
void AddPpdOptions(const QueueInfo& q, const DEVMODEW& dm, const driver::SelectedSheet& sheet,
                   const DescribedBin* bin, const std::map<QString, QString>& driverOptions,
                   JobOptions& options) {
    const uint32_t f = q.description.Fields;
    cups::PpdChoices choices;
    // A user form is a custom size to the queue; its name never goes into an option.
    if (sheet.Custom || (sheet.Paper != nullptr && sheet.Paper->Keyword.isEmpty())) {
        // Tenths of a millimetre with one decimal: 2100 by 2970 gives "Custom.210.0x297.0mm". The
        // same sheet goes into "media" under its PWG name.
        choices.pageSize = QStringLiteral("Custom.%1x%2mm")
                               .arg(sheet.Width / 10.0, 0, 'f', 1)
                               .arg(sheet.Height / 10.0, 0, 'f', 1);
        options.Add("media", PwgSizeName(sheet.Width, sheet.Height));
    } else if (sheet.Paper != nullptr) {
        choices.pageSize = sheet.Paper->Keyword;
        const QByteArray k = sheet.Paper->Keyword.toUtf8();
        // The PPD name is turned into its PWG name, "A4" into "iso_a4_210x297mm". A name that
        // libcups does not know is described by its size instead.
        pwg_media_t* pwg = pwgMediaForPPD(k.constData());
        options.Add("media",
                    pwg ? Utf8(pwg->pwg) : PwgSizeName(sheet.Paper->Width, sheet.Paper->Height));
    }
    if (bin != nullptr) choices.inputSlot = bin->Keyword;
    // Only what the queue announces is passed on. The other choices keep their initial state, so a
    // stray value in the block is not marked.
    if ((f & DM_PRINTQUALITY) != 0) choices.resolution = Resolution(dm, f);
    if ((f & DM_DUPLEX) != 0) choices.duplex = dm.dmDuplex;
    if ((f & DM_COLOR) != 0) choices.color = dm.dmColor;
    // Added after "media", so an option of the same name from the PPD would replace it.
    for (const auto& [option, choice] :
         cups::MarkJob(q.ppd.get(), q.mapping, choices, driverOptions)) {
        options.Add(option.toUtf8().constData(), choice);
    }
}

// The queues of the server, sorted by name whatever order the server answers in; none when it
// cannot be reached.
std::vector<PrinterDescription> ListQueues() {
    // Fills in the identity only. Papers, bins and the rest cost several requests for each queue
    // and are left to Load.
    std::vector<PrinterDescription> queues;
    cups_dest_t* raw = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &raw);
    std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, DestsDeleter{count});
    for (int i = 0; i < count; ++i) {
        PrinterDescription d;
        d.Name = DestName(raw[i]);
        d.IsDefault = raw[i].is_default != 0;
        d.Comment = Utf8(cupsGetOption("printer-info", raw[i].num_options, raw[i].options));
        d.Port = Utf8(cupsGetOption("device-uri", raw[i].num_options, raw[i].options));
        queues.push_back(d);
    }
    std::sort(queues.begin(), queues.end(),
              [](const PrinterDescription& a, const PrinterDescription& b) {
                  return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
              });
    return queues;
}

// The server and port that libcups's default connection goes to.
QString ServerInUse() { return Utf8(cupsServer()) + u':' + QString::number(ippPort()); }

// Answers from two caches that are filled on demand: the list of queues, and the full details of
// each queue asked for by name. Both belong to one server and are dropped together. User forms are
// not cached but read from the forms file each time.
class CupsBackend final : public PrinterBackend {
  public:
    QString DriverName() const override { return QStringLiteral("CUPS"); }

    std::vector<PrinterDescription> Enumerate() override {
        ForgetAnotherServer();
        // An empty list is kept too, so an unreachable server is not asked again until a refresh.
        if (!identities_) identities_ = ListQueues();
        return *identities_;
    }

    // Ends the life of every pointer that Queue has returned.
    void Refresh() override {
        identities_.reset();
        queues_.clear();
    }

    std::optional<PrinterDescription> Describe(const QString& printer) override {
        const QueueInfo* q = Queue(printer);
        if (q == nullptr) return std::nullopt;
        // A copy, so that the forms do not enter the cache. Reading them on each call makes a form
        // that was just added or deleted show up without a refresh.
        PrinterDescription d = q->description;
        d.Forms = UserFormsFile().Forms(d);
        return d;
    }

    // Settles a conflict between paper and bin by the PPD's constraints. The block is changed only
    // when both are known by keyword; a user form, having none, is left alone.
    void ResolveChoice(const QString& printer, DEVMODEW& dm, uint32_t chosen) override {
        const QueueInfo* q = Queue(printer);
        if (q == nullptr || !q->ppd) return;  // a driverless queue states no constraints
        const std::vector<DescribedPaper>& papers = q->description.Papers;
        const std::vector<DescribedBin>& bins = q->description.Bins;
        const auto paper = std::find_if(papers.begin(), papers.end(), [&](const auto& p) {
            // DEVMODEW keeps the number in a signed field: 40000 is held as -25536, and the cast
            // brings it back.
            return p.Number == static_cast<uint16_t>(dm.dmPaperSize);
        });
        const auto bin = std::find_if(bins.begin(), bins.end(), [&](const auto& b) {
            return b.Number == static_cast<uint16_t>(dm.dmDefaultSource);
        });
        if (paper == papers.end() || paper->Keyword.isEmpty() || bin == bins.end()) return;
        // The last argument names the option that was just chosen: the paper for DM_PAPERSIZE, the
        // input slot for any other value.
        const auto [size, slot] =
            cups::ResolveSizeAndSlot(q->ppd.get(), paper->Keyword, bin->Keyword,
                                     chosen == DM_PAPERSIZE ? "PageSize" : "InputSlot");
        for (const DescribedPaper& p : papers)
            if (p.Keyword == size) dm.dmPaperSize = static_cast<int16_t>(p.Number);
        for (const DescribedBin& b : bins)
            if (b.Keyword == slot) dm.dmDefaultSource = static_cast<int16_t>(b.Number);
    }

    FormResult AddForm(const QString& printer, const DescribedForm& form) override {
        // Describe supplies the queue with its present forms, or nothing when the queue is
        // unknown.
        return UserFormsFile().Add(Describe(printer), form);
    }

    FormResult SetForm(const QString& printer, const QString& name,
                       const DescribedForm& form) override {
        return UserFormsFile().Set(Describe(printer), name, form);
    }

    FormResult DeleteForm(const QString& printer, const QString& name) override {
        return UserFormsFile().Delete(Describe(printer), name);
    }

    // An unknown printer still gets a well-formed part, only without options.
    void DefaultPrivate(const QString& printer, std::span<uint8_t> part) override {
        const QueueInfo* q = Queue(printer);
        WritePrivate(part, q != nullptr ? q->Defaults() : QMap<QString, QString>{});
    }

    void ValidatePrivate(const QString& printer, std::span<uint8_t> part) override {
        const QueueInfo* q = Queue(printer);
        if (q == nullptr) {
            WritePrivate(part, {});
            return;
        }
        // Starting from the defaults fills in options the part lacks, while keywords and values
        // the queue does not accept fall away. The result thus fits the queue, whatever queue the
        // part was made for.
        QMap<QString, QString> options = q->Defaults();
        for (auto [key, value] : ReadPrivate(part).asKeyValueRange()) {
            if (q->Accepts(key, value)) options.insert(key, value);
        }
        WritePrivate(part, options);
    }

    std::vector<DriverOption> PrivateOptions(const QString& printer,
                                             std::span<const uint8_t> part) override {
        const QueueInfo* q = Queue(printer);
        if (q == nullptr) return {};
        // Works on a copy: translated texts and current values belong to this one call and must
        // not reach the cache.
        std::vector<DriverOption> options = q->options;
        // Read when a dialog asks: the texts follow the locale it is shown under.
        cups::TranslateOptions(q->ppd.get(), QLocale(), options);
        const QMap<QString, QString> values = ReadPrivate(part);
        for (DriverOption& o : options) {
            // An option missing from the part shows its default; read-only ones keep the value
            // read from the queue.
            if (!o.ReadOnly) o.Current = values.value(o.Keyword, o.Default);
        }
        return options;
    }

    // A refused value leaves the part untouched. Otherwise the part is read, changed and written
    // back whole, so its other options are kept.
    bool SetPrivateOption(const QString& printer, std::span<uint8_t> part, const QString& keyword,
                          const QString& value) override {
        const QueueInfo* q = Queue(printer);
        if (q == nullptr || !q->Accepts(keyword, value)) return false;
        QMap<QString, QString> values = ReadPrivate(part);
        values.insert(keyword, value);
        WritePrivate(part, values);
        return true;
    }

    // Turns the block into job options, then hands them to Send. Each option is added only when
    // the queue's Fields announce it. Throws EPrinter when the queue is unknown or the block is
    // too short.
    void Submit(const PrintJob& job) override {
        const QueueInfo* q = Queue(job.Printer);
        if (q == nullptr)
            throw EPrinter(QStringLiteral("The printer \"%1\" is not available").arg(job.Printer));
        PrinterDescription desc = q->description;
        desc.Forms = UserFormsFile().Forms(desc);
        if (static_cast<std::size_t>(job.DevMode.size()) < sizeof(DEVMODEW)) {
            throw EPrinter(QStringLiteral("The print job has no device settings"));
        }
        DEVMODEW dm{};
        // Copied out because the byte array gives no guarantee of alignment for the structure.
        // What follows it in the array is the private part.
        std::memcpy(&dm, job.DevMode.constData(), sizeof dm);
        std::vector<uint8_t> privatePart(
            job.DevMode.begin() + static_cast<qsizetype>(sizeof(DEVMODEW)), job.DevMode.end());
        std::map<QString, QString> driverOptions;
        // A part of another size was not made for this kind of queue; the job then prints without
        // driver options. One of the right size is validated again, as it may hold values the
        // queue does not offer.
        if (privatePart.size() == desc.PrivateSize) {
            ValidatePrivate(job.Printer, privatePart);
            for (auto [key, value] : ReadPrivate(privatePart).asKeyValueRange())
                driverOptions[key] = value;
        }

        JobOptions options;
        const uint32_t f = desc.Fields;
        const std::vector<DescribedPaper> papers = driver::AllPapers(desc);
        const driver::SelectedSheet sheet = driver::Sheet(desc, papers, dm);
        // Stays null when the queue announces no sources or the number matches none; the job then
        // asks for no source.
        const DescribedBin* bin = nullptr;
        for (const DescribedBin& b : desc.Bins) {
            if ((f & DM_DEFAULTSOURCE) != 0 &&
                b.Number == static_cast<uint16_t>(dm.dmDefaultSource))
                bin = &b;
        }
        if ((f & DM_DUPLEX) != 0) options.Add("sides", Utf8(Sides(dm.dmDuplex)));
        if ((f & DM_COLOR) != 0) {
            options.Add("print-color-mode", dm.dmColor == DMCOLOR_COLOR
                                                ? QStringLiteral("color")
                                                : QStringLiteral("monochrome"));
        }
        if (q->ppd) {
            AddPpdOptions(*q, dm, sheet, bin, driverOptions, options);
        } else {
            if (const QString col = cups::MediaCollection(sheet, bin); !col.isEmpty())
                options.Add("media-col", col);
            // Accepts keeps public names out of these options, so they cannot replace the ones
            // added from the DEVMODEW.
            for (const auto& [key, value] : driverOptions)
                options.Add(key.toUtf8().constData(), value);
        }
        // A count of zero or less in the block still prints one copy.
        const int copies = (f & DM_COPIES) != 0 ? std::max<int>(1, dm.dmCopies) : 1;
        options.Add("copies", QString::number(copies));
        // With a single copy there is nothing to collate, so the attribute is left out.
        if ((f & DM_COLLATE) != 0 && copies > 1) {
            options.Add("multiple-document-handling",
                        dm.dmCollate == DMCOLLATE_TRUE
                            ? QStringLiteral("separate-documents-collated-copies")
                            : QStringLiteral("separate-documents-uncollated-copies"));
        }
        if ((f & DM_ORIENTATION) != 0) {
            options.Add(
                "orientation-requested",
                QString::number(dm.dmOrientation == DMORIENT_LANDSCAPE ? IPP_ORIENT_LANDSCAPE
                                                                       : IPP_ORIENT_PORTRAIT));
        }
        // Negative values of dmPrintQuality are the named qualities such as DMRES_HIGH, not dots
        // per inch, and cannot be sent as a resolution.
        if ((f & DM_PRINTQUALITY) != 0 && dm.dmPrintQuality > 0) {
            options.Add("printer-resolution", Resolution(dm, f));
        }
        Send(job, options.count, options.list);
    }

  private:
    // The way to a queue's details for all methods. The pointer survives the loading of other
    // queues, because a map does not move its entries, but not a Refresh, which may also come from
    // a change of server.
    const QueueInfo* Queue(const QString& printer) {
        ForgetAnotherServer();
        auto it = queues_.find(printer);
        if (it != queues_.end()) return &it->second;
        std::optional<QueueInfo> loaded = Load(printer);
        // A failure is not remembered, so the next call asks the server again.
        if (!loaded) {
            queues_.erase(printer);
            return nullptr;
        }
        return &(queues_[printer] = std::move(*loaded));
    }

    void Send(const PrintJob& job, int count, cups_option_t* options) {
        // Asked for anew, since the cache keeps neither the destination nor its info.
        DestPtr dest = NamedDest(job.Printer);
        InfoPtr info(dest ? cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()) : nullptr);
        // Takes the text of the latest libcups error, so it has to be called before any further
        // libcups request.
        auto fail = [&](const QString& what) {
            return EPrinter(QStringLiteral("%1 \"%2\": %3")
                                .arg(what, job.Printer, Utf8(cupsLastErrorString())));
        };
        if (!info) throw fail(QStringLiteral("Cannot reach the printer"));
        QFile file(job.PdfFile);
        if (!file.open(QIODevice::ReadOnly))
            throw EPrinter(QStringLiteral("Cannot read the print job"));

        const QByteArray title =
            (job.Title.isEmpty() ? QStringLiteral("Document") : job.Title).toUtf8();
        int jobId = 0;
        // Statuses up to IPP_STATUS_OK_CONFLICTING are successes, including those where the
        // printer ignored or replaced some attributes; such a job goes on.
        if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &jobId, title.constData(),
                              count, options) > IPP_STATUS_OK_CONFLICTING) {
            throw fail(QStringLiteral("The printer refused the job"));
        }
        // The closing 1 marks this as the job's last document. HTTP_STATUS_CONTINUE means that the
        // server is ready for the data.
        bool sent = cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), jobId,
                                          title.constData(), CUPS_FORMAT_PDF, 0, nullptr,
                                          1) == HTTP_STATUS_CONTINUE;
        // Sent in pieces of 64 KB, so a large job is never in memory whole; the loop ends at the
        // first piece the server does not take.
        while (sent && !file.atEnd()) {
            const QByteArray chunk = file.read(64 * 1024);
            sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(),
                                        static_cast<size_t>(chunk.size())) == HTTP_STATUS_CONTINUE;
        }
        // Called even when sending broke off, because it closes the request that
        // cupsStartDestDocument opened.
        const bool finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) <=
                              IPP_STATUS_OK_CONFLICTING;
        if (!sent || !finished) {
            // Built before the cancel, whose own result would replace the error text.
            const EPrinter error = fail(QStringLiteral("The print job failed on"));
            // The job failed already; a cancel that fails too has nothing to add to the error.
            cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), jobId);
            throw error;
        }
    }

    // What was learnt is kept until a refresh, or until libcups talks to another server
    // (cupsSetServer, or CUPS_SERVER read afresh after cupsSetServer(nullptr)).
    void ForgetAnotherServer() {
        // server_ starts out empty and the name in use contains at least the colon, so the first
        // call refreshes caches that are still empty.
        QString server = ServerInUse();
        if (server == server_) return;
        Refresh();
        server_ = std::move(server);
    }

    QString server_;
    // No value means not asked yet; an empty list means that the server gave no queues.
    std::optional<std::vector<PrinterDescription>> identities_;
    std::map<QString, QueueInfo> queues_;
};

}  // namespace

// Nothing is asked of the server here; the first call that needs a queue does that.
std::unique_ptr<PrinterBackend> CreateCupsBackend() { return std::make_unique<CupsBackend>(); }

}  // namespace qv
