// A PPD's own translations, found as libcups' localisation finds them.
#include "platform/printing/CupsPpdTranslation_p.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

// The PPD interface is deprecated in libcups, but a PPD queue's texts are only found there.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace qv::cups {
namespace {

// The PPD's text for `spec` under the first of the prefixes ("ja_JP", "ja") that has one;
// empty when none has.
QString Translated(ppd_file_t* ppd, const QStringList& prefixes, const char* name,
                   const QString& spec) {
    const QByteArray s = spec.toUtf8();
    for (const QString& prefix : prefixes) {
        const QByteArray attribute = (prefix + u'.' + QString::fromLatin1(name)).toLatin1();
        const ppd_attr_t* found = ppdFindAttr(ppd, attribute.constData(), s.constData());
        // Translation strings are UTF-8 whatever the file's *LanguageEncoding.
        if (found != nullptr && found->text[0] != '\0') return QString::fromUtf8(found->text);
    }
    return {};
}

void Replace(QString& text, const QString& translation) {
    if (!translation.isEmpty()) text = translation;
}

}  // namespace

void TranslateOptions(ppd_file_t* ppd, const QLocale& locale, std::vector<DriverOption>& options) {
    if (ppd == nullptr) return;
    const QString full = locale.name();  // "ja_JP"
    QStringList prefixes{full};
    if (const qsizetype cut = full.indexOf(u'_'); cut > 0) prefixes.append(full.left(cut));
    // Options hold a group's text; its translation is found by the group's keyword.
    QHash<QString, QString> groups;
    for (int g = 0; g < ppd->num_groups; ++g) {
        const ppd_group_t& group = ppd->groups[g];
        const QString name = QString::fromUtf8(group.name);
        const QString text = group.text[0] != '\0' ? QString::fromUtf8(group.text) : name;
        groups.insert(text, Translated(ppd, prefixes, "Translation", name));
    }
    for (DriverOption& o : options) {
        Replace(o.Group, groups.value(o.Group));
        Replace(o.Text, Translated(ppd, prefixes, "Translation", o.Keyword));
        const QByteArray keyword = o.Keyword.toLatin1();
        for (DriverChoice& c : o.Choices)
            Replace(c.Text, Translated(ppd, prefixes, keyword.constData(), c.Keyword));
    }
}

}  // namespace qv::cups
