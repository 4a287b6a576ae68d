#include "ui/settings/ShortcutRow.h"

#include "ui/settings/SettingsControls.h"

namespace nimbrel {

SettingsRow ShortcutRow::build(const Spec& spec) const {
    SettingsStore& store = context_.store();
    SettingsRow row = controls::row(spec.id, spec.title, spec.subtitle, {keys(spec)});
    if (spec.lockable) {
        row.controls.push_back(lock(spec));
    }
    if (spec.bindingID) {
        auto binding = store.binding(*spec.bindingID);
        bool isWholeApp = binding && binding->wholeApp;
        if (isWholeApp) {
            row.controls.push_back(controls::caption(spec.id + ".wholeAppMark",
                                                     context_.text("settings.wholeApp"_key)));
        }
        row.controls.push_back(wholeApp(spec, isWholeApp));
        Uuid id = *spec.bindingID;
        SettingsControl remove =
            controls::removeButton(context_.guard, spec.id + ".remove",
                                   [&store, id] { store.requestRemoveBinding(id, [](bool) {}); });
        remove.help = context_.text("settings.shortcut.removeHelp"_key);
        row.controls.push_back(std::move(remove));
    }
    if (spec.notInstalled) {
        SettingsControl mark = controls::caption(spec.id + ".notInstalled",
                                                 context_.text("settings.notInstalled"_key));
        mark.help = context_.text("settings.notInstalled.help"_key);
        row.controls.push_back(std::move(mark));
    }
    return row;
}

SettingsControl ShortcutRow::keys(const Spec& spec) const {
    SettingsStore& store = context_.store();
    ShortcutTarget target = spec.target;
    SettingsControl control;
    control.kind = SettingsControl::Kind::shortcut;
    control.id = spec.id + ".keys";
    control.title = spec.title;
    const auto& recording = store.recording().get();
    control.recording = recording && *recording == target;
    control.warning = store.unavailable().get().count(target) != 0;
    if (control.warning) {
        control.help = context_.text("settings.shortcut.conflictHelp"_key);
    }
    if (control.recording) {
        control.text = context_.text("settings.shortcut.pressKey"_key);
    } else if (auto combo = store.combo(target)) {
        control.text = store.displayText(*combo);
    }
    control.onPress = context_.guard.wrap([&store, target] { store.startRecording(target); });
    return control;
}

SettingsControl ShortcutRow::lock(const Spec& spec) const {
    SettingsStore& store = context_.store();
    ShortcutTarget target = spec.target;
    bool locked = store.isLocked(target);
    // The store asks the gate before a lock comes off, and asks nothing when nothing would change.
    SettingsControl control =
        controls::toggle(context_.guard, spec.id + ".lock", "", locked,
                         [&store, target](bool on) { store.requestSetLocked(on, target); });
    control.symbol = "lock.fill";
    control.help = context_.text(locked ? "settings.shortcut.lockHelp.on"_key
                                        : "settings.shortcut.lockHelp.off"_key);
    return control;
}

SettingsControl ShortcutRow::wholeApp(const Spec& spec, bool isOn) const {
    SettingsStore& store = context_.store();
    Uuid id = *spec.bindingID;
    SettingsControl control =
        controls::toggle(context_.guard, spec.id + ".wholeApp", "", isOn, [&store, id](bool on) {
            // The store only flips; a toggle set to what it already shows changes nothing.
            auto binding = store.binding(id);
            if (binding && binding->wholeApp != on) {
                store.toggleWholeApp(id);
            }
        });
    control.symbol = "macwindow.on.rectangle";
    control.help = context_.text(isOn ? "settings.shortcut.wholeAppHelp.on"_key
                                      : "settings.shortcut.wholeAppHelp.off"_key);
    return control;
}

}  // namespace nimbrel
