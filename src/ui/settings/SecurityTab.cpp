/*
 * Builds the security tab from two sections: the password controls, then a note on lock behaviour
 * with a quit button. The password row depends on two store flags read at build time, "has a
 * password" and "password missing". Those flags decide the state label, whether the main button
 * creates or changes, and whether a clear button appears. The password operations are handed to
 * the store with a completion that ignores its result.
 */
#include "ui/settings/SecurityTab.h"

#include "ui/settings/SettingsControls.h"

namespace nimbrel {

SettingsTab SecurityTab::build() const {
    SettingsTab tab = context_.tab("security", "settings.tab.security"_key, "lock.shield");
    // The sections appear in this order: password first, then lock behaviour.
    tab.sections = {passwordSection(), lockBehaviorSection()};
    return tab;
}

SettingsSection SecurityTab::passwordSection() const {
    SettingsStore& store = context_.store();
    const LifetimeGuard& guard = context_.guard;
    bool isSet = store.hasAppPassword().get();
    bool isMissing = store.appPasswordMissing().get();
    SettingsSection section = context_.section("password", "settings.section.password"_key,
                                               "settings.password.footer"_key);
    // The row starts with no controls and fills in this order: state label, create-or-change
    // button, clear button.
    SettingsRow row = controls::row("password", "", "", {});
    // When both flags are true, the label reports the password as set, because `isSet` is tested
    // first.
    if (isSet || isMissing) {
        row.controls.push_back(controls::label(
            "password.state",
            context_.text(isSet ? "settings.password.set"_key : "settings.password.missing"_key)));
    }
    // Both flows ask the gate themselves: setting or changing inside the dialog's flow, clearing
    // before anything is removed.
    row.controls.push_back(controls::button(
        guard, isSet ? "password.change" : "password.create",
        context_.text(isSet ? "settings.password.change"_key : "settings.password.create"_key),
        [&store] { store.setOrChangePassword([](bool) {}); }));
    // With no password there is nothing to clear, so there is no button that could ask.
    if (isSet || isMissing) {
        // This button exists in both the set and the missing state, so a missing password can
        // still be cleared.
        row.controls.push_back(controls::button(guard, "password.clear",
                                                context_.text("settings.password.clear"_key),
                                                [&store] { store.clearPassword([](bool) {}); }));
    }
    section.rows.push_back(std::move(row));
    return section;
}

SettingsSection SecurityTab::lockBehaviorSection() const {
    SettingsSection section = context_.section("lockBehavior", "settings.section.lockBehavior"_key);
    // The quit control is built by hand with no `onPress` and no guard. What it does is given only
    // by its role.
    SettingsControl quit;
    quit.kind = SettingsControl::Kind::button;
    quit.role = SettingsControl::Role::quitApplication;
    quit.id = "quit";
    quit.title = context_.text("settings.quitButton"_key);
    section.rows.push_back(controls::row(
        "lockBehavior", "", "",
        {controls::label("lockBehavior.body", context_.text("settings.lockBehavior.body"_key)),
         std::move(quit)}));
    return section;
}

}  // namespace nimbrel
