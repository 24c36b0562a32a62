// The driver's document-properties dialog, built from the printer's driver options.
#include "platform/ui/dialogs/DocumentPropertiesDialog.h"

#include "platform/ui/dialogs/DialogDriver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv::dialogs {

namespace {

QWidget* Editor(const DriverOption& option, const QString& value, QWidget* parent) {
    if (option.Kind == DriverOptionKind::Number) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(option.Minimum, option.Maximum);
        spin->setValue(value.toInt());
        spin->setObjectName(option.Keyword);
        return spin;
    }
    auto* combo = new QComboBox(parent);
    for (const DriverChoice& c : option.Choices) combo->addItem(c.Text, c.Keyword);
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

}  // namespace

DocumentPropertiesDialog::DocumentPropertiesDialog(QWidget* Parent, const QString& Printer,
                                                   std::span<const uint8_t> Block)
    : QDialog(Parent), block_(Block.begin(), Block.end()) {
    setObjectName(QStringLiteral("DocumentPropertiesDialog"));
    setWindowTitle(QStringLiteral("%1 のプロパティ").arg(Printer));
    setModal(true);
    auto* content = new QWidget;
    auto* groups = new QVBoxLayout(content);
    for (const DriverOptionGroup& group : DriverOptions(Printer)) {
        auto* box = new QGroupBox(group.Text, content);
        box->setObjectName(group.Keyword);
        auto* form = new QFormLayout(box);
        for (const DriverOption& option : group.Options) {
            QWidget* editor = Editor(option, DriverOptionValue(option, block_), box);
            form->addRow(option.Text, editor);
            editors_.emplace_back(option, editor);
        }
        groups->addWidget(box);
    }
    groups->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
}

std::vector<uint8_t> DocumentPropertiesDialog::EditedBlock() const {
    std::vector<uint8_t> result = block_;
    for (const auto& [option, editor] : editors_) {
        const QString value = ValueOf(editor);
        if (value != DriverOptionValue(option, block_)) SetDriverOptionValue(option, result, value);
    }
    return result;
}

}  // namespace qv::dialogs
