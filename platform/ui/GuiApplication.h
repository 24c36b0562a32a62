#pragma once

// The application object of a program with windows: installed as the application services, it
// answers message boxes with a real QMessageBox (or a test's answerer), pumps the Qt event loop,
// owns the forms created through CreateForm and runs until the main form closes.
//
//   QApplication qt(argc, argv);
//   TScopedApplication services(std::make_unique<TGuiApplication>());
//   auto& app = GuiApplication();
//   app.SetTitle(u"…"_s);
//   app.CreateForm<TMainForm>(MainForm);    // the first one becomes the main form
//   app.Run();

#include "platform/core/Application.h"
#include "platform/ui/Form.h"

#include <QEventLoop>
#include <QFont>

#include <functional>
#include <memory>
#include <optional>

class QTranslator;

namespace qv {

// Answers a message box instead of the user: gets text, caption and MB_* flags, returns ID*.
using TMessageBoxAnswerer =
    std::function<int32_t(const QString& Text, const QString& Caption, uint32_t Flags)>;

class TGuiApplication final : public IApplicationServices {
  public:
    TGuiApplication();  // needs a QApplication; EInvalidOperation otherwise
    ~TGuiApplication() override;

    int32_t MessageBox(const QString& Text, const QString& Caption, uint32_t Flags) override;
    void ProcessMessages() override;
    TCursor ScreenCursor() const override;
    void SetScreenCursor(TCursor Cursor) override;
    int32_t ScreenWidth() const override;
    int32_t ScreenHeight() const override;
    QRect WorkArea() const override;
    QString Title() const override { return FTitle; }
    void SetTitle(const QString& Title) override;
    std::vector<TComponent*> Components() const override;
    void AddComponent(TComponent* Component) override;
    void RemoveComponent(TComponent* Component) override;

    // Null: real message boxes again.
    void SetMessageBoxAnswerer(TMessageBoxAnswerer Answerer) { FAnswerer = std::move(Answerer); }

    // The owner of the application's forms (they are freed with the application).
    TComponent& FormOwner() const { return *FOwner; }
    TForm* MainForm() const { return FMainForm; }
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool Value) { FShowMainForm = Value; }

    template <class T>
    void CreateForm(T*& Reference) {
        Reference = TForm::Create<T>(FOwner.get());
        if (FMainForm == nullptr) FMainForm = Reference;
    }
    // Shows the main form and handles events until Terminate (closing the main form calls it).
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Used by TForm.
    void FormDestroyed(TForm* Form);

  private:
    // Qt's own texts (OK, Cancel, Yes, No) in Japanese under a Japanese locale; none otherwise.
    std::unique_ptr<QTranslator> FQtTexts;
    // Under a Japanese locale dialogs take the windows' proportional face; the face they had
    // comes back with the application object.
    std::optional<QFont> FDialogFontBefore;
    std::unique_ptr<TComponent> FOwner;
    std::vector<TComponent*> FComponents;
    TMessageBoxAnswerer FAnswerer;
    QString FTitle;
    TForm* FMainForm = nullptr;
    bool FShowMainForm = true;
    bool FTerminated = false;
    QEventLoop* FLoop = nullptr;
};

// The installed application services as a GUI application, or null when they are not one.
TGuiApplication* GuiApplication();

}  // namespace qv
