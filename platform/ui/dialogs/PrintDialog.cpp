// The print dialog's widgets and what OK hands back.
#include "platform/ui/dialogs/PrintDialog_p.h"

#include "platform/printing/DevMode.h"
#include "platform/printing/DriverOptions.h"
#include "platform/printing/Spooler_p.h"
#include "platform/ui/dialogs/DialogDriver.h"
#include "platform/ui/dialogs/PrinterPicker_p.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <optional>

namespace qv::dialogs {

namespace {

// Builds the print dialog from a TPrintDialog and writes the user's choices back in Apply. The
// picker holds the chosen printer's working block; a change there runs PrinterChanged, which
// resets the copies from that block and ends in RangeChanged, which decides whether OK is
// available. Until Apply runs, the choices live in the widgets and the working block. Both
// handlers touch the spin boxes and the buttons, so the constructor creates all widgets before it
// connects signals or calls a handler.
QSpinBox* Spin(QWidget* parent, const char* name, int minimum, int maximum, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // A maximum below the minimum collapses to a single value: 1 to 0 becomes 1 to 1. The range
    // must precede the value, since a spin box clamps to its current range and a new one ends at
    // 99, which would cut page 150.
    spin->setRange(minimum, std::max(minimum, maximum));
    spin->setValue(value);
    return spin;
}

// The block's copies when its driver declares them, else none.
std::optional<int16_t> BlockCopies(std::span<const uint8_t> block) {
    // An empty or short block has no complete DEVMODEW to read.
    if (block.size() < sizeof(DEVMODEW)) return std::nullopt;
    DEVMODEW dm;
    // Copied out because a byte span promises no alignment for DEVMODEW.
    std::memcpy(&dm, block.data(), sizeof dm);
    // dmCopies carries a meaning only when its bit in dmFields is set.
    if ((dm.dmFields & DM_COPIES) == 0) return std::nullopt;
    return dm.dmCopies;
}

}  // namespace

// The picker just stores the callback while it is being built, so PrinterChanged cannot run before
// the widgets below exist.
PrintDialog::PrintDialog(QWidget* Parent, const TPrintDialog& Settings)
    : QDialog(Parent), picker_(new PrinterPicker(this, [this] { PrinterChanged(); })) {
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("印刷"));
    setModal(true);

    const TPrintDialogOptions options = Settings.Options();
    auto* range = new QGroupBox(QStringLiteral("印刷範囲"), this);
    auto* grid = new QGridLayout(range);
    allPages_ = new QRadioButton(QStringLiteral("すべて(&A)"), range);
    allPages_->setObjectName(QStringLiteral("allPagesRadio"));
    selection_ = new QRadioButton(QStringLiteral("選択した部分(&S)"), range);
    selection_->setObjectName(QStringLiteral("selectionRadio"));
    selection_->setVisible(options.Contains(poSelection));
    pageRange_ = new QRadioButton(QStringLiteral("ページ指定(&G)"), range);
    pageRange_->setObjectName(QStringLiteral("pageRangeRadio"));
    pageRange_->setEnabled(options.Contains(poPageNums));
    const int minPage = Settings.MinPage();
    const int maxPage = Settings.MaxPage();
    fromPage_ = Spin(range, "fromPageSpin", minPage, maxPage, Settings.FromPage());
    toPage_ = Spin(range, "toPageSpin", minPage, maxPage, Settings.ToPage());
    grid->addWidget(allPages_, 0, 0, 1, 4);
    grid->addWidget(selection_, 1, 0, 1, 4);
    grid->addWidget(pageRange_, 2, 0);
    grid->addWidget(fromPage_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("から"), range), 2, 2);
    grid->addWidget(toPage_, 2, 3);
    // A range whose option is not offered falls back to all pages; otherwise a hidden or disabled
    // button would start out checked.
    switch (Settings.PrintRange()) {
        case prPageNums:
            (options.Contains(poPageNums) ? pageRange_ : allPages_)->setChecked(true);
            break;
        case prSelection:
            (options.Contains(poSelection) ? selection_ : allPages_)->setChecked(true);
            break;
        case prAllPages:
            allPages_->setChecked(true);
            break;
    }

    auto* copiesBox = new QGroupBox(QStringLiteral("印刷部数"), this);
    auto* copiesLayout = new QHBoxLayout(copiesBox);
    // A placeholder range; PrinterChanged sets the real one from the printer.
    copies_ = Spin(copiesBox, "copiesSpin", 1, 1, 1);
    auto* copiesLabel = new QLabel(QStringLiteral("部数(&C):"), copiesBox);
    copiesLabel->setObjectName(QStringLiteral("copiesLabel"));
    // With its buddy the label shows the mnemonic instead of a literal "&", and Alt+C goes to
    // the count.
    copiesLabel->setBuddy(copies_);
    copiesLayout->addWidget(copiesLabel);
    copiesLayout->addWidget(copies_);

    buttons_ = OkCancelButtons(*this);
    for (QSpinBox* spin : {fromPage_, toPage_}) {
        connect(spin, &QSpinBox::valueChanged, this, [this] { RangeChanged(); });
    }
    connect(pageRange_, &QRadioButton::toggled, this, [this] { RangeChanged(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picker_);
    layout->addWidget(picker_->PaperNotice());
    layout->addWidget(range);
    layout->addWidget(copiesBox);
    layout->addWidget(buttons_);

    // Must come before the component's copies are applied, because it overwrites the count with
    // the block's. A positive count from the component then wins, clamped to the printer's range:
    // 5 copies on a printer that allows 1 become 1.
    PrinterChanged();
    if (Settings.Copies() > 0) copies_->setValue(Settings.Copies());
    RangeChanged();
}

// The copies follow what the chosen printer's block holds and allows.
void PrintDialog::PrinterChanged() {
    const WorkingBlock& block = picker_->Block();
    const std::optional<int16_t> copies = BlockCopies(block.Bytes());
    const QString name = block.Printer().Name;
    // The pointer refers into name, which has to stay alive during the call.
    const int32_t maxCopies = DeviceCapabilitiesW(reinterpret_cast<const char16_t*>(name.utf16()),
                                                  nullptr, DC_COPIES, nullptr, nullptr);
    copies_->setEnabled(copies.has_value());
    // An answer of 0 or -1 still leaves the valid range 1 to 1. The range is set before the value
    // so that the block's count is clamped against this printer's limit, not the previous one's.
    copies_->setRange(1, std::max(1, maxCopies));
    copies_->setValue(copies.value_or(1));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!block.Empty());
    // The page range has a say in OK too, so its check runs again with the new block.
    RangeChanged();
}

void PrintDialog::RangeChanged() {
    // The fields follow whether a page range is offered, not whether it is chosen, so pages can be
    // typed first.
    fromPage_->setEnabled(pageRange_->isEnabled());
    toPage_->setEnabled(pageRange_->isEnabled());
    // The order of the pages matters only while the page range is chosen: 5 to 3 blocks OK there
    // but not under all pages.
    const bool rangeOk = !pageRange_->isChecked() || fromPage_->value() <= toPage_->value();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(rangeOk && !picker_->Block().Empty());
}

void PrintDialog::Apply(TPrintDialog& Settings) {
    Settings.SetPrintRange(pageRange_->isChecked()   ? prPageNums
                           : selection_->isChecked() ? prSelection
                                                     : prAllPages);
    Settings.SetFromPage(fromPage_->value());
    Settings.SetToPage(toPage_->value());
    Settings.SetCopies(copies_->value());
    WorkingBlock& block = picker_->Block();
    // The field is disabled when the block declares no copies; such a block is left without them.
    if (copies_->isEnabled()) {
        SetDriverOption(block.Printer().Name, block.Bytes().data(), block.Bytes().size(),
                        QStringLiteral("Copies"), QString::number(copies_->value()));
    }
    // Comes last, so that the block selected already holds the copies.
    block.Select();
}

}  // namespace qv::dialogs
