// Choosing the printer in a dialog and opening its driver's dialog.
#include "platform/ui/dialogs/PrinterPicker_p.h"

#include "platform/ui/dialogs/CarriedSettings_p.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace qv::dialogs {

// Lists the visible printers and keeps the settings block of the chosen one. selected_ holds the
// printer object's state from when the dialog opened, and block_ starts as its copy and is the one
// being edited. Choose replaces block_ when the row changes, EditProperties lets the driver's
// dialog edit it, and both then run the owner's callback. Combo rows and entries_ share one order,
// so a row number indexes both. The signals are connected last, so filling the list does not set
// off Choose.
PrinterPicker::PrinterPicker(QWidget* Parent, std::function<void()> Changed)
    : QGroupBox(QStringLiteral("プリンタ"), Parent),
      printers_(new QComboBox(this)),
      comment_(new QLabel(this)),
      paperNotice_(new QLabel(this)),
      entries_(VisiblePrinters()),
      selected_(WorkingBlock::Selected()),
      block_(selected_),
      changed_(std::move(Changed)) {
    printers_->setObjectName(QStringLiteral("printerCombo"));
    // The list shows each printer's comment beside its name; the box shows the name.
    auto* model = new QStandardItemModel(0, 2, printers_);
    // Stays -1 when the selected printer is not among the visible ones.
    int current = -1;
    for (const PrinterEntry& e : entries_) {
        // The row count before appending is the row this entry is about to get.
        if (e.Index == selected_.Printer().Index) current = model->rowCount();
        model->appendRow({new QStandardItem(e.Name), new QStandardItem(e.Comment)});
    }
    auto* list = new QTreeView(printers_);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setAllColumnsShowFocus(true);
    printers_->setModel(model);
    printers_->setView(list);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    comment_->setObjectName(QStringLiteral("printerComment"));
    paperNotice_->setObjectName(QStringLiteral("paperNotice"));
    paperNotice_->setWordWrap(true);
    paperNotice_->hide();
    // A hidden printer selected in the printer object is not offered: the first one shown is.
    if (current < 0 && !entries_.empty()) block_ = WorkingBlock::Defaults(entries_.front());
    // On an empty list index 0 selects nothing and the current index stays -1, which ShowComment
    // turns into an empty text.
    printers_->setCurrentIndex(std::max(current, 0));
    auto* properties = new QPushButton(QStringLiteral("プロパティ(&P)..."), this);
    properties->setObjectName(QStringLiteral("propertiesButton"));
    properties->setEnabled(!entries_.empty());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(printers_, 1);
    layout->addWidget(comment_, 1);
    layout->addWidget(properties);
    ShowComment(printers_->currentIndex());
    connect(printers_, &QComboBox::currentIndexChanged, this, [this](int row) { Choose(row); });
    connect(properties, &QPushButton::clicked, this, [this] { EditProperties(); });
}

void PrinterPicker::Choose(int Row) {
    // A combo box reports -1 when nothing is selected.
    if (Row < 0 || Row >= static_cast<int>(entries_.size())) return;
    const PrinterEntry& entry = entries_[static_cast<std::size_t>(Row)];
    ShowComment(Row);
    // Cleared on each switch, so a notice speaks of the latest choice only.
    ClearPaperNotice();
    if (entry.Index == selected_.Printer().Index) {
        // Returning to the printer the dialog opened with restores its block as it was then; edits
        // made since are not carried back.
        block_ = selected_;
    } else {
        // What the user chose so far stays where the new printer allows it.
        CarriedSettings carried = CarryOver(block_, entry);
        block_ = std::move(carried.Block);
        if (!carried.MissingPaper.isEmpty()) {
            // Both names go into one arg call, which fills the places in a single pass, so a "%2"
            // inside a paper name is not replaced.
            paperNotice_->setText(
                QCoreApplication::translate("PrinterPicker",
                                            "このプリンタには用紙「%1」がありません。"
                                            "近い用紙「%2」で印刷します。")
                    .arg(carried.MissingPaper, carried.NearestPaper));
            paperNotice_->show();
        }
    }
    // Runs after block_ is replaced, because the owner reads Block() in it.
    if (changed_) changed_();
}

void PrinterPicker::ClearPaperNotice() {
    paperNotice_->clear();
    paperNotice_->hide();
}

void PrinterPicker::ShowComment(int Row) {
    comment_->setText(Row >= 0 && Row < static_cast<int>(entries_.size())
                          ? entries_[static_cast<std::size_t>(Row)].Comment
                          : QString());
}

void PrinterPicker::EditProperties() {
    // The callback is skipped when the driver's dialog reports no change.
    if (block_.EditInDriverDialog(0) && changed_) changed_();
}

}  // namespace qv::dialogs
