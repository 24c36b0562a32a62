#include "platform/printing/Backends.h"

#include "platform/core/Exception.h"
#include "platform/printing/DriverModel.h"
#include "platform/printing/DriverOptions.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <span>

// The PPD interface is deprecated in libcups but it is the only way to read the names a queue's
// driver gives its papers and sources; it is used for nothing else.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace qv {
namespace {

using cups_private::ReadPrivate;
using cups_private::WritePrivate;

using Clock = std::chrono::steady_clock;
// Every spooler call asks for printers; the server is asked again after this long.
constexpr auto kCacheLifetime = std::chrono::seconds(2);
constexpr uint16_t kPrivateSize = 1024;

// Options the public part of the block carries; the private part keeps the others.
const std::set<QString> kPublicPpdOptions{"PageSize",   "PageRegion", "InputSlot", "Duplex",
                                          "ColorModel", "Resolution", "ManualFeed"};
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
struct PpdDeleter {
    void operator()(ppd_file_t* p) const { ppdClose(p); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoDeleter>;
using PpdPtr = std::unique_ptr<ppd_file_t, PpdDeleter>;

QString Utf8(const char* s) { return s == nullptr ? QString() : QString::fromUtf8(s); }

QString DestName(const cups_dest_t& d) {
    QString name = Utf8(d.name);
    if (d.instance != nullptr) name += u'/' + Utf8(d.instance);
    return name;
}

// The destination of a printer name "queue" or "queue/instance".
DestPtr NamedDest(const QString& name) {
    const QByteArray queue = name.section(u'/', 0, 0).toUtf8();
    const QByteArray instance = name.section(u'/', 1).toUtf8();
    return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                    instance.isEmpty() ? nullptr : instance.constData()));
}

QString Normalized(const QString& keyword) {
    QString out;
    for (QChar c : keyword) {
        if (c.isLetterOrNumber()) out += c.toLower();
    }
    return out;
}

QStringList SupportedValues(cups_dest_t* dest, cups_dinfo_t* info, const char* attribute) {
    QStringList values;
    ipp_attribute_t* attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, attribute);
    for (int i = 0; attr != nullptr && i < ippGetCount(attr); ++i) {
        if (const char* s = ippGetString(attr, i, nullptr)) values << Utf8(s);
    }
    return values;
}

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
    char path[1024] = "";
    time_t modified = 0;
    if (cupsGetPPD3(CUPS_HTTP_DEFAULT, queue, &modified, path, sizeof path) != HTTP_STATUS_OK) {
        return nullptr;
    }
    PpdPtr ppd(ppdOpenFile(path));
    unlink(path);
    return ppd;
}

int16_t BinNumber(const QString& keyword) {
    static const QHash<QString, int16_t> known{
        {"auto", DMBIN_AUTO},
        {"manual", DMBIN_MANUAL},
        {"by-pass-tray", DMBIN_MANUAL},
        {"envelope", DMBIN_ENVELOPE},
        {"tractor", DMBIN_TRACTOR},
        {"tray-1", DMBIN_UPPER},
        {"top", DMBIN_UPPER},
        {"main", DMBIN_UPPER},
        {"tray-2", DMBIN_LOWER},
        {"bottom", DMBIN_LOWER},
        {"tray-3", DMBIN_MIDDLE},
        {"middle", DMBIN_MIDDLE},
        {"large-capacity", DMBIN_LARGECAPACITY},
        {"cassette", DMBIN_CASSETTE},
    };
    return known.value(keyword, 0);
}

// A number from 257 on for a paper without a standard one, the same in every run.
uint16_t DriverPaperNumber(const QString& keyword, const std::set<uint16_t>& taken) {
    const QByteArray bytes = keyword.toUtf8();
    uint16_t n = static_cast<uint16_t>(257 + qChecksum(QByteArrayView(bytes)) % 30000);
    while (taken.count(n) != 0) n = static_cast<uint16_t>(n == 30256 ? 257 : n + 1);
    return n;
}

struct QueueInfo {
    PrinterDescription description;
    QMap<QString, QStringList> ppdOptions;  // private options and their choices
    QMap<QString, QString> ppdDefaults;
    QStringList jobAttributes;  // job-creation-attributes-supported
    Clock::time_point fetched;
};

// Resolution first: margins are kept in device pixels.
void ReadResolutions(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i) {
    if (ipp_attribute_t* res = cupsFindDestDefault(CUPS_HTTP_DEFAULT, d, i, "printer-resolution")) {
        ipp_res_t units;
        int y = 0;
        const int x = ippGetResolution(res, 0, &y, &units);
        if (x > 0 && y > 0) {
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
        if (desc.Resolutions.size() > 1) desc.Fields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    }
}

// Papers: the queue's media with their margins, named as the driver names them.
void ReadPapers(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i, ppd_file_t* ppd) {
    ppd_option_t* pageSize = ppd ? ppdFindOption(ppd, "PageSize") : nullptr;
    std::set<uint16_t> taken;
    const QStringList media = SupportedValues(d, i, "media");
    for (const QString& keyword : media) {
        cups_size_t size{};
        const QByteArray k = keyword.toUtf8();
        if (!cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, d, i, k.constData(), 0, &size)) continue;
        DescribedPaper p;
        p.Keyword = keyword;
        p.Width = (size.width + 5) / 10;
        p.Height = (size.length + 5) / 10;
        p.Margins = PrinterMargins{
            size.left * desc.XResolution / 2540, size.top * desc.YResolution / 2540,
            size.right * desc.XResolution / 2540, size.bottom * desc.YResolution / 2540};
        const DescribedPaper standard = StandardPaperForSize(p.Width, p.Height);
        p.Name = standard.Name;
        if (pwg_media_t* pwg = pwgMediaForPWG(k.constData()); pwg && pwg->ppd && p.Name.isEmpty()) {
            p.Name = Utf8(pwg->ppd);
        }
        for (int s = 0; ppd && s < ppd->num_sizes; ++s) {
            const ppd_size_t& ps = ppd->sizes[s];
            const double w = static_cast<double>(ps.width) * 2540.0 / 72;
            const double l = static_cast<double>(ps.length) * 2540.0 / 72;
            if (std::abs(w - size.width) <= 40 && std::abs(l - size.length) <= 40) {
                if (ppd_choice_t* c = pageSize ? ppdFindChoice(pageSize, ps.name) : nullptr) {
                    p.Name = Utf8(c->text[0] ? c->text : c->choice);
                }
                break;
            }
        }
        if (p.Name.isEmpty()) {
            const char* localized = cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, d, i, 0, &size);
            p.Name = localized != nullptr ? Utf8(localized) : keyword;
        }
        if (standard.Number != 0 && taken.count(standard.Number) == 0) {
            p.Number = standard.Number;
            taken.insert(p.Number);
        }
        desc.Papers.push_back(p);
    }
    for (DescribedPaper& p : desc.Papers) {
        if (p.Number == 0) {
            p.Number = DriverPaperNumber(p.Keyword, taken);
            taken.insert(p.Number);
        }
    }
    if (!desc.Papers.empty()) desc.Fields |= DM_PAPERSIZE;
    if (std::any_of(media.begin(), media.end(),
                    [](const QString& m) { return m.startsWith(QStringLiteral("custom_min_")); })) {
        desc.Fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    }
    const QString mediaDefault = DefaultValue(d, i, "media");
    for (const DescribedPaper& p : desc.Papers) {
        if (p.Keyword == mediaDefault) desc.DefaultPaper = static_cast<int16_t>(p.Number);
    }
}

// Bins: the media sources.
void ReadBins(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i, ppd_file_t* ppd) {
    ppd_option_t* inputSlot = ppd ? ppdFindOption(ppd, "InputSlot") : nullptr;
    std::set<uint16_t> bins;
    uint16_t nextUserBin = static_cast<uint16_t>(DMBIN_USER + 1);
    for (const QString& keyword : SupportedValues(d, i, "media-source")) {
        DescribedBin b;
        b.Keyword = keyword;
        b.Number = static_cast<uint16_t>(BinNumber(keyword));
        if (b.Number == 0 || bins.count(b.Number) != 0) b.Number = nextUserBin++;
        bins.insert(b.Number);
        b.Name = Utf8(cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, d, i, "media-source",
                                            keyword.toUtf8().constData()));
        if (b.Name.isEmpty()) b.Name = keyword;
        for (int c = 0; inputSlot && c < inputSlot->num_choices; ++c) {
            const ppd_choice_t& choice = inputSlot->choices[c];
            if (Normalized(Utf8(choice.choice)) == Normalized(keyword)) {
                b.Name = Utf8(choice.text[0] ? choice.text : choice.choice);
            }
        }
        desc.Bins.push_back(b);
    }
    if (!desc.Bins.empty()) desc.Fields |= DM_DEFAULTSOURCE;
    const QString sourceDefault = DefaultValue(d, i, "media-source");
    QString ppdSource;
    if (inputSlot != nullptr) ppdSource = Normalized(Utf8(inputSlot->defchoice));
    for (const DescribedBin& b : desc.Bins) {
        if (b.Keyword == sourceDefault ||
            (sourceDefault.isEmpty() && Normalized(b.Keyword) == ppdSource)) {
            desc.DefaultBin = static_cast<int16_t>(b.Number);
        }
    }
}

// Duplex, colour, copies, collation and orientation.
void ReadCapabilities(PrinterDescription& desc, cups_dest_t* d, cups_dinfo_t* i) {
    const QStringList sides = SupportedValues(d, i, "sides");
    desc.DuplexDevice = sides.contains(QStringLiteral("two-sided-long-edge")) ||
                        sides.contains(QStringLiteral("two-sided-short-edge"));
    if (desc.DuplexDevice) desc.Fields |= DM_DUPLEX;
    const QString sidesDefault = DefaultValue(d, i, "sides");
    desc.DefaultDuplex = sidesDefault == QStringLiteral("two-sided-long-edge")    ? DMDUP_VERTICAL
                         : sidesDefault == QStringLiteral("two-sided-short-edge") ? DMDUP_HORIZONTAL
                                                                                  : DMDUP_SIMPLEX;

    const QStringList colour = SupportedValues(d, i, "print-color-mode");
    desc.ColorDevice = colour.contains(QStringLiteral("color"));
    if (desc.ColorDevice) desc.Fields |= DM_COLOR;
    desc.DefaultColor =
        desc.ColorDevice && DefaultValue(d, i, "print-color-mode") != QStringLiteral("monochrome")
            ? DMCOLOR_COLOR
            : DMCOLOR_MONOCHROME;

    if (ipp_attribute_t* copies = cupsFindDestSupported(CUPS_HTTP_DEFAULT, d, i, "copies")) {
        int upper = 1;
        ippGetRange(copies, 0, &upper);
        desc.MaxCopies = static_cast<int16_t>(std::clamp(upper, 1, 9999));
        if (upper > 1) desc.Fields |= DM_COPIES;
    }
    if (SupportedValues(d, i, "multiple-document-handling")
            .contains(QStringLiteral("separate-documents-collated-copies"))) {
        desc.Fields |= DM_COLLATE;
    }
    if (cupsFindDestSupported(CUPS_HTTP_DEFAULT, d, i, "orientation-requested") != nullptr) {
        desc.Fields |= DM_ORIENTATION;
    }
}

// The remaining driver options go to the private part.
void ReadPrivateOptions(QueueInfo& q, ppd_file_t* ppd) {
    for (ppd_option_t* o = ppd ? ppdFirstOption(ppd) : nullptr; o != nullptr;
         o = ppdNextOption(ppd)) {
        const QString keyword = Utf8(o->keyword);
        if (kPublicPpdOptions.count(keyword) != 0) continue;
        QStringList choices;
        for (int c = 0; c < o->num_choices; ++c) choices << Utf8(o->choices[c].choice);
        q.ppdOptions.insert(keyword, choices);
        q.ppdDefaults.insert(keyword, Utf8(o->defchoice));
    }
}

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
    desc.Fields = 0;
    ReadResolutions(desc, d, i);
    ReadPapers(desc, d, i, ppd.get());
    ReadBins(desc, d, i, ppd.get());
    ReadCapabilities(desc, d, i);
    q.jobAttributes = SupportedValues(d, i, "job-creation-attributes");
    ReadPrivateOptions(q, ppd.get());
    q.fetched = Clock::now();
    return q;
}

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

class CupsBackend final : public PrinterBackend {
  public:
    QString DriverName() const override { return QStringLiteral("CUPS"); }

    std::vector<PrinterDescription> Enumerate() override {
        if (Clock::now() - listed_ < kCacheLifetime) return identities_;
        identities_.clear();
        cups_dest_t* raw = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &raw);
        std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, DestsDeleter{count});
        for (int i = 0; i < count; ++i) {
            PrinterDescription d;
            d.Name = DestName(raw[i]);
            d.IsDefault = raw[i].is_default != 0;
            d.Port = Utf8(cupsGetOption("device-uri", raw[i].num_options, raw[i].options));
            identities_.push_back(d);
        }
        // Queue names in a stable order, whatever order the server answers in.
        std::sort(identities_.begin(), identities_.end(),
                  [](const PrinterDescription& a, const PrinterDescription& b) {
                      return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
                  });
        listed_ = Clock::now();
        return identities_;
    }

    std::optional<PrinterDescription> Describe(const QString& printer) override {
        const QueueInfo* q = Queue(printer);
        if (q == nullptr) return std::nullopt;
        return q->description;
    }

    void DefaultPrivate(const QString& printer, std::span<uint8_t> part) override {
        const QueueInfo* q = Queue(printer);
        WritePrivate(part, q != nullptr ? q->ppdDefaults : QMap<QString, QString>{});
    }

    void ValidatePrivate(const QString& printer, std::span<uint8_t> part) override {
        const QueueInfo* q = Queue(printer);
        if (q == nullptr) {
            WritePrivate(part, {});
            return;
        }
        QMap<QString, QString> options = q->ppdDefaults;
        for (auto [key, value] : ReadPrivate(part).asKeyValueRange()) {
            const bool ppdChoice = q->ppdOptions.value(key).contains(value);
            const bool ipp = kPublicIppOptions.count(key) == 0 && q->jobAttributes.contains(key);
            if (ppdChoice || ipp) options.insert(key, value);
        }
        WritePrivate(part, options);
    }

    void Submit(const PrintJob& job) override {
        const QueueInfo* q = Queue(job.Printer);
        if (q == nullptr)
            throw EPrinter(QStringLiteral("The printer \"%1\" is not available").arg(job.Printer));
        const PrinterDescription& desc = q->description;
        if (static_cast<std::size_t>(job.DevMode.size()) < sizeof(DEVMODEW)) {
            throw EPrinter(QStringLiteral("The print job has no device settings"));
        }
        DEVMODEW dm{};
        std::memcpy(&dm, job.DevMode.constData(), sizeof dm);

        cups_option_t* rawOptions = nullptr;
        int count = 0;
        struct FreeOptions {
            int& n;
            cups_option_t*& o;
            ~FreeOptions() { cupsFreeOptions(n, o); }
        } freeOptions{count, rawOptions};
        auto add = [&](const char* name, const QString& value) {
            const QByteArray v = value.toUtf8();
            count = cupsAddOption(name, v.constData(), count, &rawOptions);
        };
        const uint32_t f = desc.Fields;
        const std::vector<DescribedPaper> papers = driver::AllPapers(desc);
        const driver::SelectedSheet sheet = driver::Sheet(desc, papers, dm);
        if (sheet.Custom) {
            char keyword[256];
            pwgFormatSizeName(keyword, sizeof keyword, "custom", "qv", sheet.Width * 10,
                              sheet.Height * 10, "mm");
            add("media", Utf8(keyword));
        } else if (sheet.Paper != nullptr && !sheet.Paper->Keyword.isEmpty()) {
            add("media", sheet.Paper->Keyword);
        }
        if ((f & DM_DEFAULTSOURCE) != 0) {
            for (const DescribedBin& b : desc.Bins) {
                if (b.Number == static_cast<uint16_t>(dm.dmDefaultSource))
                    add("media-source", b.Keyword);
            }
        }
        if ((f & DM_DUPLEX) != 0) add("sides", Utf8(Sides(dm.dmDuplex)));
        if ((f & DM_COLOR) != 0) {
            add("print-color-mode", dm.dmColor == DMCOLOR_COLOR ? QStringLiteral("color")
                                                                : QStringLiteral("monochrome"));
        }
        const int copies = (f & DM_COPIES) != 0 ? std::max<int>(1, dm.dmCopies) : 1;
        add("copies", QString::number(copies));
        if ((f & DM_COLLATE) != 0 && copies > 1) {
            add("multiple-document-handling",
                dm.dmCollate == DMCOLLATE_TRUE
                    ? QStringLiteral("separate-documents-collated-copies")
                    : QStringLiteral("separate-documents-uncollated-copies"));
        }
        if ((f & DM_ORIENTATION) != 0) {
            add("orientation-requested",
                QString::number(dm.dmOrientation == DMORIENT_LANDSCAPE ? IPP_ORIENT_LANDSCAPE
                                                                       : IPP_ORIENT_PORTRAIT));
        }
        if ((f & DM_PRINTQUALITY) != 0 && dm.dmPrintQuality > 0) {
            const int y = (f & DM_YRESOLUTION) != 0 && dm.dmYResolution > 0 ? dm.dmYResolution
                                                                            : dm.dmPrintQuality;
            add("printer-resolution",
                y == dm.dmPrintQuality ? QStringLiteral("%1dpi").arg(dm.dmPrintQuality)
                                       : QStringLiteral("%1x%2dpi").arg(dm.dmPrintQuality).arg(y));
        }
        std::vector<uint8_t> privatePart(
            job.DevMode.begin() + static_cast<qsizetype>(sizeof(DEVMODEW)), job.DevMode.end());
        if (privatePart.size() == desc.PrivateSize) {
            ValidatePrivate(job.Printer, privatePart);
            for (auto [key, value] : ReadPrivate(privatePart).asKeyValueRange()) {
                add(key.toUtf8().constData(), value);
            }
        }
        Send(job, count, rawOptions);
    }

  private:
    const QueueInfo* Queue(const QString& printer) {
        auto it = queues_.find(printer);
        if (it != queues_.end() && Clock::now() - it->second.fetched < kCacheLifetime) {
            return &it->second;
        }
        std::optional<QueueInfo> loaded = Load(printer);
        if (!loaded) {
            queues_.erase(printer);
            return nullptr;
        }
        return &(queues_[printer] = std::move(*loaded));
    }

    void Send(const PrintJob& job, int count, cups_option_t* options) {
        DestPtr dest = NamedDest(job.Printer);
        InfoPtr info(dest ? cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()) : nullptr);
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
        if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &jobId, title.constData(),
                              count, options) > IPP_STATUS_OK_CONFLICTING) {
            throw fail(QStringLiteral("The printer refused the job"));
        }
        bool sent = cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), jobId,
                                          title.constData(), CUPS_FORMAT_PDF, 0, nullptr,
                                          1) == HTTP_STATUS_CONTINUE;
        while (sent && !file.atEnd()) {
            const QByteArray chunk = file.read(64 * 1024);
            sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(),
                                        static_cast<size_t>(chunk.size())) == HTTP_STATUS_CONTINUE;
        }
        const bool finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) <=
                              IPP_STATUS_OK_CONFLICTING;
        if (!sent || !finished) {
            const EPrinter error = fail(QStringLiteral("The print job failed on"));
            cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), jobId);
            throw error;
        }
    }

    std::vector<PrinterDescription> identities_;
    Clock::time_point listed_{};
    std::map<QString, QueueInfo> queues_;
};

}  // namespace

std::unique_ptr<PrinterBackend> CreateCupsBackend() { return std::make_unique<CupsBackend>(); }

}  // namespace qv
