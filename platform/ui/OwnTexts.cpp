// The translations of our own texts, compiled in from lrelease's .qm files.
#include "platform/ui/OwnTexts.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

// Outside any namespace, as Qt's resource initialisation requires; a static library's
// resources are linked only when something calls it.
static void InitTexts() { Q_INIT_RESOURCE(qv_texts); }

namespace qv {

void UseOwnTexts(const QLocale& Locale) {
    // Removed from the application when replaced or at exit.
    static std::unique_ptr<QTranslator> installed;
    InitTexts();
    installed.reset();
    auto texts = std::make_unique<QTranslator>();
    const bool japanese = Locale.language() == QLocale::Japanese;
    const QString file =
        japanese ? QStringLiteral(":/qv-texts/qv_ja.qm") : QStringLiteral(":/qv-texts/qv_en.qm");
    if (texts->load(file) && QCoreApplication::installTranslator(texts.get()))
        installed = std::move(texts);
}

}  // namespace qv
