#pragma once

// Answering modal dialogs as a user would: wait for the dialog to appear as the active modal
// widget, set its fields, click its buttons.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qv::test {

// Runs Answer on the next modal dialog other than Outer once it is shown; fails the test when
// none appears within two seconds or when Answer leaves it open (it is cancelled then).
inline void WhenModal(std::function<void(QDialog&)> Answer, QWidget* Outer = nullptr) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, Outer, Answer = std::move(Answer)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog != Outer && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            Answer(*dialog);
            // An answer that stopped half-way must not leave the test waiting forever.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
        } else if (++*tries > 200) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog appeared";
        }
    });
    timer->start(10);
}

template <class W>
W* Child(QDialog& Dialog, const char* Name) {
    W* w = Dialog.findChild<W*>(QString::fromLatin1(Name));
    EXPECT_NE(w, nullptr) << Name;
    return w;
}

inline QPushButton* DialogButton(QDialog& Dialog, QDialogButtonBox::StandardButton Which) {
    return Dialog.findChild<QDialogButtonBox*>()->button(Which);
}

inline void Click(QAbstractButton* Button) { QTest::mouseClick(Button, Qt::LeftButton); }
inline void ClickOk(QDialog& Dialog) { Click(DialogButton(Dialog, QDialogButtonBox::Ok)); }
inline void ClickCancel(QDialog& Dialog) { Click(DialogButton(Dialog, QDialogButtonBox::Cancel)); }

// Picks the entry shown as Text, as a user choosing it from the list.
inline void Choose(QComboBox* Combo, const QString& Text) {
    const int row = Combo->findText(Text);
    ASSERT_GE(row, 0) << Text.toStdString();
    Combo->setCurrentIndex(row);
}

// The texts a combo box offers, in order.
inline QStringList Entries(const QComboBox* Combo) {
    QStringList texts;
    for (int i = 0; i < Combo->count(); ++i) texts << Combo->itemText(i);
    return texts;
}

// Object names of a dialog's option editors (combo boxes and spin boxes), in creation order.
inline QStringList EditorNames(QDialog& Dialog) {
    QStringList names;
    for (QWidget* w : Dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QSpinBox*>(w)) names << w->objectName();
    }
    return names;
}

}  // namespace qv::test
