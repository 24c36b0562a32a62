#pragma once

// Private to the toolkit: not installed and not part of its API.
// The printer set-up dialog: printer, paper and paper source by name, orientation.

#include "platform/printing/DriverOptions.h"
#include "platform/printing/StandardDialogs.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QRadioButton;

namespace qv::dialogs {

class PrinterPicker;

class PrinterSetupDialog : public QDialog {
  public:
    // Component: raised on show (its OnShow) with itself as Sender.
    PrinterSetupDialog(QWidget* Parent, TPrinterSetupDialog& Component);

    // After OK: the chosen printer with its edited block (each edit validated by the driver)
    // goes to the printer object.
    void Apply();

  protected:
    void showEvent(QShowEvent* Event) override;

  private:
    // Lists and values follow the block being edited.
    void Refill();
    void Edit(uint32_t Field, const QString& Value);

    TPrinterSetupDialog& component_;
    PrinterPicker* picker_;
    QComboBox* paper_;
    QComboBox* source_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    std::vector<DriverOption> options_;  // of the block being edited
    bool filling_ = false;
};

}  // namespace qv::dialogs
