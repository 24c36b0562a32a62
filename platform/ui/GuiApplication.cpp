// The GUI application object: message boxes, the event loop, the application's forms.

#include "platform/ui/GuiApplication.h"

#include "platform/ui/OwnTexts.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>

#include <algorithm>

namespace qv {

namespace {

// Buttons of a box type, in their order on the box, with the answers they give.
std::vector<std::pair<QMessageBox::StandardButton, int32_t>> ButtonsOf(uint32_t Flags) {
    using B = QMessageBox;
    // The low four bits choose the button set. The order of each list matters, because MessageBox
    // uses the default-button number as an index into it.
    switch (Flags & 0xF) {
        case MB_OKCANCEL:
            return {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{B::Yes, IDYES}, {B::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}};
        default:
            return {{B::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(uint32_t Flags) {
    switch (Flags & 0xF0) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

TGuiApplication::TGuiApplication() : FOwner(std::make_unique<TComponent>(nullptr)) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        throw EInvalidOperation(QStringLiteral("A GUI application needs a QApplication"));
    // On X11 Qt appends the display name to every window title; captions read exactly as the
    // forms set them. An empty name is kept as it is, not replaced by the program's name.
    QGuiApplication::setApplicationDisplayName(QString(QLatin1String("")));
    UseOwnTexts(QLocale());
    if (QLocale().language() == QLocale::Japanese) {
        auto texts = std::make_unique<QTranslator>();
        // Debian's qt6-translations-l10n; without it Qt's texts stay English.
        if (texts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(texts.get()))
            FQtTexts = std::move(texts);
        // fontconfig's default sans is the fixed-pitch IPAGothic here, which sets Latin text
        // far apart; the windows' face is the proportional one.
        FDialogFontBefore = QApplication::font("QDialog");
        QFont face = *FDialogFontBefore;
        face.setFamilies({QStringLiteral("IPAPGothic")});
        QApplication::setFont(face, "QDialog");
    }
}

TGuiApplication::~TGuiApplication() {
    FMainForm = nullptr;
    FOwner.reset();  // the forms, last created first
    if (FDialogFontBefore) QApplication::setFont(*FDialogFontBefore, "QDialog");
}

TGuiApplication* GuiApplication() { return dynamic_cast<TGuiApplication*>(&Application()); }

int32_t TGuiApplication::MessageBox(const QString& Text, const QString& Caption, uint32_t Flags) {
    if (FAnswerer) return FAnswerer(Text, Caption, Flags);
    QMessageBox box(IconOf(Flags), Caption, Text);
    // Texts carry document titles, printer names and a server's words: never markup.
    box.setTextFormat(Qt::PlainText);
    const auto buttons = ButtonsOf(Flags);
    std::vector<std::pair<QAbstractButton*, int32_t>> answers;
    for (const auto& [button, answer] : buttons)
        answers.emplace_back(box.addButton(button), answer);
    const size_t def = std::min<size_t>((Flags >> 8) & 0xF, answers.size() - 1);
    box.setDefaultButton(static_cast<QPushButton*>(answers[def].first));
    // Escape answers like the window's close button: Cancel where there is one.
    for (const auto& [button, answer] : answers) {
        if (answer == IDCANCEL || answers.size() == 1) box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, answer] : answers) {
        if (box.clickedButton() == button) return answer;
    }
    return answers.size() == 1 ? answers[0].second : IDCANCEL;
}

void TGuiApplication::ProcessMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TCursor TGuiApplication::ScreenCursor() const { return Screen().Cursor(); }
void TGuiApplication::SetScreenCursor(TCursor Cursor) { Screen().SetCursor(Cursor); }
int32_t TGuiApplication::ScreenWidth() const { return Screen().Width(); }
int32_t TGuiApplication::ScreenHeight() const { return Screen().Height(); }

QRect TGuiApplication::WorkArea() const {
    const TRect r = Screen().WorkAreaRect();
    // The right and bottom of TRect are exclusive, so the differences are the width and height
    // that this QRect constructor takes: 0 to 1920 gives 1920.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TGuiApplication::SetTitle(const QString& Title) { FTitle = Title; }

std::vector<TComponent*> TGuiApplication::Components() const {
    std::vector<TComponent*> all;
    // Owned forms come first, then the separately added components. One that is in both lists
    // appears once.
    for (int i = 0; i < FOwner->ComponentCount(); ++i) all.push_back(FOwner->Components(i));
    for (TComponent* c : FComponents) {
        if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
    }
    return all;
}

void TGuiApplication::AddComponent(TComponent* Component) {
    if (std::find(FComponents.begin(), FComponents.end(), Component) == FComponents.end())
        FComponents.push_back(Component);
}

void TGuiApplication::RemoveComponent(TComponent* Component) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), Component),
                      FComponents.end());
}

void TGuiApplication::Run() {
    if (FMainForm != nullptr && FShowMainForm) FMainForm->Show();
    // Checked after Show, since a handler that runs while the form appears may already have called
    // Terminate; entering the loop then would wait for a quit that has passed.
    if (FTerminated) return;
    QEventLoop loop;
    FLoop = &loop;
    loop.exec();
    // The loop lives on this stack frame, so the pointer must not outlast it.
    FLoop = nullptr;
}

void TGuiApplication::Terminate() {
    // The flag covers a call made while no loop runs. It is not reset, so a later Run returns
    // without handling events.
    FTerminated = true;
    if (FLoop != nullptr) FLoop->quit();
}

void TGuiApplication::FormDestroyed(TForm* Form) {
    RemoveComponent(Form);
    // With the pointer cleared, the next CreateForm makes its form the main one.
    if (Form == FMainForm) FMainForm = nullptr;
}

}  // namespace qv
