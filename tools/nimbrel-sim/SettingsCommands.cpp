/*
 * Binds the `settings` and `password` verbs, the `settings` and `binding` queries, the `hotkeys`
 * expectation and two desktop-level checks to the running program's SettingsStore. Commands name a
 * shortcut target either by a fixed word such as `focus-mode` or as `binding:N`, a 1-based index
 * into the store's current binding list. targetName maps back the same way, so those names shift
 * when bindings are added or removed. `settings set NAME VALUE` looks NAME up in a table built
 * once from the declared settings plus three hand-written entries, and each setter parses the
 * value by the setting's C++ type. Outcomes that arrive by callback, such as a removal or a
 * password change, are reported as `result true` or `result false` events.
 */
#include "SettingsCommands.h"

#include <functional>
#include <map>

#include "CommandFamily.h"
#include "Console.h"
#include "ProgramHost.h"
#include "Values.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyboardLayout.h"

namespace nimbrel::console {
namespace {

using Kind = ShortcutTarget::Kind;

// Used in both directions: target() finds a kind by its word, while targetName() scans for the
// kind and returns the first word in the map's alphabetical order that matches.
const std::map<std::string, Kind>& fixedTargetNames() {
    static const std::map<std::string, Kind> names{
        {"focused", Kind::focused},          {"all", Kind::all},
        {"designate", Kind::designate},      {"focus-mode", Kind::focusMode},
        {"region-cover", Kind::regionCover}, {"region-clear", Kind::regionClear}};
    return names;
}

// Same running check as the other command families; without a running process there is no delegate
// and so no store.
SettingsStore& store(ProgramHost& host, CommandContext& c) {
    if (!host.isRunning()) {
        c.fail("the program is not running");
    }
    return host.delegate().store();
}

// `binding:N` names the N-th binding (from 1) in the store's order.
const WindowBinding& bindingAt(SettingsStore& s, CommandContext& c, const std::string& word) {
    const auto& bindings = s.bindings().get();
    // rfind at position 0 is a prefix test. With three bindings, `binding:2` returns the second;
    // `binding:0`, `binding:4` or a word without the prefix all reach the failure.
    if (word.rfind("binding:", 0) == 0) {
        long long index = parseInteger(word.substr(8));
        // The index >= 1 test comes first, so the cast to size_t never sees a negative value.
        if (index >= 1 && static_cast<std::size_t>(index) <= bindings.size()) {
            return bindings[static_cast<std::size_t>(index - 1)];
        }
    }
    c.fail("no such binding: " + word);
}

// Fixed words win. Any other word must be a binding reference, so an unknown word fails with `no
// such binding`.
ShortcutTarget target(SettingsStore& s, CommandContext& c, const std::string& word) {
    auto fixed = fixedTargetNames().find(word);
    if (fixed != fixedTargetNames().end()) {
        return ShortcutTarget::fixed(fixed->second);
    }
    return ShortcutTarget::window(bindingAt(s, c, word).id);
}

std::string targetName(SettingsStore& s, const ShortcutTarget& t) {
    // A window target is named by its current position in the binding list; one whose binding id
    // is no longer there prints `binding:?`.
    if (t.isWindow()) {
        const auto& bindings = s.bindings().get();
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            if (bindings[i].id == t.id) {
                return "binding:" + std::to_string(i + 1);
            }
        }
        return "binding:?";
    }
    for (const auto& [name, kind] : fixedTargetNames()) {
        if (kind == t.kind) {
            return name;
        }
    }
    // Reached only when no fixed word maps to the target's kind.
    return "?";
}

std::optional<KeyCombo> combo(CommandContext& c, const std::string& word) {
    // `none` yields no combination, and assign then receives std::nullopt.
    if (word == "none") {
        return std::nullopt;
    }
    auto parsed = sim::SimKeyboardLayout::parseCombo(word);
    if (!parsed) {
        c.fail("not a key combination: " + word);
    }
    // Only the key code and modifiers are kept from the parse.
    return KeyCombo{parsed->keyCode, parsed->modifiers};
}

// The app's identity for the store: its bundle identifier and localized name, both looked up in
// the desktop's workspace.
LiveApp liveApp(sim::SimDesktop& desktop, AppRef app) {
    return LiveApp{desktop.workspace().bundleIdentifier(app),
                   desktop.workspace().localizedName(app)};
}

// A setting's value as the command writes it, after the setting's name.
void readValue(CommandContext& c, bool& out) {
    // Overload resolution on the setting's value type picks the parser. Each overload reads
    // argument 1, because argument 0 is the setting's name.
    out = c.onOff(1);
}
void readValue(CommandContext& c, double& out) {
    out = c.number(1);
}
void readValue(CommandContext& c, long long& out) {
    out = c.integer(1);
}
void readValue(CommandContext& c, std::string& out) {
    out = c.arg(1);
}
// A list setting takes every remaining argument. With none it stays empty, since the setter starts
// from a value-initialised T.
void readValue(CommandContext& c, std::vector<std::string>& out) {
    for (std::size_t i = 1; i < c.size(); ++i) {
        out.push_back(c.arg(i));
    }
}
void readValue(CommandContext& c, HotCorner& out) {
    long long corner = c.integer(1);
    // The range is checked on the integer before the cast, so no out-of-range HotCorner is made
    // here.
    if (corner < 0 || corner > 5) {
        c.fail("a hot corner is 0 to 5");
    }
    out = static_cast<HotCorner>(corner);
}
void readValue(CommandContext& c, BorderIndicatorStyle& out) {
    long long style = c.integer(1);
    // Only 0 and 1 pass, e.g. `settings set NAME 2` fails before any cast.
    if (style != 0 && style != 1) {
        c.fail("a border style is 0 (full border) or 1 (corner marker)");
    }
    out = static_cast<BorderIndicatorStyle>(style);
}

using Setter = std::function<void(SettingsStore&, CommandContext&)>;

// Settings that only the store's own operations change have no plain setter.
template <typename T, typename Rule, SettingChange Change>
Setter setterFor(const SettingKey<T, Rule, Change>& key) {
    // if constexpr drops the lambda for `own` settings, so their types need no readValue. The null
    // Setter tells the table builder to skip them.
    if constexpr (Change == SettingChange::own) {
        return nullptr;
    } else {
        return [key](SettingsStore& s, CommandContext& c) {
            // Value-initialised, so a list starts empty and a scalar starts at zero before
            // readValue fills it.
            T value{};
            readValue(c, value);
            s.set(key, std::move(value));
        };
    }
}

const std::map<std::string, Setter>& setters() {
    // Built once on first use by an immediately invoked lambda; the static makes every later call
    // reuse the same table.
    static const std::map<std::string, Setter> table = [] {
        std::map<std::string, Setter> all{
            {"coverMessage",
             [](SettingsStore& s, CommandContext& c) { s.setCoverMessage(c.arg(1)); }},
            {"screenChoice",
             [](SettingsStore& s, CommandContext& c) {
                 // With one value, that value is passed twice: `settings set screenChoice X` calls
                 // setScreenChoice(X, X).
                 s.setScreenChoice(c.arg(1), c.has(2) ? c.arg(2) : c.arg(1));
             }},
            // The lock of the focused-window shortcut comes off only through the gate, as the
            // window's lock toggle takes it off.
            {"lockFocused",
             [](SettingsStore& s, CommandContext& c) {
                 // Goes through requestSetLocked on the focused target, as `settings lock focused`
                 // does, not through a plain set.
                 s.requestSetLocked(c.onOff(1), ShortcutTarget::fixed(Kind::focused));
             }},
        };
// A setting with an entry of its own above keeps it: emplace leaves an existing key alone.
#define NIMBREL_CONSOLE_SETTER(Type, name, fallback, change, Rule) \
    if (auto setter = setterFor(setting::name)) {                  \
        all.emplace(#name, std::move(setter));                     \
    }
        // NIMBREL_SETTINGS expands the macro once per declared setting. Each expansion adds a
        // setter under the setting's own name unless the setting is `own` or already has an entry
        // above.
        NIMBREL_SETTINGS(NIMBREL_CONSOLE_SETTER)
#undef NIMBREL_CONSOLE_SETTER
        return all;
    }();
    return table;
}

// Emits the same event text as the engine verbs, so scripts match `result true` the same way for
// both families.
void emitDone(sim::SimDesktop& desktop, bool done) {
    desktop.events().emit(std::string("result ") + (done ? "true" : "false"));
}

// No argument count is checked here, because each setter reads what it needs and list setters take
// every remaining word.
void settingsSet(ProgramHost& host, CommandContext& c) {
    SettingsStore& s = store(host, c);
    auto setter = setters().find(c.arg(0));
    if (setter == setters().end()) {
        c.fail("unknown setting: " + c.arg(0));
    }
    setter->second(s, c);
}

void settingsRecord(ProgramHost& host, CommandContext& c) {
    c.expectArgs(1, 1);
    SettingsStore& s = store(host, c);
    // The target being recorded shows up as `recording=` in the `settings` query.
    s.startRecording(target(s, c, c.arg(0)));
}

void settingsStopRecording(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    store(host, c).stopRecording();
}

void settingsAssign(ProgramHost& host, CommandContext& c) {
    c.expectArgs(2, 2);
    SettingsStore& s = store(host, c);
    // The target comes first and the combination second, e.g. `settings assign focused none`
    // assigns no combination.
    s.assign(combo(c, c.arg(1)), target(s, c, c.arg(0)));
}

void settingsPreset(ProgramHost& host, CommandContext& c) {
    c.expectArgs(1, 1);
    // The modifiers alone, written like a combination without its key: ctrl+opt+cmd.
    auto parsed = sim::SimKeyboardLayout::parseCombo(c.arg(0) + "+a");
    if (!parsed) {
        c.fail("not a set of modifiers: " + c.arg(0));
    }
    store(host, c).applyModifierPreset(parsed->modifiers);
}

void settingsResetBorders(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    store(host, c).resetBorderAppearance();
}

void settingsLock(ProgramHost& host, CommandContext& c) {
    c.expectArgs(2, 2);
    SettingsStore& s = store(host, c);
    ShortcutTarget t = target(s, c, c.arg(0));
    bool locked = c.onOff(1);
    // Every lock change goes through the store's request path, for fixed and window targets alike.
    s.requestSetLocked(locked, t);
}

void settingsWholeApp(ProgramHost& host, CommandContext& c) {
    c.expectArgs(1, 1);
    SettingsStore& s = store(host, c);
    // Only `binding:N` is accepted here; a fixed target word fails as `no such binding`.
    s.toggleWholeApp(bindingAt(s, c, c.arg(0)).id);
}

void settingsDesignate(ProgramHost& host, CommandContext& c) {
    sim::SimDesktop& desktop = c.console().desktop();
    c.expectArgs(1, 1);
    SettingsStore& s = store(host, c);
    const sim::SimWindow* w = desktop.windowState(c.window(0));
    // A closed window is refused even when the desktop still holds state for it.
    if (w == nullptr || w->closed) {
        c.fail("the window is not open");
    }
    std::optional<WindowNumber> number;
    // A window number of 0 is taken as no number, so the binding is made without one.
    if (w->number != 0) {
        number = w->number;
    }
    s.designate(LiveWindow{liveApp(desktop, w->app), number, w->title});
}

void settingsRemove(ProgramHost& host, CommandContext& c) {
    sim::SimDesktop& desktop = c.console().desktop();
    c.expectArgs(1, 1);
    SettingsStore& s = store(host, c);
    // The binding is resolved to its id before the request, and the callback reports whether the
    // removal happened.
    s.requestRemoveBinding(bindingAt(s, c, c.arg(0)).id,
                           [&desktop](bool removed) { emitDone(desktop, removed); });
}

// The settings window's password buttons: each authenticates first, as the buttons do.
void passwordSet(ProgramHost& host, CommandContext& c) {
    sim::SimDesktop& desktop = c.console().desktop();
    c.expectArgs(0, 0);
    // The outcome comes only through the callback, as `result true` or `result false`.
    store(host, c).setOrChangePassword([&desktop](bool done) { emitDone(desktop, done); });
}

void passwordClear(ProgramHost& host, CommandContext& c) {
    sim::SimDesktop& desktop = c.console().desktop();
    c.expectArgs(0, 0);
    store(host, c).clearPassword([&desktop](bool done) { emitDone(desktop, done); });
}

void settingsAllow(ProgramHost& host, CommandContext& c) {
    sim::SimDesktop& desktop = c.console().desktop();
    c.expectArgs(1, 1);
    SettingsStore& s = store(host, c);
    // The argument is read as a process id; if no running application has it, the command fails.
    auto app = desktop.workspace().runningApplication(c.pid(0));
    if (!app) {
        c.fail("no application runs under pid " + c.arg(0));
    }
    s.addAllowedApp(liveApp(desktop, *app));
}

void settingsDisallow(ProgramHost& host, CommandContext& c) {
    c.expectArgs(1, 1);
    // Takes the app's id text directly, with no running app needed; these are the same ids the
    // `settings` query lists under `allowed=`.
    store(host, c).removeAllowedApp(c.arg(0));
}

// Summarises the store in one line: the target being recorded, unavailable targets, the notice,
// the binding count, allowed app ids and the current modifier preset, each printing `none` when
// absent.
std::vector<std::string> settings(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    SettingsStore& s = store(host, c);
    std::vector<std::string> unavailable;
    for (const auto& t : s.unavailable().get()) {
        unavailable.push_back(targetName(s, t));
    }
    std::vector<std::string> allowed;
    for (const auto& app : s.allowedApps().get()) {
        allowed.push_back(app.id());
    }
    auto preset = s.currentPresetModifiers();
    const auto& recording = s.recording().get();
    const auto& notice = s.notice().get();
    return {"settings recording=" + (recording ? targetName(s, *recording) : "none") +
            " unavailable=" + formatList(unavailable) +
            " notice=" + (notice ? quotedText(*notice) : "none") + " bindings=" +
            std::to_string(s.bindings().get().size()) + " allowed=" + formatList(allowed) +
            " preset=" + (preset ? KeyCombo::modifierSymbols(*preset) : "none")};
}

// `expect hotkeys [1:⌃⌘W 2:⌃⌘S]`: the program's hot keys, in registration order, with ids.
Console::Verdict hotkeys(ProgramHost& host, CommandContext& c) {
    sim::SimDesktop& desktop = c.console().desktop();
    SettingsStore& s = store(host, c);
    std::vector<std::string> items;
    // Reads the desktop's hot-key registrations, not the store, so the check sees what the program
    // actually registered, each shown as `id:` plus the store's display text.
    for (const auto& r : desktop.hotKeys().registrations()) {
        items.push_back(std::to_string(r.identity.id) + ":" +
                        s.displayText(KeyCombo{r.keyCode, r.modifiers}));
    }
    std::string actual = formatList(items);
    // Everything after the expectation's name must equal the formatted list exactly, order
    // included.
    return Console::Verdict{actual == c.rest(0), actual};
}

// The system authentication sheets shown so far: how many, and the reason of the last one.
std::vector<std::string> authSheets(sim::SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(0, 0);
    const auto& sheets = desktop.localAuthentication().sheets();
    // With no sheets, `last` is an empty quoted text.
    return {"auth-sheets count=" + std::to_string(sheets.size()) +
            " last=" + quotedText(sheets.empty() ? "" : sheets.back().reason)};
}

// `expect no-defaults KEY`: nothing is stored under the key.
Console::Verdict noDefaults(sim::SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(1, 1);
    auto stored = desktop.defaults().describe(c.arg(0));
    // Passes when describe finds nothing, and then reports `none` as the actual value; otherwise
    // the stored description is shown.
    return Console::Verdict{!stored, stored.value_or("none")};
}

std::vector<std::string> binding(ProgramHost& host, CommandContext& c) {
    c.expectArgs(1, 1);
    SettingsStore& s = store(host, c);
    // The query takes a bare number and adds the prefix, so `binding 2` goes through the same
    // range check as `binding:2`.
    const WindowBinding& b = bindingAt(s, c, "binding:" + c.arg(0));
    std::string comboText = b.combo ? s.displayText(*b.combo) : std::string("none");
    return {"binding " + c.arg(0) + " label=" + quotedText(b.label(host.strings())) + " app=" +
            quotedText(b.appName) + " title=" + quotedText(b.title) + " combo=" + comboText +
            " locked=" + yesNo(b.locked) + " wholeApp=" + yesNo(b.wholeApp) +
            " number=" + (b.windowNumber ? std::to_string(*b.windowNumber) : "none")};
}

constexpr Verb<ProgramHost> kProgramCommands[] = {
    {"settings set", settingsSet},
    {"settings record", settingsRecord},
    {"settings stop-recording", settingsStopRecording},
    {"settings assign", settingsAssign},
    {"settings preset", settingsPreset},
    {"settings reset-borders", settingsResetBorders},
    {"settings lock", settingsLock},
    {"settings whole-app", settingsWholeApp},
    {"settings designate", settingsDesignate},
    {"settings remove", settingsRemove},
    {"password set", passwordSet},
    {"password clear", passwordClear},
    {"settings allow", settingsAllow},
    {"settings disallow", settingsDisallow},
};

constexpr Query<ProgramHost> kProgramQueries[] = {
    {"settings", settings},
    {"binding", binding},
};

constexpr Expectation<ProgramHost> kProgramExpectations[] = {
    {"hotkeys", hotkeys},
};

constexpr Query<sim::SimDesktop> kDesktopQueries[] = {
    {"auth-sheets", authSheets},
};

constexpr Expectation<sim::SimDesktop> kDesktopExpectations[] = {
    {"no-defaults", noDefaults},
};

}  // namespace

// Program-bound entries need a running host to reach the store, while auth-sheets and no-defaults
// read only the desktop and work with no program running.
void registerSettingsCommands(Console& console, sim::SimDesktop& desktop, ProgramHost& host) {
    addCommands(console, host, kProgramCommands);
    addQueries(console, host, kProgramQueries);
    addExpectations(console, host, kProgramExpectations);
    addQueries(console, desktop, kDesktopQueries);
    addExpectations(console, desktop, kDesktopExpectations);
}

}  // namespace nimbrel::console
