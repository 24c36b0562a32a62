// The screen object and the lookup of controls under a screen point.

#include "platform/ui/Screen.h"

#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>

namespace qv {

// Created on the first call and kept until the program exits.
TScreen& Screen() {
    static TScreen screen;
    return screen;
}

TForm* TScreen::Forms(int Index) const {
    if (Index < 0 || Index >= FormCount())
        throw EListError(QStringLiteral("Form index out of bounds (%1)").arg(Index));
    return FForms[static_cast<size_t>(Index)];
}

// Null when the active window is not the widget of a listed form, for example while another
// application is in front.
TForm* TScreen::ActiveForm() const {
    QWidget* active = QApplication::activeWindow();
    for (TForm* f : FForms) {
        if (f->Widget() == active) return f;
    }
    return nullptr;
}

// Qt keeps override cursors on a stack. FCursor tells whether one of ours is on it, so the old one
// is popped before a new one is pushed and there is never more than one. Going back to crDefault
// just pops.
void TScreen::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    if (FCursor != crDefault) QApplication::restoreOverrideCursor();
    FCursor = Value;
    if (Value != crDefault) QApplication::setOverrideCursor(CursorShapeOf(Value));
}

int32_t TScreen::Width() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int32_t TScreen::Height() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

TRect TScreen::WorkAreaRect() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect r = s ? s->availableGeometry() : QRect();
    // QRect::right() is left + width - 1, so the edges are computed instead: left 0 and width 1920
    // give 1920, not 1919. Without a screen all four are 0.
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TScreen::AddForm(TForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
}

TControl* FindControl(TPoint ScreenPos) {
    QWidget* w = QApplication::widgetAt(QPoint(ScreenPos.x, ScreenPos.y));
    return ControlOfWidget(w);
}

// Starts at the innermost control and climbs through the parents to the first windowed one.
TWinControl* FindVCLWindow(TPoint ScreenPos) {
    for (TControl* c = FindControl(ScreenPos); c != nullptr; c = c->Parent()) {
        if (auto* w = dynamic_cast<TWinControl*>(c)) return w;
    }
    return nullptr;
}

}  // namespace qv
