// Printing to the built-in PDF printer from the preview window asks where the file goes: the
// save dialog starts in the documents folder with the title as the name, Cancel cancels the
// print with nothing written, and the status bar names the file written.
#include "tests/window/WindowFixture.h"

#include "platform/printing/StandardDialogs.h"
#include "platform/ui/dialogs/DialogDriver.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/PdfInspect.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// A home of the test's own: its documents folder is HOME/Documents.
class OwnHome {
  public:
    OwnHome() : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
        QDir(dir_.path()).mkpath(QStringLiteral("Documents"));
    }
    ~OwnHome() {
        qputenv("HOME", home_);
        qputenv("XDG_CONFIG_HOME", config_);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

    QString Documents() const { return dir_.filePath(QStringLiteral("Documents")); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    QByteArray home_, config_;
};

// The suite runs on the offscreen platform and again on the xcb platform under the private
// Xvfb, each under a name of its own.
#ifndef QV_PDF_SAVE_SUITE
#define QV_PDF_SAVE_SUITE PdfSave
#endif

class QV_PDF_SAVE_SUITE : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
        InstallStandardDialogs();
    }
    void TearDown() override {
        RemoveStandardDialogs();
        WindowTest::TearDown();
    }
};

TEST_F(QV_PDF_SAVE_SUITE, TheSaveDialogDecidesWhereThePrintGoes) {
    const OwnHome home;
    WindowPrev prev(nullptr);
    prev.SetTitle(QStringLiteral("月報"));
    RecordSample(prev, 2);
    TqvPrevForm& form = ShowWindow(prev);
    const QString chosen = home.Path(QStringLiteral("chosen.pdf"));

    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        WhenModal([&](QDialog& print) {
            WhenModal(
                [&](QDialog& d) {
                    auto* files = qobject_cast<QFileDialog*>(&d);
                    ASSERT_NE(files, nullptr);
                    EXPECT_EQ(files->windowTitle(), QStringLiteral("PDF ファイルの保存"));
                    EXPECT_EQ(files->directory().absolutePath(), home.Documents());
                    ASSERT_EQ(files->selectedFiles().size(), 1);
                    EXPECT_EQ(QFileInfo(files->selectedFiles().front()).fileName(),
                              QStringLiteral("月報.pdf"));
                    EXPECT_EQ(files->nameFilters(),
                              QStringList{QStringLiteral("PDF ファイル (*.pdf)")});
                    EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
                    EXPECT_FALSE(files->testOption(QFileDialog::DontConfirmOverwrite));
                    if (!save) {
                        ClickCancel(d);
                        return;
                    }
                    files->selectFile(chosen);
                    Click(DialogButton(d, QDialogButtonBox::Save));
                },
                &print);
            ClickOk(print);
        });
        Click(form.PrintBtn);
        Pump();
        EXPECT_TRUE(boxes_.empty()) << "a cancelled print is no error";
        EXPECT_EQ(QDir(home.Documents()).entryList(QDir::Files), QStringList());
        if (!save) {
            EXPECT_FALSE(QFileInfo::exists(chosen));
            EXPECT_EQ(form.StatusBar->Panels()[1].Text(), QString());
            continue;
        }
        EXPECT_EQ(testing::PdfPages(chosen).size(), 2u);
        EXPECT_EQ(form.StatusBar->Panels()[1].Text(),
                  QStringLiteral(" 2 頁を %1 に保存しました").arg(chosen));
    }
}

TEST_F(QV_PDF_SAVE_SUITE, AProgramThatNamesTheFileIsNotAsked) {
    const OwnHome home;
    const QString named = home.Path(QStringLiteral("named.pdf"));
    PrintingSystem::SetPdfOutputPath(named);
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    prev.Print();
    EXPECT_EQ(PrintingSystem::LastPdfPrinterFile(), named);
    EXPECT_EQ(testing::PdfPages(named).size(), 1u);
}

}  // namespace
}  // namespace qv::test
