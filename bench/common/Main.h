#pragma once

// What every benchmark program's main() does around its own set-up: the Qt platform, the
// library's command line and, for programs that measure in a child process, the child's mode.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

namespace qv::bench {

// The offscreen platform unless the environment names one; before the application object.
inline void UseOffscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// What follows flag when it is the program's only argument (a child process's mode), else null.
inline const char* ChildMode(int argc, char** argv, const char* flag) {
    if (argc != 2 || std::strncmp(argv[1], flag, std::strlen(flag)) != 0) return nullptr;
    return argv[1] + std::strlen(flag);
}

// Runs the benchmarks the command line selects, shown by reporter when one is given; 1 on an
// argument the library does not know.
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

// main() of a program with no set-up of its own; App is QGuiApplication or QApplication.
template <class App>
int Main(int argc, char** argv) {
    UseOffscreenUnlessSet();
    App app(argc, argv);
    return RunBenchmarks(argc, argv);
}

}  // namespace qv::bench
