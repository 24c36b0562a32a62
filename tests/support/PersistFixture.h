#pragma once

// The stored-engine fixture: the sample printers and their device blocks.

#include "engine/qvPrev.h"
#include "platform/core/Filer.h"
#include "platform/printing/DevMode.h"
#include "platform/printing/PrintingSystem.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EpsonPrinters.h"
#include "tests/support/LivePrinter.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace qv::test {

// Public fields of the sample blocks as the drivers below validate them.
constexpr uint32_t kSampleFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_COPIES |
                                   DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION |
                                   DM_COLLATE;

// The colour ink-jet of the samples: 720 dpi, A4 under the driver's long name, 358 private
// bytes. Its A4 sheet gives the stored design values: 2099 x 2969 with the printable area from
// 30, 30 to 2070, 2830.
inline PrinterDescription Pm3300Printer() {
    PrinterDescription pm;
    pm.Name = kPm3300;
    pm.IsDefault = true;
    pm.XResolution = 720;
    pm.YResolution = 720;
    pm.Fields = kSampleFields | DM_DUPLEX;
    DescribedPaper a4;
    a4.Number = DMPAPER_A4;
    a4.Name = QStringLiteral("A4 210 x 297 mm");
    a4.Width = 2100;
    a4.Height = 2970;
    pm.Papers = {a4, StandardPaper(DMPAPER_B5)};
    pm.Bins = {{DMBIN_AUTO, QStringLiteral("ｵｰﾄｼｰﾄﾌｨｰﾀﾞ"), {}},
               {DMBIN_CASSETTE, QStringLiteral("ｶｾｯﾄ"), {}}};
    pm.Margins = {85, 85, 85, 395};
    pm.ColorDevice = true;
    pm.DuplexDevice = true;
    pm.PrivateSize = 358;
    return pm;
}

// The dot-matrix printer of the samples: 180 dpi, form names, 824 private bytes.
inline PrinterDescription Vp880Printer() {
    PrinterDescription vp;
    vp.Name = kVp880;
    vp.XResolution = 180;
    vp.YResolution = 180;
    vp.Fields = kSampleFields | DM_FORMNAME;
    vp.Papers = {StandardPaper(DMPAPER_A4), StandardPaper(DMPAPER_B4)};
    vp.Bins = {{DMBIN_TRACTOR, QStringLiteral("Tractor"), {}},
               {DMBIN_AUTO, QStringLiteral("Auto"), {}}};
    vp.DefaultBin = DMBIN_TRACTOR;
    vp.PrivateSize = 824;
    return vp;
}

// One stored sample engine (tests/data/persist, written by make_fixtures.py).
struct SampleStream {
    const char* File;
    QString Printer;
    int32_t DevSize;
    std::vector<int32_t> Geometry;  // width, height, left, right, top, bottom
    QString PaperName;
    QString BinName;
    int32_t Resolution;
};

inline const SampleStream kPmSample{"engine_pm3300c.txt",
                                    kPm3300,
                                    220 + 358,
                                    {2099, 2969, 30, 2070, 30, 2830},
                                    QStringLiteral("A4 210 x 297 mm"),
                                    QStringLiteral("ｵｰﾄｼｰﾄﾌｨｰﾀﾞ"),
                                    720};
inline const SampleStream kVpSample{
    "engine_vp880.txt",   kVp880,    220 + 824, {2569, 1818, 43, 2527, 29, 1787},
    QStringLiteral("A4"), QString(), 180};

inline QString SampleText(const SampleStream& sample) {
    QFile file(QStringLiteral(QV_TEST_DATA_DIR "/persist/") + QString::fromUtf8(sample.File));
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << sample.File;
    return QString::fromUtf8(file.readAll());
}

// The bytes of the first binary value `Name = {...}` in a text-form stream.
inline QByteArray BinaryValue(const QString& text, const QString& Name) {
    const QString start = Name + QStringLiteral(" = {");
    const qsizetype open = text.indexOf(start);
    const qsizetype close = text.indexOf(u'}', open);
    if (open < 0 || close < 0) return {};
    QString hex = text.mid(open + start.size(), close - open - start.size());
    hex.remove(u' ').remove(u'\n');
    return QByteArray::fromHex(hex.toLatin1());
}

// The stream nested in the engine's PrinterData, in its own text form.
inline QString NestedPrinterDataText(const QString& engineText) {
    TMemoryStream binary(BinaryValue(engineText, QStringLiteral("PrinterData")));
    TStringStream text;
    ObjectBinaryToText(binary, text);
    return text.DataString();
}

// The two sample printers installed, the ink-jet as default.
class PersistTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterqvPrevClasses();
        test::UseDescribedPrinters({Vp880Printer(), Pm3300Printer()});
    }
    void TearDown() override { PrintingSystem::Reset(); }
};

}  // namespace qv::test
