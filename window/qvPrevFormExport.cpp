// The preview window's export commands: the document as PDF, the page shown as PNG or EMF,
// each to a file the user names in a save dialog.
#include "window/qvPrevFormExtras_p.h"

#include "engine/qvPrevQt.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "window/qvPrevForm.h"

#include <QCoreApplication>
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

void ViewExtras::Export(const QString& Title, const QString& Filter, const QString& Suffix,
                        const std::function<void(TCustomqvPrev&, int32_t, const QString&)>& Write) {
    TCustomqvPrev* engine = FForm.qvPrev();
    if (engine == nullptr || engine->PageCount() < 1) return;
    const QString name = AskFileName(Title, Filter, Suffix);
    if (name.isEmpty()) return;
    // Rendering an on-demand page moves the engine's page number; the page shown stays.
    const int32_t shown = engine->PageNumber();
    Reporting([&] { Write(*engine, shown, name); });
    engine->SetPageNumber(shown);
}

void ViewExtras::ExportPdf() {
    Export(QCoreApplication::translate("qvPrevForm", "PDF で保存"), QStringLiteral("PDF (*.pdf)"),
           QStringLiteral("pdf"), [](TCustomqvPrev& engine, int32_t, const QString& name) {
               qv::ExportPdf(engine, name);
           });
}

void ViewExtras::ExportPagePng() {
    Export(QCoreApplication::translate("qvPrevForm", "頁を PNG で保存"),
           QStringLiteral("PNG (*.png)"), QStringLiteral("png"),
           [](TCustomqvPrev& engine, int32_t page, const QString& name) {
               if (!RenderPage(engine, page, kPngDpi).save(name, "PNG"))
                   throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(name));
           });
}

void ViewExtras::ExportPageEmf() {
    Export(QCoreApplication::translate("qvPrevForm", "頁を EMF で保存"),
           QStringLiteral("EMF (*.emf)"), QStringLiteral("emf"),
           [](TCustomqvPrev& engine, int32_t page, const QString& name) {
               const TMetafile* picture = engine.GetMetaImage(page);
               if (picture == nullptr)
                   throw EInvalidGraphic(QStringLiteral("The page has no picture."));
               picture->SaveToFile(name);
           });
}

}  // namespace qv::prevform
