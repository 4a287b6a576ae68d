#include "platform/sim/SimKeyboard.h"

#include <utility>

#include "platform/sim/SimEventLog.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimKeyMonitor.h"
#include "platform/sim/SimPanels.h"
#include "platform/sim/SimWorld.h"

namespace nimbrel::sim {

SimKeyboard::SimKeyboard(SimWorld& world, SimEventLog& events, SimHotKeys& hotKeys,
                         SimKeyMonitor& monitors, SimPanels& panels, SimAlerts& alerts)
    : world_(world),
      events_(events),
      hotKeys_(hotKeys),
      monitors_(monitors),
      panels_(panels),
      alerts_(alerts) {}

SimKeyDelivery SimKeyboard::keyDown(std::uint32_t keyCode, std::uint32_t modifiers,
                                    EventModifierFlags eventFlags) {
    return typedDown(SimKeyStroke{keyCode, modifiers, eventFlags, true});
}

SimKeyDelivery SimKeyboard::typedDown(const SimKeyStroke& stroke) {
    // The idle clock counts the hardware event, before anyone can swallow it.
    world_.recordInput(InputEventType::keyDown);
    ++downs_;
    return route(stroke);
}

SimKeyDelivery SimKeyboard::keyUp(std::uint32_t keyCode, std::uint32_t modifiers,
                                  EventModifierFlags eventFlags) {
    return route(SimKeyStroke{keyCode, modifiers, eventFlags, false});
}

SimKeyDelivery SimKeyboard::keyRepeat(std::uint32_t keyCode, std::uint32_t modifiers,
                                      EventModifierFlags eventFlags) {
    SimKeyStroke stroke{keyCode, modifiers, eventFlags, true};
    stroke.isRepeat = true;
    return typedDown(stroke);
}

SimKeyDelivery SimKeyboard::postEvent(SimKeyStroke stroke) {
    stroke.modifiers = 0;
    for (auto [flag, mask] :
         {std::pair{EventModifier::command, 0x100u}, std::pair{EventModifier::shift, 0x200u},
          std::pair{EventModifier::option, 0x800u}, std::pair{EventModifier::control, 0x1000u}}) {
        if (hasModifier(stroke.eventFlags, flag)) {
            stroke.modifiers |= mask;
        }
    }
    return route(stroke);
}

SimKeyDelivery SimKeyboard::route(const SimKeyStroke& stroke) {
    SimKeyDelivery delivery{stroke, SimKeyTarget::nobody, 0};
    // A copy: the tap may switch itself off while it runs.
    if (Tap tap = tap_; tap && hasTap() && tap(stroke)) {
        delivery.target = SimKeyTarget::tap;
    } else if (stroke.down ? hotKeys_.keyDown(stroke.keyCode, stroke.modifiers)
                           : hotKeys_.keyUp(stroke.keyCode, stroke.modifiers)) {
        delivery.target = SimKeyTarget::hotKey;
    } else if (hotKeys_.isTaken(stroke.keyCode, stroke.modifiers)) {
        // The global hot-key service hands it to the application that holds it, and no further.
        delivery.target = SimKeyTarget::holder;
    } else if (stroke.keyCode == kLockKeyCode && stroke.modifiers == kLockModifiers) {
        // The system's own shortcut acts on the first key down; no window sees any of it.
        delivery.target = SimKeyTarget::system;
        if (stroke.down && !stroke.isRepeat) {
            events_.emit("screen locked by keys");
            world_.systemHandlers().post(SystemEvent::screenLocked);
        }
    } else {
        delivery = routeToKeyWindow(stroke);
    }
    last_ = delivery;
    return delivery;
}

SimKeyDelivery SimKeyboard::routeToKeyWindow(const SimKeyStroke& stroke) {
    SimKeyDelivery delivery{stroke, SimKeyTarget::nobody, 0};
    bool panelIsKey = panels_.keyPanel().has_value();
    if (!panelIsKey && alerts_.openCount() > 0) {
        delivery.target = SimKeyTarget::alert;
        if (stroke.down) {
            alerts_.keyDown(stroke.keyCode);
        }
        return delivery;
    }
    // The settings window records shortcuts through a local monitor, installed only while it
    // records: the program's window is key for as long as the monitor is there.
    bool programIsKey = panelIsKey || monitors_.monitorCount() > 0;
    if (programIsKey) {
        delivery.target = panelIsKey ? SimKeyTarget::panel : SimKeyTarget::program;
        // Only key downs reach local monitors and panels. The monitors see the event before the
        // window does, and an event one of them consumes goes no further.
        if (!stroke.down) {
            return delivery;
        }
        if (monitors_.deliverKeyDown(KeyEvent{stroke.keyCode, stroke.eventFlags, false})) {
            delivery.target = SimKeyTarget::program;
        } else if (panelIsKey) {
            panels_.keyDown(static_cast<std::uint16_t>(stroke.keyCode));
        }
        return delivery;
    }
    if (auto front = world_.frontmost()) {
        if (const SimApp* app = world_.app(*front)) {
            delivery.target = SimKeyTarget::app;
            delivery.pid = app->pid;
        }
    }
    return delivery;
}

std::string SimKeyboard::targetName(SimKeyTarget target) {
    switch (target) {
        case SimKeyTarget::tap:
            return "tap";
        case SimKeyTarget::hotKey:
            return "hotkey";
        case SimKeyTarget::holder:
            return "holder";
        case SimKeyTarget::system:
            return "system";
        case SimKeyTarget::panel:
            return "panel";
        case SimKeyTarget::alert:
            return "alert";
        case SimKeyTarget::program:
            return "program";
        case SimKeyTarget::app:
            return "app";
        case SimKeyTarget::nobody:
            break;
    }
    return "none";
}

}  // namespace nimbrel::sim
