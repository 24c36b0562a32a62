// Window definitions: the control tree, values and bindings a base and a derived definition
// build, writing them back, and definitions that must be refused.

#include "TestForms.h"

#include "platform/ui/FormDefinition.h"
#include "platform/ui/Screen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qv::test {
namespace {

// A file that cannot be opened records a failure but does not stop the test; the text returned is
// then empty.
QString ResourceText(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Lists direct children only, in the order of the control list, from back to front. Deeper levels
// need a call of their own.
std::vector<QString> ChildNames(const TWinControl& w) {
    std::vector<QString> names;
    for (int i = 0; i < w.ControlCount(); ++i) names.push_back(w.Controls(i)->Name());
    return names;
}

TEST(Definition, BaseBuildsTreeValuesAndBindings) {
    // With no owner given, the unique_ptr alone is responsible for deleting the form.
    std::unique_ptr<TTestPreview> f(TForm::Create<TTestPreview>(nullptr));
    EXPECT_EQ(f->Name(), "TestPreview");
    EXPECT_EQ(f->Caption(), "qvPrevForm");
    EXPECT_EQ(f->ClientWidth(), 878);
    EXPECT_EQ(f->ClientHeight(), 521);
    EXPECT_EQ(f->Left(), 413);
    EXPECT_EQ(f->Top(), 285);
    EXPECT_EQ(f->BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(f->Position(), poDefault);
    EXPECT_FALSE(f->Scaled());
    EXPECT_EQ(f->Font().Name(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(f->Font().Height(), -12);
    EXPECT_EQ(f->Font().Charset(), 128);

    EXPECT_EQ(ChildNames(*f), (std::vector<QString>{"StatusBar", "DisplayPanel", "CoolBar1"}));
    // The panel is found through the form although other controls sit beside and inside it:
    // FindComponent goes by name, not by place in the control tree.
    auto& panel = *dynamic_cast<TPanel*>(f->FindComponent("DisplayPanel"));
    EXPECT_EQ(ChildNames(panel), std::vector<QString>{"ScrollBox1"});
    EXPECT_EQ(ChildNames(*f->ScrollBox1), (std::vector<QString>{"Shape2", "Image1"}));
    EXPECT_EQ(f->PrintBtn->Parent()->Name(), "CoolBar1");

    // Aligned: tool bar on top (54), status bar at the bottom (26), the panel between.
    const auto bounds = [](const TControl& c) {
        return std::vector<int>{c.Left(), c.Top(), c.Width(), c.Height()};
    };
    // 521 - 26 = 495 is the status bar's top, and 521 - 54 - 26 = 441 is the height left for the
    // panel.
    EXPECT_EQ(bounds(*f->StatusBar), (std::vector<int>{0, 495, 878, 26}));
    EXPECT_EQ(bounds(panel), (std::vector<int>{0, 54, 878, 441}));
    EXPECT_EQ(bounds(*f->ScrollBox1), (std::vector<int>{0, 0, 878, 441}));
    EXPECT_EQ(bounds(*f->Image1), (std::vector<int>{18, 18, 100, 140}));
    ASSERT_EQ(f->StatusBar->Panels().Count(), 2);
    EXPECT_EQ(f->StatusBar->Panels()[0].Width(), 300);
    EXPECT_EQ(f->StatusBar->Panels()[1].Width(), 50);
    EXPECT_EQ(f->Shape2->Brush().Color(), 7631988);
    EXPECT_EQ(f->Shape2->Pen().Style(), psClear);
    EXPECT_FALSE(f->Shape2->Visible());
    EXPECT_TRUE(f->Image1->Stretch());
    EXPECT_FALSE(f->ScrollBox1->AutoScroll());
    EXPECT_EQ(f->ScrollBox1->Color(), clWhite);
    EXPECT_EQ(f->PrintBtn->Caption(), "印刷 (&P)");
    EXPECT_EQ(f->PrintBtn->Hint(), "印刷");
    EXPECT_EQ(f->PrintBtn->Layout(), blGlyphTop);
    EXPECT_EQ(f->PrintBtn->Glyph().Image().size(), QSize(8, 4));
    EXPECT_EQ(f->PopupMenu1->AutoHotkeys(), maManual);
    ASSERT_EQ(f->PopupMenu1->Items().Count(), 2);
    EXPECT_EQ(f->PopupMenu1->Items().Items(1)->Caption(), "キャンセル");

    // Bindings: OnCreate ran once after construction; clicks reach the named handlers.
    EXPECT_EQ(f->Calls, QStringList{"FormCreate:TestPreview"});
    f->Show();
    QTest::mouseClick(f->PrintBtn->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(f->Image1->Widget(), Qt::RightButton, Qt::ShiftModifier, QPoint(7, 9));
    // Triggering the action runs the item's handler directly, without opening the menu, whose own
    // loop would block the test.
    f->PopupMenu1->Items().Items(0)->Action()->trigger();
    // The whole log is compared, so an extra, repeated or reordered call fails as well. The mouse
    // entry carries the position in the image and a state with both Shift and the right button.
    EXPECT_EQ(f->Calls, (QStringList{"FormCreate:TestPreview", "FormShow:TestPreview",
                                     "PrintBtnClick:PrintBtn",
                                     QStringLiteral("Image1MouseDown:%1:%2:7,9")
                                         .arg(int(mbRight))
                                         .arg(TShiftState{ssShift, ssRight}.Bits()),
                                     "N1Click:N1"}));
}

TEST(Definition, DerivedKeepsBaseAndAddsItsOwn) {
    std::unique_ptr<TTestSample> f(TForm::Create<TTestSample>(nullptr));
    EXPECT_EQ(f->Name(), "TestSample");
    EXPECT_EQ(f->Caption(), "Sample");
    EXPECT_EQ(f->ClientWidth(), 878);
    // The base test finds clWhite here, so this value comes from the derived definition, while the
    // client width of 878 is the same in both.
    EXPECT_EQ(f->ScrollBox1->Color(), clBtnFace);
    auto* extra = dynamic_cast<TSpeedButton*>(f->FindComponent("ExtraBtn"));
    ASSERT_NE(extra, nullptr);
    // A control added by the derived definition can sit inside a container that the base has
    // built.
    EXPECT_EQ(extra->Parent()->Name(), "CoolBar1");
    EXPECT_EQ(f->OnShow.HandlerName(), "SampleShow");
    f->Show();
    QTest::mouseClick(f->PrintBtn->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    // SampleShow takes the place of the base's show handler rather than running after it, so no
    // FormShow entry appears. The click binding of the base still works, and FormCreate already
    // sees the derived name.
    EXPECT_EQ(f->Calls,
              (QStringList{"FormCreate:TestSample", "SampleShow", "PrintBtnClick:PrintBtn"}));
}

TEST(Definition, WrittenBackGivesTheSameText) {
    std::unique_ptr<TTestPreview> base(TForm::Create<TTestPreview>(nullptr));
    // The comparison is on exact text, so the order of properties, the indentation and the choice
    // of which values are written all count. The form is not shown or changed first, since that
    // could alter what is written.
    EXPECT_EQ(FormToText(*base).toStdString(),
              ResourceText(":/forms/TestPreview.qvf").toStdString());
    std::unique_ptr<TTestSample> derived(TForm::Create<TTestSample>(nullptr));
    EXPECT_EQ(FormToText(*derived).toStdString(),
              ResourceText(":/forms/TestSample.qvf").toStdString());
}

class TBadForm : public TForm {
    QV_COMPONENT(TBadForm, TForm)
  public:
    explicit TBadForm(TComponent* AOwner) : TForm(AOwner) {
        // The handler has to be registered before the definition is read, because names are
        // resolved during reading. Having one of type TNotifyEvent also lets a case below bind a
        // known name to an event of another type.
        Handler<TNotifyEvent>("FormShow", [](TComponent*) {});
        // Reading inside the constructor means that a bad definition ends in an exception from
        // Create, with the form only partly built.
        ReadDefinition(StaticClassName());
    }
};

TEST(Definition, BadDefinitionsAreRefusedWithNothingLeft) {
    // The class is registered so that the case with a nested TBadForm names a known class and is
    // refused for the nesting itself.
    RegisterClass<TBadForm>();
    struct Case {
        const char* what;
        const char* body;  // between the root's header and its end
        // Only a part of the expected message: the check looks for it anywhere in the text, after
        // the path.
        const char* message;
    };
    const Case cases[] = {
        {"unknown class", "  object X: TNoSuchControl\n  end\n",
         "Class TNoSuchControl not found (component X)"},
        {"unknown property", "  object P: TPanel\n    Colour = clRed\n  end\n",
         "Property P.Colour does not exist"},
        {"unknown handler", "  OnShow = NoSuchHandler\n",
         "Handler NoSuchHandler not found (BadForm.OnShow)"},
        {"handler of another type", "  object P: TPanel\n    OnMouseDown = FormShow\n  end\n",
         "Handler FormShow does not fit OnMouseDown"},
        {"wrong value kind", "  object P: TPanel\n    Caption = 12\n  end\n",
         "Invalid value for property Caption of P"},
        {"enumeration out of its type", "  object P: TPanel\n    Align = alMiddle\n  end\n",
         "Invalid value for property Align of P"},
        {"collection item of the wrong kind",
         "  object S: TStatusBar\n    Panels = <\n      item\n        Width = 'wide'\n      end>\n "
         " end\n",
         "Invalid value for property Width of S.Panels[0]"},
        {"unknown property of a collection item",
         "  object S: TStatusBar\n    Panels = <\n      item\n      end\n      item\n        "
         "Colour = 1\n      end>\n  end\n",
         "Property S.Panels[1].Colour does not exist"},
        {"picture that is not one", "  object B: TSpeedButton\n    Glyph.Data = {0011}\n  end\n",
         "Error reading B.Glyph.Data"},
        {"control in a picture control",
         "  object I: TImage\n    object J: TImage\n    end\n  end\n", "cannot hold the control J"},
        {"form of its own class inside", "  object Inner: TBadForm\n  end\n",
         "the definition holds a form of the class TBadForm it defines"},
        {"cut-off stream", "  object P: TPanel\n    Left = 1\n", "Line "},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a file of its own, named after its description: "unknown class" becomes
        // unknown_class.
        const QString path = dir.filePath(QString::fromLatin1(c.what).replace(u' ', u'_'));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const bool cut = QByteArray(c.what) == "cut-off stream";
        // The cut-off case leaves out the root's end too, so the text stops while two objects are
        // still open.
        file.write(QByteArray("object BadForm: TBadForm\n") + c.body + (cut ? "" : "end\n"));
        // Closing writes out the buffered text before the reader opens the same path.
        file.close();
        // The class name is the same in every case, so each registration has to replace the one
        // before it.
        RegisterFormDefinition("TBadForm", path);
        TComponent owner(nullptr);
        // Counted anew for each case, so forms that exist elsewhere in the process do not matter.
        const int forms = Screen().FormCount();
        try {
            // Reaching the next line means the definition was accepted. An exception of another
            // type is not caught here and fails the test.
            TForm::Create<TBadForm>(&owner);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.what();
            EXPECT_TRUE(e.Message().startsWith(path)) << e.what();
        }
        // The form had an owner when the error came, so the partly built form must have been taken
        // off both the owner and the screen's list.
        EXPECT_EQ(owner.ComponentCount(), 0);
        EXPECT_EQ(Screen().FormCount(), forms);
    }
}

// Each control read goes on top of the ones before it without the others being restacked.
TEST(Definition, ManyControlsReadInLinearTime) {
    RegisterClass<TBadForm>();
    QTemporaryDir dir;
    QByteArray text("object BadForm: TBadForm\n");
    // Large enough to tell the two costs apart: restacking all earlier siblings would take about
    // 4000 * 4000 / 2 = 8 million changes, against the limit of 8000 below.
    constexpr int kButtons = 4000;
    for (int i = 0; i < kButtons; ++i)
        text +=
            "  object B" + QByteArray::number(i) +
            ": TSpeedButton\n    Left = 8\n    Top = 8\n    Width = 20\n    Height = 20\n  end\n";
    text += "end\n";
    const QString path = dir.filePath(QStringLiteral("many.qvf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    RegisterFormDefinition("TBadForm", path);
    // Restacking every sibling for each new control was quadratic: count the stacking changes.
    struct StackingChanges : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::ZOrderChange) ++count;
            return QObject::eventFilter(watched, event);
        }
    } changes;
    // A filter on the application sees the events of every object in the GUI thread. It is
    // installed only around the creation, so stacking changes from elsewhere are not counted.
    qApp->installEventFilter(&changes);
    const std::unique_ptr<TBadForm> form(TForm::Create<TBadForm>(nullptr));
    qApp->removeEventFilter(&changes);
    EXPECT_LE(changes.count, 2 * kButtons);
    ASSERT_EQ(form->ControlCount(), kButtons);
    const TControl* last = form->Controls(kButtons - 1);
    EXPECT_EQ(last->Name(), QStringLiteral("B%1").arg(kButtons - 1));
    // All buttons have the same bounds, 8 to 27 in both directions, so the point lies in every one
    // of them and the answer shows which is on top.
    EXPECT_EQ(form->ControlAtPos({10, 10}), last);
    const QObjectList stack = form->ClientWidget()->children();
    // Qt keeps child widgets in stacking order with the topmost last. This checks that the widgets
    // agree with the control list, which the cheaper way of adding could leave out of step.
    EXPECT_EQ(stack.indexOf(last->Widget()), stack.size() - 1);
}

}  // namespace
}  // namespace qv::test
