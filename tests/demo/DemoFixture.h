#pragma once

// The demonstration started as its main routine starts it, on the sample printers, in the
// folder that holds ChestCT.bmp; with helpers to click and wheel as a user does.

#include "demo/Carrier1Unit.h"
#include "demo/DemoProgram.h"
#include "demo/Unit1.h"
#include "demo/Unit2.h"
#include "demo/Unit3.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/ui/GuiApplication.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace demo::test {

class DemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QFileInfo(QStringLiteral(QV_CHESTCT)).absolutePath()));
        UsePrinters();
        services_ =
            std::make_unique<qv::TScopedApplication>(std::make_unique<qv::TGuiApplication>());
        app().SetMessageBoxAnswerer([this](const QString& text, const QString&, uint32_t) {
            messages_ << text;
            return qv::IDOK;
        });
        CreateDemoForms(app());
    }
    void TearDown() override {
        services_.reset();  // frees the five windows
        qv::PrintingSystem::Reset();
        QDir::setCurrent(saved_);
    }
    // The printers the test runs on; the default is the built-in PDF printer only.
    virtual void UsePrinters() {
        qv::PrintingSystem::SetActiveBackends({qv::PrinterBackendKind::PdfPrinter});
    }

    static qv::TGuiApplication& app() { return *qv::GuiApplication(); }

    // What the message loop does first: show the main window.
    static void ShowMainWindow() {
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1->Widget()));
    }
    static void Click(qv::TControl& Control) {
        QTest::mouseClick(Control.Widget(), Qt::LeftButton, {},
                          QPoint(Control.Width() / 2, Control.Height() / 2));
        QApplication::processEvents();
    }
    // One notch over the middle of Control, delivered to the widget under the pointer.
    static void Wheel(qv::TControl& Control, int Delta) {
        QWidget* top = Control.Widget()->window();
        const QPoint global =
            Control.Widget()->mapToGlobal(QPoint(Control.Width() / 2, Control.Height() / 2));
        QWidget* target = top->childAt(top->mapFromGlobal(global));
        if (target == nullptr) target = top;
        QWheelEvent event(target->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(),
                          QPoint(0, Delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    QStringList messages_;

  private:
    QString saved_;
    std::unique_ptr<qv::TScopedApplication> services_;
};

}  // namespace demo::test
