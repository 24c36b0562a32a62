// The application services object and the headless answers to its calls.

#include "platform/core/Application.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace qv {

// One process-wide services object sits behind Application(), and SetApplication() swaps it and
// hands the old one to the caller. Worker threads bypass it for a headless instance each. Headless
// message boxes print to stderr, then take their answer from the flags alone.
IApplicationServices::~IApplicationServices() = default;

int32_t DefaultMessageBoxAnswer(uint32_t Flags) {
    // Rows are indexed by the low four bits of Flags, so their order must follow the values MB_OK
    // to MB_RETRYCANCEL.
    static const std::vector<std::vector<int32_t>> buttons{
        {IDOK},        {IDOK, IDCANCEL},    {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO}, {IDRETRY, IDCANCEL},
    };
    const uint32_t set = Flags & 0xF;
    const auto& row = set < buttons.size() ? buttons[set] : buttons[0];
    // Bits 8 to 11 pick the default button, clamped to the row: MB_YESNO | MB_DEFBUTTON3 is 0x204,
    // so index 2 becomes 1 and the answer IDNO.
    const size_t index = std::min<size_t>((Flags >> 8) & 0xF, row.size() - 1);
    return row[index];
}

int32_t THeadlessApplication::MessageBox(const QString& Text, const QString& Caption,
                                         uint32_t Flags) {
    std::fprintf(stderr, "%s: %s\n", Caption.toLocal8Bit().constData(),
                 Text.toLocal8Bit().constData());
    return DefaultMessageBoxAnswer(Flags);
}

void THeadlessApplication::AddComponent(TComponent* Component) {
    if (std::find(FComponents.begin(), FComponents.end(), Component) == FComponents.end()) {
        FComponents.push_back(Component);
    }
}

void THeadlessApplication::RemoveComponent(TComponent* Component) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), Component),
                      FComponents.end());
}

namespace {

// Never holds null, because SetApplication replaces null before swapping; Application() relies on
// this when it dereferences.
std::unique_ptr<IApplicationServices>& Installed() {
    static std::unique_ptr<IApplicationServices> services =
        std::make_unique<THeadlessApplication>();
    return services;
}

}  // namespace

IApplicationServices& Application() {
    // The installed services work on the application's thread; other threads get answers of
    // their own that show nothing (a worker's message box must not open a window).
    const QCoreApplication* app = QCoreApplication::instance();
    // Before a QCoreApplication exists, every thread gets the installed services.
    if (app != nullptr && QThread::currentThread() != app->thread()) {
        thread_local THeadlessApplication worker;
        return worker;
    }
    return *Installed();
}

std::unique_ptr<IApplicationServices> SetApplication(
    std::unique_ptr<IApplicationServices> Services) {
    if (!Services) Services = std::make_unique<THeadlessApplication>();
    // After the swap Services holds the previous object, so references to it last only as long as
    // the caller keeps the result.
    std::swap(Installed(), Services);
    return Services;
}

}  // namespace qv
