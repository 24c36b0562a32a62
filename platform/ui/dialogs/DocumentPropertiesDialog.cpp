// The driver's document-properties dialog, built from the printer's driver options.
#include "platform/ui/dialogs/DocumentPropertiesDialog_p.h"

#include "platform/printing/DevMode.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/ui/dialogs/DialogDriver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace qv::dialogs {

namespace {

constexpr int kChoiceChars = 24;

// The public fields' words are the driver's English ones; their translations come with our
// own texts (UseOwnTexts). A driver's (PPD) texts that match one of them are translated alike.
QString Localized(const QString& Text) {
    return QCoreApplication::translate("DriverOptions", Text.toUtf8().constData());
}

QWidget* Editor(const DriverOption& option, QWidget* parent) {
    const QString& value = option.Current;
    if (option.Kind == DriverOptionKind::Number) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(option.Minimum, option.Maximum);
        spin->setValue(value.toInt());
        spin->setObjectName(option.Keyword);
        return spin;
    }
    auto* combo = new QComboBox(parent);
    // A driver's longest choice must not set the dialog's width; the list shows it whole.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kChoiceChars);
    for (const DriverChoice& c : option.Choices) combo->addItem(Localized(c.Text), c.Keyword);
    combo->setCurrentIndex(combo->findData(value));
    combo->setObjectName(option.Keyword);
    return combo;
}

QString ValueOf(const QWidget* editor) {
    if (const auto* spin = qobject_cast<const QSpinBox*>(editor))
        return QString::number(spin->value());
    const auto* combo = qobject_cast<const QComboBox*>(editor);
    return combo != nullptr ? combo->currentData().toString() : QString();
}

// A PPD's text is the driver's words, not markup: a label would otherwise read "<img ...>" as
// a picture to load.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The PDF printer's driver knows nothing but the sheet.
bool Shown(const QString& printer, const DriverOption& option) {
    // An option left out here gets no editor, so EditedBlock leaves its bytes as they were.
    return printer != PrintingSystem::PdfPrinterName() || option.Field == DM_PAPERSIZE ||
           option.Field == DM_ORIENTATION;
}

}  // namespace

DocumentPropertiesDialog::DocumentPropertiesDialog(QWidget* Parent, const QString& Printer,
                                                   std::span<const uint8_t> Block)
    : QDialog(Parent), printer_(Printer), block_(Block.begin(), Block.end()) {
    setObjectName(QStringLiteral("DocumentPropertiesDialog"));
    setWindowTitle(QStringLiteral("%1 のプロパティ").arg(Printer));
    setModal(true);
    auto* content = new QWidget;
    auto* groups = new QVBoxLayout(content);
    std::map<QString, QFormLayout*> forms;  // by group, boxes in the order groups first appear
    for (const DriverOption& option : DriverOptions(Printer, block_.data(), block_.size())) {
        if (!Shown(Printer, option)) continue;
        QFormLayout*& form = forms[option.Group];
        if (form == nullptr) {
            // The driver's words, shown as they are: an '&' is no access key here.
            auto* box =
                new QGroupBox(Localized(option.Group).replace(u'&', QStringLiteral("&&")), content);
            box->setObjectName(option.Group);
            form = new QFormLayout(box);
            groups->addWidget(box);
        }
        QWidget* editor = Editor(option, form->parentWidget());
        editor->setEnabled(!option.ReadOnly);
        form->addRow(PlainLabel(Localized(option.Text), form->parentWidget()), editor);
        editors_.emplace_back(option, editor);
    }
    groups->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll_ = scroll;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(OkCancelButtons(*this));
}

void DocumentPropertiesDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // The room the options lack in the view, as far as the screen allows.
    const QSize lacking =
        (scroll_->widget()->sizeHint() - scroll_->viewport()->size()).expandedTo(QSize(0, 0));
    if (lacking.width() == 0 && lacking.height() == 0) return;
    const QScreen* shown = screen();
    if (shown == nullptr) return;
    const QRect room = shown->availableGeometry();
    QRect wanted(pos(), (size() + lacking).boundedTo(room.size() * 9 / 10));
    // Kept on the screen, where it grew past its edge.
    wanted.moveRight(std::min(wanted.right(), room.right()));
    wanted.moveBottom(std::min(wanted.bottom(), room.bottom()));
    setGeometry(wanted);
}

std::vector<uint8_t> DocumentPropertiesDialog::EditedBlock() const {
    std::vector<uint8_t> result = block_;
    for (const auto& [option, editor] : editors_) {
        const QString value = ValueOf(editor);
        // Current is the value at opening, so a number that was 2, went to 5 and came back to 2 is
        // not written.
        if (!option.ReadOnly && value != option.Current) {
            SetDriverOption(printer_, result.data(), result.size(), option.Keyword, value);
        }
    }
    return result;
}

}  // namespace qv::dialogs
