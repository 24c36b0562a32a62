// The typed answers of the backends and the forms file to form list changes.

#include "platform/printing/DescribedBackend_p.h"
#include "platform/printing/FormsFile_p.h"
#include "platform/printing/PdfPrinterBackend_p.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <tuple>
#include <vector>

namespace qv {
namespace {

// Checks which FormResult each change of a form list answers, first on DescribedBackend through a
// table of steps, then on FormsFile and on the PDF backend that stores its forms there. The place
// of the file depends on XDG_CONFIG_HOME, so the UserForms fixture points that variable at a
// temporary folder for each test. Some tests write the file or its surroundings by hand to reach
// states that the form calls would not produce. Form sizes are in thousandths of a millimetre, so
// 100000 x 150000 is a sheet of 100 x 150 mm.
const QString kLaser = QStringLiteral("QV Laser A4 720");
const QString kDot = QStringLiteral("QV DotMatrix 24");

DescribedForm Sized(const QString& name, int32_t width, int32_t height) {
    return DescribedForm{name, width, height, 0};
}

// The change is held as a function, so adding, resizing and deleting fit in one table; the text
// names the step when it fails.
struct Step {
    const char* what;
    std::function<FormResult(PrinterBackend&)> change;
    FormResult expected;
};

// The steps share one backend and build on each other: "Label" is added, refused as a repeat,
// resized and then deleted twice, so moving or dropping a step changes later answers. A form of 1
// x 2 mm is listed although the printer cannot use it, and it holds its name until deleted. A
// built-in paper blocks its name for new forms, but to DeleteForm it is no form.
const std::vector<Step> kSteps{
    {"a new form",
     [](PrinterBackend& b) { return b.AddForm(kLaser, Sized("Label", 100000, 150000)); },
     FormResult::Done},
    {"the same name again",
     [](PrinterBackend& b) { return b.AddForm(kLaser, Sized("Label", 100000, 150000)); },
     FormResult::NameTaken},
    {"a form too small for the printer",
     [](PrinterBackend& b) { return b.AddForm(kLaser, Sized("Tiny", 1000, 2000)); },
     FormResult::Done},
    {"its name again",
     [](PrinterBackend& b) { return b.AddForm(kLaser, Sized("Tiny", 1000, 2000)); },
     FormResult::NameTaken},
    {"deleting it", [](PrinterBackend& b) { return b.DeleteForm(kLaser, "Tiny"); },
     FormResult::Done},
    {"a listed paper's name",
     [](PrinterBackend& b) { return b.AddForm(kLaser, Sized("A4", 1000, 2000)); },
     FormResult::NameTaken},
    {"a printer without a form list",
     [](PrinterBackend& b) { return b.AddForm(kDot, Sized("Label", 100000, 150000)); },
     FormResult::NotSupported},
    {"an unknown printer",
     [](PrinterBackend& b) { return b.AddForm("nobody", Sized("Label", 100000, 150000)); },
     FormResult::NoSuchPrinter},
    {"resizing a missing form",
     [](PrinterBackend& b) { return b.SetForm(kLaser, "Missing", Sized("Missing", 10, 10)); },
     FormResult::NoSuchForm},
    {"resizing the form",
     [](PrinterBackend& b) { return b.SetForm(kLaser, "Label", Sized("Label", 3000, 4000)); },
     FormResult::Done},
    {"deleting a built-in paper", [](PrinterBackend& b) { return b.DeleteForm(kLaser, "A4"); },
     FormResult::NoSuchForm},
    {"deleting the form", [](PrinterBackend& b) { return b.DeleteForm(kLaser, "Label"); },
     FormResult::Done},
    {"deleting it twice", [](PrinterBackend& b) { return b.DeleteForm(kLaser, "Label"); },
     FormResult::NoSuchForm},
};

TEST(DescribedForms, EveryChangeAnswersItsOutcome) {
    DescribedBackend backend;
    backend.Add(SamplePrinters::LaserA4());
    backend.Add(SamplePrinters::DotMatrix());
    for (const Step& step : kSteps) {
        EXPECT_EQ(step.change(backend), step.expected) << step.what;
    }
    // The steps delete both forms they add, so the list ends empty but still present; reading
    // through Forms relies on the laser having a list.
    EXPECT_TRUE(backend.Describe(kLaser)->Forms->empty());
}

class UserForms : public ::testing::Test {
  protected:
    void SetUp() override { UseConfig(config_.path()); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }
    // Also called in the middle of a test, to move the forms file to another place while a
    // FormsFile object lives on.
    static void UseConfig(const QString& folder) {
        qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    }
    QTemporaryDir config_;
};

TEST_F(UserForms, TheFileRefusesWhatItCannotKeep) {
    const PrinterDescription laser = SamplePrinters::LaserA4();
    FormsFile file;
    // An empty optional stands for a printer that was not found, and that answer comes even though
    // the form itself is acceptable.
    EXPECT_EQ(file.Add(std::nullopt, Sized("Label", 100000, 150000)), FormResult::NoSuchPrinter);
    EXPECT_EQ(file.Set(std::nullopt, "Label", Sized("Label", 100000, 150000)),
              FormResult::NoSuchPrinter);
    EXPECT_EQ(file.Delete(std::nullopt, "Label"), FormResult::NoSuchPrinter);
    // One thousandth of a millimetre over 10 m is refused, as are a height of zero and a name of
    // 32 characters, one more than fits dmFormName.
    EXPECT_EQ(file.Add(laser, Sized("Huge", 10'000'001, 2000)), FormResult::BadForm);
    EXPECT_EQ(file.Add(laser, Sized("Flat", 1000, 0)), FormResult::BadForm);
    EXPECT_EQ(file.Add(laser, Sized(QString(32, u'x'), 1000, 2000)), FormResult::BadForm);
    EXPECT_EQ(file.Add(laser, Sized("Label", 100000, 150000)), FormResult::Done);
    // The single form is the one accepted last; the refused ones left nothing behind in the list.
    EXPECT_EQ(file.Forms(laser).size(), 1u);
}

TEST_F(UserForms, AChangeThatCannotBeWrittenIsNotKept) {
    const PrinterDescription laser = SamplePrinters::LaserA4();
    FormsFile file;
    ASSERT_EQ(file.Add(laser, Sized("Kept", 1000, 2000)), FormResult::Done);

    // The forms folder cannot be made where a plain file stands.
    QFile blocker(config_.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The config folder is now the path of a plain file, so no folder can be made below it and the
    // write must fail. The same FormsFile object notices this because the path follows the
    // variable and is not fixed at construction.
    UseConfig(blocker.fileName());
    EXPECT_EQ(file.Add(laser, Sized("Lost", 1000, 2000)), FormResult::CannotWrite);
    // "Kept" is missing as well, since it belongs to the other folder: the list follows the file
    // now in place and not what the object held before.
    EXPECT_TRUE(file.Forms(laser).empty()) << "the unsaved form is not listed";

    UseConfig(config_.path());
    // Back in the first folder the saved form is read again, and the one that failed has not
    // slipped in beside it.
    const std::vector<DescribedForm> forms = file.Forms(laser);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].Name, QStringLiteral("Kept"));
}

TEST_F(UserForms, ThePdfPrinterKeepsItsFormsInTheFile) {
    PdfPrinterBackend pdf;
    const QString name = PdfPrinterBackend::PrinterName();
    EXPECT_EQ(pdf.AddForm(name, Sized("Receipt", 80000, 300000)), FormResult::Done);
    EXPECT_EQ(pdf.AddForm(name, Sized("Receipt", 80000, 300000)), FormResult::NameTaken);
    EXPECT_EQ(pdf.AddForm("nobody", Sized("Receipt", 80000, 300000)), FormResult::NoSuchPrinter);
    EXPECT_EQ(pdf.SetForm(name, "Missing", Sized("Missing", 1, 1)), FormResult::NoSuchForm);
    EXPECT_EQ(pdf.DeleteForm(name, "Receipt"), FormResult::Done);
    EXPECT_TRUE(pdf.Describe(name)->Forms->empty());
}

QString WriteFormsFile(const QByteArray& entries) {
    const QString path = FormsFile::DefaultPath();
    // Opening a file for writing does not create its folders, and the temporary config folder
    // starts out empty.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# qvpreview paper forms 1\n" + entries);
    return path;
}

// A hand-edited file: the first form of a name or number is the printer's, one named as a
// paper of the printer is neither listed nor deleted in its place, and each is reported.
TEST_F(UserForms, ReadingKeepsNamesAndNumbersUniqueAndSaysWhatItLeftOut) {
    PdfPrinterBackend pdf;
    // The printer's name is stored percent-encoded, so the entries must use the same spelling to
    // be found as this printer's.
    const QByteArray printer = QUrl::toPercentEncoding(PdfPrinterBackend::PrinterName());
    WriteFormsFile(printer + "\tA4\t1000\t2000\t300\n" +   //
                   printer + "\tdup\t1000\t2000\t301\n" +  //
                   printer + "\tdup\t3000\t4000\t302\n" +  //
                   printer + "\tother\t1000\t2000\t301\n" + printer + "\tok\t5000\t6000\t303\n");
    // The list is copied, because the description returned by Describe is a temporary.
    const std::vector<DescribedForm> forms = *pdf.Describe(PdfPrinterBackend::PrinterName())->Forms;
    ASSERT_EQ(forms.size(), 2u);
    const auto entry = [](const DescribedForm& f) {
        return std::tuple(f.Name, f.Width, f.Height, f.Number);
    };
    EXPECT_EQ(entry(forms[0]), std::tuple(QString("dup"), 1000, 2000, uint16_t{301}));
    EXPECT_EQ(entry(forms[1]), std::tuple(QString("ok"), 5000, 6000, uint16_t{303}));
    // Clashes within the file are reported by line number, while the clash with a paper is
    // reported by the form's name. That report comes last although its entry is the first in the
    // file.
    EXPECT_EQ(PrintingSystem::DroppedUserForms(),
              (std::vector<QString>{
                  "line 4 repeats the name or number of another form of its printer and is left "
                  "out",
                  "line 5 repeats the name or number of another form of its printer and is left "
                  "out",
                  QStringLiteral("the form \"A4\" of %1 has the name or number of one of the "
                                 "printer's own papers and is left out")
                      .arg(PdfPrinterBackend::PrinterName())}));
    // The entry "A4" does stand in the file, yet it can be neither deleted as a form nor make room
    // for a new one: the name belongs to the printer's paper.
    EXPECT_EQ(pdf.DeleteForm(PdfPrinterBackend::PrinterName(), "A4"), FormResult::NoSuchForm);
    EXPECT_EQ(pdf.AddForm(PdfPrinterBackend::PrinterName(), Sized("A4", 1000, 2000)),
              FormResult::NameTaken);
}

// The file is replaced as a whole: a symbolic link in its place is replaced, and what it
// pointed to stays as it was.
TEST_F(UserForms, ASymbolicLinkInTheFilesPlaceIsReplacedNotFollowed) {
    const QString target = config_.filePath("elsewhere");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not forms");
    }
    const QString path = FormsFile::DefaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The link is put where the forms file belongs and leads to a file that exists, so a write
    // that followed it would succeed and change the target.
    ASSERT_TRUE(QFile::link(target, path));
    FormsFile file;
    // The text behind the link is no forms file, and the form is still added and saved.
    ASSERT_EQ(file.Add(SamplePrinters::LaserA4(), Sized("Label", 1000, 2000)), FormResult::Done);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("# qvpreview paper forms 1\n"));
    QFile untouched(target);
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    // The target is read by its own path; had the save gone through the link, the forms header
    // would stand here.
    EXPECT_EQ(untouched.readAll(), "not forms");
}

}  // namespace
}  // namespace qv
