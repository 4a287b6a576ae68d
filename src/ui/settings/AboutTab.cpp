/*
 * Builds the About tab from the about services held in the view context. A version row is always
 * present. An update section is added only when updates are configured; its toggle and button hand
 * each action on to the about services. The toggle's initial state and the version text are read
 * once, when the tab is built.
 */
#include "ui/settings/AboutTab.h"

#include "ui/settings/SettingsControls.h"

namespace nimbrel {

SettingsTab AboutTab::build() const {
    const AboutServices& about = context_.services.about;
    const LifetimeGuard& guard = context_.guard;
    SettingsTab tab = context_.tab("about", "settings.tab.about"_key, "info.circle");

    SettingsSection version;
    version.id = "about";
    // When no version text function is given, the label is formatted with an empty string.
    std::string versionText = about.versionText ? about.versionText() : std::string();
    version.rows.push_back(controls::row(
        "about.version", "", "",
        {controls::label("about.version",
                         context_.text("settings.about.version"_key, {versionText}))}));
    tab.sections.push_back(std::move(version));

    // Without an update feed there is nothing to check, so the section is not offered at all.
    if (!about.updatesConfigured()) {
        return tab;
    }
    SettingsSection update;
    update.id = "update";
    update.title = context_.text("settings.section.update"_key);
    // A missing getter reads as automatic checks turned off.
    bool automatic = about.automaticallyChecks && about.automaticallyChecks();
    // The callbacks are copied out of `about` so each control holds its own function objects
    // rather than reaching back into the services later.
    auto setAutomatic = about.setAutomaticallyChecks;
    auto checkNow = about.checkNow;
    // With no setter, flipping the toggle does nothing beyond the control's own state.
    SettingsControl toggle =
        controls::toggle(guard, "update.auto", context_.text("settings.update.auto"_key), automatic,
                         [setAutomatic](bool on) {
                             if (setAutomatic) {
                                 setAutomatic(on);
                             }
                         });
    update.rows.push_back(controls::row(
        "update", "", context_.text("settings.update.caption"_key),
        {toggle, controls::button(guard, "update.check", context_.text("settings.update.check"_key),
                                  [checkNow] { checkNow(); })}));
    tab.sections.push_back(std::move(update));
    return tab;
}

}  // namespace nimbrel
