// The driver's document-properties dialog behind DocumentPropertiesW with DM_IN_PROMPT.
#include "platform/printing/Spooler_p.h"
#include "platform/ui/OwnTexts.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/SetPrinterFixture.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

#include <vector>

namespace qv::test {
namespace {

// Exercises the modal settings dialog that DocumentPropertiesW opens and checks what it leaves in
// the caller's DEVMODE block. DefaultBlock fetches a printer's default settings, Prompt passes
// that block as both input and output, and the test then compares the return code and the bytes.
// Prompt does not return until the dialog is closed, so the lambda that answers it has to be
// handed to WhenModal first. The locale and the installed texts are shared by the whole process,
// so a test that changes them puts them back.
constexpr uint32_t kPrompt = DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER;

// The pointer borrows the QString's own buffer, so the string has to stay alive and unmodified
// while the pointer is used. The callers here pass it straight into one call.
const char16_t* Wide(const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); }

// A printer's default block in ordinary memory.
std::vector<uint8_t> DefaultBlock(const QString& printer) {
    // Without an output buffer and with mode 0 the call answers the number of bytes needed. That
    // size also covers driver data stored behind the public DEVMODEW, which is why the block is a
    // byte vector and not a plain struct.
    std::vector<uint8_t> block(
        static_cast<std::size_t>(DocumentPropertiesW(0, 0, Wide(printer), nullptr, nullptr, 0)));
    auto* dm = reinterpret_cast<DEVMODEW*>(block.data());
    EXPECT_EQ(DocumentPropertiesW(0, 0, Wide(printer), dm, nullptr, DM_OUT_BUFFER), IDOK);
    return block;
}

// The same block is input and output: its values fill the editors, and OK overwrites it in place.
int32_t Prompt(const QString& printer, std::vector<uint8_t>& block) {
    auto* dm = reinterpret_cast<DEVMODEW*>(block.data());
    return DocumentPropertiesW(0, 0, Wide(printer), dm, dm, kPrompt);
}

using DriverDialogTest = SetPrinterTest;

TEST_F(DriverDialogTest, DescribedPrinterOffersItsFieldsAndOkWritesThemBack) {
    std::vector<uint8_t> block = DefaultBlock(kPm3300);
    WhenModal([](QDialog& d) {
        // The list comparison also fixes the order in which the editors are found, so moving a
        // field fails here as well as adding one.
        EXPECT_EQ(EditorNames(d), QStringList({"PaperSize", "DefaultSource", "Orientation", "Color",
                                               "Duplex", "Copies", "Collate"}));
        Choose(Child<QComboBox>(d, "Duplex"), QStringLiteral("Long edge"));
        Choose(Child<QComboBox>(d, "Color"), QStringLiteral("Color"));
        Choose(Child<QComboBox>(d, "PaperSize"), QStringLiteral("B4 (JIS)"));
        Child<QSpinBox>(d, "Copies")->setValue(4);
        ClickOk(d);
    });
    ASSERT_EQ(Prompt(kPm3300, block), IDOK);
    // The block is raw bytes with driver data at its end; PublicPart takes a QByteArray and gives
    // back the DEVMODEW fields to compare.
    const DEVMODEW dm = PublicPart(QByteArray(reinterpret_cast<const char*>(block.data()),
                                              static_cast<qsizetype>(block.size())));
    // The choices are made by their shown text but stored as DEVMODE numbers: "Long edge" becomes
    // DMDUP_VERTICAL and "B4 (JIS)" becomes DMPAPER_B4.
    EXPECT_EQ(dm.dmDuplex, DMDUP_VERTICAL);
    EXPECT_EQ(dm.dmColor, DMCOLOR_COLOR);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_B4);
    EXPECT_EQ(dm.dmCopies, 4);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);  // left alone
}

// Option names are the driver's words (a PPD's texts): every label shows them as plain text.
TEST_F(DriverDialogTest, OptionNamesArePlainText) {
    std::vector<uint8_t> block = DefaultBlock(kPm3300);
    WhenModal([](QDialog& d) {
        const QList<QLabel*> labels = d.findChildren<QLabel*>();
        // The count matches the seven editor names of this printer and keeps the loop below from
        // passing on an empty list.
        EXPECT_EQ(labels.size(), 7);
        for (const QLabel* label : labels)
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        ClickCancel(d);
    });
    EXPECT_EQ(Prompt(kPm3300, block), IDCANCEL);
}

TEST_F(DriverDialogTest, JapaneseLabelsUnderAJapaneseLocaleAndRoomForItsContent) {
    // A default-constructed QLocale captures the current default, so this has to come before
    // setDefault for the restore at the end to work.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese));
    // QLocale() reads the default set just above; in the opposite order the texts would be chosen
    // for the old locale.
    UseOwnTexts(QLocale());
    std::vector<uint8_t> block = DefaultBlock(kPm3300);
    WhenModal([](QDialog& d) {
        auto* general = Child<QGroupBox>(d, "General");
        EXPECT_EQ(general->title(), QStringLiteral("基本設定"));
        auto* form = qobject_cast<QFormLayout*>(general->layout());
        ASSERT_NE(form, nullptr);
        auto* paper = qobject_cast<QLabel*>(form->labelForField(Child<QComboBox>(d, "PaperSize")));
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->text(), QStringLiteral("用紙サイズ"));
        auto* orientation = Child<QComboBox>(d, "Orientation");
        EXPECT_EQ(orientation->itemText(0), QStringLiteral("縦"));
        EXPECT_EQ(orientation->itemText(1), QStringLiteral("横"));
        EXPECT_TRUE(Child<QComboBox>(d, "PaperSize")->findText(QStringLiteral("B4 (JIS)")) >= 0)
            << "paper names stay as the driver gives them";
        // The whole content fits the view: no scroll bar is needed.
        auto* scroll = d.findChild<QScrollArea*>();
        const QSize content = scroll->widget()->sizeHint();
        // maximumViewportSize is the view's size as if no scroll bars were shown, so a bar that is
        // already taking up room does not distort the comparison.
        const QSize view = scroll->maximumViewportSize();
        EXPECT_LE(content.width(), view.width());
        EXPECT_LE(content.height(), view.height());
        ClickCancel(d);
    });
    EXPECT_EQ(Prompt(kPm3300, block), IDCANCEL);
    // Other tests in this process pick entries by their English text, such as "Landscape", and
    // would not find them if the Japanese texts stayed installed.
    QLocale::setDefault(before);
    UseOwnTexts(before);
}

TEST_F(DriverDialogTest, CancelAnswersIdCancelAndLeavesTheBlock) {
    std::vector<uint8_t> block = DefaultBlock(kVp880);
    const std::vector<uint8_t> before = block;
    WhenModal([](QDialog& d) {
        // An edit is made before cancelling, so a dialog that wrote into the block while being
        // edited would be caught by the comparison below.
        Choose(Child<QComboBox>(d, "Orientation"), QStringLiteral("Landscape"));
        ClickCancel(d);
    });
    EXPECT_EQ(Prompt(kVp880, block), IDCANCEL);
    // Comparing the vectors covers the driver's bytes behind the public fields too.
    EXPECT_EQ(block, before);
}

TEST_F(DriverDialogTest, PdfPrinterOffersPaperAndOrientation) {
    // The PDF printer belongs to a backend of its own, which is made the active one before its
    // default block is requested.
    PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
    const QString pdf = PrintingSystem::PdfPrinterName();
    std::vector<uint8_t> block = DefaultBlock(pdf);
    WhenModal([](QDialog& d) {
        EXPECT_EQ(EditorNames(d), QStringList({"PaperSize", "Orientation"}));
        Choose(Child<QComboBox>(d, "PaperSize"), QStringLiteral("A5"));
        Choose(Child<QComboBox>(d, "Orientation"), QStringLiteral("Landscape"));
        ClickOk(d);
    });
    ASSERT_EQ(Prompt(pdf, block), IDOK);
    const auto* dm = reinterpret_cast<const DEVMODEW*>(block.data());
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
}

}  // namespace
}  // namespace qv::test
