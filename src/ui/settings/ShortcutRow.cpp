/*
 * Builds one shortcut row from a `Content` record. The keys control comes first, then a lock
 * switch if the target is lockable. Next, for a binding, come a whole-app mark, a whole-app switch
 * and a remove button. Last is a not-installed mark if the application is missing. Each control
 * reads the store at build time, and its action calls a store operation through the context's
 * guard, passing the target or binding id rather than the content.
 */
#include "ui/settings/ShortcutRow.h"

#include "ui/settings/SettingsControls.h"

namespace nimbrel {

SettingsRow ShortcutRow::build(const Content& content) const {
    SettingsStore& store = context_.store();
    SettingsRow row = controls::row(content.id, content.title, content.subtitle, {keys(content)});
    if (content.lockable) {
        row.controls.push_back(lock(content));
    }
    if (content.bindingID) {
        // A binding the store no longer finds counts as not whole-app, and its row still gets the
        // switch and the remove button.
        auto binding = store.binding(*content.bindingID);
        bool isWholeApp = binding && binding->wholeApp;
        if (isWholeApp) {
            row.controls.push_back(controls::caption(content.id + ".wholeAppMark",
                                                     context_.text("settings.wholeApp"_key)));
        }
        row.controls.push_back(wholeApp(content, isWholeApp));
        Uuid id = *content.bindingID;
        // The remove is requested by the binding's id, and the completion ignores whether it went
        // through.
        SettingsControl remove =
            controls::removeButton(context_.guard, content.id + ".remove",
                                   [&store, id] { store.requestRemoveBinding(id, [](bool) {}); });
        remove.help = context_.text("settings.shortcut.removeHelp"_key);
        row.controls.push_back(std::move(remove));
    }
    if (content.notInstalled) {
        SettingsControl mark = controls::caption(content.id + ".notInstalled",
                                                 context_.text("settings.notInstalled"_key));
        mark.help = context_.text("settings.notInstalled.help"_key);
        row.controls.push_back(std::move(mark));
    }
    return row;
}

SettingsControl ShortcutRow::keys(const Content& content) const {
    SettingsStore& store = context_.store();
    ShortcutTarget target = content.target;
    SettingsControl control;
    control.kind = SettingsControl::Kind::shortcut;
    control.id = content.id + ".keys";
    control.title = content.title;
    const auto& recording = store.recording().get();
    // True only when a recording is in progress and it is for this target.
    control.recording = recording && *recording == target;
    // The warning is on when the target is in the store's set of unavailable shortcuts.
    control.warning = store.unavailable().get().count(target) != 0;
    if (control.warning) {
        control.help = context_.text("settings.shortcut.conflictHelp"_key);
    }
    // While recording, the prompt replaces the combination. With no recording and no combination,
    // the text stays empty.
    if (control.recording) {
        control.text = context_.text("settings.shortcut.pressKey"_key);
    } else if (auto combo = store.combo(target)) {
        control.text = store.displayText(*combo);
    }
    // Pressing starts recording for this target; the row shows the prompt once it is built again.
    control.onPress = context_.guard.wrap([&store, target] { store.startRecording(target); });
    return control;
}

SettingsControl ShortcutRow::lock(const Content& content) const {
    SettingsStore& store = context_.store();
    ShortcutTarget target = content.target;
    // The state is read once, and it picks both the switch position and which help text is shown.
    bool locked = store.isLocked(target);
    // The store asks the gate before a lock comes off, and asks nothing when nothing would change.
    SettingsControl control =
        controls::toggle(context_.guard, content.id + ".lock", "", locked,
                         [&store, target](bool on) { store.requestSetLocked(on, target); });
    control.symbol = "lock.fill";
    control.help = context_.text(locked ? "settings.shortcut.lockHelp.on"_key
                                        : "settings.shortcut.lockHelp.off"_key);
    return control;
}

SettingsControl ShortcutRow::wholeApp(const Content& content, bool isOn) const {
    SettingsStore& store = context_.store();
    // The caller only reaches this when `bindingID` is set, so dereferencing it here is fine.
    Uuid id = *content.bindingID;
    SettingsControl control =
        controls::toggle(context_.guard, content.id + ".wholeApp", "", isOn, [&store, id](bool on) {
            // The store only flips; a toggle set to what it already shows changes nothing.
            auto binding = store.binding(id);
            // The binding is looked up again when the switch is pressed, so the comparison uses
            // the store's state at that moment, not the state at build time.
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
