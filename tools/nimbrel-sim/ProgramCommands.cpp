/*
 * Binds the console's `nimbrel` and `engine` verbs and the `engine`, `covers` and `regions`
 * queries to a ProgramHost. Lifecycle verbs call the host directly, while engine verbs reach the
 * running program's WindowMinimizer through its delegate. Every engine verb and query first passes
 * through running(), so each one fails with the same message when no process is up. Verbs with an
 * outcome report it as a `result` event on the desktop's event stream. Reveal, restore-last and
 * focus-stop hand over a callback, so their event appears whenever the minimizer invokes it.
 * registerProgramCommands also installs the settings family.
 */
#include "ProgramCommands.h"

#include <set>

#include "CommandFamily.h"
#include "Console.h"
#include "ProgramHost.h"
#include "SettingsCommands.h"
#include "Values.h"
#include "app/BindingLookup.h"
#include "platform/sim/SimDesktop.h"

namespace nimbrel::console {
namespace {

// Gate for any command that needs a live process; the host counts as running exactly when it holds
// a delegate.
ProgramHost& running(ProgramHost& host, CommandContext& c) {
    if (!host.isRunning()) {
        c.fail("the program is not running");
    }
    return host;
}

WindowRef windowRef(sim::SimDesktop& desktop, ElementRef element) {
    // The desktop may have no state for the element; the ref then carries an empty AppRef and
    // title instead of failing, so the minimizer still receives the request.
    const sim::SimWindow* state = desktop.windowState(element);
    return WindowRef{element, state ? state->app : AppRef{}, state ? state->title : ""};
}

// Flags after the windows: `locked`, `cover`, `force-auth`, `onscreen`.
std::set<std::string> flags(CommandContext& c, std::size_t from,
                            const std::set<std::string>& allowed) {
    // Every argument from `from` to the end must be in `allowed`. Repeats collapse in the set, so
    // `locked locked` counts once, and an empty tail gives an empty set, which means all defaults.
    std::set<std::string> found;
    for (std::size_t i = from; i < c.size(); ++i) {
        if (!allowed.count(c.arg(i))) {
            c.fail("unknown flag: " + c.arg(i));
        }
        found.insert(c.arg(i));
    }
    return found;
}

void emitResult(sim::SimDesktop& desktop, const std::string& value) {
    desktop.events().emit("result " + value);
}

// Each window is shown by the console's name for its element, kept in the given order and joined
// by formatList.
std::string names(Console& console, const std::vector<WindowRef>& windows) {
    std::vector<std::string> items;
    for (const auto& w : windows) {
        items.push_back(console.names().nameOf(w.element));
    }
    return formatList(items);
}

void start(ProgramHost& host, CommandContext& c) {
    if (host.isRunning()) {
        c.fail("the program is already running");
    }
    // Only `lang` and `updates` are accepted as options, and both are optional.
    auto options = c.options(0, {"lang", "updates"});
    ProgramHost::Options start;
    if (auto lang = options.find("lang"); lang != options.end()) {
        // `keys` is the only language accepted; it makes the host build its Localizer without the
        // English bundle.
        if (lang->second != "keys") {
            c.fail("unknown language: " + lang->second);
        }
        start.keysLanguage = true;
    }
    if (auto updates = options.find("updates"); updates != options.end()) {
        // The host marks the desktop's update feed as configured from this; update-relaunch needs
        // it later.
        start.updates = parseOnOff(updates->second);
    }
    host.start(start);
}

// One body serves quit, kill, signal and reopen. The member pointer is fixed at compile time, so
// each table entry is a plain function that takes no arguments and needs a running host.
template <void (ProgramHost::*stop)()>
void lifecycle(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    (running(host, c).*stop)();
}

void updateRelaunch(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    // False only when the desktop's updater declines to announce a relaunch. Otherwise the host
    // marks a relaunch pending and quits, and once the quit ends the process it starts again with
    // the same options.
    if (!running(host, c).updateRelaunch()) {
        c.fail("updates are not configured (start the program with updates=on)");
    }
}

WindowMinimizer& engine(ProgramHost& host, CommandContext& c) {
    return running(host, c).delegate().minimizer();
}

void emitDone(sim::SimDesktop& desktop, bool done) {
    emitResult(desktop, done ? "true" : "false");
}

// With no flag the defaults apply: unlocked, and out of sight rather than covered.
Guard guardFlag(const std::set<std::string>& f) {
    return f.count("locked") ? Guard::locked : Guard::unlocked;
}

HideStyle styleFlag(const std::set<std::string>& f) {
    return f.count("cover") ? HideStyle::cover : HideStyle::outOfSight;
}

void engineHide(ProgramHost& host, CommandContext& c) {
    WindowMinimizer& m = engine(host, c);
    sim::SimDesktop& desktop = c.console().desktop();
    ElementRef element = c.window(0);
    // Argument 0 is the window and only `locked` and `cover` may follow. For example, `engine hide
    // W locked cover` hides W locked under a cover and emits hide's return as `result true` or
    // `result false`.
    auto f = flags(c, 1, {"locked", "cover"});
    emitDone(desktop, m.hide(windowRef(desktop, element), guardFlag(f), styleFlag(f)));
}

void engineHideFocused(ProgramHost& host, CommandContext& c) {
    WindowMinimizer& m = engine(host, c);
    auto f = flags(c, 0, {"locked", "cover"});
    emitDone(c.console().desktop(), m.hideFocused(guardFlag(f), styleFlag(f)));
}

void engineReveal(ProgramHost& host, CommandContext& c) {
    WindowMinimizer& m = engine(host, c);
    sim::SimDesktop& desktop = c.console().desktop();
    std::vector<WindowRef> windows;
    std::size_t i = 0;
    // Window arguments run until the first flag word. `engine reveal A B onscreen` reveals A and B
    // and then reads `onscreen` as a flag, so no window named force-auth or onscreen can be given
    // here.
    for (; i < c.size() && c.arg(i) != "force-auth" && c.arg(i) != "onscreen"; ++i) {
        windows.push_back(windowRef(desktop, c.window(i)));
    }
    // A bare `engine reveal`, or one with only flags, names no windows and fails.
    if (windows.empty()) {
        c.fail("expected one or more windows");
    }
    auto f = flags(c, i, {"force-auth", "onscreen"});
    // force-auth maps to RevealAuth::always and onscreen to onChosenScreen. The result event comes
    // from the callback, which holds the desktop by reference.
    m.reveal(windows, f.count("force-auth") ? RevealAuth::always : RevealAuth::asNeeded,
             f.count("onscreen") ? RevealPlace::onChosenScreen : RevealPlace::whereItWas,
             [&desktop](bool done) { emitDone(desktop, done); });
}

void engineRestoreLast(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    sim::SimDesktop& desktop = c.console().desktop();
    engine(host, c).restoreLast([&desktop](bool done) { emitDone(desktop, done); });
}

void enginePrune(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    engine(host, c).prune();
}

void engineAdopt(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    // adoptParked's count becomes the result, e.g. `result 2` when two windows were adopted.
    emitResult(c.console().desktop(), std::to_string(engine(host, c).adoptParked()));
}

void engineReleaseAll(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    engine(host, c).releaseAll();
}

// Focus mode with the allowed applications of the settings, as the shell asks for it.
WindowMinimizer::AppFilter allowedApps(ProgramHost& host, CommandContext& c) {
    // The filter holds the delegate and workspace by reference and builds a fresh BindingLookup on
    // each call. It therefore reads the store's allowed apps at the moment the minimizer asks, not
    // as they stood when the command ran, and stays tied to this process's delegate.
    AppDelegate& delegate = running(host, c).delegate();
    return [&delegate, &workspace = c.console().desktop().workspace()](AppRef app) {
        return BindingLookup(delegate.store(), delegate.minimizer(), workspace).isAllowed(app);
    };
}

void engineFocusStart(ProgramHost& host, CommandContext& c) {
    // Only `locked` may follow; focus-start names no windows.
    auto f = flags(c, 0, {"locked"});
    engine(host, c).startFocus(allowedApps(host, c), guardFlag(f));
}

void engineFocusReapply(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    engine(host, c).reapplyFocus(allowedApps(host, c));
}

void engineFocusStop(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    sim::SimDesktop& desktop = c.console().desktop();
    engine(host, c).stopFocus([&desktop](bool ended) { emitDone(desktop, ended); });
}

// Each entry maps a full command phrase to its handler; addCommands registers them on the console
// against this host.
constexpr Verb<ProgramHost> kProgramCommands[] = {
    {"nimbrel start", start},
    {"nimbrel quit", lifecycle<&ProgramHost::quit>},
    {"nimbrel update-relaunch", updateRelaunch},
    {"nimbrel kill", lifecycle<&ProgramHost::kill>},
    {"nimbrel signal", lifecycle<&ProgramHost::endSession>},
    {"nimbrel reopen", lifecycle<&ProgramHost::reopen>},
    {"engine hide", engineHide},
    {"engine hide-focused", engineHideFocused},
    {"engine reveal", engineReveal},
    {"engine restore-last", engineRestoreLast},
    {"engine prune", enginePrune},
    {"engine adopt", engineAdopt},
    {"engine release-all", engineReleaseAll},
    {"engine focus-start", engineFocusStart},
    {"engine focus-reapply", engineFocusReapply},
    {"engine focus-stop", engineFocusStop},
};

// Summarises the minimizer's state in one line: minimized windows, locked windows, hidden origins
// as `name@point`, focus on or off, windows hidden by focus mode, and the number of entries in the
// delegate's attempts log.
std::vector<std::string> engineQuery(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    WindowMinimizer& m = engine(host, c);
    const HiddenWindows& hidden = m.hidden();
    Console& console = c.console();
    std::vector<WindowRef> locked;
    // Locks carry no title, and names() needs only the element, so an empty title is enough.
    for (const auto& lock : hidden.locks()) {
        locked.push_back({lock.element, lock.app, ""});
    }
    std::vector<std::string> origins;
    for (const auto& entry : hidden.hiddenOrigins()) {
        origins.push_back(console.names().nameOf(entry.element) + "@" + formatPoint(entry.origin));
    }
    return {"engine hidden=" + names(console, hidden.minimized()) +
            " locked=" + names(console, locked) + " origins=" + formatList(origins) +
            " focus=" + (hidden.focusActive() ? "on" : "off") +
            " focusHidden=" + names(console, hidden.focusHidden()) +
            " attempts=" + std::to_string(host.delegate().attempts().entries().size())};
}

std::vector<std::string> coversQuery(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    return {"covers windows=" + names(c.console(), engine(host, c).cover().covered())};
}

std::vector<std::string> regionsQuery(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    // Reads the region-cover controller from the delegate, not through the minimizer.
    const RegionCoverController& regions = running(host, c).delegate().regionCover();
    std::vector<WindowRef> anchored;
    std::size_t visible = 0;
    // count covers every cover, anchored lists only those with an anchor, and visible counts those
    // marked visible; with three covers, one of them anchored and two shown, it prints count=3, a
    // one-name list and visible=2.
    for (const auto& cover : regions.covers()) {
        if (cover.anchor) {
            anchored.push_back({cover.anchor->element, {}, ""});
        }
        visible += cover.visible ? 1 : 0;
    }
    auto yesNo = [](bool value) { return value ? std::string("yes") : std::string("no"); };
    return {"regions count=" + std::to_string(regions.covers().size()) +
            " anchored=" + names(c.console(), anchored) + " visible=" + std::to_string(visible) +
            " selecting=" + yesNo(regions.isSelecting()) + " following=" +
            yesNo(regions.isFollowing()) + " checking=" + yesNo(regions.isChecking())};
}

// Query names are matched by the console against the shown word, e.g. `covers`.
constexpr Query<ProgramHost> kProgramQueries[] = {
    {"engine", engineQuery},
    {"covers", coversQuery},
    {"regions", regionsQuery},
};

}  // namespace

// Installs the settings verbs, queries and expectations as well, so one call sets up both
// families.
void registerProgramCommands(Console& console, sim::SimDesktop& desktop, ProgramHost& host) {
    addCommands(console, host, kProgramCommands);
    addQueries(console, host, kProgramQueries);
    registerSettingsCommands(console, desktop, host);
}

}  // namespace nimbrel::console
