/*
 * Adds the console's key command family and two queries over the simulated desktop. Verbs parse a
 * key combination and then do one of three things: send downs, ups and repeats to the simulated
 * keyboard, or hold a key while advancing the desktop clock; set whether the system refuses or
 * drops the program's keyboard tap; or mark a combination taken or free for hot keys. Queries
 * print the registered hot keys and the last keystroke delivered with its target. They name keys
 * through the program's own key-combo display text, read against the simulated layout.
 */
#include "KeyCommands.h"

#include <string>
#include <vector>

#include "CommandFamily.h"
#include "Console.h"
#include "Values.h"
#include "platform/sim/SimDesktop.h"
#include "settings/KeyCombo.h"

namespace nimbrel::console {
namespace {

using sim::SimDesktop;
using sim::SimKeyboardLayout;

// A hold longer than this is a typing slip; auto-repeat would run for ever on the virtual clock.
constexpr double kLongestHold = 3600;

// A failed parse becomes a command error that repeats the argument and states the accepted form.
SimKeyboardLayout::Combo combo(const CommandContext& c, std::size_t i) {
    auto parsed = SimKeyboardLayout::parseCombo(c.arg(i));
    if (!parsed) {
        c.fail("not a key combination: " + c.arg(i) +
               " (modifiers ctrl, opt, shift, cmd joined by + to one key)");
    }
    return *parsed;
}

// Formats through KeyCombo, so the output reads as the program itself would show the combination
// on the current layout.
std::string displayText(SimDesktop& desktop, std::uint32_t keyCode, std::uint32_t modifiers) {
    return KeyCombo{keyCode, modifiers}.displayText(desktop.keyboardLayout());
}

void down(SimDesktop& desktop, const SimKeyboardLayout::Combo& k) {
    desktop.keyboard().keyDown(k.keyCode, k.modifiers, k.eventFlags);
}

void up(SimDesktop& desktop, const SimKeyboardLayout::Combo& k) {
    desktop.keyboard().keyUp(k.keyCode, k.modifiers, k.eventFlags);
}

std::vector<std::string> keyboardLine(SimDesktop& desktop) {
    const auto& last = desktop.keyboard().lastDelivery();
    std::string tap = desktop.keyboard().hasTap() ? "on" : "off";
    // Before any keystroke has been delivered, every field but tap reads none.
    if (!last) {
        return {"keyboard last=none action=none to=none tap=" + tap};
    }
    // A keystroke to an application is named by its process id; other targets use the keyboard's
    // own name for them.
    std::string to = last->target == sim::SimKeyTarget::app
                         ? std::to_string(last->pid)
                         : sim::SimKeyboard::targetName(last->target);
    return {"keyboard last=" + displayText(desktop, last->stroke.keyCode, last->stroke.modifiers) +
            " action=" + (last->stroke.down ? "down" : "up") + " to=" + to + " tap=" + tap};
}

// A press is a down followed by an up with no clock advance in between.
void keyPress(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(2, 2);
    auto k = combo(c, 1);
    down(desktop, k);
    up(desktop, k);
}

void keyDown(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(2, 2);
    down(desktop, combo(c, 1));
}

void keyUp(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(2, 2);
    up(desktop, combo(c, 1));
}

void keyHold(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(3, 3);
    auto k = combo(c, 1);
    double seconds = c.number(2);
    // The upper bound is kLongestHold; a hold of 0 sends the down and the up at the same instant.
    if (seconds < 0 || seconds > kLongestHold) {
        c.fail("a key is held between 0 and 3600 seconds, not " + c.arg(2));
    }
    down(desktop, k);
    // The clock runs between the down and the up, so timed work falls due while the key is held.
    desktop.advanceTime(seconds);
    up(desktop, k);
}

// The keyboard repeats a held combination: COUNT more key downs (1 unless given), at the current
// time.
void keyRepeat(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(2, 3);
    auto k = combo(c, 1);
    // Example: "repeat cmd+a" sends one repeat; "repeat cmd+a 5" sends five, all at the current
    // time.
    long long count = c.has(2) ? c.integer(2) : 1;
    if (count < 1 || count > 100) {
        c.fail("a key repeats between 1 and 100 times, not " + c.arg(2));
    }
    for (long long i = 0; i < count; ++i) {
        desktop.keyboard().keyRepeat(k.keyCode, k.modifiers, k.eventFlags);
    }
}

// While on, the system refuses the program a keyboard tap.
void keyTapRefuse(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(2, 2);
    desktop.keyboardTaps().setRefused(c.onOff(1));
}

// The system takes the program's tap out of the key stream, as after a callback that was too slow.
void keyTapTimeout(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(1, 1);
    // disableByTimeout returns false when the program has no tap, and that becomes a command
    // error.
    if (!desktop.keyboardTaps().disableByTimeout()) {
        c.fail("the program has no keyboard tap");
    }
}

// One body serves both the taken and the free verbs; the template flag is the value passed to
// setTaken.
template <bool taken>
void keyTaken(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(2, 2);
    auto k = combo(c, 1);
    desktop.hotKeys().setTaken(k.keyCode, k.modifiers, taken);
}

constexpr Verb<SimDesktop> kKeyVerbs[] = {
    {"press", keyPress},
    {"down", keyDown},
    {"up", keyUp},
    {"hold", keyHold},
    {"repeat", keyRepeat},
    {"taken", keyTaken<true>},
    {"free", keyTaken<false>},
    {"tap-refuse", keyTapRefuse},
    {"tap-timeout", keyTapTimeout},
};

std::vector<std::string> hotkeys(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(0, 0);
    std::vector<std::string> lines;
    // One line per registration in the form "hotkey ID TEXT".
    for (const auto& r : desktop.hotKeys().registrations()) {
        lines.push_back("hotkey " + std::to_string(r.identity.id) + " " +
                        displayText(desktop, r.keyCode, r.modifiers));
    }
    return lines;
}

std::vector<std::string> keyboard(SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(0, 0);
    return keyboardLine(desktop);
}

constexpr Query<SimDesktop> kKeyQueries[] = {
    {"hotkeys", hotkeys},
    {"keyboard", keyboard},
};

}  // namespace

// The key verbs and both queries act on the whole desktop rather than on a single service.
void registerKeyCommands(Console& console, SimDesktop& desktop) {
    console.addCommand("key", commandFamily(desktop, kKeyVerbs));
    addQueries(console, desktop, kKeyQueries);
}

}  // namespace nimbrel::console
