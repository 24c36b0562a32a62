// The application services: headless answers and installing another implementation.

#include "platform/core/Application.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingApplication.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// These tests pin down how message boxes are answered with nobody there to click, how the headless
// services report and keep state, and how another implementation is put in place for a scope. The
// last test works on the shared Application() object, so it must leave that object as it found it.
TEST(ApplicationTest, DefaultAnswerIsTheDefaultButton) {
    struct Case {
        uint32_t flags;
        int32_t answer;
    };
    // The default-button flag picks by position: in an OK/Cancel box MB_DEFBUTTON2 gives IDCANCEL,
    // and without such a flag the first button answers.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3, IDNO},  // no third button: the last one
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultMessageBoxAnswer(c.flags), c.answer) << c.flags;
}

TEST(ApplicationTest, HeadlessServicesAnswerAndReportOnStderr) {
    THeadlessApplication app;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app.MessageBox("プリンタがありません", " 印刷", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), " 印刷: プリンタがありません\n");
    EXPECT_EQ(app.ScreenCursor(), crDefault);
    app.SetScreenCursor(crHourGlass);
    EXPECT_EQ(app.ScreenCursor(), -11);
    EXPECT_EQ(app.WorkArea(), QRect(0, 0, app.ScreenWidth(), app.ScreenHeight()));
}

TEST(ApplicationTest, InstalledServicesAreUsedAndPutBack) {
    IApplicationServices* before = &Application();
    {
        auto recording = std::make_unique<TRecordingApplication>();
        // The scope takes ownership by move, so this plain pointer is the way to reach the
        // recorder, and it is valid only inside this block.
        TRecordingApplication* rec = recording.get();
        TScopedApplication scope(std::move(recording));
        EXPECT_EQ(&Application(), rec);
        // NextAnswer serves one box. The second box falls back to IDYES, the first button.
        rec->NextAnswer = IDNO;
        EXPECT_EQ(Application().MessageBox("t", "c", MB_YESNO), IDNO);
        EXPECT_EQ(Application().MessageBox("t2", "c", MB_YESNO), IDYES);  // once only
        Application().ProcessMessages();
        Application().SetScreenCursor(crHourGlass);
        Application().SetScreenCursor(crDefault);
        ASSERT_EQ(rec->Boxes.size(), 2u);
        EXPECT_EQ(rec->Boxes[1].Text, "t2");
        EXPECT_EQ(rec->PumpCount, 1);
        EXPECT_EQ(rec->CursorChanges, (std::vector<TCursor>{crHourGlass, crDefault}));
    }
    EXPECT_EQ(&Application(), before);
}

}  // namespace
}  // namespace qv
