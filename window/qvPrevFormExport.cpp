// The preview window's export commands: the document as PDF, the page shown as PNG or EMF,
// each to a file the user names in a save dialog.
#include "window/qvPrevFormExtras_p.h"

#include "engine/qvPrevQt.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "window/qvPrevForm.h"

#include <QFileDialog>

namespace qv::prevform {

namespace {

const auto kExportCaption = u"　保存";
constexpr double kPngDpi = 150;

void Report(const QString& Text) {
    Application().MessageBox(Text, QString::fromUtf16(kExportCaption), MB_ICONERROR | MB_OK);
}

// Runs Write, reporting what it raises: a failed export must not look like a saved file.
template <class F>
void Reporting(F&& Write) {
    try {
        Write();
    } catch (const Exception& error) {
        Report(error.Message());
    } catch (const std::exception& error) {
        Report(QString::fromUtf8(error.what()));
    }
}

}  // namespace

// Qt's own dialog rather than the desktop's, so it looks and answers the same everywhere.
QString ViewExtras::AskFileName(const QString& Title, const QString& Filter,
                                const QString& Suffix) {
    QFileDialog dialog(FForm.Widget(), Title, QString(), Filter);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(Suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void ViewExtras::ExportPdf() {
    TCustomqvPrev* engine = FForm.qvPrev();
    if (engine == nullptr || engine->PageCount() < 1) return;
    const QString name = AskFileName(QStringLiteral("PDF で保存"), QStringLiteral("PDF (*.pdf)"),
                                     QStringLiteral("pdf"));
    if (name.isEmpty()) return;
    const int32_t shown = engine->PageNumber();
    Reporting([&] { qv::ExportPdf(*engine, name); });
    engine->SetPageNumber(shown);
}

void ViewExtras::ExportPagePng() {
    TCustomqvPrev* engine = FForm.qvPrev();
    if (engine == nullptr || engine->PageCount() < 1) return;
    const QString name = AskFileName(QStringLiteral("頁を PNG で保存"),
                                     QStringLiteral("PNG (*.png)"), QStringLiteral("png"));
    if (name.isEmpty()) return;
    const int32_t shown = engine->PageNumber();
    const QImage page = RenderPage(*engine, shown, kPngDpi);
    engine->SetPageNumber(shown);
    if (page.isNull() || !page.save(name, "PNG"))
        Report(QStringLiteral("Cannot create file \"%1\".").arg(name));
}

void ViewExtras::ExportPageEmf() {
    TCustomqvPrev* engine = FForm.qvPrev();
    if (engine == nullptr || engine->PageCount() < 1) return;
    const QString name = AskFileName(QStringLiteral("頁を EMF で保存"),
                                     QStringLiteral("EMF (*.emf)"), QStringLiteral("emf"));
    if (name.isEmpty()) return;
    const int32_t shown = engine->PageNumber();
    Reporting([&] {
        const TMetafile* page = engine->GetMetaImage(shown);
        if (page == nullptr) throw EInvalidGraphic(QStringLiteral("The page has no picture."));
        page->SaveToFile(name);
    });
    engine->SetPageNumber(shown);
}

}  // namespace qv::prevform
