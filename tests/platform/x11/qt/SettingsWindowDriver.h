#pragma once

#include <xcb/xcb.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>
#include <QtWidgets/QWidget>

#include <optional>
#include <string>

#include "platform/x11/Connection.h"
#include "platform/x11/qt/QtDisplay.h"
#include "platform/x11/qt/QtSettingsWindow.h"

// Uses the settings window as a person would: the pointer and the keyboard through the server's
// test extension.
namespace nimbrel::test {

// The widget of the control with that id; null when the window has none.
template <typename Widget = QWidget>
Widget* controlWidget(const x11::QtSettingsWindow& window, const std::string& id) {
    auto* control = window.widget().findChild<QWidget*>(QString::fromStdString(id));
    if (control == nullptr) {
        return nullptr;
    }
    if (auto* itself = qobject_cast<Widget*>(control)) {
        return itself;
    }
    return control->findChild<Widget*>();
}

// A left click at a point of the widget (its middle by default), scrolled into sight first.
inline bool clickOn(QWidget& widget, std::optional<QPoint> point = std::nullopt) {
    for (QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(&widget);
            drainQt();
            break;
        }
    }
    QPoint centre = widget.mapToGlobal(point.value_or(widget.rect().center()));
    return xdotool("mousemove --sync " + std::to_string(centre.x()) + " " +
                   std::to_string(centre.y()) + " click 1");
}

// A click on a slider's handle takes it without moving it.
inline bool clickOnHandle(QSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option,
                                                  QStyle::SC_SliderHandle, &slider);
    return clickOn(slider, handle.center());
}

// Shows the window and waits until it has the keyboard.
inline bool showWithKeyboard(x11::QtSettingsWindow& window) {
    window.makeKeyAndOrderFront();
    return spinUntil([&] { return window.widget().isActiveWindow(); });
}

// What the window manager's close button asks of a window.
inline void askToClose(x11::Connection& connection, xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = connection.atom("_NET_CLOSE_WINDOW");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2;  // the pager's request
    xcb_send_event(connection.get(), 0, connection.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection.get());
}

// Lets the loop run for a moment: for what must NOT happen after an act.
inline void settle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace nimbrel::test
