/*
 * Builds the shortcuts section as an ordered list of rows: the five fixed shortcuts in kFixedRows
 * order, one row per stored window binding, a chooser for designating an open window, the modifier
 * preset buttons, a legend of the row symbols and, while the store holds one, a notice. Fixed and
 * bound rows both go through ShortcutRow::build and differ only in the Content they pass. The
 * chooser and the preset buttons keep callbacks that run after build has returned, so they capture
 * only the view's services and guard, or the store, and each control is handed the context's
 * guard.
 */
#include "ui/settings/ShortcutsSection.h"

#include "ui/settings/SettingsControls.h"
#include "ui/settings/ShortcutRow.h"

namespace nimbrel {
namespace {

using Kind = ShortcutTarget::Kind;

// One fixed shortcut row; lockable becomes Content::lockable, and in kFixedRows only the
// focused-window row sets it.
struct FixedRow {
    Kind kind;
    const char* id;
    StringKey title;
    StringKey subtitle;
    bool lockable;
};

// The order of the window's rows, which is not the order the shortcuts are registered in.
constexpr FixedRow kFixedRows[] = {
    {Kind::focused, "shortcut.focused", "shortcut.name.focused"_key,
     "settings.shortcut.focused.subtitle"_key, true},
    {Kind::designate, "shortcut.designate", "settings.shortcut.designate.title"_key,
     "settings.shortcut.designate.subtitle"_key, false},
    {Kind::all, "shortcut.all", "shortcut.name.all"_key, "settings.shortcut.all.subtitle"_key,
     false},
    {Kind::regionCover, "shortcut.regionCover", "shortcut.name.regionCover"_key,
     "settings.shortcut.regionCover.subtitle"_key, false},
    {Kind::regionClear, "shortcut.regionClear", "shortcut.name.regionClear"_key,
     "settings.shortcut.regionClear.subtitle"_key, false},
};

// The presets' controls are named after their modifiers.
std::string presetID(std::uint32_t mask) {
    // Modifiers are added in a fixed order, ctrl, opt, shift, and every id ends in "cmd" without
    // testing the mask for command. Example: kControl | kShift gives "modifiers.ctrl-shift-cmd"; a
    // mask with none of the three gives "modifiers.cmd".
    std::string name;
    if (mask & KeyCombo::kControl) {
        name += "ctrl-";
    }
    if (mask & KeyCombo::kOption) {
        name += "opt-";
    }
    if (mask & KeyCombo::kShift) {
        name += "shift-";
    }
    return "modifiers." + name + "cmd";
}

}  // namespace

// The order of the push_back calls is the order of the rows on screen, with the notice always
// last.
SettingsSection ShortcutsSection::build() const {
    SettingsSection section = context_.section("shortcuts", "settings.section.shortcuts"_key);
    ShortcutRow rows(context_);
    // Fixed rows carry no binding id and are never marked as not installed.
    for (const auto& fixed : kFixedRows) {
        section.rows.push_back(
            rows.build({ShortcutTarget::fixed(fixed.kind), fixed.id, context_.text(fixed.title),
                        context_.text(fixed.subtitle), fixed.lockable, std::nullopt, false}));
    }
    addBindings(section);
    section.rows.push_back(addWindowRow());
    section.rows.push_back(presetRow());
    section.rows.push_back(legendRow());
    // The notice row is added only while the store's notice holds a value, and it has no title or
    // subtitle.
    if (const auto& notice = context_.store().notice().get()) {
        section.rows.push_back(
            controls::row("notice", "", "", {controls::label("notice", *notice)}));
    }
    return section;
}

// Row ids come from the binding's 1-based position, so the first binding is "binding:1" and
// removing one renumbers those after it. Bound rows are always lockable, carry their id for the
// whole-app and remove controls, and are marked not installed when context_.notInstalled contains
// that id.
void ShortcutsSection::addBindings(SettingsSection& section) const {
    ShortcutRow rows(context_);
    const auto& bindings = context_.store().bindings().get();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const WindowBinding& b = bindings[i];
        section.rows.push_back(rows.build(
            {ShortcutTarget::window(b.id), "binding:" + std::to_string(i + 1),
             b.label(context_.strings()), "", true, b.id, context_.notInstalled.count(b.id) != 0}));
    }
}

SettingsRow ShortcutsSection::addWindowRow() const {
    // The list is built when it opens, long after this builder is gone: it keeps only what the
    // view owns, and the view's guard keeps it from running once the view is gone.
    const SettingsViewServices* services = &context_.services;
    const LifetimeGuard* guard = &context_.guard;
    SettingsControl add =
        controls::chooser(context_.guard, "shortcuts.add", context_.text("menu.designateTitle"_key),
                          [services, guard] { return openWindowChoices(*services, *guard); });
    add.symbol = "plus";
    return controls::row("shortcuts.add", "", "", {std::move(add)});
}

// Static, so it depends only on what the chooser's callback captured. Choices are named
// "window:1", "window:2", ... in the order openWindows returns, and each takes the window's
// designate action by move out of the local copy.
std::vector<SettingsChoice> ShortcutsSection::openWindowChoices(
    const SettingsViewServices& services, const LifetimeGuard& guard) {
    OpenWindows open;
    // Without an openWindows function, open stays default-constructed, and only the fallback
    // choice below can result.
    if (services.openWindows) {
        open = services.openWindows();
    }
    std::vector<SettingsChoice> choices;
    for (std::size_t i = 0; i < open.windows.size(); ++i) {
        auto& window = open.windows[i];
        choices.push_back(controls::choice(guard, "window:" + std::to_string(i + 1), window.label,
                                           window.designated, std::move(window.designate)));
    }
    // An empty list gets one disabled "none" choice, whose text tells that no windows are open or
    // that accessibility access is needed, depending on open.permitted.
    if (choices.empty()) {
        SettingsChoice none;
        none.id = "none";
        none.title = services.strings.text(open.permitted ? "menu.empty.noWindows"_key
                                                          : "menu.empty.needAccessibility"_key);
        none.enabled = false;
        choices.push_back(std::move(none));
    }
    return choices;
}

SettingsRow ShortcutsSection::presetRow() const {
    SettingsStore& store = context_.store();
    auto current = store.currentPresetModifiers();
    SettingsRow row =
        controls::row("modifiers", context_.text("settings.shortcut.modifiers.title"_key),
                      context_.text("settings.shortcut.modifiers.subtitle"_key), {});
    // A button is selected only when its mask equals the store's current preset modifiers.
    for (std::uint32_t mask : SettingsStore::kModifierPresets) {
        SettingsControl preset =
            controls::button(context_.guard, presetID(mask), store.modifiersText(mask),
                             [&store, mask] { store.applyModifierPreset(mask); });
        preset.selected = current == mask;
        row.controls.push_back(std::move(preset));
    }
    // When current tests false, a custom-modifiers caption follows the preset buttons.
    if (!current) {
        row.controls.push_back(controls::caption(
            "modifiers.custom", context_.text("settings.shortcut.modifiers.custom"_key)));
    }
    return row;
}

// One caption per symbol that a shortcut row can show, whole app, lock and remove, each paired
// with its symbol name.
SettingsRow ShortcutsSection::legendRow() const {
    struct Entry {
        const char* id;
        const char* symbol;
        StringKey text;
    };
    static constexpr Entry kEntries[] = {
        {"legend.wholeApp", "macwindow.on.rectangle", "settings.legend.wholeApp"_key},
        {"legend.lock", "lock.fill", "settings.legend.lock"_key},
        {"legend.remove", "trash", "settings.legend.remove"_key},
    };
    SettingsRow row = controls::row("legend", "", "", {});
    for (const auto& entry : kEntries) {
        SettingsControl line = controls::caption(entry.id, context_.text(entry.text));
        line.symbol = entry.symbol;
        row.controls.push_back(std::move(line));
    }
    return row;
}

}  // namespace nimbrel
