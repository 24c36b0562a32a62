// A program that links the window library and calls nothing of it: engines show their preview
// windows, and quitting the application with one open ends the program.
#include "window/qvPrevForm.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(WindowLink, LinkingRegistersThePreviewWindowAndQuitClosesIt) {
    ASSERT_NE(PrevFormDriver(), nullptr);
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    prev.TextOut(100, 100, QStringLiteral("page"));
    prev.EndDoc();
    prev.Show();
    auto* form = dynamic_cast<TqvPrevForm*>(prev.Form());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible());

    bool ended = false;
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer::singleShot(2000, [&] {
        if (!ended) QCoreApplication::exit(7);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    ended = true;
    QCoreApplication::processEvents();
    EXPECT_EQ(prev.Form(), nullptr);
}

}  // namespace
}  // namespace qv
