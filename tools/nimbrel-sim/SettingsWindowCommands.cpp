/*
 * Drives the settings window the way a user would, through the SettingsModel the window currently
 * shows. Each verb fetches the visible model, finds a control by the id in argument 0 and calls
 * that control's own callback, so the console runs the same actions as the on-screen controls.
 * Missing and disabled controls, and disabled options, are refused before any callback runs. The
 * query reports the window's frame flipped against the primary screen height, and the two
 * expectations search the text lines describeSettings renders from the model.
 */
#include "SettingsWindowCommands.h"

#include <string>
#include <vector>

#include "CommandFamily.h"
#include "Console.h"
#include "LineClaims.h"
#include "ProgramHost.h"
#include "SettingsWindowText.h"
#include "Values.h"
#include "platform/sim/SimDesktop.h"

namespace nimbrel::console {
namespace {

using Kind = SettingsControl::Kind;

sim::SimDesktop& requireRunning(ProgramHost& host, CommandContext& c) {
    if (!host.isRunning()) {
        c.fail("the program is not running");
    }
    return c.console().desktop();
}

// The model as the window on screen shows it now.
SettingsModel visibleModel(ProgramHost& host, CommandContext& c) {
    // An empty model means the window is not showing. The model is returned by value, so each
    // handler works on a snapshot taken when the command started.
    auto model = requireRunning(host, c).settingsWindows().visibleModel();
    if (!model) {
        c.fail("the settings window is not open");
    }
    return *model;
}

const SettingsControl& control(const SettingsModel& model, CommandContext& c) {
    const SettingsControl* found = model.control(c.arg(0));
    if (found == nullptr) {
        c.fail("the settings window has no control " + c.arg(0));
    }
    // A disabled control fails here, so no handler ever calls a disabled control's callback.
    if (!found->enabled) {
        c.fail(c.arg(0) + " is disabled");
    }
    return *found;
}

void choose(CommandContext& c, const std::vector<SettingsChoice>& choices, const std::string& id) {
    for (const auto& choice : choices) {
        if (choice.id != id) {
            continue;
        }
        // An option with no action counts as disabled too.
        if (!choice.enabled || !choice.action) {
            c.fail("option " + id + " is disabled");
        }
        // The callback is copied to a local before it runs, so the call does not depend on the
        // choice list staying in place while it runs.
        auto action = choice.action;
        action();
        return;
    }
    // The failure names the control from argument 0 together with the missing option id.
    c.fail(c.arg(0) + " has no option " + id);
}

void windowOpen(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    requireRunning(host, c);
    host.delegate().openSettings();
}

void windowClose(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    // close reports false when there is no open window to close.
    if (!requireRunning(host, c).settingsWindows().close()) {
        c.fail("the settings window is not open");
    }
}

void windowShow(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    for (const auto& line : describeSettings(visibleModel(host, c))) {
        c.console().print(line);
    }
}

// A press of a button or a shortcut's keys, a flip of a switch, or (with OPTION) a choice from the
// list a chooser opens.
void windowClick(ProgramHost& host, CommandContext& c) {
    // Two arguments are allowed only for a chooser; every other control is checked again for
    // exactly one.
    c.expectArgs(1, 2);
    SettingsModel model = visibleModel(host, c);
    const SettingsControl& target = control(model, c);
    if (target.kind == Kind::chooser) {
        if (!c.has(1)) {
            c.fail(c.arg(0) + " opens a list: name the option");
        }
        auto choices = target.choices;
        // choices is a function that builds the list when called, so the options reflect the state
        // at click time.
        choose(c, choices(), c.arg(1));
        return;
    }
    c.expectArgs(1, 1);
    // A quit control is routed to host.quit, so the host emits its quit events and ends the
    // process when the quit is granted.
    if (target.role == SettingsControl::Role::quitApplication) {
        host.quit();
        return;
    }
    if (target.kind == Kind::toggle) {
        auto toggle = target.onToggle;
        // A click flips the switch from the state the snapshot shows.
        toggle(!target.isOn);
        return;
    }
    // Controls with no press action, such as labels, fail here.
    if (!target.onPress) {
        c.fail(c.arg(0) + " cannot be clicked");
    }
    auto press = target.onPress;
    press();
}

void windowSet(ProgramHost& host, CommandContext& c) {
    c.expectArgs(2, 2);
    SettingsModel model = visibleModel(host, c);
    const SettingsControl& target = control(model, c);
    // toggle takes on/off, picker an option id, slider a number, and text fields and colour wells
    // the raw text; the other kinds fall through to the failure.
    switch (target.kind) {
        case Kind::toggle: {
            auto toggle = target.onToggle;
            toggle(c.onOff(1));
            return;
        }
        case Kind::picker:
            choose(c, target.options, c.arg(1));
            return;
        case Kind::slider: {
            auto slide = target.onSlide;
            slide(c.number(1));
            return;
        }
        case Kind::textField:
        case Kind::colorWell: {
            auto commit = target.onCommit;
            commit(c.arg(1));
            return;
        }
        case Kind::label:
        case Kind::caption:
        case Kind::button:
        case Kind::shortcut:
        case Kind::chooser:
            break;
    }
    c.fail(c.arg(0) + " takes no value");
}

void windowRecord(ProgramHost& host, CommandContext& c) {
    c.expectArgs(1, 1);
    SettingsModel model = visibleModel(host, c);
    const SettingsControl& target = control(model, c);
    if (target.kind != Kind::shortcut) {
        c.fail(c.arg(0) + " is not a shortcut");
    }
    // Runs the shortcut's press action, the same one a click on the shortcut runs, but refuses any
    // other kind of control.
    auto press = target.onPress;
    press();
}

std::vector<std::string> windowState(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    sim::SimDesktop& desktop = requireRunning(host, c);
    const sim::SimSettingsWindowState* window = desktop.settingsWindows().window();
    if (window == nullptr) {
        return {"settings-window made=no visible=no"};
    }
    // The window frame is flipped against the primary screen height before it is printed.
    Rect frame = flipped(window->frame, desktop.primaryScreenHeight());
    return {"settings-window made=yes visible=" + yesNo(window->visible) +
            " frame=" + formatRect(frame) + " title=" + quotedText(window->title)};
}

Console::Verdict controlExpectation(ProgramHost& host, CommandContext& c) {
    // Passes when any rendered line contains everything after the expectation's name.
    return someLineContains(describeSettings(visibleModel(host, c)), c.rest(0));
}

Console::Verdict noControlExpectation(ProgramHost& host, CommandContext& c) {
    return noLineContains(describeSettings(visibleModel(host, c)), c.rest(0));
}

constexpr Verb<ProgramHost> kWindowCommands[] = {
    {"settings window open", windowOpen}, {"settings window close", windowClose},
    {"settings window show", windowShow}, {"settings window click", windowClick},
    {"settings window set", windowSet},   {"settings window record", windowRecord},
};

constexpr Query<ProgramHost> kWindowQueries[] = {
    {"settings-window", windowState},
};

constexpr Expectation<ProgramHost> kWindowExpectations[] = {
    {"settings-control", controlExpectation},
    {"no-settings-control", noControlExpectation},
};

}  // namespace

void registerSettingsWindowCommands(Console& console, ProgramHost& host) {
    addCommands(console, host, kWindowCommands);
    addQueries(console, host, kWindowQueries);
    addExpectations(console, host, kWindowExpectations);
}

}  // namespace nimbrel::console
