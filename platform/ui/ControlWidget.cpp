// The widget side of controls: painting, event forwarding and widget-to-control lookup.

#include "platform/ui/ControlWidget_p.h"

#include "platform/ui/Control.h"

#include <QPaintEvent>
#include <QPainter>

#include <unordered_map>

namespace qv {

namespace {

std::unordered_map<const QWidget*, TControl*>& WidgetMap() {
    static std::unordered_map<const QWidget*, TControl*> map;
    return map;
}

}  // namespace

void ControlWidget::paintEvent(QPaintEvent* Event) {
    if (control_ == nullptr) return;
    QPainter painter(this);
    // Clipped to what is exposed, so that a control with a costly picture draws only that.
    painter.setClipRect(Event->rect());
    control_->Paint(painter);
}

bool ControlEventFilter::eventFilter(QObject* Watched, QEvent* Event) {
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (widget == nullptr) return false;
    // True stops the event before the widget sees it; false lets Qt deliver it as usual.
    return control_.WidgetEvent(*widget, *Event);
}

TControl* ControlOfWidget(const QWidget* Widget) {
    const auto& map = WidgetMap();
    // Climbs to the nearest mapped ancestor, so an unmapped inner widget resolves to the control
    // around it, while a nested control's own widget is found first.
    for (const QWidget* w = Widget; w != nullptr; w = w->parentWidget()) {
        const auto it = map.find(w);
        if (it != map.end()) return it->second;
    }
    return nullptr;
}

void MapWidget(const QWidget* Widget, TControl* Control) {
    if (Control == nullptr) {
        WidgetMap().erase(Widget);
    } else {
        WidgetMap()[Widget] = Control;
    }
}

void UnmapControl(const TControl* Control) {
    // One control can have several entries, so the whole map is searched by value.
    std::erase_if(WidgetMap(), [Control](const auto& entry) { return entry.second == Control; });
}

}  // namespace qv
