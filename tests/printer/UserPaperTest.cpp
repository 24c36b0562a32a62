// User paper forms on described printers and on the PDF printer.
#include "tests/support/SetPrinterFixture.h"

#include "platform/printing/SamplePrinters_p.h"
#include "platform/printing/Spooler_p.h"
#include "tests/support/DescribedPrinters.h"

#include <QTemporaryDir>

#include <cmath>
#include <optional>

namespace qv::test {
namespace {

// Drives SetUserPaper and DeleteUserPaper and checks the outcome from two sides: through the
// printer object's own paper name, number and measures, and through spooler calls that read the
// form list directly. Before each fixture test the sample laser and three variants of it are
// registered, each variant with its own name and one changed trait. The last test stands outside
// the fixture and brings its own backend and config folder. SetUserPaper takes tenths of a
// millimetre while the form list holds thousandths, so a width of 1000 is listed as 100000.
const QString kLaser = QStringLiteral("QV Laser A4 720");
const QString kRounding = QStringLiteral("Rounding Laser");
const QString kNoCustom = QStringLiteral("Fixed Sizes");
const QString kNoForms = QStringLiteral("No Form List");

// The form of that name in the printer's form list (size in 0.001 mm).
std::optional<SIZEL> FormSize(const QString& printer, const QString& form) {
    const std::u16string p = printer.toStdU16String();
    const std::u16string f = form.toStdU16String();
    HANDLE h = 0;
    if (!OpenPrinterW(p.c_str(), &h, nullptr)) return std::nullopt;
    uint32_t needed = 0;
    // This call has no buffer and serves only to learn the size in bytes, so its result is
    // ignored. A missing form shows up as the failure of the second call.
    GetFormW(h, f.c_str(), 1, nullptr, 0, &needed);
    // At least one structure is allocated, so data() is a real address even when needed stayed 0.
    // The second call is still told only the needed size.
    std::vector<uint8_t> buffer(std::max<uint32_t>(needed, sizeof(FORM_INFO_1W)));
    std::optional<SIZEL> size;
    if (GetFormW(h, f.c_str(), 1, buffer.data(), needed, &needed)) {
        // The size is copied out by value, because the structure lies in a buffer that ends with
        // this function.
        size = reinterpret_cast<const FORM_INFO_1W*>(buffer.data())->Size;
    }
    ClosePrinter(h);
    return size;
}

// Counts only the entries flagged as user forms. A printer that cannot be opened gives -1, which
// keeps it apart from one whose list has no user form.
int FormCount(const QString& printer) {
    const std::u16string p = printer.toStdU16String();
    HANDLE h = 0;
    if (!OpenPrinterW(p.c_str(), &h, nullptr)) return -1;
    uint32_t needed = 0;
    uint32_t count = 0;
    EnumFormsW(h, 1, nullptr, 0, &needed, &count);
    std::vector<uint8_t> buffer(needed);
    EnumFormsW(h, 1, buffer.data(), needed, &needed, &count);
    ClosePrinter(h);
    int user = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (reinterpret_cast<const FORM_INFO_1W*>(buffer.data())[i].Flags == FORM_USER) ++user;
    }
    return user;
}

class UserPaperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrinterDescription rounding = SamplePrinters::LaserA4();
        rounding.Name = kRounding;
        rounding.FormRounding = 10;  // the driver makes every form whole millimetres
        PrinterDescription fixed = SamplePrinters::LaserA4();
        fixed.Name = kNoCustom;
        // Without these two bits the driver declares no explicit sizes; the named papers remain,
        // which is why A3 can still be chosen on this printer.
        fixed.Fields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        PrinterDescription noForms = SamplePrinters::LaserA4();
        noForms.Name = kNoForms;
        // An unset Forms means that there is no form list at all, unlike a list that is present
        // but empty.
        noForms.Forms.reset();
        test::UseDescribedPrinters({SamplePrinters::LaserA4(), rounding, fixed, noForms});
    }
    void TearDown() override { PrintingSystem::Reset(); }
};

TEST_F(UserPaperTest, LabelIsAddedSelectedAndMeasured) {
    ProbeSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaser);
    ASSERT_TRUE(printer.SetUserPaper(QStringLiteral("Label"), 1000, 1500));
    const std::optional<SIZEL> size = FormSize(kLaser, QStringLiteral("Label"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->cx, 100000);
    EXPECT_EQ(size->cy, 150000);
    EXPECT_EQ(printer.PaperName(), QStringLiteral("Label"));
    int32_t listed = -1;
    ASSERT_TRUE(printer.FindPaper(QStringLiteral("Label"), listed));
    EXPECT_EQ(printer.PaperNumber(), listed);
    // A number above 256 shows that the paper was chosen as a listed form. Number 256 itself
    // stands for an explicit size, as the test without a form list expects.
    EXPECT_GT(listed, DMPAPER_USER);

    // The second call updates the same form.
    EXPECT_TRUE(printer.SetUserPaper(QStringLiteral("Label"), 1200, 1600));
    EXPECT_EQ(FormCount(kLaser), 1);
    EXPECT_EQ(FormSize(kLaser, QStringLiteral("Label"))->cx, 120000);
    // Compared with the number found before the resize; listed is not looked up again, so a form
    // must keep its number when its size changes.
    EXPECT_EQ(printer.PaperNumber(), listed);

    // In landscape the device reports the turned sheet.
    ASSERT_TRUE(printer.SetOrientation(poLandscape));
    // The size is given as for portrait, 100 x 150 mm, but the device now reports 150 x 100 mm.
    // The check of the sheet has to allow for the turn, or this call would answer false.
    EXPECT_TRUE(printer.SetUserPaper(QStringLiteral("Label"), 1000, 1500));
    EXPECT_GT(printer.PaperWidth(), printer.PaperHeight());

    EXPECT_TRUE(printer.DeleteUserPaper(QStringLiteral("Label")));
    EXPECT_FALSE(FormSize(kLaser, QStringLiteral("Label")));
    EXPECT_FALSE(printer.DeleteUserPaper(QStringLiteral("Label")));
}

TEST_F(UserPaperTest, SheetWithinTwoTenthsOfAMillimetre) {
    struct Case {
        int32_t w;
        int32_t h;
        bool fits;  // the driver rounds up to whole millimetres
    };
    // 998 is rounded up to 1000 and is off by 2 tenths, which passes; 997 also becomes 1000, is
    // off by 3 and fails. The third and fourth cases try the limit on one side each.
    const Case cases[] = {
        {1000, 1500, true}, {998, 1498, true}, {997, 1500, false}, {1000, 1497, false}};
    for (const Case& c : cases) {
        ProbeSetPrinter printer(nullptr);
        printer.SetPrinterName(kRounding);
        const QString name = QStringLiteral("Form %1x%2").arg(c.w).arg(c.h);
        // False does not mean here that nothing was selected: the form is in force, but its sheet
        // measures too far from the size asked for.
        EXPECT_EQ(printer.SetUserPaper(name, c.w, c.h), c.fits) << name.toStdString();
        EXPECT_EQ(printer.PaperName(), name) << "selected either way";
    }
}

// A driver that lists no forms but takes explicit sizes: paper 256 with the size is selected
// and measures right.
TEST_F(UserPaperTest, WithoutAFormListTheSizeIsSelectedAsPaper256) {
    ProbeSetPrinter printer(nullptr);
    printer.SetPrinterName(kNoForms);  // its default block declares an explicit size
    EXPECT_TRUE(printer.SetUserPaper(QStringLiteral("Slip"), 1000, 1500));
    EXPECT_EQ(printer.PaperNumber(), DMPAPER_USER);
    // An inch is 254 tenths of a millimetre. At 720 dpi, for example, 2835 pixels give 1000.1,
    // which rounds to 1000, so the loss from whole pixels does not show.
    const auto tenths = [](int32_t pixels, int32_t dpi) {
        return std::lround(pixels * 254.0 / dpi);
    };
    EXPECT_EQ(tenths(printer.PaperWidth(), printer.XResolution()), 1000);
    EXPECT_EQ(tenths(printer.PaperHeight(), printer.YResolution()), 1500);
    EXPECT_FALSE(FormSize(kNoForms, QStringLiteral("Slip")));
}

TEST_F(UserPaperTest, RefusedSizesAndNames) {
    ProbeSetPrinter printer(nullptr);
    printer.SetPrinterName(kNoCustom);
    // A3 is not the default paper, so a fall back to the default could not pass for keeping the
    // paper in force.
    ASSERT_TRUE(printer.SetPaperNumber(DMPAPER_A3));
    // A driver that takes no explicit sizes: the form is kept in the list but not selectable.
    EXPECT_FALSE(printer.SetUserPaper(QStringLiteral("Label"), 1000, 1500));
    // The form stays in the list although selecting it failed, so a false answer does not imply an
    // unchanged list.
    EXPECT_TRUE(FormSize(kNoCustom, QStringLiteral("Label")));
    int32_t number = -1;
    EXPECT_FALSE(printer.FindPaper(QStringLiteral("Label"), number));
    EXPECT_EQ(printer.PaperNumber(), DMPAPER_A3);  // the paper in force before

    // Outside the printer's extents (330 x 480 mm at most).
    printer.SetPrinterName(kLaser);
    // The sheet is 210 x 900 mm: its width is within the extents and only its length is too much.
    EXPECT_FALSE(printer.SetUserPaper(QStringLiteral("Banner"), 2100, 9000));

    // 31 characters fit dmFormName; 32 are refused with nothing changed.
    const QString longest(31, QChar(u'L'));
    EXPECT_TRUE(printer.SetUserPaper(longest, 1000, 1500));
    // The whole block is kept for comparison, so a change in a field without a check of its own
    // would show too.
    const QByteArray before = printer.DevData();
    EXPECT_FALSE(printer.SetUserPaper(longest + u'L', 1000, 1500));
    EXPECT_FALSE(FormSize(kLaser, longest + u'L'));
    EXPECT_EQ(printer.DevData(), before);
    EXPECT_EQ(printer.PaperName(), longest);
}

TEST(UserPaperPdf, ThePdfPrinterTakesEverySize) {
    const QTemporaryDir config;
    // The PDF printer's forms are kept in a file under this folder. It is set before the backend
    // is activated, so the test works on an empty temporary folder and not on the user's own
    // forms.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    PrintingSystem::Reset();
    PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
    {
        // The inner scope ends the printer object before the reset below takes its backend away.
        TqvSetPrinter printer(nullptr);
        printer.SetPrinterName(PrintingSystem::PdfPrinterName());
        // 80 x 3000 mm here and 2 x 2.5 mm below: both the long and the tiny sheet must be taken.
        EXPECT_TRUE(printer.SetUserPaper(QStringLiteral("Receipt"), 800, 30000));
        EXPECT_EQ(printer.PaperName(), QStringLiteral("Receipt"));
        EXPECT_TRUE(printer.SetUserPaper(QStringLiteral("Stamp"), 20, 25));
        EXPECT_TRUE(printer.DeleteUserPaper(QStringLiteral("Receipt")));
    }
    PrintingSystem::Reset();
    qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace qv::test
