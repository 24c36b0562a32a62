#pragma once

// Private to the toolkit: not installed and not part of its API.
// The printer part of the print and set-up dialogs: the printer list with the selected printer
// and the Properties button that opens the driver's dialog on the block being edited.

#include "platform/ui/dialogs/WorkingBlock_p.h"

#include <QGroupBox>

#include <functional>

class QComboBox;
class QLabel;

namespace qv::dialogs {

class PrinterPicker : public QGroupBox {
  public:
    // Changed runs after another printer was chosen or the driver's dialog changed the block.
    PrinterPicker(QWidget* Parent, std::function<void()> Changed);

    WorkingBlock& Block() { return block_; }
    // Says that the printer chosen lacks the paper that was chosen, and which one it prints on
    // instead; hidden otherwise. The dialog places it beside its paper field.
    QLabel* PaperNotice() const { return paperNotice_; }
    void ClearPaperNotice();

  private:
    void Choose(int Row);
    void ShowComment(int Row);
    void EditProperties();

    QComboBox* printers_;
    QLabel* comment_;
    QLabel* paperNotice_;
    std::vector<PrinterEntry> entries_;
    WorkingBlock selected_;  // the printer object's printer and block when the dialog opened
    WorkingBlock block_;
    std::function<void()> changed_;
};

}  // namespace qv::dialogs
