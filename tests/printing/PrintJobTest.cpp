// Print jobs through the printer object, and the built-in PDF printer.

#include "platform/core/Exception.h"
#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/DC.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Spooler_p.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/PdfInspect.h"
#include "tests/support/PrintingFixture.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <tuple>

namespace qv {
namespace {

using testing::DescribedPrinters;

// Drives whole print jobs through the one shared printer object and inspects what comes out,
// either as a PDF handed to a described printer or as a file written by the PDF printer. A job
// opens with BeginDoc, which already supplies page one, grows by NewPage and is delivered by
// EndDoc or dropped by Abort. Printer selection, output path and last-job records outlive the
// single call, so tests set them first and read them afterwards. The small helper paints a
// 100-pixel black square at the device origin for a later pixel check.
void FillCorner(TCanvas& canvas) {
    canvas.Brush().SetColor(clBlack);
    canvas.FillRect(Rect(0, 0, 100, 100));
}

using PrintJob = DescribedPrinters;

TEST_F(PrintJob, PagesGoToTheBackendAsPdfAtEndDoc) {
    Printer().SetPrinterIndex(0);
    Printer().SetTitle(QStringLiteral("三ページ"));
    Printer().BeginDoc();
    EXPECT_TRUE(Printer().Printing());
    EXPECT_EQ(Printer().PageNumber(), 1);
    EXPECT_EQ(GetDeviceCaps(Printer().Handle(), HORZRES), 5782);
    FillCorner(Printer().Canvas());
    Printer().NewPage();
    Printer().Canvas().TextOut(100, 100, QStringLiteral("二"));
    Printer().NewPage();
    EXPECT_EQ(Printer().PageNumber(), 3);
    // Nothing reaches the backend while pages are still being added; the whole job arrives with
    // EndDoc.
    EXPECT_FALSE(PrintingSystem::LastDescribedJob().has_value());
    Printer().EndDoc();
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(Printer().LastJobPageCount(), 3);
    // Two NewPage calls make three pages, since BeginDoc opens the first one itself.
    EXPECT_EQ(Printer().LastJobNewPageCount(), 2);

    const auto job = PrintingSystem::LastDescribedJob();
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->Printer, QStringLiteral("QV Laser A4 720"));
    EXPECT_EQ(job->Title, QStringLiteral("三ページ"));
    EXPECT_EQ(job->Pages, 3);
    // The job carries the full device-mode block: 220 public bytes and this driver's 64 private
    // ones.
    EXPECT_EQ(job->DevMode.size(), 220 + 64);
    ASSERT_TRUE(job->Pdf.startsWith("%PDF-"));

    QTemporaryDir dir;
    const QString path = WriteTempFile(dir, QStringLiteral("job.pdf"), job->Pdf);
    EXPECT_EQ(testing::PdfCheckProblems(path), QString());
    const QString info = testing::PdfInfo({path});
    EXPECT_TRUE(info.contains(QStringLiteral("Title:           三ページ\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Creator:         qvPreview\n")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("CreationDate: +\\S[^\n]*\\d{4}"))
                    .match(info)
                    .hasMatch());
    const std::vector<testing::PdfPage> pages = testing::PdfPages(path);
    ASSERT_EQ(pages.size(), 3u);
    for (const testing::PdfPage& p : pages) {
        // Points are pixels times 72 over the resolution: 5950 * 72 / 720 = 595 wide, 8417 * 72 /
        // 720 = 841.7 high.
        EXPECT_NEAR(p.width, 5950 * 72.0 / 720, 0.5);
        EXPECT_NEAR(p.height, 8417 * 72.0 / 720, 0.5);
    }
    // Device (0, 0) is the printable area's corner: 85 pixels in, 8.5 at 72 dpi.
    const QImage page = testing::PdfFirstPage(path, 72);
    ASSERT_FALSE(page.isNull());
    // The 100-pixel square shrinks to 10 pixels at 72 dpi and covers 8.5 to 18.5, so 5 and 21 lie
    // outside it, 12 and 17 inside. The samples stay off the edges, where a partly covered pixel
    // comes out grey.
    EXPECT_EQ(qGray(page.pixel(5, 5)), 255);
    EXPECT_LT(qGray(page.pixel(12, 12)), 64);
    EXPECT_LT(qGray(page.pixel(17, 17)), 64);
    EXPECT_EQ(qGray(page.pixel(21, 21)), 255);
}

TEST_F(PrintJob, LandscapeJobHasTurnedPages) {
    Printer().SetPrinterIndex(2);
    Printer().SetOrientation(poLandscape);
    Printer().BeginDoc();
    Printer().EndDoc();
    const auto job = PrintingSystem::LastDescribedJob();
    ASSERT_TRUE(job.has_value());
    QTemporaryDir dir;
    const std::vector<testing::PdfPage> pages =
        testing::PdfPages(WriteTempFile(dir, QStringLiteral("job.pdf"), job->Pdf));
    ASSERT_EQ(pages.size(), 1u);
    // The long side is now the width: 2970 * 72 / 254 = 841.9 points. Turned, this printer has 180
    // pixels per inch across, 0.4 point each, and the tolerance of 1.0 absorbs that rounding.
    EXPECT_NEAR(pages[0].width, 2970 * 72.0 / 254, 1.0);
    EXPECT_NEAR(pages[0].height, 2100 * 72.0 / 254, 1.0);
}

TEST_F(PrintJob, EachAxisAtItsOwnResolution) {
    Printer().SetPrinterIndex(2);  // 360 x 180 dpi, the printable area 0.1 inch in
    Printer().BeginDoc();
    EXPECT_EQ(GetDeviceCaps(Printer().Handle(), LOGPIXELSX), 360);
    EXPECT_EQ(GetDeviceCaps(Printer().Handle(), LOGPIXELSY), 180);
    Printer().Canvas().Brush().SetColor(clBlack);
    // Unequal pixel counts make a true square only if each axis is scaled by its own resolution.
    // With 360 for both, (8, 78) would stay white; with 180 for both, (80, 40) would turn black.
    Printer().Canvas().FillRect(Rect(0, 0, 360, 180));  // one inch square
    Printer().EndDoc();
    const auto job = PrintingSystem::LastDescribedJob();
    ASSERT_TRUE(job.has_value());
    QTemporaryDir dir;
    const QImage page =
        testing::PdfFirstPage(WriteTempFile(dir, QStringLiteral("job.pdf"), job->Pdf), 72, false);
    ASSERT_FALSE(page.isNull());
    // At 72 dpi: from 7.2 to 79.2 pixels on both axes.
    for (const auto& [x, y, black] : {std::tuple{6, 6, false},
                                      {8, 8, true},
                                      {78, 78, true},
                                      {80, 40, false},
                                      {40, 80, false},
                                      {78, 8, true},
                                      {8, 78, true}}) {
        EXPECT_EQ(qGray(page.pixel(x, y)) < 64, black) << x << "," << y;
    }
}

TEST_F(PrintJob, MisuseRaisesAndAbortDeliversNothing) {
    // NewPage and EndDoc need a running job; BeginDoc and changes of printer or orientation need
    // that none is running. Each breach raises instead of being ignored.
    EXPECT_THROW(Printer().NewPage(), EPrinter);
    EXPECT_THROW(Printer().EndDoc(), EPrinter);
    Printer().BeginDoc();
    EXPECT_THROW(Printer().BeginDoc(), EPrinter);
    EXPECT_THROW(Printer().SetPrinterIndex(2), EPrinter);
    EXPECT_THROW(Printer().SetOrientation(poLandscape), EPrinter);
    Printer().NewPage();
    Printer().Abort();
    EXPECT_FALSE(Printer().Printing());
    EXPECT_TRUE(Printer().Aborted());
    // Aborted pages still count: the one from BeginDoc and one NewPage give 2, although nothing
    // was delivered.
    EXPECT_EQ(Printer().LastJobPageCount(), 2);
    EXPECT_FALSE(PrintingSystem::LastDescribedJob().has_value());
    Printer().BeginDoc();
    // The flag describes the latest job, so a new BeginDoc clears it.
    EXPECT_FALSE(Printer().Aborted());
    Printer().EndDoc();
    EXPECT_TRUE(PrintingSystem::LastDescribedJob().has_value());
}

// A printer chosen by name that cannot be had any more is an error naming it: neither the
// settings nor the job fall back to the default printer.
TEST_F(PrintJob, AChosenPrinterThatIsGoneIsNeverReplacedByTheDefault) {
    const QString dot = SamplePrinters::DotMatrix().Name;
    // The selection has to come before the removal, while the name is still listed. A name not
    // found would give -1, which SetPrinterIndex takes as the default printer.
    Printer().SetPrinterIndex(static_cast<int>(Printer().Printers().indexOf(dot)));
    ASSERT_TRUE(PrintingSystem::RemoveDescribedPrinter(dot));
    // Runs a call that must raise EPrinter with the missing printer's name in the message;
    // returning normally is a failure too.
    const auto raisesNamingIt = [&](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const EPrinter& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The printer \"%1\" is not available").arg(dot));
        }
    };
    // Zeroed beforehand, so the check below can tell whether GetPrinter wrote a name before it
    // raised.
    char16_t device[PrinterNameBufferSize] = {};
    HGLOBAL block = 0;
    raisesNamingIt([&] { Printer().GetPrinter(device, nullptr, nullptr, block); });
    EXPECT_EQ(device[0], u'\0') << "the default printer's name was handed out";
    raisesNamingIt([] { Printer().BeginDoc(); });
    EXPECT_FALSE(Printer().Printing());
    EXPECT_FALSE(PrintingSystem::LastDescribedJob().has_value());
}

TEST_F(PrintJob, NoPrinterAtAll) {
    test::UseDescribedPrinters({});
    EXPECT_TRUE(Printer().Printers().isEmpty());
    EXPECT_EQ(Printer().PrinterIndex(), -1);
    EXPECT_THROW(Printer().BeginDoc(), EPrinter);
    HGLOBAL h = 0;
    EXPECT_THROW(Printer().GetPrinter(nullptr, nullptr, nullptr, h), EPrinter);
    // Without a printer the handle can still be asked for metrics and answers 0, so reading them
    // needs no exception handling.
    EXPECT_EQ(GetDeviceCaps(Printer().Handle(), HORZRES), 0);
}

// Leaves the PDF printer as the sole active backend and sends its output to a temporary directory.
// GoogleTest builds a fresh fixture for each test, so file numbering starts anew every time.
// TearDown resets the printing system before dir_ is destroyed and its files with it.
class PdfPrinter : public ::testing::Test {
  protected:
    void SetUp() override {
        PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
        PrintingSystem::SetPdfOutputPath(dir_.filePath(QStringLiteral("report.pdf")));
    }
    void TearDown() override { PrintingSystem::Reset(); }
    QTemporaryDir dir_;
};

TEST_F(PdfPrinter, IsTheDefaultAndListsStandardPapers) {
    EXPECT_EQ(Printer().Printers(), QStringList{PrintingSystem::PdfPrinterName()});
    EXPECT_EQ(Printer().PrinterIndex(), 0);
    const std::u16string name = testing::Wide(PrintingSystem::PdfPrinterName());
    EXPECT_EQ(testing::CapabilityList<uint16_t>(name, DC_PAPERS),
              (std::vector<uint16_t>{8, 9, 11, 70, 12, 13, 88, 43, 1, 5, 7, 3}));
    EXPECT_EQ(DeviceCapabilitiesW(name.c_str(), nullptr, DC_COLORDEVICE, nullptr, nullptr), 1);
    // The sheet is A4 although A3, number 8, is listed first: 2100 tenths of a millimetre at 600
    // dpi, 254 to the inch, make 4960 pixels in integer division.
    EXPECT_EQ(GetDeviceCaps(Printer().Handle(), PHYSICALWIDTH), 2100 * 600 / 254);
}

TEST_F(PdfPrinter, EachJobIsANewFileNeverOverwritten) {
    for (int job = 0; job < 2; ++job) {
        Printer().BeginDoc();
        Printer().NewPage();
        Printer().EndDoc();
    }
    const QString first = dir_.filePath(QStringLiteral("report.pdf"));
    // When the configured name is taken, the number goes in before the suffix, and the first file
    // keeps its two pages.
    const QString second = dir_.filePath(QStringLiteral("report (2).pdf"));
    EXPECT_EQ(PrintingSystem::LastPdfPrinterFile(), second);
    for (const QString& file : {first, second}) {
        const std::vector<testing::PdfPage> pages = testing::PdfPages(file);
        ASSERT_EQ(pages.size(), 2u) << file.toStdString();
        EXPECT_NEAR(pages[0].width, 2100 * 72.0 / 254, 0.5);
        EXPECT_NEAR(pages[0].height, 2970 * 72.0 / 254, 0.5);
    }
}

TEST_F(PdfPrinter, CopiesBecomeTheViewersPrintPreference) {
    Printer().SetCopies(3);
    EXPECT_EQ(Printer().Copies(), 3);
    Printer().BeginDoc();
    Printer().NewPage();
    Printer().EndDoc();
    const QString file = PrintingSystem::LastPdfPrinterFile();
    // The catalog asks for the copies; the file's structure holds together.
    const QByteArray pdf = testing::PdfUncompressed(file);
    // Copies are not multiplied into pages: the file keeps its two and carries the 3 as a catalog
    // entry. Latin-1 turns each byte into one character, so binary parts of the file survive the
    // conversion for the search.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/Type /Catalog\\s+/ViewerPreferences <<\\s+"
                                                  "/NumCopies 3\\s+>>"))
                    .match(QString::fromLatin1(pdf))
                    .hasMatch())
        << pdf.left(2000).toStdString();
    EXPECT_EQ(testing::PdfCheckProblems(file), QString());
    EXPECT_EQ(testing::PdfPages(file).size(), 2u);
}

TEST_F(PdfPrinter, OneCopyAsksForNothing) {
    Printer().BeginDoc();
    Printer().EndDoc();
    EXPECT_FALSE(testing::PdfUncompressed(PrintingSystem::LastPdfPrinterFile())
                     .contains("/ViewerPreferences"));
}

// The file name comes from the job's title: shortened at a character boundary to what the file
// system takes, without characters that would make it read otherwise, and never the name of
// something that stands there already, a link to nothing included.
TEST_F(PdfPrinter, FileNamesFromTitles) {
    // With a directory as the output path, the job's title supplies the file name.
    PrintingSystem::SetPdfOutputPath(dir_.path());
    // Each of these characters takes 3 bytes in UTF-8, and a file name may have 255 bytes. 83 of
    // them and ".pdf" make 249 + 4 = 253, while 84 would make 256. With " (2).pdf" only 82 fit:
    // 246 + 8 = 254.
    const QString longTitle = QString(300, QChar(u'あ'));
    // The link's target does not exist. A check that follows links would take the name for free,
    // and the job would then write through the link.
    ASSERT_TRUE(QFile::link(dir_.filePath("gone"), dir_.filePath("taken.pdf")));
    // Control characters and direction marks vanish, a slash becomes an underscore, and accents
    // stay as given, composed or combining.
    const struct {
        QString title;
        QString file;
    } cases[] = {
        {longTitle, QString(83, QChar(u'あ')) + ".pdf"},
        {longTitle, QString(82, QChar(u'あ')) + " (2).pdf"},
        {QStringLiteral("\u202Egpj.exe"), "gpj.exe.pdf"},
        {QStringLiteral("a\u0001b\u007Fc\u0085d\u2066e\u202Af\u2069"), "abcdef.pdf"},
        {QStringLiteral("e\u0301t\u00E9 / r\u00E9sum\u00E9"),
         "e\u0301t\u00E9 _ r\u00E9sum\u00E9.pdf"},
        {"taken", "taken (2).pdf"},
    };
    // The order matters: the second case repeats the first title and gets its number because the
    // first file is already there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        Printer().SetTitle(c.title);
        Printer().BeginDoc();
        Printer().NewPage();
        ASSERT_NO_THROW(Printer().EndDoc());
        EXPECT_EQ(PrintingSystem::LastPdfPrinterFile(), dir_.filePath(c.file));
        EXPECT_TRUE(QFileInfo(dir_.filePath(c.file)).isFile());
    }
}

TEST_F(PdfPrinter, AMissingHomeIsNotMade) {
    const QString home = dir_.filePath("no-home");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.toLocal8Bit());
    // With the configured path cleared, the file goes below HOME, which names a directory that
    // does not exist yet.
    PrintingSystem::SetPdfOutputPath({});
    Printer().BeginDoc();
    Printer().NewPage();
    EXPECT_THROW(Printer().EndDoc(), EPrinter);
    EXPECT_FALSE(QFileInfo::exists(home));
    ASSERT_TRUE(QDir().mkdir(home));
    // The failed EndDoc has ended its job, so BeginDoc works again without an Abort.
    Printer().BeginDoc();
    Printer().NewPage();
    EXPECT_NO_THROW(Printer().EndDoc());
    EXPECT_TRUE(PrintingSystem::LastPdfPrinterFile().startsWith(home + u'/'));
    // The environment belongs to the whole process; later tests would otherwise inherit a home
    // that is deleted with dir_.
    qputenv("HOME", oldHome);
}

TEST_F(PdfPrinter, UnwritableTargetRaisesAPrinterError) {
    // The proc file system takes no new directories, even from root, so the write fails whoever
    // runs the test.
    PrintingSystem::SetPdfOutputPath(QStringLiteral("/proc/qv-no-such-dir/x.pdf"));
    Printer().BeginDoc();
    // A bad target shows at EndDoc, not at BeginDoc, and the job is over even so.
    EXPECT_THROW(Printer().EndDoc(), EPrinter);
    EXPECT_FALSE(Printer().Printing());
}

}  // namespace
}  // namespace qv
