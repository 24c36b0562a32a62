#pragma once

// Private to the toolkit: not installed and not part of its API.
// The driver's document-properties dialog: every option the printer's driver offers, in its
// groups, edited on a copy of a block that is written back on OK.

#include "platform/printing/DriverOptions.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class QScrollArea;

namespace qv::dialogs {

class DocumentPropertiesDialog : public QDialog {
  public:
    // Block: the printer's whole block (public and private part).
    DocumentPropertiesDialog(QWidget* Parent, const QString& Printer,
                             std::span<const uint8_t> Block);

    // The block with the user's choices, each validated by the driver; options left alone
    // keep their bytes.
    std::vector<uint8_t> EditedBlock() const;

  protected:
    // Grows to show the options without scroll bars once their face and layout are known.
    void showEvent(QShowEvent* Event) override;

  private:
    QScrollArea* scroll_ = nullptr;  // owned as a child widget
    QString printer_;
    std::vector<uint8_t> block_;
    // Each option with the widget that edits it (a QComboBox or a QSpinBox named after the
    // option's keyword).
    std::vector<std::pair<DriverOption, QWidget*>> editors_;
};

}  // namespace qv::dialogs
