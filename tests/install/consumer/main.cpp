// Records one page through the installed engine and says how many pages it holds.
#include "engine/qvPrev.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    qv::TqvPrev prev(nullptr);
    prev.BeginDoc();
    prev.TextOut(100, 100, QStringLiteral("日本語"));
    prev.NewPage();
    prev.EndDoc();
    std::printf("pages %d\n", prev.PageCount());
    return prev.PageCount() == 2 ? 0 : 1;
}
