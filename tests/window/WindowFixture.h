#pragma once

// Preview windows on the offscreen platform: a widget application with the GUI services, the
// two sample printers, message boxes answered and recorded, and a recorded Japanese document.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/SamplePage.h"
#include "window/qvPrevForm.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv::test {

// Opens the engine's window state to the tests.
class WindowPrev : public TqvPrev {
  public:
    using TqvPrev::TqvPrev;
    bool DisplayFree() const { return StateOf(*this).fgDisplay; }
};

// A user's click on a tool-bar button.
inline void Click(TSpeedButton* Button) {
    QTest::mouseClick(Button->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
}

struct Box {
    QString Text;
    QString Caption;
    uint32_t Flags;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A preview window bound to `prev`, with the engine's window size set so that the client
    // area is 878 x 521 (a scroll box of 878 x 441), shown and laid out.
    TqvPrevForm& ShowWindow(WindowPrev& prev);
    // Lets queued events and paints run.
    static void Pump();
    // What the window system's frame adds to a window's client area.
    static QSize FrameSize();

    TGuiApplication* app_ = nullptr;
    std::vector<Box> boxes_;
    int32_t answer_ = 0;  // 0: the default button

  private:
    std::unique_ptr<TScopedApplication> scoped_;
};

}  // namespace qv::test
