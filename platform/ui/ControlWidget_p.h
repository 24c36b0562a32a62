#pragma once

// Private to the toolkit: not installed and not part of its API.
// Internal: the plain widget of controls that paint themselves, the event filter that hands a
// control its widgets' events, and the map from widgets back to their controls.

#include <QObject>
#include <QWidget>

namespace qv {

class TControl;

class ControlWidget final : public QWidget {
  public:
    explicit ControlWidget(TControl& Control) : control_(&Control) {}
    void Detach() { control_ = nullptr; }

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    TControl* control_;
};

class ControlEventFilter final : public QObject {
  public:
    explicit ControlEventFilter(TControl& Control) : control_(Control) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    TControl& control_;
};

// The control a widget belongs to (its own widget or one it watches), or null.
TControl* ControlOfWidget(const QWidget* Widget);
void MapWidget(const QWidget* Widget, TControl* Control);  // null Control: forget the widget
void UnmapControl(const TControl* Control);                // forgets every widget of Control

}  // namespace qv
