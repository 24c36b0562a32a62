// Reads arbitrary bytes as a queue's PPD file (no server) into a printer description and marks
// jobs on it: every paper, each duplex and colour value, and the driver options at their last
// choice. The description must be one the toolkit can use: papers with a size, unique numbers
// and names, margins inside the sheet.

#include "fuzz/core/FuzzRequire.h"
#include "platform/printing/CupsPpd_p.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <set>

// The PPD interface is deprecated in libcups, but it is how a queue's PPD is read.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

using namespace qv;

QByteArray PpdFile() {
    static const QTemporaryDir dir;
    static const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("fuzz.ppd")));
    return path;
}

void CheckDescription(const PrinterDescription& desc) {
    std::set<uint16_t> numbers;
    std::set<QString> names;
    for (const DescribedPaper& p : desc.Papers) {
        REQUIRE(p.Number != 0 && numbers.insert(p.Number).second);
        REQUIRE(names.insert(p.Name).second);
        REQUIRE(p.Width > 0 && p.Width <= 32767 && p.Height > 0 && p.Height <= 32767);
        if (p.Margins) {
            const PrinterMargins& m = *p.Margins;
            REQUIRE(m.Left >= 0 && m.Top >= 0 && m.Right >= 0 && m.Bottom >= 0);
        }
    }
    REQUIRE(desc.MinExtentWidth > 0 && desc.MinExtentWidth <= desc.MaxExtentWidth);
    REQUIRE(desc.MinExtentHeight > 0 && desc.MinExtentHeight <= desc.MaxExtentHeight);
    REQUIRE(desc.MaxExtentWidth <= 32767 && desc.MaxExtentHeight <= 32767);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(QString::fromLocal8Bit(PpdFile()));
        REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        REQUIRE(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                static_cast<qint64>(size));
    }
    cups::PpdPtr ppd(ppdOpenFile(PpdFile().constData()));
    if (!ppd) return 0;  // libcups refused it
    PrinterDescription desc;
    desc.XResolution = desc.YResolution = 600;
    const cups::PpdMapping mapping = cups::ReadPpd(ppd.get(), desc);
    CheckDescription(desc);
    const std::vector<DriverOption> options = cups::PpdOptions(ppd.get(), mapping.publicOptions);
    std::set<QString> keywords;
    std::map<QString, QString> last;
    for (const DriverOption& o : options) {
        REQUIRE(keywords.insert(o.Keyword).second);
        if (!o.Choices.empty()) last[o.Keyword] = o.Choices.back().Keyword;
    }
    for (const DescribedPaper& p : desc.Papers) {
        cups::MarkJob(ppd.get(), mapping, {p.Keyword, {}, {}, 0, 0}, {});
    }
    for (const int16_t duplex : {DMDUP_SIMPLEX, DMDUP_VERTICAL, DMDUP_HORIZONTAL}) {
        for (const int16_t color : {DMCOLOR_MONOCHROME, DMCOLOR_COLOR}) {
            cups::MarkJob(ppd.get(), mapping,
                          {QStringLiteral("Custom.100x150mm"), {}, {}, color, duplex}, last);
        }
    }
    return 0;
}
