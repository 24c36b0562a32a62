// A report window derived from the preview window with its own definition, as applications
// write them: the engine placed on it binds at creation and records its pages when shown.
#include "tests/window/WindowFixture.h"

#include "platform/ui/FormDefinition.h"

namespace qv::test {

class TReportWindow : public TqvPrevForm {
    QV_COMPONENT(TReportWindow, TqvPrevForm)
  public:
    explicit TReportWindow(TComponent* AOwner) : TqvPrevForm(AOwner) {
        Handler<TNotifyEvent>("qvPrev1FormShow",
                              [this](TComponent*) { RecordSample(*qvPrev1, 3); });
        ReadDefinition(StaticClassName());
        qvPrev1 = &Child<TqvPrev>(QStringLiteral("qvPrev1"));
    }
    TqvPrev* qvPrev1 = nullptr;
};

QV_REGISTER_FORM(TReportWindow, QStringLiteral(":/forms/ReportWindow.qvf"))

namespace {

using Derived = WindowTest;

TEST_F(Derived, TheOwnedEngineBindsAndRecordsWhenShown) {
    std::unique_ptr<TReportWindow> form(TForm::Create<TReportWindow>(nullptr));
    ASSERT_EQ(form->qvPrev(), form->qvPrev1);
    EXPECT_EQ(form->qvPrev1->FormName(), QStringLiteral("ReportWindow"));
    EXPECT_EQ(form->qvPrev1->Form(), form.get());
    EXPECT_EQ(form->Caption(), QStringLiteral("見本の帳票"));
    EXPECT_EQ(form->ScrollBox1->Color(), clGray) << "the derived colour stays";
    EXPECT_FALSE(form->ZoomUpBtn->Visible());
    EXPECT_EQ(form->CloseBtn->Left(), 5 + 81 + 4 * 53);

    form->Show();
    Pump();
    EXPECT_EQ(form->qvPrev1->PageCount(), 3);
    EXPECT_TRUE(form->Image1->Visible());
    EXPECT_EQ(form->StatusBar->Panels()[0].Text(), QStringLiteral(" Page  1/3  A4"));
    Click(form->NextPageBtn);
    EXPECT_EQ(form->qvPrev1->PageNumber(), 2);

    // Written back, the window holds only what differs from the preview window.
    const QString text = FormToText(*form);
    EXPECT_TRUE(text.startsWith(QStringLiteral("inherited ReportWindow: TReportWindow")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("object qvPrev1: TqvPrev")));
    EXPECT_FALSE(text.contains(QStringLiteral("ZoomUpBtnClick")));
    form->Close();
}

}  // namespace
}  // namespace qv::test
