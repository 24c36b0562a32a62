// The standard-dialog driver: runs each dialog modally and hands its result back.
#include "platform/ui/dialogs/DialogDriver.h"

#include "platform/core/Application.h"
#include "platform/core/Exception.h"
#include "platform/printing/StandardDialogs.h"
#include "platform/ui/dialogs/DocumentPropertiesDialog_p.h"
#include "platform/ui/dialogs/PdfSaveDialog_p.h"
#include "platform/ui/dialogs/PrintDialog_p.h"
#include "platform/ui/dialogs/PrinterSetupDialog_p.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {

// Answers the platform's dialog requests with Qt dialogs. A request builds its dialog on the
// stack, runs it with exec and takes the result over only after OK; the PDF request is passed on
// to AskPdfFile. One static driver object is registered by InstallStandardDialogs and withdrawn by
// RemoveStandardDialogs. DialogOwner and OkCancelButtons give the dialogs a common parent rule and
// common closing buttons.
class QtDialogDriver final : public IStandardDialogDriver {
  public:
    // A printer that went away while the dialog was open answers Cancel.
    bool ExecutePrintDialog(TPrintDialog& Dialog) override {
        dialogs::PrintDialog dialog(dialogs::DialogOwner(0), Dialog);
        if (dialog.exec() != QDialog::Accepted) return false;
        try {
            dialog.Apply(Dialog);
        } catch (const EPrinter&) {
            return false;
        }
        return true;
    }

    bool ExecutePrinterSetupDialog(TPrinterSetupDialog& Dialog) override {
        dialogs::PrinterSetupDialog dialog(dialogs::DialogOwner(0), Dialog);
        const bool ok = dialog.exec() == QDialog::Accepted;
        // Runs after Cancel as well as OK, and before Apply hands the edited block to the printer
        // object.
        Dialog.DoClose();
        if (!ok) return false;
        try {
            dialog.Apply();
        } catch (const EPrinter&) {
            return false;
        }
        return true;
    }

    int32_t DocumentPropertiesDialog(HWND Owner, const QString& Printer,
                                     std::span<uint8_t> Block) override {
        dialogs::DocumentPropertiesDialog dialog(dialogs::DialogOwner(Owner), Printer, Block);
        if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
        const std::vector<uint8_t> edited = dialog.EditedBlock();
        // The smaller size bounds the copy, so it cannot write past the caller's block.
        std::copy_n(edited.begin(), std::min(edited.size(), Block.size()), Block.begin());
        return IDOK;
    }

    bool ExecutePdfSaveDialog(QString& Path) override {
        return dialogs::AskPdfFile(dialogs::DialogOwner(0), Path);
    }
};

QtDialogDriver& Driver() {
    // Built on first use and kept at one address, which RemoveStandardDialogs relies on when it
    // compares pointers.
    static QtDialogDriver driver;
    return driver;
}

}  // namespace

void InstallStandardDialogs() { SetStandardDialogDriver(&Driver()); }

void RemoveStandardDialogs() {
    // A driver that someone else has installed since stays in place.
    if (StandardDialogDriver() == &Driver()) SetStandardDialogDriver(nullptr);
}

namespace dialogs {

QWidget* DialogOwner(HWND Owner) {
    if (Owner != 0) {
        // A handle that belongs to no widget of this process finds nothing and falls through to
        // the active windows.
        if (QWidget* w = QWidget::find(static_cast<WId>(Owner))) return w->window();
    }
    // The modal dialog comes first, so a dialog opened from within another one is stacked on it.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QDialogButtonBox* OkCancelButtons(QDialog& Dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    // accept and reject end exec() with the code the driver compares against QDialog::Accepted.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    return buttons;
}

}  // namespace dialogs

}  // namespace qv
