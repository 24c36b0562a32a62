// The PDF printer's save dialog: Qt's file dialog with Japanese captions.
#include "platform/ui/dialogs/PdfSaveDialog_p.h"

#include <QFileDialog>
#include <QFileInfo>

namespace qv::dialogs {

bool AskPdfFile(QWidget* Owner, QString& Path) {
    const QFileInfo suggested(Path);
    QFileDialog dialog(Owner, QStringLiteral("PDF ファイルの保存"), suggested.absolutePath(),
                       QStringLiteral("PDF ファイル (*.pdf)"));
    dialog.setObjectName(QStringLiteral("PdfSaveDialog"));
    // Qt's own dialog: the same on every desktop, and one a program can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存する場所(&I):"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名(&N):"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類(&T):"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存(&S)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    Path = dialog.selectedFiles().front();
    return true;
}

}  // namespace qv::dialogs
