#pragma once

// Stored window definitions: text-form component streams (usually Qt resources) registered per
// form class, read when a form is constructed and written back with `inherited` for derived
// forms.

#include "platform/core/Component.h"

#include <QString>

namespace qv {

class TForm;

// Registers the definition (a resource path such as ":/forms/Main.qvf", or a file) of a form
// class; the class itself goes into the class registry with RegisterClass.
void RegisterFormDefinition(const QString& ClassName, const QString& Path);
QString FormDefinitionOf(const QString& ClassName);  // empty when the class has none

// Reads a definition into Form. EReadError names the definition and the place; EFOpenError
// when it cannot be opened.
void ReadFormDefinition(TForm& Form, const QString& Path);

// The text form of Form: for a class whose ancestor class has a definition, `inherited` with
// only what differs from an ancestor built from that definition.
QString FormToText(const TForm& Form);

template <class T>
bool RegisterFormClass(const QString& Path) {
    RegisterClass<T>();
    if (!Path.isEmpty()) RegisterFormDefinition(T::StaticClassName(), Path);
    return true;
}

}  // namespace qv

// Registers a form class and its definition at start-up (in the form's own source file).
#define QV_REGISTER_FORM(Class, Path) \
    [[maybe_unused]] static const bool qvRegistered##Class = ::qv::RegisterFormClass<Class>(Path);
