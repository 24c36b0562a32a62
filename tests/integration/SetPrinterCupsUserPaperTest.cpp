// User paper forms on the queues of the private cupsd, kept in a forms file of a temporary
// configuration folder.
#include "tests/support/SetPrinterFixture.h"

#include "platform/printing/FormsFile_p.h"
#include "tests/integration/CupsPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace qv::test {
namespace {

// Sets, prints and deletes user papers through TqvSetPrinter and checks them from three sides: the
// component's own answers, the bytes of the forms file, and the job or raster that the queue
// produced. The fixture points the configuration folder at its own temporary directory, so a form
// stored by one test is not there for the next. Tests that print go through PrintOnePage, and the
// one that reads the queue's output file first takes that queue's lock.
const QString kLaser = QStringLiteral("QV_ColorLaser");  // custom sizes up to A3
const QString kDot = QStringLiteral("QV_DotMatrix");     // none

class CupsUserPaper : public ::testing::Test {
  protected:
    void SetUp() override {
        // TearDown still runs after a skip, when the variable may never have been set; unsetting
        // it then does nothing.
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "needs the cupsd fixture";
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        // Comes after the variable is set, so that forms are next looked up in the temporary
        // folder.
        PrintingSystem::Reset();
    }
    void TearDown() override {
        PrintingSystem::Reset();
        qunsetenv("XDG_CONFIG_HOME");
    }
    QByteArray FormsFileBytes() const {
        QFile file(FormsFile::DefaultPath());
        // A missing file reads as empty, so a test then fails on its contains checks.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir config_;
};

TEST_F(CupsUserPaper, LabelPrintsAsACustomSizeOnAQueueThatTakesThem) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaser);
    // Sizes go in as tenths of a millimetre and are stored as thousandths: 1000 x 1500 is 100 x
    // 150 mm, kept as 100000 and 150000 and sent to the queue as 100.0x150.0mm.
    ASSERT_TRUE(printer.SetUserPaper(QStringLiteral("Label"), 1000, 1500));
    EXPECT_EQ(printer.PaperName(), QStringLiteral("Label"));
    EXPECT_TRUE(FormsFileBytes().contains("QV_ColorLaser\tLabel\t100000\t150000\t"));

    const std::map<std::string, std::string> job = PrintOnePage(printer);
    // Stops here on an empty map, because at() below throws for a key that is absent.
    ASSERT_FALSE(job.empty()) << "job not found";
    EXPECT_EQ(job.at("PageSize"), "Custom.100.0x150.0mm");
    EXPECT_EQ(job.at("media"), "custom_qv_100x150mm");

    // Outside the queue's range (A3 at most) the size check answers false.
    EXPECT_FALSE(printer.SetUserPaper(QStringLiteral("Poster"), 4000, 5000));
    EXPECT_TRUE(printer.DeleteUserPaper(QStringLiteral("Label")));
    // The first call removed the form, so the same name is now unknown and the answer is false.
    EXPECT_FALSE(printer.DeleteUserPaper(QStringLiteral("Label")));
}

TEST_F(CupsUserPaper, LabelReachesARasterDeviceAsItsSheet) {
    const QString queue = QStringLiteral("QV_PwgRaster");
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(queue);
    // An unknown name selects another printer, so reading the name back tells whether the queue
    // exists.
    if (printer.PrinterName() != queue) GTEST_SKIP() << "cups-filters PPDs not installed";
    const QueueLock lock(queue);
    // Done under the lock: a sheet left by an earlier job would otherwise end the wait below at
    // once and be measured in place of this one.
    QFile::remove(OutputFile(queue));
    ASSERT_TRUE(printer.SetUserPaper(QStringLiteral("Label"), 1000, 1500));
    ASSERT_FALSE(PrintOnePage(printer).empty()) << "job not found";
    QFile out(OutputFile(queue));
    // The output can appear after the job is reported, so this waits up to 50 x 100 ms, five
    // seconds.
    for (int i = 0; i < 50 && out.size() == 0; ++i) QThread::msleep(100);
    // 100 mm / 25.4 x 72 is 283.5 and 150 mm gives 425.2; the header holds whole points.
    EXPECT_EQ(RasterHeader(OutputFile(queue))["PageSize"], QStringLiteral("283x425"));  // pt
}

TEST_F(CupsUserPaper, AQueueWithoutCustomSizesKeepsItsPaper) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kDot);
    // A paper chosen beforehand shows that the refused call changes neither the number nor the
    // name.
    ASSERT_TRUE(printer.SetPaperNumber(DMPAPER_B4));
    EXPECT_FALSE(printer.SetUserPaper(QStringLiteral("Label"), 1000, 1500));
    EXPECT_EQ(printer.PaperNumber(), DMPAPER_B4);
    EXPECT_EQ(printer.PaperName(), QStringLiteral("B4 (JIS)"));
}

TEST_F(CupsUserPaper, OddNamesAreStoredEscapedAndNeverSentToTheQueue) {
    // Holds the tab and the newline that separate the file's fields and rows, and the percent sign
    // of the escape itself; stored raw, this name would split its row.
    const QString odd = QStringLiteral("a=b c,{d}\t\"e\"\n%ラベル");
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaser);
    ASSERT_TRUE(printer.SetUserPaper(odd, 900, 1200));
    const QByteArray bytes = FormsFileBytes();
    EXPECT_FALSE(bytes.contains(odd.toUtf8()));
    EXPECT_TRUE(bytes.contains(QUrl::toPercentEncoding(odd)));
    EXPECT_EQ(bytes.count('\n'), 2);  // the signature and one form
    PrintingSystem::Reset();          // read back from the file
    // Succeeds only if the stored name decodes to exactly the string that was set.
    EXPECT_TRUE(printer.DeleteUserPaper(odd));
}

TEST_F(CupsUserPaper, DamagedFormsFileIsReportedAndReplacedKeepingOtherPrintersForms) {
    // Opening a file for writing does not create its folder, and the temporary directory starts
    // empty.
    QDir().mkpath(QFileInfo(FormsFile::DefaultPath()).absolutePath());
    {
        // The inner scope closes the file, which flushes it before the component reads it.
        QFile file(FormsFile::DefaultPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "# qvpreview paper forms 1\n"
            "QV_DotMatrix\tSlip\t80000\t120000\t300\n"
            "QV_ColorLaser\tBroken\tx\t1\n"
            "\x01\x02 garbage\n");
    }
    ::testing::internal::CaptureStderr();
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaser);
    EXPECT_TRUE(printer.SetUserPaper(QStringLiteral("Label"), 1000, 1500));
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("line 3 is damaged"), std::string::npos) << report;
    EXPECT_NE(report.find("line 4 is damaged"), std::string::npos) << report;
    const QByteArray bytes = FormsFileBytes();
    EXPECT_TRUE(bytes.startsWith("# qvpreview paper forms 1\n"));
    // Storing a form for one printer rewrites the file, and the row of the other printer must come
    // through unchanged.
    EXPECT_TRUE(bytes.contains("QV_DotMatrix\tSlip\t80000\t120000\t300\n"));
    EXPECT_TRUE(bytes.contains("QV_ColorLaser\tLabel\t100000\t150000\t"));
    EXPECT_FALSE(bytes.contains("Broken"));
    EXPECT_FALSE(bytes.contains("garbage"));
}

}  // namespace
}  // namespace qv::test
