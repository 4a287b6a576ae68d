#include "platform/x11/qt/PanelStacking.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

#include "platform/x11/qt/QtPanels.h"

namespace nimbrel::x11 {

PanelStacking::PanelStacking(Connection& connection) : connection_(connection) {
    xcb_connection_t* c = connection.get();
    // Added to what Qt and the other services asked of the root, not in place of it.
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, connection.root()), nullptr));
    if (attributes) {
        const std::uint32_t mask[] = {attributes->your_event_mask |
                                      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(c, connection.root(), XCB_CW_EVENT_MASK, mask);
        connection.flush();
    }
    if (auto* application = QCoreApplication::instance()) {
        application->installNativeEventFilter(this);
    }
}

PanelStacking::~PanelStacking() {
    if (auto* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
    }
}

bool PanelStacking::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || panels_.empty()) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    xcb_window_t moved = XCB_WINDOW_NONE;
    std::uint8_t kind = event->response_type & 0x7f;
    // A frame that comes, goes or takes a client in may be the one a panel stands above.
    if (kind == XCB_MAP_NOTIFY || kind == XCB_DESTROY_NOTIFY || kind == XCB_REPARENT_NOTIFY) {
        for (QtPanel* panel : panels_) {
            panel->forgetFrame();
        }
    }
    switch (kind) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (configure->event == connection_.root()) {
                moved = configure->window;
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->event == connection_.root()) {
                moved = map->window;
            }
            break;
        }
        default:
            break;
    }
    // The panels' own moves say nothing new, and answering them would never end.
    if (moved == XCB_WINDOW_NONE ||
        std::any_of(panels_.begin(), panels_.end(),
                    [&](QtPanel* panel) { return panel->window() == moved; })) {
        return false;
    }
    // Bottom level first, so that the guard ends above the notices.
    for (PanelLevel level : {PanelLevel::normal, PanelLevel::statusBar, PanelLevel::screenSaver}) {
        for (QtPanel* panel : panels_) {
            if (panel->level() == level) {
                panel->restack();
            }
        }
    }
    return false;
}

}  // namespace nimbrel::x11
