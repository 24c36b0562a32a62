// The driver's dialog on a queue of the "cupsd" fixture in a process whose locale is Japanese:
// libcups reads a PPD's translations for the process's language only.
#include "platform/printing/DriverOptions.h"
#include "platform/ui/OwnTexts.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/OnTestCupsd.h"
#include "tests/support/SetPrinterFixture.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

namespace qv::test {
namespace {

const QString kLaser = QStringLiteral("QV_ColorLaser");

// The label a form shows beside an editor.
QString LabelOf(QWidget* editor) {
    const auto* form = qobject_cast<const QFormLayout*>(editor->parentWidget()->layout());
    const auto* label =
        form != nullptr ? qobject_cast<QLabel*>(form->labelForField(editor)) : nullptr;
    return label != nullptr ? label->text() : QString();
}

QString Toner(const QByteArray& block) {
    for (const DriverOption& o :
         DriverOptions(kLaser, reinterpret_cast<const uint8_t*>(block.constData()),
                       static_cast<std::size_t>(block.size()))) {
        if (o.Keyword == QStringLiteral("Toner")) return o.Current;
    }
    return {};
}

class CupsJapaneseDialogs : public test::OnTestCupsd<> {};

// The PPD's "*ja." lines name the queue's own options; a text it does not translate stays the
// driver's.
TEST_F(CupsJapaneseDialogs, LaserShowsThePpdsJapaneseTexts) {
    ASSERT_EQ(QLocale().language(), QLocale::Japanese) << "run with LANG=ja_JP.UTF-8";
    UseOwnTexts(QLocale());
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaser);
    WhenModal([](QDialog& d) {
        auto* toner = Child<QComboBox>(d, "Toner");
        EXPECT_EQ(LabelOf(toner), QStringLiteral("トナー節約"));
        EXPECT_EQ(Entries(toner), QStringList({"節約する", "節約しない"}));
        auto* tray = Child<QComboBox>(d, "OptionLowerTray");
        EXPECT_EQ(LabelOf(tray), QStringLiteral("トレイ2 装着"));
        EXPECT_EQ(Entries(tray), QStringList({"装着", "Not Installed"}));
        EXPECT_EQ(qobject_cast<QGroupBox*>(tray->parentWidget())->title(),
                  QStringLiteral("取り付けオプション"));
        // The public fields keep our own Japanese words.
        EXPECT_EQ(LabelOf(Child<QComboBox>(d, "PaperSize")), QStringLiteral("用紙サイズ"));
        Choose(toner, QStringLiteral("節約する"));
        ClickOk(d);
    });
    ASSERT_TRUE(printer.ShowDialog());
    // The texts change, the choice the block keeps does not.
    EXPECT_EQ(Toner(printer.DevData()), QStringLiteral("True"));
}

}  // namespace
}  // namespace qv::test
