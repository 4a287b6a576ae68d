/*
 * Answers accessibility reads, writes and actions for X client windows, their owning processes and
 * a system-wide element. Each public method first decodes the element with elements::target into a
 * window, application, system-wide or none kind, then dispatches on it. Reads of position, size
 * and minimised state use the cheaper placement that ClientWindows keeps, while every other window
 * read takes a full ClientWindow. Writes send the window manager a request (move, iconify,
 * activate) and then awaitWindow polls until the change shows or timeout_ runs out. Moves also
 * tell TaskbarMarks whether the window is going off every monitor.
 */
#include "platform/x11/X11Accessibility.h"

#include <xcb/xcb_aux.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/AccessibilityNames.h"
#include "platform/x11/Elements.h"

namespace nimbrel::x11 {
namespace {

// A manager answers within a millisecond or two; the wait must not add more than that.
constexpr auto kPollInterval = std::chrono::milliseconds(1);
// Upper bound in seconds for setMessagingTimeout; awaitWindow casts timeout_ to a steady_clock
// duration, so the bound keeps that cast in range.
constexpr double kLongestTimeout = 3600;

// Maps a _NET_WM_WINDOW_TYPE atom name to a subrole, and an empty name (no type set) counts as a
// normal window. For example, "_NET_WM_WINDOW_TYPE_TOOLBAR" gives a floating window, while
// "_NET_WM_WINDOW_TYPE_DOCK" falls through to the system dialog subrole.
std::string_view subroleFor(const std::string& type) {
    if (type.empty() || type == "_NET_WM_WINDOW_TYPE_NORMAL") {
        return ax::subrole::kStandardWindow;
    }
    if (type == "_NET_WM_WINDOW_TYPE_DIALOG") {
        return ax::subrole::kDialog;
    }
    if (type == "_NET_WM_WINDOW_TYPE_UTILITY" || type == "_NET_WM_WINDOW_TYPE_TOOLBAR") {
        return ax::subrole::kFloatingWindow;
    }
    // Docks, desktops, menus, splash screens and notices are not windows a user hides.
    return ax::subrole::kSystemDialog;
}

}  // namespace

ElementRef X11Accessibility::windowElement(xcb_window_t window) {
    return elements::window(window);
}

ElementRef X11Accessibility::applicationElement(Pid pid) {
    return elements::application(pid);
}

ElementRef X11Accessibility::systemWideElement() {
    return elements::systemWide();
}

// The element only has to decode to some kind; the timeout is shared, not stored per element.
// Writing !(seconds >= 0) also rejects NaN, since every comparison with NaN is false. So 0.5 is
// accepted, and -1, NaN or 4000 give illegalArgument.
AXError X11Accessibility::setMessagingTimeout(ElementRef element, double seconds) {
    // Beyond an hour a wait is no timeout at all (and no longer fits the clock's range).
    if (elements::target(element).kind == ElementTarget::Kind::none || !(seconds >= 0) ||
        seconds > kLongestTimeout) {
        return AXError::illegalArgument;
    }
    // One connection serves every application, so one timeout does too.
    timeout_ = seconds;
    return AXError::success;
}

std::vector<xcb_window_t> X11Accessibility::windowsOf(Pid pid) {
    std::vector<xcb_window_t> frontToBack;
    auto owned = windows_.ofProcess(pid);
    // Walks ofProcess backwards, so the last window it lists becomes the first one returned.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        frontToBack.push_back(it->id);
    }
    return frontToBack;
}

// Prefers the active window when this process owns it, otherwise the first of windowsOf. Returns
// nullopt only when the process owns no window.
std::optional<xcb_window_t> X11Accessibility::frontWindowOf(Pid pid) {
    xcb_window_t active = windows_.active();
    if (auto read = windows_.read(active); read && read->pid == pid) {
        return active;
    }
    auto owned = windowsOf(pid);
    if (owned.empty()) {
        return std::nullopt;
    }
    return owned.front();
}

AXError X11Accessibility::copyAttributeValue(ElementRef element, std::string_view attribute,
                                             AXValue& value) {
    ElementTarget t = elements::target(element);
    switch (t.kind) {
        case ElementTarget::Kind::window: {
            // Asked sixty times a second for each outlined window: its place is kept until
            // something changes on the screen.
            if (attribute == ax::attribute::kPosition || attribute == ax::attribute::kSize ||
                attribute == ax::attribute::kMinimized) {
                // An empty placement means the window is gone, so the element no longer names
                // anything.
                auto placement = windows_.placementOf(t.window);
                if (!placement) {
                    return AXError::invalidElement;
                }
                placementAttribute(*placement, attribute, value);
                return AXError::success;
            }
            // Title, role, subrole, focus and main state need the full read of the window.
            auto window = windows_.read(t.window);
            if (!window) {
                return AXError::invalidElement;
            }
            return windowAttribute(*window, attribute, value);
        }
        case ElementTarget::Kind::application:
            return applicationAttribute(t.pid, attribute, value);
        case ElementTarget::Kind::systemWide:
            if (attribute == ax::attribute::kRole) {
                value = std::string(ax::role::kSystemWide);
                return AXError::success;
            }
            if (attribute == ax::attribute::kFocusedApplication) {
                // Follows the active window to its process; a pid of 0 is answered as failure
                // rather than as an application element.
                auto active = windows_.read(windows_.active());
                if (!active || active->pid == 0) {
                    return AXError::failure;
                }
                value = applicationElement(active->pid);
                return AXError::success;
            }
            return AXError::attributeUnsupported;
        // Falls out of the switch to the invalidElement return below.
        case ElementTarget::Kind::none:
            break;
    }
    return AXError::invalidElement;
}

// Position is converted into accessibility space through the current monitor layout, while size
// passes through unchanged. A false result lets windowAttribute go on to the attributes that
// follow it.
bool X11Accessibility::placementAttribute(const ClientWindows::Placement& placement,
                                          std::string_view attribute, AXValue& value) {
    if (attribute == ax::attribute::kPosition) {
        value = screens_.layout().toAccessibility(placement.frame.origin());
    } else if (attribute == ax::attribute::kSize) {
        value = placement.frame.size();
    } else if (attribute == ax::attribute::kMinimized) {
        value = placement.iconic;
    } else {
        return false;
    }
    return true;
}

AXError X11Accessibility::windowAttribute(const ClientWindow& window, std::string_view attribute,
                                          AXValue& value) {
    if (attribute == ax::attribute::kRole) {
        value = std::string(ax::role::kWindow);
    } else if (attribute == ax::attribute::kSubrole) {
        value = std::string(subroleFor(window.type));
    } else if (attribute == ax::attribute::kTitle) {
        value = window.title;
    } else if (placementAttribute({window.frame, window.iconic}, attribute, value)) {
        return AXError::success;
    } else if (attribute == ax::attribute::kFocused) {
        value = windows_.active() == window.id;
    } else if (attribute == ax::attribute::kMain) {
        // True when this window is the one frontWindowOf picks for its process, even if another
        // process holds focus.
        value = frontWindowOf(window.pid) == window.id;
    } else {
        return AXError::attributeUnsupported;
    }
    return AXError::success;
}

AXError X11Accessibility::applicationAttribute(Pid pid, std::string_view attribute,
                                               AXValue& value) {
    if (attribute == ax::attribute::kRole) {
        value = std::string(ax::role::kApplication);
        return AXError::success;
    }
    // Succeeds with an empty list when the process owns no window.
    if (attribute == ax::attribute::kWindows) {
        std::vector<ElementRef> elements;
        for (xcb_window_t w : windowsOf(pid)) {
            elements.push_back(windowElement(w));
        }
        value = std::move(elements);
        return AXError::success;
    }
    // Both attributes answer the same window; failure when the process has none.
    if (attribute == ax::attribute::kFocusedWindow || attribute == ax::attribute::kMainWindow) {
        auto front = frontWindowOf(pid);
        if (!front) {
            return AXError::failure;
        }
        value = windowElement(*front);
        return AXError::success;
    }
    if (attribute == ax::attribute::kFrontmost) {
        auto active = windows_.read(windows_.active());
        // False when the active window can't be read, as well as when another process owns it.
        value = active.has_value() && active->pid == pid;
        return AXError::success;
    }
    if (attribute == ax::attribute::kHidden) {
        // X has no hidden applications; the windows of one are iconified one by one.
        value = false;
        return AXError::success;
    }
    return AXError::attributeUnsupported;
}

bool X11Accessibility::awaitWindow(xcb_window_t window,
                                   const std::function<bool(const ClientWindow&)>& settled) {
    // The deadline is fixed once from timeout_ at the call. The settled test runs before the
    // deadline check, so even a zero timeout gets one look at the window.
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(timeout_));
    for (;;) {
        // A round trip to the server, so the request sent before this wait has been handled before
        // the window is read.
        xcb_aux_sync(connection_.get());
        // Drops the cached read, so the next read asks the server afresh.
        windows_.forget(window);
        auto read = windows_.read(window);
        if (!read) {
            // The window vanished while waiting: it can never settle.
            return false;
        }
        if (settled(*read)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

AXError X11Accessibility::setAttributeValue(ElementRef element, std::string_view attribute,
                                            const AXValue& value) {
    ElementTarget t = elements::target(element);
    // Only true is accepted. A false value or a process with no window gives cannotComplete, and a
    // non-bool value gives illegalArgument.
    if (t.kind == ElementTarget::Kind::application && attribute == ax::attribute::kFrontmost) {
        const bool* front = std::get_if<bool>(&value);
        auto window = frontWindowOf(t.pid);
        if (front == nullptr || !*front || !window) {
            return front == nullptr ? AXError::illegalArgument : AXError::cannotComplete;
        }
        // Activates the process's front window, then waits until the server reports it active.
        windows_.activate(*window);
        return awaitWindow(*window,
                           [&](const ClientWindow&) { return windows_.active() == *window; })
                   ? AXError::success
                   : AXError::cannotComplete;
    }
    // Application elements reach this point only for attributes other than frontmost, and
    // system-wide elements for any attribute; both are unsupported.
    if (t.kind != ElementTarget::Kind::window) {
        return t.kind == ElementTarget::Kind::none ? AXError::invalidElement
                                                   : AXError::attributeUnsupported;
    }
    auto window = windows_.read(t.window);
    if (!window) {
        return AXError::invalidElement;
    }
    return setWindowAttribute(*window, attribute, value);
}

AXError X11Accessibility::setWindowAttribute(const ClientWindow& window, std::string_view attribute,
                                             const AXValue& value) {
    // Maps a wait that timed out or lost the window to cannotComplete.
    auto done = [](bool settled) { return settled ? AXError::success : AXError::cannotComplete; };
    if (attribute == ax::attribute::kPosition) {
        const Point* to = std::get_if<Point>(&value);
        if (to == nullptr) {
            return AXError::illegalArgument;
        }
        // One layout is used both to convert the target and to judge visibility before and after
        // the move.
        MonitorLayout layout = screens_.layout();
        Point origin = layout.fromAccessibility(*to);
        // Without this early return the wait below, which looks for a changed origin, would never
        // settle and would report cannotComplete after the full timeout.
        if (window.frame.origin() == origin) {
            return AXError::success;
        }
        // The window is parked when its frame at the new origin, with its size unchanged, touches
        // no monitor. For example, an 800x600 window sent past the right edge of every monitor is
        // parked.
        bool parking = !layout.showsOnAnyMonitor(Rect(origin, window.frame.size()));
        // Marks are set before the move request, so the taskbar sees the mark before the window
        // lands off screen.
        marks_.beforeMove(window, parking);
        windows_.moveFrame(window, origin);
        // Any change is the manager's answer: where it put the window, clamped or not.
        bool settled = awaitWindow(window.id, [&](const ClientWindow& now) {
            // Compares with the origin read before the move, which `window` still holds.
            return now.frame.origin() != window.frame.origin();
        });
        // Reads again after the wait to see where the manager actually put the window.
        if (auto now = windows_.read(window.id);
            parking && now && layout.showsOnAnyMonitor(now->frame)) {
            // Clamped into sight: it is not parked, so it keeps its place in the taskbar.
            marks_.beforeMove(*now, false);
        }
        return done(settled);
    }
    // Every remaining attribute takes a bool; any other value type gives illegalArgument.
    const bool* on = std::get_if<bool>(&value);
    if (on == nullptr) {
        return AXError::illegalArgument;
    }
    if (attribute == ax::attribute::kMinimized) {
        // Already in the asked state: no request is sent, since the wait would never see a change.
        if (window.iconic == *on) {
            return AXError::success;
        }
        if (*on) {
            windows_.iconify(window.id);
        } else {
            // A window is brought back from minimised by activating it.
            windows_.activate(window.id);
        }
        return done(
            awaitWindow(window.id, [&](const ClientWindow& now) { return now.iconic == *on; }));
    }
    if (attribute == ax::attribute::kMain || attribute == ax::attribute::kFocused) {
        // Clearing main or focused is accepted but changes nothing.
        if (!*on) {
            return AXError::success;
        }
        windows_.activate(window.id);
        return done(awaitWindow(
            window.id, [&](const ClientWindow&) { return windows_.active() == window.id; }));
    }
    return AXError::attributeUnsupported;
}

// Only raise on a live window is supported, and it returns without waiting for the manager.
AXError X11Accessibility::performAction(ElementRef element, std::string_view action) {
    ElementTarget t = elements::target(element);
    if (t.kind != ElementTarget::Kind::window) {
        return t.kind == ElementTarget::Kind::none ? AXError::invalidElement
                                                   : AXError::actionUnsupported;
    }
    if (action != ax::action::kRaise) {
        return AXError::actionUnsupported;
    }
    if (!windows_.read(t.window)) {
        return AXError::invalidElement;
    }
    windows_.raise(t.window);
    return AXError::success;
}

// An application element carries its pid directly, while a window element needs a server read for
// the owner's pid.
AXError X11Accessibility::processID(ElementRef element, Pid& pid) {
    ElementTarget t = elements::target(element);
    if (t.kind == ElementTarget::Kind::application) {
        pid = t.pid;
        return AXError::success;
    }
    if (t.kind != ElementTarget::Kind::window) {
        return AXError::invalidElement;
    }
    auto window = windows_.read(t.window);
    if (!window) {
        return AXError::invalidElement;
    }
    pid = window->pid;
    return AXError::success;
}

// The window number is the X window id itself, returned only while a placement can still be read.
AXError X11Accessibility::windowNumber(ElementRef element, WindowNumber& number) {
    ElementTarget t = elements::target(element);
    if (t.kind != ElementTarget::Kind::window) {
        return AXError::illegalArgument;
    }
    // Asked with every frame an outline follows: the frame read tells as well that the window
    // is still there.
    if (!windows_.placementOf(t.window)) {
        return AXError::invalidElement;
    }
    number = t.window;
    return AXError::success;
}

// Observers are kept by X11Observers; these four methods pass their arguments through unchanged.
ObserverRef X11Accessibility::createObserver(Pid pid, AXObserverCallback callback) {
    return observers_.create(pid, std::move(callback));
}

AXError X11Accessibility::addNotification(ObserverRef observer, ElementRef element,
                                          std::string_view notification) {
    return observers_.add(observer, element, notification);
}

AXError X11Accessibility::removeNotification(ObserverRef observer, ElementRef element,
                                             std::string_view notification) {
    return observers_.remove(observer, element, notification);
}

void X11Accessibility::destroyObserver(ObserverRef observer) {
    observers_.destroy(observer);
}

}  // namespace nimbrel::x11
