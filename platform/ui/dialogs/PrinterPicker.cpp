// Choosing the printer in a dialog and opening its driver's dialog.
#include "platform/ui/dialogs/PrinterPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace qv::dialogs {

PrinterPicker::PrinterPicker(QWidget* Parent, std::function<void()> Changed)
    : QGroupBox(QStringLiteral("プリンタ"), Parent),
      printers_(new QComboBox(this)),
      entries_(VisiblePrinters()),
      selected_(WorkingBlock::Selected()),
      block_(selected_),
      changed_(std::move(Changed)) {
    printers_->setObjectName(QStringLiteral("printerCombo"));
    for (const PrinterEntry& e : entries_) {
        printers_->addItem(e.Name);
        if (e.Index == selected_.Printer().Index)
            printers_->setCurrentIndex(printers_->count() - 1);
    }
    auto* properties = new QPushButton(QStringLiteral("プロパティ(&P)..."), this);
    properties->setObjectName(QStringLiteral("propertiesButton"));
    properties->setEnabled(!entries_.empty());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(printers_, 1);
    layout->addWidget(properties);
    connect(printers_, &QComboBox::currentIndexChanged, this, [this](int row) { Choose(row); });
    connect(properties, &QPushButton::clicked, this, [this] { EditProperties(); });
}

void PrinterPicker::Choose(int Row) {
    if (Row < 0 || Row >= static_cast<int>(entries_.size())) return;
    const PrinterEntry& entry = entries_[static_cast<std::size_t>(Row)];
    block_ = entry.Index == selected_.Printer().Index ? selected_ : WorkingBlock::Defaults(entry);
    if (changed_) changed_();
}

void PrinterPicker::EditProperties() {
    if (block_.EditInDriverDialog(0) && changed_) changed_();
}

}  // namespace qv::dialogs
