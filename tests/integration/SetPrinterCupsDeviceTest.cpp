// What the device receives from queues made of the PPDs Debian ships and from a driverless IPP
// Everywhere printer: tray, paper, duplex, colour, copies and collation chosen in the component,
// read back from the data the queue wrote or the printer received.
#include "tests/support/SetPrinterFixture.h"

#include "tests/integration/CupsPrint.h"
#include "tests/support/OnTestCupsd.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <map>
#include <optional>
#include <string>

namespace qv::test {
namespace {

bool QueueExists(const QString& queue) {
    TqvSetPrinter probe(nullptr);
    const TStringList& list = *probe.PrinterList();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Strings(i) == queue) return true;
    }
    return false;
}

// "@PJL SET KEY = VALUE" lines.
std::map<QString, QString> PjlSettings(const QByteArray& data) {
    std::map<QString, QString> settings;
    static const QRegularExpression re(QStringLiteral("@PJL SET (\\w+) *= *([^\\r\\n]*)"));
    for (auto it = re.globalMatch(QString::fromLatin1(data)); it.hasNext();) {
        const auto m = it.next();
        settings[m.captured(1)] = m.captured(2).trimmed();
    }
    return settings;
}

// "%%BeginFeature: *Option Choice" lines of PostScript.
std::map<QString, QString> PostScriptFeatures(const QByteArray& data) {
    std::map<QString, QString> features;
    static const QRegularExpression re(
        QStringLiteral("%%(?:BeginFeature: \\*)?(\\w+):? (\\S+( \\d+ \\d+ \\d+)?)"));
    for (auto it = re.globalMatch(QString::fromLatin1(data)); it.hasNext();) {
        const auto m = it.next();
        features[m.captured(1)] = m.captured(2);
    }
    return features;
}

enum class DeviceData {
    Pjl,
    PostScript,
    Raster,
    JobAttributes,
    Everywhere  // the raster document and the IPP job attributes the printer received
};

struct DeviceCase {
    friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.queue; }
    const char* queue;
    DeviceData kind;
    const char* bin;  // BinName to choose
    int16_t paper;
    int16_t duplex;
    int16_t color;
    int16_t copies;
    std::map<QString, QString> expected;  // what the device data must say
    std::optional<int16_t> collate = std::nullopt;
};

class CupsDevice : public test::OnTestCupsd<::testing::TestWithParam<DeviceCase>> {};

TEST_P(CupsDevice, ChoicesReachTheDevice) {
    const DeviceCase& c = GetParam();
    const QString queue = QString::fromLatin1(c.queue);
    if (!QueueExists(queue)) {
        if (c.kind == DeviceData::Everywhere)
            GTEST_SKIP() << "no driverless printer: " << EverywhereUnavailable().toStdString();
        GTEST_SKIP() << "PPD of " << c.queue << " not installed";
    }
    const QueueLock lock(queue);
    QFile::remove(OutputFile(queue));

    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(queue);
    ASSERT_EQ(printer.PrinterName(), queue);
    if (c.bin[0] != '\0') {
        ASSERT_TRUE(printer.SetBinName(QString::fromUtf8(c.bin)));
    }
    if (c.paper != 0) {
        ASSERT_TRUE(printer.SetPaperNumber(static_cast<uint16_t>(c.paper)));
    }
    printer.SetDuplex(c.duplex);
    printer.SetColor(c.color);
    printer.SetCopies(c.copies);
    if (c.collate) printer.SetCollate(*c.collate);
    const QString title = NewJobTitle();
    const std::map<std::string, std::string> job = PrintOnePage(printer, title);
    ASSERT_FALSE(job.empty()) << "job not found";

    std::map<QString, QString> got;
    const QString file = OutputFile(queue);
    QFile out(file);
    // Only the kinds that read the queue's output wait for it.
    const bool readsOutput = c.kind == DeviceData::Pjl || c.kind == DeviceData::PostScript ||
                             c.kind == DeviceData::Raster;
    for (int i = 0; i < 50 && out.size() == 0 && readsOutput; ++i) QThread::msleep(100);
    switch (c.kind) {
        case DeviceData::Pjl:
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            got = PjlSettings(out.readAll());
            break;
        case DeviceData::PostScript:
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            got = PostScriptFeatures(out.readAll());
            break;
        case DeviceData::Raster:
            got = RasterHeader(file);
            break;
        case DeviceData::JobAttributes:
            for (const auto& [name, value] : job)
                got[QString::fromStdString(name)] = QString::fromStdString(value);
            break;
        case DeviceData::Everywhere: {
            const QString document = EverywhereDocument(title);
            ASSERT_FALSE(document.isEmpty()) << "the printer received no document";
            got = RasterHeader(document);
            got.merge(EverywhereJobAttributes(document));
            break;
        }
    }
    for (const auto& [key, value] : c.expected) {
        ASSERT_TRUE(got.count(key) != 0) << c.queue << ": no " << key.toStdString();
        EXPECT_EQ(got.at(key), value) << c.queue << ": " << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    DebianPpds, CupsDevice,
    ::testing::Values(
        // PDF office printer: PJL tray, duplex binding, grey rendering, fitted paper, copies.
        DeviceCase{"QV_Ricoh",
                   DeviceData::Pjl,
                   "Tray 2",
                   DMPAPER_A5,
                   DMDUP_HORIZONTAL,
                   DMCOLOR_MONOCHROME,
                   2,
                   {{"TRAY", "Tray2"},
                    {"DUPLEX", "ON"},
                    {"BINDING", "SHORTEDGE"},
                    {"RENDERMODE", "GRAYSCALE"},
                    {"FITTOPAGESIZE", "A5"},
                    {"COPIES", "2"}}},
        // Its colour is a vendor option ("colormode") that CUPS does not map by itself.
        DeviceCase{"QV_FujiXerox",
                   DeviceData::Pjl,
                   "Tray 2",
                   DMPAPER_LETTER,
                   DMDUP_VERTICAL,
                   DMCOLOR_MONOCHROME,
                   1,
                   {{"MEDIASOURCE", "TRAY2"},
                    {"PAPER", "LETTER"},
                    {"DUPLEX", "ON"},
                    {"BINDING", "LONGEDGE"},
                    {"RENDERMODE", "GRAYSCALE"}}},
        // The PPD forbids duplex on A5: the paper wins, as CUPS resolves it.
        DeviceCase{"QV_FujiXerox",
                   DeviceData::Pjl,
                   "Manual Feeder",
                   DMPAPER_A5,
                   DMDUP_VERTICAL,
                   DMCOLOR_COLOR,
                   1,
                   {{"MEDIASOURCE", "SMH"},
                    {"PAPER", "A5"},
                    {"DUPLEX", "OFF"},
                    {"RENDERMODE", "AUTOCOLOR"}}},
        // PostScript: the duplexer is an installable option the queue has not got.
        DeviceCase{
            "QV_GenericPS",
            DeviceData::PostScript,
            "Cassette",
            DMPAPER_A5,
            DMDUP_VERTICAL,
            DMCOLOR_COLOR,
            1,
            {{"InputSlot", "Upper"}, {"PageBoundingBox", "0 0 420 595"}, {"Duplex", "None"}}},
        // PWG raster: the page header carries tray, sheet, duplex and colour space.
        DeviceCase{"QV_PwgRaster",
                   DeviceData::Raster,
                   "Tray 2",
                   DMPAPER_A5,
                   DMDUP_VERTICAL,
                   DMCOLOR_MONOCHROME,
                   1,
                   {{"MediaPosition", "21"},
                    {"PageSize", "420x595"},
                    {"Duplex", "1"},
                    {"Tumble", "0"},
                    {"cupsColorSpace", "18"}}},  // sGray
        // No driver and no media: the job's IPP attributes are what the device gets.
        DeviceCase{"QV_Raw",
                   DeviceData::JobAttributes,
                   "",
                   0,
                   DMDUP_VERTICAL,
                   DMCOLOR_MONOCHROME,
                   2,
                   {{"copies", "2"}}},
        // Driverless (a PPD that the scheduler made from the printer's IPP attributes): the
        // queue makes the copies, so the printer gets each copy's sheets and copies=1.
        DeviceCase{"QV_Everywhere",
                   DeviceData::Everywhere,
                   "Tray 2",
                   DMPAPER_B5,
                   DMDUP_VERTICAL,
                   DMCOLOR_MONOCHROME,
                   2,
                   {{"MediaPosition", "21"},
                    {"PageSize", "515x728"},
                    {"HWResolution", "300x300"},
                    {"Duplex", "1"},
                    {"Tumble", "0"},
                    {"cupsColorSpace", "18"},  // sGray
                    {"cupsBitsPerColor", "8"},
                    {"Pages", "4"},  // two copies, each a front and a blank back
                    {"media-col",
                     "{media-size={x-dimension=18200 y-dimension=25700} media-bottom-margin=423 "
                     "media-left-margin=423 media-right-margin=423 media-source=tray-2 "
                     "media-top-margin=423}"},
                    {"sides", "two-sided-long-edge"},
                    {"print-color-mode", "monochrome"},
                    {"multiple-document-handling", "separate-documents-collated-copies"}},
                   DMCOLLATE_TRUE},
        DeviceCase{"QV_Everywhere",
                   DeviceData::Everywhere,
                   "Tray 1",
                   DMPAPER_A4,
                   DMDUP_HORIZONTAL,
                   DMCOLOR_COLOR,
                   3,
                   {{"MediaPosition", "20"},
                    {"PageSize", "595x841"},
                    {"Duplex", "1"},
                    {"Tumble", "1"},
                    {"cupsColorSpace", "19"},  // sRGB
                    {"cupsBitsPerColor", "8"},
                    {"Pages", "6"},  // each copy a sheet of its own, even in duplex
                    {"media-col",
                     "{media-size={x-dimension=21000 y-dimension=29700} media-bottom-margin=423 "
                     "media-left-margin=423 media-right-margin=423 media-source=tray-1 "
                     "media-top-margin=423}"},
                    {"sides", "two-sided-short-edge"},
                    {"print-color-mode", "color"},
                    {"multiple-document-handling", "separate-documents-uncollated-copies"}},
                   DMCOLLATE_FALSE},
        DeviceCase{"QV_Everywhere",
                   DeviceData::Everywhere,
                   "Manual",
                   DMPAPER_ENV_10,
                   DMDUP_SIMPLEX,
                   DMCOLOR_MONOCHROME,
                   1,
                   {{"MediaPosition", "4"},
                    {"PageSize", "296x684"},
                    {"Duplex", "0"},
                    {"cupsColorSpace", "18"},
                    {"Pages", "1"},
                    {"media-col",
                     "{media-size={x-dimension=10477 y-dimension=24130} media-bottom-margin=635 "
                     "media-left-margin=635 media-right-margin=635 media-source=manual "
                     "media-top-margin=635}"},
                    {"sides", "one-sided"},
                    {"print-color-mode", "monochrome"}}}),
    [](const ::testing::TestParamInfo<DeviceCase>& param) {
        return std::string(param.param.queue).substr(3) + "_" + std::to_string(param.index);
    });

}  // namespace
}  // namespace qv::test
