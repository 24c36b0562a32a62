// The demonstration's windows as a user meets them: start-up, the banner, the four buttons,
// the hosted samples and the wheel.

#include "tests/demo/DemoFixture.h"

#include "platform/ui/Screen.h"

#include <QTimer>

namespace demo::test {
namespace {

// Exercises the demonstration's windows through the fixture, which creates them hidden before each
// test. The tests that need a visible window call ShowMainWindow first, then click buttons and
// read the result from Carrier1, the panel that holds one sample form at a time. The last two
// tests run the real message loop instead, with the clicks queued beforehand.
TEST_F(DemoTest, StartUpCreatesTheFiveWindowsHiddenInOrder) {
    const std::vector<qv::TForm*>& forms = qv::Screen().FormList();
    ASSERT_EQ(forms.size(), 5u);
    // Creation order is not numeric: sample 3 comes before samples 1 and 2.
    const std::vector<qv::TForm*> expected{Form1, qvPrevForm, qvPrevForm3, qvPrevForm1,
                                           qvPrevForm2};
    EXPECT_EQ(forms, expected);
    const char* classes[] = {"TForm1", "TqvPrevForm", "TqvPrevForm3", "TqvPrevForm1",
                             "TqvPrevForm2"};
    for (size_t i = 0; i < forms.size(); ++i) {
        EXPECT_EQ(forms[i]->ClassName(), QLatin1String(classes[i]));
        EXPECT_FALSE(forms[i]->Visible()) << classes[i];
        // The fixture deletes no form itself. Its TearDown frees the windows by resetting the
        // application, so each must belong to the application's owner.
        EXPECT_EQ(forms[i]->Owner(), &app().FormOwner());
    }
    EXPECT_EQ(app().MainForm(), Form1);
    EXPECT_EQ(app().Title(), QStringLiteral("印刷プレビューテスト"));
    // Each sample is bound to its own engine; the plain window to none.
    EXPECT_EQ(qvPrevForm->qvPrev(), nullptr);
    EXPECT_EQ(qvPrevForm1->qvPrev(), qvPrevForm1->qvPrev1);
    EXPECT_EQ(qvPrevForm2->qvPrev(), qvPrevForm2->qvPrev1);
    EXPECT_EQ(qvPrevForm3->qvPrev(), qvPrevForm3->qvPrev1);
    EXPECT_EQ(qvPrevForm2->qvPrev1->FormName(), QStringLiteral("qvPrevForm2"));
    EXPECT_EQ(qvPrevForm1->Caption(), QStringLiteral("印刷プレビュー[Halvorn]"));
}

TEST_F(DemoTest, MainWindowShowsOnlyTheBanner) {
    ShowMainWindow();
    // One comparison covers both sides: Form1 must be visible and each other form hidden.
    for (qv::TForm* f : qv::Screen().FormList()) EXPECT_EQ(f->Visible(), f == Form1);
    EXPECT_EQ(Form1->Caption(), QStringLiteral("Brannetさん作 TFormPanel 使用例"));
    EXPECT_EQ(Form1->ClientWidth(), 795);
    EXPECT_EQ(Form1->ClientHeight(), 586);
    // The carrier runs from x = 177 to the right edge at 795, which leaves 618 pixels of width for
    // a hosted sample.
    EXPECT_EQ(Form1->Carrier1->BoundsRect(), (qv::TRect{177, 0, 795, 586}));
    EXPECT_EQ(Form1->Carrier1->Form(), nullptr);
    EXPECT_TRUE(Form1->Panel1->Showing());
    EXPECT_EQ(Form1->Panel1->Caption(), QStringLiteral("印刷プレビュー制御コンポ関係サンプル"));

    // The banner in its grey on the panel, the button column in its own colour.
    const QImage shot = Form1->Widget()->grab().toImage();
    const qv::TRect banner = Form1->Panel1->BoundsRect();
    // The banner's bounds count from the carrier while the screenshot counts from the main window,
    // hence the added 177. The carrier starts at y = 0, so the vertical position needs no shift.
    EXPECT_EQ(QColor(shot.pixel(177 + banner.left + 4, banner.top + 4)), QColor(110, 110, 110));
    EXPECT_EQ(QColor(shot.pixel(90, 400)), QColor(230, 230, 204));
}

TEST_F(DemoTest, EachButtonHostsItsSampleAndHidesTheOneBefore) {
    ShowMainWindow();
    qv::TFormPanel& carrier = *Form1->Carrier1;
    // The last step returns to sample 1, which shows that a form can be hosted again after it was
    // released.
    const struct {
        qv::TSpeedButton* button;
        qv::TqvPrevForm* sample;
    } steps[] = {
        {Form1->SpeedButton01, qvPrevForm1},
        {Form1->SpeedButton02, qvPrevForm2},
        {Form1->SpeedButton03, qvPrevForm3},
        {Form1->SpeedButton01, qvPrevForm1},
    };
    qv::TqvPrevForm* before = nullptr;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.sample->Name().toStdString());
        Click(*step.button);
        EXPECT_EQ(carrier.Form(), step.sample);
        EXPECT_TRUE(step.sample->Visible());
        EXPECT_EQ(step.sample->Parent(), &carrier);
        // Bounds are relative to the carrier: 795 - 177 = 618 wide, and as high as the window.
        EXPECT_EQ(step.sample->BoundsRect(), (qv::TRect{0, 0, 618, 586}));
        if (before != nullptr) {
            EXPECT_FALSE(before->Visible());
            EXPECT_EQ(before->Parent(), nullptr);
        }
        before = step.sample;
    }
    // Sample 1 was hosted twice by now, and its page count must not have grown.
    EXPECT_EQ(qvPrevForm1->qvPrev1->PageCount(), 1);
    EXPECT_FALSE(qvPrevForm->Visible());
}

TEST_F(DemoTest, PictureSampleHasThreePagesEveryTimeItShows) {
    ShowMainWindow();
    // The second click comes while the sample is already hosted; it must still give 3 pages, not
    // 6.
    for (int showing = 0; showing < 2; ++showing) {
        Click(*Form1->SpeedButton03);
        ASSERT_EQ(Form1->Carrier1->Form(), qvPrevForm3);
        EXPECT_EQ(qvPrevForm3->qvPrev1->PageCount(), 3);
        EXPECT_TRUE(
            qvPrevForm3->StatusBar->Panels()[0].Text().startsWith(QStringLiteral(" Page  1/3")))
            << qvPrevForm3->StatusBar->Panels()[0].Text().toStdString();
    }
    Click(*qvPrevForm3->NextPageBtn);
    EXPECT_TRUE(
        qvPrevForm3->StatusBar->Panels()[0].Text().startsWith(QStringLiteral(" Page  2/3")));
    // The fixture answers message boxes by itself and stores their text, so an error box would go
    // unnoticed without this check.
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

TEST_F(DemoTest, WheelOverTheHostedPageScrollsItAndOverTheButtonsNothing) {
    ShowMainWindow();
    const auto centre = [](qv::TControl& c) {
        return c.ClientToScreen(qv::TPoint{c.Width() / 2, c.Height() / 2});
    };
    bool handled = false;
    // Nothing hosted: the handler leaves the wheel alone.
    Form1->FormMouseWheel(Form1, {}, 120, centre(*Form1->Panel1), handled);
    EXPECT_FALSE(handled);

    Click(*Form1->SpeedButton01);
    qvPrevForm1->ZoomUpBtn->Click();  // larger than the window, so that it scrolls
    qvPrevForm1->ZoomUpBtn->Click();
    QApplication::processEvents();
    qv::TControlScrollBar& bar = qvPrevForm1->ScrollBox1->VertScrollBar();
    bar.SetPosition(100);
    // Each expected position below is reckoned from 100, so the test stops here if the bar did not
    // take it.
    ASSERT_EQ(bar.Position(), 100);

    // The main window's handler: over the hosted page's scroll box one notch is 24 pixels.
    const struct {
        qv::TControl* over;
        int32_t delta;
        bool handled;
        // Positions carry over from case to case: 100 - 24 = 76, then back to 100. A delta of 119
        // gives 119 * 24 / 120 = 23.8, cut to 23, hence 77, which the two unhandled cases leave
        // alone.
        int32_t position;
    } cases[] = {
        {qvPrevForm1->Image1, 120, true, 76},    {qvPrevForm1->Image1, -120, true, 100},
        {qvPrevForm1->Image1, 119, true, 77},    {Form1->Panel0, 120, false, 77},
        {Form1->SpeedButton01, -120, false, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over->Name().toStdString());
        // Cleared for each case, so that a true from the case before cannot pass for this one's
        // answer.
        handled = false;
        Form1->FormMouseWheel(Form1, {}, c.delta, centre(*c.over), handled);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(bar.Position(), c.position);
    }

    // Real notches, delivered where the pointer is.
    bar.SetPosition(100);
    // Wheel sends an event to the widget under the point, so this covers the route to the handler
    // that the direct calls above skip.
    Wheel(*qvPrevForm1->Image1, 120);
    EXPECT_EQ(bar.Position(), 76);
    Wheel(*qvPrevForm1->Image1, -120);
    EXPECT_EQ(bar.Position(), 100);
    Wheel(*Form1->Panel0, 120);
    EXPECT_EQ(bar.Position(), 100);
}

TEST_F(DemoTest, EndButtonEndsTheProgramWhateverIsHosted) {
    // Queued before Run because Run blocks until the main window closes; the timer fires once the
    // loop is processing events.
    QTimer::singleShot(0, [] {
        Click(*Form1->SpeedButton02);
        Click(*Form1->SpeedButton10);
    });
    app().Run();  // returns when the main window has closed
    EXPECT_TRUE(app().Terminated());
    EXPECT_FALSE(Form1->Visible());
}

TEST_F(DemoTest, SystemMenuCloseEndsTheProgramToo) {
    QTimer::singleShot(0, [] {
        Click(*Form1->SpeedButton03);
        // Closes through the system command rather than a button, again with a sample hosted.
        Form1->SystemCommand(qv::SC_CLOSE);
    });
    app().Run();
    EXPECT_TRUE(app().Terminated());
}

}  // namespace
}  // namespace demo::test
