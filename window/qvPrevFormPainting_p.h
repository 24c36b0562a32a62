#pragma once

// Private to the toolkit: not installed and not part of its API.

#include <QWidget>

#include <exception>

namespace qv::prevform {

// Holds a window's painting back while it lives and repaints it at once when the last hold
// ends: a view built in several steps, each letting pending messages run, is painted once,
// complete. Only the window's own hold is put back, so a parent's lock (an embedded window's)
// still ends when the parent's does.
class PaintingHeld {
  public:
    explicit PaintingHeld(QWidget& Window)
        : window_(Window),
          heldBefore_(Window.testAttribute(Qt::WA_ForceUpdatesDisabled)),
          exceptions_(std::uncaught_exceptions()) {
        window_.setUpdatesEnabled(false);
    }
    ~PaintingHeld() {
        if (heldBefore_) return;
        window_.setUpdatesEnabled(true);
        // Unwinding, the paint waits for the event loop.
        if (std::uncaught_exceptions() == exceptions_ && window_.isVisible() &&
            window_.updatesEnabled())
            window_.repaint();
    }
    PaintingHeld(const PaintingHeld&) = delete;
    PaintingHeld& operator=(const PaintingHeld&) = delete;

  private:
    QWidget& window_;
    bool heldBefore_;
    int exceptions_;
};

}  // namespace qv::prevform
