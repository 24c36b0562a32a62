#pragma once

// Private to the toolkit: not installed and not part of its API.
// The print dialog: printer with its driver's properties, page range within the component's
// bounds, and copies.

#include "platform/printing/StandardDialogs.h"

#include <QDialog>

class QDialogButtonBox;
class QRadioButton;
class QSpinBox;

namespace qv::dialogs {

class PrinterPicker;

class PrintDialog : public QDialog {
  public:
    PrintDialog(QWidget* Parent, const TPrintDialog& Settings);

    // After OK: the range and copies go to Settings, the printer and its block (with the
    // copies) to the printer object.
    void Apply(TPrintDialog& Settings);

  private:
    void PrinterChanged();
    void RangeChanged();

    PrinterPicker* picker_;
    QRadioButton* allPages_;
    QRadioButton* selection_;
    QRadioButton* pageRange_;
    QSpinBox* fromPage_;
    QSpinBox* toPage_;
    QSpinBox* copies_;
    QDialogButtonBox* buttons_;
};

}  // namespace qv::dialogs
