// The driver's dialog on queues of the private cupsd that the "cupsd" fixture starts: every
// option of the queue's PPD, public ones in the public part, the rest in the private part.
#include "platform/printing/DriverOptions.h"
#include "platform/printing/Spooler.h"
#include "tests/dialogs/ModalAnswer.h"
#include "tests/printer/SetPrinterFixture.h"
#include "tests/printing/CupsJobs.h"

#include <QDateTime>

namespace qv::test {
namespace {

const QString kLaser = QStringLiteral("QV_ColorLaser");
const QString kDot = QStringLiteral("QV_DotMatrix");

QMap<QString, QString> PrivateOptions(const QByteArray& block) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.constData());
    return cups_private::ReadPrivate(
        std::span<const uint8_t>(bytes, static_cast<std::size_t>(block.size()))
            .subspan(sizeof(DEVMODEW)));
}

class CupsDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "needs the cupsd fixture";
        PrintingSystem::Reset();
    }
    void TearDown() override { PrintingSystem::Reset(); }
};

TEST_F(CupsDialogs, LaserOffersEveryPpdOptionAndKeepsThePrivateOnesInThePrivatePart) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaser);
    ASSERT_EQ(PrivateOptions(printer.DevData()).value(QStringLiteral("Toner")),
              QStringLiteral("False"));
    WhenModal([](QDialog& d) {
        const QStringList names = EditorNames(d);
        for (const char* option :
             {"Orientation", "PageSize", "InputSlot", "Duplex", "ColorModel", "Toner"}) {
            EXPECT_TRUE(names.contains(QString::fromLatin1(option))) << option;
        }
        EXPECT_FALSE(names.contains(QStringLiteral("PageRegion")));
        auto* toner = Child<QComboBox>(d, "Toner");
        EXPECT_EQ(Entries(toner), QStringList({"On", "Off"}));
        EXPECT_EQ(toner->currentText(), QStringLiteral("Off"));
        Choose(toner, QStringLiteral("On"));
        Choose(Child<QComboBox>(d, "Duplex"), Entries(Child<QComboBox>(d, "Duplex")).at(1));
        ClickOk(d);
    });
    ASSERT_TRUE(printer.ShowDialog());
    EXPECT_EQ(PrivateOptions(printer.DevData()).value(QStringLiteral("Toner")),
              QStringLiteral("True"));
    EXPECT_EQ(printer.Duplex(), DMDUP_VERTICAL);
    EXPECT_EQ(printer.DevData(), LiveBlock());

    // The job carries the option the dialog chose.
    const QString title = QStringLiteral("qv-dialog-%1").arg(QDateTime::currentMSecsSinceEpoch());
    printer.CallSetting();
    Printer().SetTitle(title);
    Printer().BeginDoc();
    Printer().EndDoc();
    const std::map<std::string, std::string> job = CupsJobAttributes(title, CUPS_WHICHJOBS_ALL);
    ASSERT_FALSE(job.empty()) << "job not found";
    EXPECT_EQ(job.at("Toner"), "true");  // CUPS sends a Boolean option as one
    EXPECT_EQ(job.at("sides"), "two-sided-long-edge");
}

TEST_F(CupsDialogs, DotMatrixShowsItsPpdTexts) {
    const std::vector<DriverOptionGroup> groups = DriverOptions(kDot);
    ASSERT_FALSE(groups.empty());
    QStringList texts;
    for (const DriverOptionGroup& g : groups) {
        for (const DriverOption& o : g.Options) texts << o.Text;
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("用紙サイズ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("給紙方法")));
    const DriverOption* bins = FindFieldOption(groups.front(), DM_DEFAULTSOURCE);
    ASSERT_NE(bins, nullptr);
    QStringList binNames;
    for (const DriverChoice& c : bins->Choices) binNames << c.Text;
    EXPECT_EQ(binNames, QStringList({"ﾄﾗｸﾀ", "手差し"}));
}

// A value the queue does not offer is refused and leaves the block as it was.
TEST_F(CupsDialogs, PrivateOptionsOnlyTakeTheQueuesChoices) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaser);
    QByteArray block = printer.DevData();
    const std::vector<DriverOptionGroup> groups = DriverOptions(kLaser);
    const DriverOption* toner = nullptr;
    for (const DriverOptionGroup& g : groups) {
        for (const DriverOption& o : g.Options) {
            if (o.Keyword == u"Toner") toner = &o;
        }
    }
    ASSERT_NE(toner, nullptr);
    EXPECT_EQ(toner->Field, 0u);
    std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(block.data()),
                             static_cast<std::size_t>(block.size()));
    const QByteArray before = block;
    EXPECT_FALSE(SetDriverOptionValue(*toner, bytes, QStringLiteral("Maybe")));
    EXPECT_EQ(block, before);
    EXPECT_TRUE(SetDriverOptionValue(*toner, bytes, QStringLiteral("True")));
    EXPECT_EQ(PrivateOptions(block).value(QStringLiteral("Toner")), QStringLiteral("True"));
}

}  // namespace
}  // namespace qv::test
