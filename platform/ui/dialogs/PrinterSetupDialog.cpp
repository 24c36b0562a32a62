// The printer set-up dialog's widgets, kept in step with the block being edited.
#include "platform/ui/dialogs/PrinterSetupDialog_p.h"

#include "platform/printing/DevMode.h"
#include "platform/printing/Spooler_p.h"
#include "platform/ui/dialogs/DialogDriver.h"
#include "platform/ui/dialogs/PrinterPicker_p.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::dialogs {

namespace {

// Fills a combo box with an option's choices and selects the block's value; empty and
// disabled when the printer has no such option.
void Fill(QComboBox* combo, const DriverOption* option) {
    // Clearing and adding items emit currentIndexChanged, which leads to Edit. Refill therefore
    // calls this with filling_ set; otherwise the intermediate selections would be written into
    // the block. Clearing before the null check leaves the box empty for a missing option.
    combo->clear();
    combo->setEnabled(option != nullptr && !option->Choices.empty());
    if (option == nullptr) return;
    for (const DriverChoice& c : option->Choices) combo->addItem(c.Text, c.Keyword);
    // A current value that is not among the choices gives -1, so the box shows no selection.
    combo->setCurrentIndex(combo->findData(option->Current));
}

// The option that edits Field; null when the printer has none.
const DriverOption* FieldOption(const std::vector<DriverOption>& options, uint32_t field) {
    for (const DriverOption& o : options) {
        // A read-only option counts as missing, which disables its field and keeps Edit from
        // writing it. The pointer leads into the vector and lasts only until that is replaced.
        if (o.Field == field && !o.ReadOnly) return &o;
    }
    return nullptr;
}

}  // namespace

// Component is kept by reference for showEvent, so it must outlive the dialog. The picker's
// callback refills the fields whenever the printer or its block changes.
PrinterSetupDialog::PrinterSetupDialog(QWidget* Parent, TPrinterSetupDialog& Component)
    : QDialog(Parent),
      component_(Component),
      picker_(new PrinterPicker(this, [this] { Refill(); })) {
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    setWindowTitle(QStringLiteral("プリンタの設定"));
    setModal(true);

    auto* paperBox = new QGroupBox(QStringLiteral("用紙"), this);
    auto* form = new QFormLayout(paperBox);
    paper_ = new QComboBox(paperBox);
    paper_->setObjectName(QStringLiteral("paperCombo"));
    source_ = new QComboBox(paperBox);
    source_->setObjectName(QStringLiteral("sourceCombo"));
    form->addRow(QStringLiteral("サイズ(&Z):"), paper_);
    form->addRow(QStringLiteral("給紙方法(&S):"), source_);
    form->addRow(picker_->PaperNotice());

    auto* orientationBox = new QGroupBox(QStringLiteral("印刷の向き"), this);
    auto* orientation = new QHBoxLayout(orientationBox);
    portrait_ = new QRadioButton(QStringLiteral("縦(&O)"), orientationBox);
    portrait_->setObjectName(QStringLiteral("portraitRadio"));
    landscape_ = new QRadioButton(QStringLiteral("横(&A)"), orientationBox);
    landscape_->setObjectName(QStringLiteral("landscapeRadio"));
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);

    auto* buttons = OkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picker_);
    auto* row = new QHBoxLayout;
    row->addWidget(paperBox, 1);
    row->addWidget(orientationBox);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // The combo and field are captured by value because the connection outlives this local lambda.
    // The keyword is read when the signal arrives.
    auto comboEdits = [this](QComboBox* combo, uint32_t field) {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo, field] { Edit(field, combo->currentData().toString()); });
    };
    comboEdits(paper_, DM_PAPERSIZE);
    comboEdits(source_, DM_DEFAULTSOURCE);
    connect(portrait_, &QRadioButton::toggled, this, [this](bool on) {
        // Switching the orientation toggles both buttons, one off and one on; reacting to "on"
        // alone makes one edit of it.
        if (on) Edit(DM_ORIENTATION, QString::number(DMORIENT_PORTRAIT));
    });
    connect(landscape_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Edit(DM_ORIENTATION, QString::number(DMORIENT_LANDSCAPE));
    });
    // Fills the fields for the first time, as the picker does not run its callback while it is
    // being built.
    Refill();
}

void PrinterSetupDialog::Refill() {
    const WorkingBlock& block = picker_->Block();
    // Filling the widgets emits the same signals as a user's choice; the flag makes Edit ignore
    // them.
    filling_ = true;
    // Replaces the vector that earlier FieldOption pointers led into, so the options are looked up
    // afresh below.
    options_ = DriverOptions(block.Printer().Name, block.Bytes().data(), block.Bytes().size());
    Fill(paper_, FieldOption(options_, DM_PAPERSIZE));
    Fill(source_, FieldOption(options_, DM_DEFAULTSOURCE));
    const DriverOption* orientation = FieldOption(options_, DM_ORIENTATION);
    // Without an editable orientation this is false, and portrait is shown checked but disabled.
    const bool landscape =
        orientation != nullptr && orientation->Current == QString::number(DMORIENT_LANDSCAPE);
    portrait_->setEnabled(orientation != nullptr);
    landscape_->setEnabled(orientation != nullptr);
    (landscape ? landscape_ : portrait_)->setChecked(true);
    // Cleared only after the last widget is set, since setChecked emits toggled too.
    filling_ = false;
}

void PrinterSetupDialog::Edit(uint32_t Field, const QString& Value) {
    if (filling_) return;
    WorkingBlock& block = picker_->Block();
    // Once the user picks a paper, the notice about a substituted one no longer applies.
    if (Field == DM_PAPERSIZE) picker_->ClearPaperNotice();
    // Only the keyword is taken from options_; its current values date from the last Refill, while
    // the block holds the live ones.
    if (const DriverOption* option = FieldOption(options_, Field)) {
        SetDriverOption(block.Printer().Name, block.Bytes().data(), block.Bytes().size(),
                        option->Keyword, Value);
    }
    // An empty block has no DEVMODEW to resolve, so it must be ruled out before the cast below.
    if ((Field == DM_PAPERSIZE || Field == DM_DEFAULTSOURCE) && !block.Empty()) {
        // A paper or bin the printer constrains against the other one makes that one follow.
        auto* dm = reinterpret_cast<DEVMODEW*>(block.Bytes().data());
        // Taken after the user's choice is stored and before the call changes *dm in place, so a
        // difference shows what the call itself altered.
        const DEVMODEW before = *dm;
        ResolveDevModeChoice(block.Printer().Name, *dm, Field);
        // If choosing a paper moves the bin, dmDefaultSource differs and the fields are refilled
        // to show it. With both unchanged, the widgets already match the block.
        if (dm->dmPaperSize != before.dmPaperSize || dm->dmDefaultSource != before.dmDefaultSource)
            Refill();
    }
}

void PrinterSetupDialog::showEvent(QShowEvent* Event) {
    // The component hears of the show only after Qt has handled the event.
    QDialog::showEvent(Event);
    component_.DoShow();
}

// Until this runs the edits exist only in the picker's block, so a cancelled dialog drops them.
void PrinterSetupDialog::Apply() { picker_->Block().Select(); }

}  // namespace qv::dialogs
