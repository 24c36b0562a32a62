// The GUI application object: real message boxes, answerers, pumping, the screen cursor.

#include "platform/ui/GuiApplication.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Each pass sets the default locale first and only then builds the application object, so the
// object starts under that locale. Qt's own Cancel text and the font a dialog's label ends up with
// are then checked. After the loop both must be back to what they were.
TEST(GuiApplication, AJapaneseLocaleGetsQtsTextsInJapaneseAndAProportionalDialogFace) {
    const QFont face = QApplication::font("QDialog");
    const struct {
        QLocale::Language Language;
        const char* Cancel;
        bool Proportional;
    } cases[] = {{QLocale::Japanese, "キャンセル", true}, {QLocale::English, "Cancel", false}};
    const QLocale before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cancel);
        QLocale::setDefault(QLocale(c.Language));
        {
            // Lives for this block only: the dialog and button box are declared later and so
            // destroyed first, and the object is gone before the locale is restored.
            TScopedApplication services(std::make_unique<TGuiApplication>());
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.Cancel));
            QDialog dialog;
            auto* label = new QLabel(QStringLiteral("Letter 1"), &dialog);  // owned by dialog
            dialog.show();
            // QFontInfo reports the font actually matched, not the one asked for, so the Japanese
            // case needs IPAPGothic installed. The English case passes with any other family.
            EXPECT_EQ(QFontInfo(label->font()).family() == QStringLiteral("IPAPGothic"),
                      c.Proportional);
        }
        // The default locale is process-wide, so leaving it changed would reach later tests.
        QLocale::setDefault(before);
    }
    QDialogButtonBox after(QDialogButtonBox::Cancel);
    EXPECT_EQ(after.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"))
        << "the translation goes with the application object";
    EXPECT_EQ(QApplication::font("QDialog"), face) << "and so does the face";
}

// The title must be readable from the application object while Qt's display name stays empty.
TEST(GuiApplication, TheTitleIsNotAddedToEveryWindowsCaption) {
    TScopedApplication services(std::make_unique<TGuiApplication>());
    Application().SetTitle(QStringLiteral("印刷プレビューテスト"));
    EXPECT_EQ(Application().Title(), QStringLiteral("印刷プレビューテスト"));
    // The X11 platform appends a non-empty display name to each window's title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QString());
}

// MessageBox blocks until the dialog is answered, so the zero timer is queued first and fires
// inside the dialog's own event loop, where it inspects the box and clicks No.
TEST(GuiApplication, MessageBoxIsARealDialogAnsweredByItsButton) {
    TScopedApplication services(std::make_unique<TGuiApplication>());
    QString text, caption;
    // The starting values of icon and defaultIsNo differ from the expected ones, so the checks
    // fail if the callback never fills them in.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool defaultIsNo = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        // Clicked last, because this ends the modal loop; everything checked below has been copied
        // out by then.
        box->button(QMessageBox::No)->click();
    });
    // MB_DEFBUTTON2 makes the second of Yes, No and Cancel the default, hence defaultIsNo.
    const int32_t answer =
        Application().MessageBox("印刷しますか", "印刷プレビュー制御コンポーネント",
                                 MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(text, "印刷しますか");
    EXPECT_EQ(caption, "印刷プレビュー制御コンポーネント");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons.size(), 3);
    EXPECT_TRUE(defaultIsNo);
}

// Texts carry document titles, printer names and a server's words: markup in them is shown as
// it is, never rendered (an <img> would load the file it names).
TEST(GuiApplication, MessageBoxTextIsPlain) {
    TScopedApplication services(std::make_unique<TGuiApplication>());
    const QString text = QStringLiteral("<h1>PAYMENT REQUIRED</h1><img src=\"/dev/zero\">");
    Qt::TextFormat format = Qt::RichText;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Qt gives the message box's text label this object name; asking the label shows how the
        // text is really displayed.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        format = label->textFormat();
        shown = label->text();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(Application().MessageBox(text, QStringLiteral("<b>caption</b>"), MB_OK), IDOK);
    // This check carries the proof: a label's text() returns the markup unchanged even when it is
    // rendered as rich text.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, text);
}

TEST(GuiApplication, AnswererStandsInForTheUserAndPumpingRunsQueuedWork) {
    TScopedApplication services(std::make_unique<TGuiApplication>());
    std::vector<uint32_t> flags;
    // The answerer replies in place of a dialog, so no timer has to click a button. It keeps a
    // reference to flags, which must outlive every call.
    GuiApplication()->SetMessageBoxAnswerer([&](const QString&, const QString&, uint32_t f) {
        flags.push_back(f);
        return IDRETRY;
    });
    EXPECT_EQ(Application().MessageBox("t", "c", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(flags, std::vector<uint32_t>{MB_RETRYCANCEL});

    bool ran = false;
    // A zero timer fires only when events are processed, so ran turns true through ProcessMessages
    // alone.
    QTimer::singleShot(0, [&] { ran = true; });
    Application().ProcessMessages();
    EXPECT_TRUE(ran);
}

TEST(GuiApplication, ScreenCursorOverridesAndComesBack) {
    TScopedApplication services(std::make_unique<TGuiApplication>());
    Application().SetScreenCursor(crHourGlass);
    EXPECT_EQ(Application().ScreenCursor(), crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Application().SetScreenCursor(crDefault);
    // Null means Qt's stack of override cursors is empty: crDefault has to remove the override,
    // not push an arrow on top.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Application().WorkArea().size().isEmpty(), false);
}

}  // namespace
}  // namespace qv
