#pragma once

// The application object a fuzz target needs for fonts, painting or widgets, on the offscreen
// platform. fontconfig loads its configuration once per process and leaves a little of what it
// parsed unreferenced; that one load happens here with leak detection off, so that it alone is
// exempt and any leak while an input runs still stops the target.

#include <QFontDatabase>
#include <QGuiApplication>

#if defined(__SANITIZE_ADDRESS__)
#define QV_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_FUZZ_LSAN 1
#endif
#endif
#ifdef QV_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace qv::fuzz {

template <class Application = QGuiApplication>
void StartApplication(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static Application app(*argc, *argv);
#ifdef QV_FUZZ_LSAN
    __lsan_disable();
#endif
    (void)QFontDatabase::families();
#ifdef QV_FUZZ_LSAN
    __lsan_enable();
#endif
}

}  // namespace qv::fuzz
