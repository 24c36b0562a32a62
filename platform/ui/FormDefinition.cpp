// The registry of window definitions, reading them into forms and writing forms back.

#include "platform/ui/FormDefinition.h"

#include "platform/core/Filer.h"
#include "platform/ui/Form.h"

#include <QFile>

#include <map>

namespace qv {

namespace {

// Keeps one process-wide table of form class names and definition paths, built on first use so
// that static initialisers elsewhere can register into it. Names are upper-cased on both storing
// and lookup, so case does not matter. Reading parses a definition into an existing form; writing
// looks up the parent class to choose between a full form and a derived one.
std::map<QString, QString>& Definitions() {
    static std::map<QString, QString> map;  // upper-cased class name -> path
    return map;
}

}  // namespace

void RegisterFormDefinition(const QString& ClassName, const QString& Path) {
    Definitions()[ClassName.toUpper()] = Path;
}

QString FormDefinitionOf(const QString& ClassName) {
    const auto it = Definitions().find(ClassName.toUpper());
    return it == Definitions().end() ? QString() : it->second;
}

void ReadFormDefinition(TForm& Form, const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open the definition %1").arg(Path));
    const QString text = QString::fromUtf8(file.readAll());
    try {
        ComponentFromText(text, Form);
    } catch (const EReadError& e) {
        throw EReadError(QStringLiteral("%1: %2").arg(Path, e.Message()));
    }
}

QString FormToText(const TForm& Form) {
    const QString ancestorClass = ClassParentName(Form.ClassName());
    std::unique_ptr<TComponent> ancestor;
    // Without a registered parent definition the ancestor stays null and the writer has nothing to
    // compare the form with.
    if (!FormDefinitionOf(ancestorClass).isEmpty()) {
        ancestor.reset(CreateComponent(ancestorClass, nullptr));
    }
    TMemoryStream binary;
    TWriter writer(binary);
    writer.WriteDescendent(Form, ancestor.get());
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(binary, text);
    return text.DataString();
}

}  // namespace qv
