// What comes out of the printer is what the preview shows: every page of the three samples and
// of the example reports, printed on each kind of printer, is read back from what the device
// received and compared with the preview's own rendering of the page: the same sheet, the same
// way up, and the same ink.

#include "demo/Headless.h"
#include "demo/SampleReports.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/printing/SamplePrinters_p.h"
#include "tests/integration/CupsPrint.h"
#include "tests/integration/PageInk.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/PdfInspect.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace qv::test {
namespace {

constexpr int kPreviewDpi = 100;
// Edges of the ink agree within 1 mm, read in pixels of kPreviewDpi: one more pixel may show.
constexpr double kEdgeMm = 1.0 + 25.4 / kPreviewDpi;

// Where a printer's job can be read back.
enum class Received {
    DescribedJob,  // the job's PDF, as a described printer keeps it
    PdfFile,       // the file the built-in PDF printer wrote
    QueuePdf,      // the file a queue of the test cupsd wrote, after its filters
    QueuePostScript,
    QueueRaster,
    EverywhereRaster,  // what the driverless printer received
};

struct Target {
    const char* label;
    QString printer;
    Received received;
    QString queueFile;  // for the queues: their device file's name
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.label; }

// The four example reports: flowed, vertical and boxed text, pictures, a postal-code box.
void DrawReportPage(TCustomqvPrev& prev, int32_t page) {
    switch (page) {
        case 1:
            demo::DrawBusinessLetter(prev);
            break;
        case 2:
            demo::DrawInvoice(prev);
            break;
        case 3:
            demo::DrawProse(prev);
            break;
        case 4:
            demo::DrawPictures(prev);
            break;
        default:
            break;
    }
}

struct Document {
    const char* name;
    std::function<void(TqvPrev&, const QString& printer)> setUp;
};

void Sample(int number, TqvPrev& prev, const QString& printer) {
    demo::LoadSampleEngine(number, prev);
    prev.qvSetPrinter()->SetPrinterName(printer);
    demo::RunSample(number, prev);
}

const Document kDocuments[] = {
    {"sample 1, recorded portrait", [](TqvPrev& p, const QString& n) { Sample(1, p, n); }},
    {"sample 2, recorded landscape", [](TqvPrev& p, const QString& n) { Sample(2, p, n); }},
    {"sample 3, drawn on demand portrait", [](TqvPrev& p, const QString& n) { Sample(3, p, n); }},
    {"reports, recorded portrait",
     [](TqvPrev& prev, const QString& printer) {
         prev.qvSetPrinter()->SetPrinterName(printer);
         prev.qvSetPrinter()->SetOrientation(poPortrait);
         prev.BeginDoc();
         for (int32_t page = 1; page <= 4; ++page) {
             if (page > 1) prev.NewPage();
             DrawReportPage(prev, page);
         }
         prev.EndDoc();
     }},
    {"reports, drawn on demand landscape",
     [](TqvPrev& prev, const QString& printer) {
         prev.qvSetPrinter()->SetPrinterName(printer);
         prev.qvSetPrinter()->SetOrientation(poLandscape);
         prev.SetPageCount(4);
         prev.SetProcName([&prev] { DrawReportPage(prev, prev.PageNumber()); });
     }},
};

// The page as the preview shows it, played onto a sheet at kPreviewDpi.
InkGrid PreviewOf(TqvPrev& prev, int32_t page) {
    const TMetafile* picture = prev.GetMetaImage(page);
    EXPECT_NE(picture, nullptr);
    QImage sheet(prev.ViewWidth() * kPreviewDpi / 254, prev.ViewHeight() * kPreviewDpi / 254,
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    if (picture != nullptr) {
        auto dc = CreateImageDC(sheet);
        TCanvas canvas(dc.get());
        picture->Draw(canvas, Rect(0, 0, sheet.width(), sheet.height()));
    }
    return GridOf(sheet, kPreviewDpi);
}

std::vector<InkGrid> GridsOf(const std::vector<QImage>& pages) {
    std::vector<InkGrid> grids;
    for (const QImage& page : pages) grids.push_back(GridOf(page, kPreviewDpi));
    return grids;
}

class PaperMatchesPreview : public ::testing::TestWithParam<Target> {
  protected:
    void SetUp() override {
        saved_ = QDir::currentPath();
        // The picture sample reads its picture from the current folder.
        ASSERT_TRUE(QDir::setCurrent(QFileInfo(QStringLiteral(QV_CHESTCT)).absolutePath()));
        const Target& t = GetParam();
        switch (t.received) {
            case Received::DescribedJob:
                UseDescribedPrinters({SamplePrinters::LaserA4(), SamplePrinters::DotMatrix()});
                break;
            case Received::PdfFile:
                PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
                PrintingSystem::SetPdfOutputPath(dir_.path());
                break;
            default:
                if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
                    GTEST_SKIP() << "needs the cupsd fixture";
                PrintingSystem::Reset();
                if (t.received == Received::EverywhereRaster && !EverywhereUnavailable().isEmpty())
                    GTEST_SKIP() << EverywhereUnavailable().toStdString();
                break;
        }
        ASSERT_TRUE(Printer().Printers().contains(t.printer)) << t.printer.toStdString();
    }
    void TearDown() override {
        PrintingSystem::Reset();
        QDir::setCurrent(saved_);
    }

    // Prints the whole document and reads back every page the device received.
    std::vector<InkGrid> PrintAndReadBack(TqvPrev& prev) {
        const Target& t = GetParam();
        QString title;
        QString received;  // a copy of what the queue wrote, taken as soon as the job completed
        std::optional<QueueLock> lock;
        // Tests that print to the server's default queue without reading it back may write its
        // file as soon as our job is done; a copy that names another job is printed again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            title = NewJobTitle();
            prev.SetTitle(title);
            if (!t.queueFile.isEmpty()) {
                lock.emplace(t.queueFile);
                QFile::remove(OutputFile(t.queueFile));
            }
            prev.Print();
            if (t.queueFile.isEmpty()) break;
            EXPECT_FALSE(CupsJobAttributes(title).empty()) << "the job did not complete";
            received = dir_.filePath(title + QStringLiteral(".prn"));
            if (!QFile::copy(OutputFile(t.queueFile), received)) return {};
            if (Names(t, received, title)) break;
        }
        switch (t.received) {
            case Received::DescribedJob: {
                const auto job = PrintingSystem::LastDescribedJob();
                if (!job) return {};
                const QString file = dir_.filePath(QStringLiteral("job.pdf"));
                QFile out(file);
                if (!out.open(QIODevice::WriteOnly) || out.write(job->Pdf) != job->Pdf.size())
                    return {};
                out.close();
                return GridsOf(RenderedPages(file, false, kPreviewDpi));
            }
            case Received::PdfFile:
                return GridsOf(
                    RenderedPages(PrintingSystem::LastPdfPrinterFile(), false, kPreviewDpi));
            case Received::EverywhereRaster: {
                const QString document = EverywhereDocument(title);
                return document.isEmpty() ? std::vector<InkGrid>{} : RasterPages(document);
            }
            case Received::QueueRaster:
                return RasterPages(received);
            default:
                return GridsOf(
                    RenderedPages(received, t.received == Received::QueuePostScript, kPreviewDpi));
        }
    }

    // Whether a queue's file names the job titled `title` (raster files carry no title).
    static bool Names(const Target& t, const QString& file, const QString& title) {
        if (t.received == Received::QueueRaster) return true;
        if (t.received == Received::QueuePostScript) {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) &&
                   in.readAll().contains("%%Title: (" + title.toLatin1() + ")");
        }
        return testing::PdfInfo({file}).contains(QStringLiteral("Title:           ") + title);
    }

  private:
    QTemporaryDir dir_;
    QString saved_;
};

TEST_P(PaperMatchesPreview, EveryPageAsPreviewed) {
    const Target& t = GetParam();
    for (const Document& document : kDocuments) {
        SCOPED_TRACE(document.name);
        TqvPrev prev(nullptr);
        document.setUp(prev, t.printer);
        const double sheetWidth = prev.PaperWidth() / 10.0, sheetHeight = prev.PaperHeight() / 10.0;
        std::vector<InkGrid> previews;
        for (int32_t page = 1; page <= prev.PageCount(); ++page)
            previews.push_back(PreviewOf(prev, page));
        const std::vector<InkGrid> printed = PrintAndReadBack(prev);
        ASSERT_EQ(printed.size(), previews.size());
        for (size_t i = 0; i < printed.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("page %1").arg(i + 1).toStdString());
            // A queue feeds a landscape page on paper lying portrait, the page turned a quarter
            // counter-clockwise as landscape is printed: turned back, it reads as previewed.
            const bool fedPortrait = t.received != Received::DescribedJob &&
                                     t.received != Received::PdfFile && sheetWidth > sheetHeight &&
                                     printed[i].sheetWidthMm < printed[i].sheetHeightMm;
            const InkGrid paper = fedPortrait ? Turned(printed[i], true) : printed[i];
            EXPECT_NEAR(paper.sheetWidthMm, sheetWidth, 1);
            EXPECT_NEAR(paper.sheetHeightMm, sheetHeight, 1);
            EXPECT_EQ(paper.sheetWidthMm > paper.sheetHeightMm, sheetWidth > sheetHeight);
            const InkAgreement ink = Compare(paper, previews[i]);
            EXPECT_GE(ink.found, 0.97) << "preview's ink missing on paper";
            EXPECT_GE(ink.backed, 0.97) << "ink on paper the preview does not show";
            EXPECT_LE(ink.edgeMm, kEdgeMm);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PaperMatchesPreview,
    ::testing::Values(
        Target{"Described720", SamplePrinters::LaserA4().Name, Received::DescribedJob, {}},
        Target{"Described360x180", SamplePrinters::DotMatrix().Name, Received::DescribedJob, {}},
        Target{"PdfPrinter", PrintingSystem::PdfPrinterName(), Received::PdfFile, {}},
        Target{"CupsDotMatrix", QStringLiteral("QV_DotMatrix"), Received::QueuePdf,
               QStringLiteral("dotmatrix")},
        Target{"CupsColorLaser", QStringLiteral("QV_ColorLaser"), Received::QueuePdf,
               QStringLiteral("colorlaser")},
        Target{"CupsGenericPS", QStringLiteral("QV_GenericPS"), Received::QueuePostScript,
               QStringLiteral("QV_GenericPS")},
        Target{"CupsPwgRaster", QStringLiteral("QV_PwgRaster"), Received::QueueRaster,
               QStringLiteral("QV_PwgRaster")},
        Target{"CupsEverywhere", QStringLiteral("QV_Everywhere"), Received::EverywhereRaster, {}}),
    [](const ::testing::TestParamInfo<Target>& param) { return std::string(param.param.label); });

// The same document previews alike whatever the resolutions of the printer it is laid out for.
TEST(PreviewOnAnyPrinter, SameInkAt720And360x180) {
    UseDescribedPrinters({SamplePrinters::LaserA4(), SamplePrinters::DotMatrix()});
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(QStringLiteral(QV_CHESTCT)).absolutePath()));
    for (const Document& document : kDocuments) {
        SCOPED_TRACE(document.name);
        TqvPrev square(nullptr), dotMatrix(nullptr);
        document.setUp(square, SamplePrinters::LaserA4().Name);
        document.setUp(dotMatrix, SamplePrinters::DotMatrix().Name);
        ASSERT_EQ(square.PageCount(), dotMatrix.PageCount());
        for (int32_t page = 1; page <= square.PageCount(); ++page) {
            SCOPED_TRACE(page);
            const InkAgreement ink = Compare(PreviewOf(dotMatrix, page), PreviewOf(square, page));
            EXPECT_GE(ink.found, 0.97);
            EXPECT_GE(ink.backed, 0.97);
            EXPECT_LE(ink.edgeMm, kEdgeMm);
        }
    }
    QDir::setCurrent(saved);
    PrintingSystem::Reset();
}

}  // namespace
}  // namespace qv::test
