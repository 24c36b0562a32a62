#pragma once

// The application services the engine uses, behind an interface the GUI layer installs.

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

class TComponent;

// Message box buttons, icons and default button (combined in Flags) and answers.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_ICONHAND = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr uint32_t MB_ICONASTERISK = 0x40;
constexpr uint32_t MB_ICONERROR = MB_ICONHAND;
constexpr uint32_t MB_ICONSTOP = MB_ICONHAND;
constexpr uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr uint32_t MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr uint32_t MB_DEFBUTTON1 = 0x000;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;

constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDIGNORE = 5;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

// The answer a message box gives when its default button is pressed.
int32_t DefaultMessageBoxAnswer(uint32_t Flags);

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// What the toolkit asks of the running application.
class IApplicationServices {
  public:
    virtual ~IApplicationServices();

    virtual int32_t MessageBox(const QString& Text, const QString& Caption, uint32_t Flags) = 0;
    virtual void ProcessMessages() = 0;
    virtual TCursor ScreenCursor() const = 0;
    virtual void SetScreenCursor(TCursor Cursor) = 0;
    virtual int32_t ScreenWidth() const = 0;
    virtual int32_t ScreenHeight() const = 0;
    virtual QRect WorkArea() const = 0;  // the desktop minus task bars
    virtual QString Title() const = 0;
    virtual void SetTitle(const QString& Title) = 0;
    // The application's forms and data modules; stream readers keep new names clear of them.
    virtual std::vector<TComponent*> Components() const = 0;
    virtual void AddComponent(TComponent* Component) = 0;     // not owned
    virtual void RemoveComponent(TComponent* Component) = 0;  // no-op when absent
};

// Answers every message box with its default button and writes its text to stderr; a fixed
// 1920 x 1080 screen whose work area is the whole screen.
class THeadlessApplication : public IApplicationServices {
  public:
    int32_t MessageBox(const QString& Text, const QString& Caption, uint32_t Flags) override;
    void ProcessMessages() override {}
    TCursor ScreenCursor() const override { return FCursor; }
    void SetScreenCursor(TCursor Cursor) override { FCursor = Cursor; }
    int32_t ScreenWidth() const override { return 1920; }
    int32_t ScreenHeight() const override { return 1080; }
    QRect WorkArea() const override { return QRect(0, 0, ScreenWidth(), ScreenHeight()); }
    QString Title() const override { return FTitle; }
    void SetTitle(const QString& Title) override { FTitle = Title; }
    std::vector<TComponent*> Components() const override { return FComponents; }
    void AddComponent(TComponent* Component) override;
    void RemoveComponent(TComponent* Component) override;

  private:
    TCursor FCursor = crDefault;
    QString FTitle;
    std::vector<TComponent*> FComponents;
};

// The installed services (a THeadlessApplication until something else is installed); on a
// thread other than the application object's, a headless set of that thread's own.
IApplicationServices& Application();
// Installs Services and returns the previous one (null restores the headless default).
std::unique_ptr<IApplicationServices> SetApplication(
    std::unique_ptr<IApplicationServices> Services);

// Installs services for a scope and puts the previous ones back afterwards.
class TScopedApplication {
  public:
    explicit TScopedApplication(std::unique_ptr<IApplicationServices> Services)
        : FPrevious(SetApplication(std::move(Services))) {}
    ~TScopedApplication() { SetApplication(std::move(FPrevious)); }
    TScopedApplication(const TScopedApplication&) = delete;
    TScopedApplication& operator=(const TScopedApplication&) = delete;

  private:
    std::unique_ptr<IApplicationServices> FPrevious;
};

}  // namespace qv
