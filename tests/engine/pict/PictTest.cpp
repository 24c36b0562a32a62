// Pictures on the page: what DrawPict, StretchDrawPict, StretchDrawBitmap and
// StretchDrawMetaFile record, in page units, on the engine's page metafile.

#include "engine/qvPrev.h"
#include "engine/qvPrevPict_p.h"
#include "engine/qvPrev_p.h"
#include "platform/core/Application.h"
#include "platform/core/Exception.h"
#include "platform/graphics/images/Graphic.h"
#include "platform/graphics/images/Picture.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"
#include "tests/graphics/Pixels.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/PageImage.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/TempFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

using testing::EncodeImage;
using testing::SampleEmf;
using testing::SampleImage;

// Draws pictures through the engine and checks what arrives on the page by looking at the records
// of its metafile. The fixture's Record opens a document, runs the drawing calls, closes the
// document and hands out the working page, from which RecordsOf picks the records of one kind.
// Bitmaps appear as Bitmap records and metafiles as Play records, whose coordinates are laid out
// differently, so the tests turn both into rectangles before comparing. ProbePrev opens up the
// working page and the printing flag, which decides whether a bitmap is recorded or goes to the
// printer.
class ProbePrev : public TqvPrev {
  public:
    using TqvPrev::TqvPrev;
    // Stands in for a running print job, which sets the engine's printing flag.
    void SetPrinting(bool Value) { StateOf(*this).FPrinting = Value; }
    // The working page: after EndDoc it holds the last page recorded.
    const TMetafile* WorkingPage() const { return StateOf(*this).FMetaImage.get(); }
};

// The one printer these tests know, and the default. Its 600 dpi does not enter the expected
// rectangles, which are in page units.
PrinterDescription A4Printer() {
    PrinterDescription printer;
    printer.Name = QStringLiteral("Picture Printer");
    printer.IsDefault = true;
    printer.XResolution = 600;
    printer.YResolution = 600;
    printer.Papers = {StandardPaper(DMPAPER_A4)};
    return printer;
}

// Gives copies in the order of recording, so an index or back() tells which call drew first or
// last. A page without data gives an empty list.
std::vector<Record> RecordsOf(const TMetafile& Page, RecordOp Op) {
    std::vector<Record> found;
    if (!Page.Data()) return found;
    for (const Record& record : Page.Data()->records)
        if (record.op == Op) found.push_back(record);
    return found;
}

// For Bitmap records, which hold a corner and a size: 500, 200, 200, 100 becomes the rectangle
// from (500, 200) to (700, 300). A negative size is kept and gives a rectangle that runs right to
// left. Play records hold both corners and must not go through here.
TRect RectOf(const Record& R) { return Rect(R.a, R.b, R.a + R.c, R.b + R.d); }

// Gives each test a fresh engine on the described printer and a temporary directory for its
// picture files.
class EnginePict : public ::testing::Test {
  protected:
    void SetUp() override {
        // The printers are described before the engine is created, so it finds them from the
        // start.
        test::UseDescribedPrinters({A4Printer()});
        prev_ = std::make_unique<ProbePrev>(nullptr);
    }
    void TearDown() override {
        // The engine goes first, so it is not alive while the printing system is reset.
        prev_.reset();
        PrintingSystem::Reset();
    }

    QString Write(const QString& Name, const QByteArray& Bytes) {
        return WriteTempFile(dir_, Name, Bytes);
    }
    // The sides are 4 to 3, which the expected rectangles with kept proportions are worked out
    // from.
    QString Picture400x300(const char* Extension = "bmp", const char* Format = "BMP") {
        return Write(QStringLiteral("pict400x300.%1").arg(QLatin1String(Extension)),
                     EncodeImage(SampleImage(400, 300), Format));
    }

    // Records the drawing calls of one page and gives back the finished page.
    const TMetafile& Record(const std::function<void(TCustomqvPrev&)>& Draw) {
        prev_->BeginDoc();
        Draw(*prev_);
        prev_->EndDoc();
        // The page belongs to the engine, so a test looks at it before it records the next one.
        return *prev_->WorkingPage();
    }

    TRect OnlyBitmap(const TMetafile& Page) {
        // Inside the fixture and its tests the plain name Record means the method above, so the
        // record type has to be written with its namespace.
        const std::vector<qv::Record> bitmaps = RecordsOf(Page, RecordOp::Bitmap);
        // A function that returns a value cannot use a fatal assertion, so a page without bitmaps
        // is reported here and then gives an empty rectangle.
        EXPECT_EQ(bitmaps.size(), 1u);
        return bitmaps.empty() ? TRect{} : RectOf(bitmaps.front());
    }

    QTemporaryDir dir_;
    std::unique_ptr<ProbePrev> prev_;
};

TEST_F(EnginePict, DrawPictPutsOnePageUnitOnEachPixel) {
    const QString file = Write("pict200x100.bmp", EncodeImage(SampleImage(200, 100), "BMP"));
    const TMetafile& page = Record([&](TCustomqvPrev& prev) { prev.DrawPict(500, 200, file); });
    EXPECT_EQ(OnlyBitmap(page), Rect(500, 200, 700, 300));
    const std::vector<qv::Record> modes = RecordsOf(page, RecordOp::SetBkMode);
    ASSERT_FALSE(modes.empty());
    // The last mode recorded counts: the background is left transparent after the picture is
    // drawn.
    EXPECT_EQ(modes.back().a, TRANSPARENT);
}

// The WMF and the EMF file of one drawing (160 x 120 mm, 605 x 454 pixels) take the same place:
// a WMF file counts in units of its own, here hundredths of a millimetre, not in pixels. The
// WMF saved as EMF takes it too.
TEST_F(EnginePict, DrawPictDrawsTheWmfAndTheEmfFileOfADrawingAlike) {
    const QString dir = QStringLiteral(QV_TEST_DATA_DIR "/metafiles/");
    TMetafile wmf;
    wmf.LoadFromFile(dir + "libreoffice.wmf");
    const QString files[] = {dir + "libreoffice.wmf", dir + "libreoffice.emf",
                             Write("saved.emf", wmf.SaveToBytes())};
    // In image pixels of two page units each: the place (300, 400) becomes (150, 200), and 605 x
    // 454 becomes 303 x 227 with the half rounded up.
    QRect inkBoxes[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        Record([&](TCustomqvPrev& prev) { prev.DrawPict(300, 400, files[i]); });
        // Two page units a pixel.
        inkBoxes[i] = test::BoundingBox(test::PageImage(*prev_, 1, 127, Qt::white));
    }
    // The picture's 605 x 454 page units from (300, 400).
    EXPECT_TRUE(QRect(150, 200, 303, 227).contains(inkBoxes[0]));
    // A tiny drawing would also lie inside the expected area, so the ink has to span most of its
    // 303 pixels.
    EXPECT_GT(inkBoxes[0].width(), 250);
    // The other two files are measured against the first, with one pixel of tolerance on each
    // edge.
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        EXPECT_NEAR(inkBoxes[i].left(), inkBoxes[0].left(), 1);
        EXPECT_NEAR(inkBoxes[i].top(), inkBoxes[0].top(), 1);
        EXPECT_NEAR(inkBoxes[i].right(), inkBoxes[0].right(), 1);
        EXPECT_NEAR(inkBoxes[i].bottom(), inkBoxes[0].bottom(), 1);
    }
}

TEST_F(EnginePict, StretchDrawPictPlacesThePicture) {
    const QString file = Picture400x300();
    // Without fit the 4 to 3 picture takes the largest size the box allows and is centred. In a
    // box of 1000 x 1400 the width fills: the height is 750, and the 650 left over puts the top at
    // 900 + 325 = 1225. In a box of 1500 x 900 the full width would need a height of 1125, so the
    // height fills, the width is 1200 and the left edge is 300 + 150 = 450.
    const struct {
        const char* what;
        // Both x values come before both y values, as in StretchDrawPict, while Rect takes left,
        // top, right, bottom.
        int32_t x1, x2, y1, y2;
        bool isFit;
        TRect expected;
    } cases[] = {
        {"width fills", 500, 1500, 900, 2300, false, Rect(500, 1225, 1500, 1975)},
        {"height fills", 300, 1800, 1100, 2000, false, Rect(450, 1100, 1650, 2000)},
        {"fit fills the box", 500, 1500, 900, 2300, true, Rect(500, 900, 1500, 2300)},
        // 1006 x 0.75 = 754.5 rounds away from zero; the top 622.5 (or -1377.5) rounds up.
        {"half units", 0, 1006, 0, 2000, false, Rect(0, 623, 1006, 1378)},
        {"half units above the origin", 0, 1006, -2000, 0, false, Rect(0, -1377, 1006, -622)},
        {"box given right to left", 1500, 500, 900, 2300, false, Rect(1500, 1225, 500, 1975)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TMetafile& page = Record([&](TCustomqvPrev& prev) {
            prev.StretchDrawPict(c.x1, c.x2, c.y1, c.y2, c.isFit, file);
        });
        EXPECT_EQ(OnlyBitmap(page), c.expected);
    }
}

TEST_F(EnginePict, MetafilePictureIsCentredLikeABitmap) {
    // 4 x 3 inches: 384 x 288 pixels at 96 dpi.
    const QString file = Write("pict.emf", SampleEmf(10160, 7620));
    TPicture picture;
    picture.LoadFromFile(file);
    ASSERT_EQ(picture.Width(), 384);
    ASSERT_EQ(picture.Height(), 288);
    // 384 to 288 is again 4 to 3, so the box of the "height fills" case gives the same rectangle
    // as it does for the bitmap.
    const TMetafile& page = Record(
        [&](TCustomqvPrev& prev) { prev.StretchDrawPict(300, 1800, 1100, 2000, false, file); });
    const std::vector<qv::Record> plays = RecordsOf(page, RecordOp::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(Rect(plays[0].a, plays[0].b, plays[0].c, plays[0].d), Rect(450, 1100, 1650, 2000));
    // The metafile is played into the page as it is, not turned into a bitmap first.
    EXPECT_TRUE(RecordsOf(page, RecordOp::Bitmap).empty());
}

TEST_F(EnginePict, EveryFormatDraws) {
    const QImage image = SampleImage(40, 30);
    const struct {
        const char* name;
        QByteArray bytes;
        RecordOp op;
    } files[] = {
        {"p.bmp", EncodeImage(image, "BMP"), RecordOp::Bitmap},
        {"p.ico", EncodeImage(image, "ICO"), RecordOp::Bitmap},
        {"p.png", EncodeImage(image, "PNG"), RecordOp::Bitmap},
        {"p.gif", EncodeImage(image, "GIF"), RecordOp::Bitmap},
        {"p.jpg", EncodeImage(image, "JPEG"), RecordOp::Bitmap},
        {"p.JPG", EncodeImage(image, "JPEG"), RecordOp::Bitmap},
        {"p.jpeg", EncodeImage(image, "JPEG"), RecordOp::Bitmap},
        {"p.emf", SampleEmf(10160, 7620), RecordOp::Play},
        {"p.wmf", testing::SampleWmf(1440, 720), RecordOp::Play},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Each file is written just before it is drawn, so p.jpg and p.JPG may share one file
        // where the file system ignores case.
        const QString file = Write(QLatin1String(f.name), f.bytes);
        const TMetafile& page = Record([&](TCustomqvPrev& prev) {
            prev.DrawPict(10, 20, file);
            prev.StretchDrawPict(100, 500, 100, 400, true, file);
        });
        const std::vector<qv::Record> drawn = RecordsOf(page, f.op);
        ASSERT_EQ(drawn.size(), 2u);
        // The natural size differs between the formats, so only the position of the DrawPict
        // record is checked; the fitted one has to match its box exactly.
        EXPECT_EQ(drawn[0].a, 10);
        EXPECT_EQ(drawn[0].b, 20);
        const qv::Record& fitted = drawn[1];
        // In a Play record c and d are the right and bottom edges, in a Bitmap record the width
        // and height.
        const TRect box =
            f.op == RecordOp::Play ? Rect(fitted.a, fitted.b, fitted.c, fitted.d) : RectOf(fitted);
        EXPECT_EQ(box, Rect(100, 100, 500, 400));
    }
}

// The ending must be .jpg with its dot and belong to the file name itself, so a folder called
// dir.jpg does not count. A .jpeg file takes the other road and is drawn all the same, as
// EveryFormatDraws shows.
TEST(PictureRoad, OnlyDotJpgInAnyCaseTakesTheJpegRoad) {
    const struct {
        const char* name;
        bool jpeg;
    } names[] = {
        {"photo.jpg", true},   {"photo.JPG", true},      {"photo.jPg", true},
        {"photo.jpeg", false}, {"photo.JPEG", false},    {"photo.png", false},
        {"jpg", false},        {"dir.jpg/photo", false}, {"a.b.jpg", true},
    };
    for (const auto& n : names)
        EXPECT_EQ(PictureTakesJpegRoad(QLatin1String(n.name)), n.jpeg) << n.name;
}

// A side of length zero leaves no ratio to keep. The first box has no width and the second no
// height, and both calls return without a record.
TEST_F(EnginePict, KeptProportionsOnAnEmptyBoxOrPictureDrawNothing) {
    const QString file = Picture400x300();
    const TMetafile& page = Record([&](TCustomqvPrev& prev) {
        prev.StretchDrawPict(500, 500, 900, 2300, false, file);
        prev.StretchDrawPict(500, 1500, 900, 900, false, file);
    });
    EXPECT_TRUE(RecordsOf(page, RecordOp::Bitmap).empty());
    // The empty picture is tried on the helper directly, once with no width and once with no
    // height; the result is no rectangle at all.
    EXPECT_EQ(KeptProportionRect(0, 100, 0, 100, 0, 50), std::nullopt);
    EXPECT_EQ(KeptProportionRect(0, 100, 0, 100, 50, 0), std::nullopt);
}

TEST_F(EnginePict, LoaderErrorsPassToTheCallerAndDrawNothing) {
    const QString missing = dir_.filePath("missing.bmp");
    // The content is a valid PNG, so it is the ending .txt that gets the file refused. The next
    // file is the reverse, a known ending on bytes that are no picture.
    const QString unknown = Write("picture.txt", EncodeImage(SampleImage(4, 4), "PNG"));
    const QString broken = Write("broken.jpg", QByteArray("not a jpeg"));
    prev_->BeginDoc();
    EXPECT_THROW(prev_->DrawPict(0, 0, missing), EFOpenError);
    EXPECT_THROW(prev_->StretchDrawPict(0, 100, 0, 100, false, missing), EFOpenError);
    EXPECT_THROW(prev_->DrawPict(0, 0, unknown), EInvalidGraphic);
    EXPECT_THROW(prev_->StretchDrawPict(0, 100, 0, 100, true, broken), EInvalidGraphic);
    // The document can still be closed after the exceptions, and its page is there to be looked
    // at.
    prev_->EndDoc();
    EXPECT_TRUE(RecordsOf(*prev_->WorkingPage(), RecordOp::Bitmap).empty());
}

// A null bitmap or metafile is accepted and leaves no record, so a caller need not check for one.
TEST_F(EnginePict, NoPictureDrawsNothing) {
    const TMetafile& page = Record([&](TCustomqvPrev& prev) {
        prev.StretchDrawBitmap(Rect(0, 0, 100, 100), nullptr);
        prev.StretchDrawMetaFile(Rect(0, 0, 100, 100), nullptr);
    });
    EXPECT_TRUE(RecordsOf(page, RecordOp::Bitmap).empty());
    EXPECT_TRUE(RecordsOf(page, RecordOp::Play).empty());
}

TEST_F(EnginePict, HeldBitmapAndMetafileAreStretchedIntoTheRectangle) {
    TBitmap bitmap;
    bitmap.SetImage(SampleImage(20, 10));
    TMetafile metafile;
    metafile.LoadFromBytes(SampleEmf(10160, 7620));
    const TMetafile& page = Record([&](TCustomqvPrev& prev) {
        // The bitmap is 2 to 1 and its rectangle 4 to 1: these calls fill the rectangle and do not
        // keep proportions.
        prev.StretchDrawBitmap(Rect(100, 200, 300, 250), &bitmap);
        prev.StretchDrawMetaFile(Rect(400, 500, 800, 800), &metafile);
    });
    EXPECT_EQ(OnlyBitmap(page), Rect(100, 200, 300, 250));
    const std::vector<qv::Record> plays = RecordsOf(page, RecordOp::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(Rect(plays[0].a, plays[0].b, plays[0].c, plays[0].d), Rect(400, 500, 800, 800));
}

TEST_F(EnginePict, PendingMessagesAreProcessedWhereExpected) {
    const QString file = Picture400x300();
    auto recording = std::make_unique<TRecordingApplication>();
    // Taken before the pointer is moved into the scope, which from then on owns the application
    // and keeps it in place until the test ends.
    TRecordingApplication& app = *recording;
    const TScopedApplication scope(std::move(recording));
    prev_->BeginDoc();
    // Only the difference is compared, so messages processed while the document was opened do not
    // count.
    int before = app.PumpCount;
    prev_->DrawPict(0, 0, file);
    EXPECT_EQ(app.PumpCount - before, 1);
    before = app.PumpCount;
    prev_->StretchDrawPict(0, 100, 0, 100, false, file);
    EXPECT_EQ(app.PumpCount - before, 3);
    prev_->EndDoc();
}

// The page procedure draws a bitmap, a metafile and a line. During a job the page keeps the last
// two, and the bitmap has to turn up in the printed output instead.
TEST_F(EnginePict, WhilePrintingABitmapGoesToThePrinterNotIntoThePage) {
    const QString file = Picture400x300();
    TMetafile metafile;
    metafile.LoadFromBytes(SampleEmf(10160, 7620));
    prev_->SetPageCount(1);
    prev_->SetProcName([&] {
        prev_->StretchDrawPict(100, 500, 100, 400, true, file);
        prev_->StretchDrawMetaFile(Rect(600, 100, 900, 400), &metafile);
        prev_->Line(0, 1000, 0, 1000);
    });
    Printer().BeginDoc();
    // The flag is set only while the page is built, and inside an open job, because the bitmap
    // needs a printer page to go to.
    prev_->SetPrinting(true);
    const TMetafile* page = prev_->GetMetaImage(1);
    prev_->SetPrinting(false);
    Printer().EndDoc();

    // Checked after the flag is cleared and the job is closed, since a fatal assertion leaves the
    // test at once.
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(RecordsOf(*page, RecordOp::Bitmap).empty());
    EXPECT_EQ(RecordsOf(*page, RecordOp::Play).size(), 1u);
    EXPECT_FALSE(RecordsOf(*page, RecordOp::LineTo).empty());
    const std::optional<PrintingSystem::DescribedJob> job = PrintingSystem::LastDescribedJob();
    ASSERT_TRUE(job.has_value());
    EXPECT_TRUE(job->Pdf.contains("/Subtype /Image")) << "the bitmap is on the printed page";

    // Out of the job the same page records the bitmap.
    const TMetafile* preview = prev_->GetMetaImage(1);
    EXPECT_EQ(RecordsOf(*preview, RecordOp::Bitmap).size(), 1u);
}

}  // namespace
}  // namespace qv
