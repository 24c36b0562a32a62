// A real form with a caption bar and a menu hosted under Xvfb, seen from the window system's
// side: its own X window goes away while it is a frameless child of the panel, and it comes
// back as a top-level window with its title and frame hints.

#include "formpanel/FormPnl.h"
#include "platform/ui/GuiApplication.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qv {
namespace {

// Runs the xwininfo and xprop tools against a live X server and compares what they print with what
// Qt says about the same form. The helpers return the tools' text, which the single test searches
// for titles, map state and frame hints. The test shows a form on its own, hosts it in a panel,
// then releases and shows it again, waiting after each change so that the server has caught up
// before it is asked.
QString X11(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

QString WindowInfo(WId id) { return X11(QStringLiteral("xwininfo"), {"-id", QString::number(id)}); }
QString WindowProps(WId id) {
    // The title is asked for first and the frame hints second, an order the comparison at the end
    // of the test relies on.
    return X11(QStringLiteral("xprop"), {"-id", QString::number(id), "WM_NAME", "_MOTIF_WM_HINTS"});
}
// The viewable top-level windows named Title.
int ViewableTopLevels(const QString& Title) {
    const QString tree = X11(QStringLiteral("xwininfo"), {"-root", "-children"});
    int count = 0;
    for (const QString& line : tree.split(u'\n')) {
        // The quotes are part of the match, so a longer title that merely contains this one is not
        // counted.
        if (!line.contains(u'"' + Title + u'"')) continue;
        // The first field of a line is the window's id, which the second call needs to ask for its
        // map state.
        const QString id = line.trimmed().section(u' ', 0, 0);
        if (X11(QStringLiteral("xwininfo"), {"-id", id}).contains("IsViewable")) ++count;
    }
    return count;
}

void SaveScreenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    // Screenshots are taken only when the variable names a directory; the checks do not depend on
    // them.
    if (dir.isEmpty()) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + u'/' + name);
}

TEST(FormPanelX11, HostedFormBecomesAFramelessChildAndGetsItsFrameBack) {
    // The tools can only see windows of an X server, so on another Qt platform the test is skipped
    // and does not fail.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs Xvfb";
    TScopedApplication app(std::make_unique<TGuiApplication>());
    std::unique_ptr<TForm> owner(TForm::Create<TForm>(nullptr));
    owner->SetCaption(QStringLiteral("Carrier window"));
    owner->SetBounds(20, 20, 700, 500);
    auto* panel = new TFormPanel(owner.get());
    panel->SetParent(owner.get());
    panel->SetAlign(alClient);
    owner->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner->Widget()));

    // Declared after the owner and so destroyed before it and its panel.
    std::unique_ptr<TForm> form(TForm::Create<TForm>(nullptr));
    const QString title = QStringLiteral("Hosted with a caption");
    form->SetCaption(title);
    auto* menu = new TMainMenu(form.get());
    auto* item = new TMenuItem(menu);
    item->SetCaption(QStringLiteral("File"));
    menu->Items().Add(item);
    form->SetMenu(menu);
    form->SetBounds(200, 150, 320, 240);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    const WId own = form->Widget()->winId();
    const QString props = WindowProps(own);
    EXPECT_TRUE(props.contains(title)) << props.toStdString();
    EXPECT_EQ(ViewableTopLevels(title), 1);
    SaveScreenshot(QStringLiteral("formpanel-before.png"));

    panel->SetForm(form.get());
    // No exposure can be waited for when a window disappears, so a fixed pause lets the X server
    // process the change.
    QTest::qWait(200);
    EXPECT_EQ(ViewableTopLevels(title), 0);
    EXPECT_FALSE(form->Widget()->isWindow());
    // Being visible is not enough: the widget must now sit inside the owner's window.
    EXPECT_EQ(form->Widget()->window(), owner->Widget());
    EXPECT_TRUE(form->Widget()->isVisible());
    SaveScreenshot(QStringLiteral("formpanel-hosted.png"));

    panel->SetForm(nullptr);
    // The panel gives the form back hidden, so it has to be shown before its window can be
    // examined.
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    QTest::qWait(200);
    EXPECT_TRUE(form->Widget()->isWindow());
    EXPECT_EQ(ViewableTopLevels(title), 1);
    // The id is fetched again, since the form's window may not be the one it had before hosting.
    const QString back = WindowProps(form->Widget()->winId());
    EXPECT_TRUE(back.contains(title)) << back.toStdString();
    // The same frame hints as before it was hosted.
    EXPECT_EQ(back.section(u'\n', 1), props.section(u'\n', 1));
    EXPECT_TRUE(WindowInfo(form->Widget()->winId()).contains("IsViewable"));
    EXPECT_EQ(form->Menu(), menu);
    SaveScreenshot(QStringLiteral("formpanel-released.png"));
}

}  // namespace
}  // namespace qv
