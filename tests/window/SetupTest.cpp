// The window's set-up: creation states, binding, the engine's window settings, the tool-bar
// layout, the move lock and the minimum size.
#include "tests/window/WindowFixture.h"

#include "platform/ui/FormDefinition.h"

namespace qv::test {
namespace {

using WindowSetup = WindowTest;

// Lists the left edges of the shown buttons in bar order. Hidden ones are left out because they
// keep an old left that no longer fits the row.
std::vector<int32_t> VisibleLefts(TqvPrevForm& form) {
    std::vector<int32_t> lefts;
    for (TSpeedButton* b :
         {form.PrintBtn, form.PrinterSetBtn, form.FirstPageBtn, form.PriorPageBtn, form.NextPageBtn,
          form.LastPageBtn, form.ZoomDownBtn, form.ZoomUpBtn, form.PageWholeBtn, form.PageWidthBtn,
          form.HelpBtn, form.InfoBtn, form.CloseBtn})
        if (b->Visible()) lefts.push_back(b->Left());
    return lefts;
}

// Without an engine there is nothing to print or page through, so the window can only be closed.
// The sizes checked here are the base for other tests: 521 less the 26 of the status bar and the
// 54 of the tool bar leaves 441 for the page area.
TEST_F(WindowSetup, APlainWindowStartsUnboundWithOnlyCloseEnabled) {
    std::unique_ptr<TqvPrevForm> form(TForm::Create<TqvPrevForm>(nullptr));
    EXPECT_EQ(form->qvPrev(), nullptr);
    EXPECT_FALSE(form->Image1->Visible());
    for (TSpeedButton* b : {form->PrintBtn, form->NextPageBtn, form->HelpBtn, form->InfoBtn})
        EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
    EXPECT_TRUE(form->CloseBtn->Enabled());
    EXPECT_EQ(form->Caption(), QStringLiteral("qvPrevForm"));
    EXPECT_EQ(form->ClientWidth(), 878);
    EXPECT_EQ(form->ClientHeight(), 521);
    EXPECT_EQ(form->StatusBar->Height(), 26);
    EXPECT_EQ(form->CoolBar1->Height(), 54);
    EXPECT_EQ(form->StatusBar->Panels()[0].Width(), 300);
    EXPECT_EQ(form->Shape2->Brush().Color(), TColor{7631988});
    EXPECT_EQ(form->ActiveControl(), form->ScrollBox1);
    // Two 24 x 24 pictures side by side, the normal one and the grey one for the disabled state.
    EXPECT_EQ(form->PrintBtn->Glyph().Image().size(), QSize(48, 24));
    EXPECT_EQ(form->N3->Bitmap().Image().size(), QSize(16, 16));
    EXPECT_EQ(form->PrintBtn->Caption(), QStringLiteral("印刷 (&P)"));
    EXPECT_EQ(form->PrinterSetBtn->Hint(), QStringLiteral("プリンタと用紙の設定保存"));
    // Showing starts the view even with no engine bound, and must not enable the buttons.
    form->Show();
    Pump();
    EXPECT_TRUE(form->ViewStarted());
    EXPECT_FALSE(form->PrintBtn->Enabled());
    form->Close();
}

// The same options give two layouts. With a page routine the setup button is shown; with a
// recorded document it is hidden although its option is set.
TEST_F(WindowSetup, ButtonsLineUpAndTheSetupButtonFollowsTheDrawingMode) {
    TqvPrevBtnOptions all;
    for (int o = boPrintBtn; o <= boCloseBtn; ++o) all.Include(static_cast<TqvPrevBtnOption>(o));
    const std::vector<int32_t> full{5, 86, 167, 220, 273, 326, 379, 432, 485, 538, 591, 644, 697};
    {
        WindowPrev prev(nullptr);
        prev.SetBtnOptions(all);
        prev.SetPageCount(2);
        // The routine holds the engine by reference, and both live and end in this block.
        prev.SetProcName([&prev] { DrawSamplePage(prev, prev.PageNumber()); });
        TqvPrevForm& form = ShowWindow(prev);
        EXPECT_EQ(VisibleLefts(form), full);
        EXPECT_FALSE(form.HelpBtn->Enabled()) << "shown, but never enabled";
        EXPECT_TRUE(form.PrinterSetBtn->Enabled());
        prev.Close();
    }
    WindowPrev prev(nullptr);
    prev.SetBtnOptions(all);
    RecordSample(prev, 2);
    TqvPrevForm& form = ShowWindow(prev);
    EXPECT_FALSE(form.PrinterSetBtn->Visible());
    // Leaves out the second button and moves the later ones left by 81, its width of 80 plus the
    // gap of 1: 5, 86, 139 and so on.
    std::vector<int32_t> shifted{5};
    for (size_t i = 2; i < full.size(); ++i) shifted.push_back(full[i] - 81);
    EXPECT_EQ(VisibleLefts(form), shifted);
}

TEST_F(WindowSetup, EngineSettingsShapeTheWindow) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    prev.SetTitle(QString());
    prev.SetFormStatusBar(false);
    prev.SetFormIconBar(false);
    prev.SetFormColor(clNavy);
    TIcon icon;
    QImage picture(16, 16, QImage::Format_ARGB32);
    // The whole picture is one colour, so any pixel read back from the window's icon will do.
    picture.fill(Qt::red);
    icon.SetImage(picture);
    prev.SetFormIcon(&icon);
    TqvPrevForm& form = ShowWindow(prev);
    EXPECT_EQ(prev.Title(), QStringLiteral("印刷プレビュー"));
    EXPECT_EQ(form.Caption(), QStringLiteral("印刷プレビュー"));
    EXPECT_FALSE(form.StatusBar->Visible());
    EXPECT_FALSE(form.CoolBar1->Visible());
    // The form colour is applied to the scroll box, which is the surface seen around the page.
    EXPECT_EQ(form.ScrollBox1->Color(), clNavy);
    EXPECT_EQ(form.Icon().Image().pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(form.ScrollBox1->Height(), form.ClientHeight())
        << "no bars: the page area takes it all";

    // Bound again while showing: nothing of the appearance changes.
    prev.SetTitle(QStringLiteral("changed"));
    form.SetqvPrev(&prev);
    EXPECT_EQ(form.Caption(), QStringLiteral("印刷プレビュー"));
}

// Both states are compared by outer size, frame included, so a window that fitted only its client
// area to the screen would fail.
TEST_F(WindowSetup, WindowStatesPlaceTheWindow) {
    const QRect work = app_->WorkArea();
    {
        WindowPrev prev(nullptr);
        prev.SetFormWindowState(fwWorkArea);
        prev.Show();
        Pump();
        auto& form = *dynamic_cast<TqvPrevForm*>(prev.Form());
        EXPECT_EQ(QRect(form.Left(), form.Top(), form.Width(), form.Height()), work);
        prev.Close();
    }
    WindowPrev prev(nullptr);
    prev.SetFormWindowState(fwFullScreen);
    // Full screen does not keep a borderless style: the window comes up with bsSingle instead.
    prev.SetFormBorderStyle(bsNone);
    prev.Show();
    Pump();
    auto& form = *dynamic_cast<TqvPrevForm*>(prev.Form());
    EXPECT_EQ(form.BorderStyle(), bsSingle);
    EXPECT_EQ(QRect(form.Left(), form.Top(), form.Width(), form.Height()),
              QRect(0, 0, app_->ScreenWidth(), app_->ScreenHeight()));
}

TEST_F(WindowSetup, MinimumSizeMoveLockAndResizeLock) {
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    TqvPrevForm& form = ShowWindow(prev);
    // The widget's resize sets the client area while Height counts the frame too. Taking the frame
    // off 900 makes the outer height come out at exactly 900.
    const int32_t frame = form.Height() - form.ClientHeight();
    form.Widget()->resize(200, 900 - frame);
    Pump();
    // The width asked for is below the minimum and is raised to 350; the height is above it and
    // passes unchanged.
    EXPECT_EQ(form.Width(), 350);
    EXPECT_EQ(form.Height(), 900);

    // The lock is set on an open window and must work at once, with no new Show.
    prev.SetFormCanMove(false);
    const QPoint before(form.Left(), form.Top());
    // Two ways of moving are tried, the system command and a direct move of the widget by 40 each
    // way; after both the window must be back where it was.
    form.SystemCommand(SC_MOVE);
    form.Widget()->move(before + QPoint(40, 40));
    Pump();
    EXPECT_EQ(QPoint(form.Left(), form.Top()), before);

    prev.SetFormCanResize(false);
    form.Widget()->resize(600, 600);
    Pump();
    // The earlier 350 stays although 600 is above the minimum, so it is the lock that holds it.
    // The status bar loses its size grip as well.
    EXPECT_EQ(form.Width(), 350);
    EXPECT_FALSE(form.StatusBar->SizeGrip());
}

TEST_F(WindowSetup, OnlyADirectEngineSubclassIsTaken) {
    // A window definition holding an engine binds it at creation; a further subclass does not.
    struct Case {
        const char* Class;
        bool Bound;
    };
    for (const Case& c : {Case{"TqvPrev", true}, Case{"TDerivedPrev", false}}) {
        SCOPED_TRACE(c.Class);
        // Constructed with new rather than Create, so that an engine can be placed inside before
        // AfterConstruction, called by hand below, looks for one.
        std::unique_ptr<TqvPrevForm> form(new TqvPrevForm(nullptr));
        if (QString::fromLatin1(c.Class) == QStringLiteral("TqvPrev")) {
            // Ownership is the only link between form and engine at this point; the binding itself
            // has still to be made.
            auto* engine = new TqvPrev(form.get());
            engine->SetName(QStringLiteral("qvPrev1"));
        } else {
            struct TDerivedPrev : TqvPrev {
                using TqvPrev::TqvPrev;
                // Reports its own class name, and the registration below gives TqvPrev as its
                // parent, so the window can tell it from the engine class itself.
                QString ClassName() const override { return QStringLiteral("TDerivedPrev"); }
            };
            RegisterClass<TDerivedPrev>(QStringLiteral("TDerivedPrev"), QStringLiteral("TqvPrev"));
            (new TDerivedPrev(form.get()))->SetName(QStringLiteral("qvPrev1"));
        }
        form->AfterConstruction();
        EXPECT_EQ(form->qvPrev() != nullptr, c.Bound);
        if (c.Bound) {
            // Binding works both ways: the engine takes over the window's name and points back to
            // it.
            EXPECT_EQ(form->qvPrev()->FormName(), form->Name());
            EXPECT_EQ(form->qvPrev()->Form(), form.get());
        }
    }
}

TEST_F(WindowSetup, AFormParentEmbedsTheWindowBeforeItShows) {
    // Declared before the engine so that the host and its panel outlive the embedded window.
    std::unique_ptr<TForm> host(new TForm(nullptr));
    auto* panel = new TPanel(host.get());
    panel->SetParent(host.get());
    panel->SetBounds(0, 0, 600, 500);
    host->Show();
    WindowPrev prev(nullptr);
    RecordSample(prev, 1);
    prev.SetFormParent(panel);
    // One entry per show event, so comparing with a single true proves both that the event came
    // once and that the parent was already set by then.
    std::vector<bool> embeddedAtShow;
    prev.SetOnFormShow([&](TComponent* sender) {
        embeddedAtShow.push_back(static_cast<TqvPrevForm*>(sender)->Parent() == panel);
    });
    prev.Show();
    Pump();
    auto& form = *dynamic_cast<TqvPrevForm*>(prev.Form());
    EXPECT_EQ(embeddedAtShow, std::vector<bool>{true});
    EXPECT_EQ(form.Align(), alClient);
    // Measured against the area the panel gives to aligned children, not against the 600 it was
    // set to.
    const TRect area = panel->AlignRect();
    EXPECT_EQ(form.Width(), area.right - area.left) << "it fills the panel";
    EXPECT_TRUE(form.Image1->Visible());
    prev.Close();
    Pump();
}

}  // namespace
}  // namespace qv::test
