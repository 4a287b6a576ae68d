/*
 * Assembles the "hidden" tab from six sections in a fixed order: the shortcuts section, behavior,
 * appear, then the border, cover and saved-covers sections from CoverSections. Behavior and appear
 * are built here. Each of their rows starts from the store's current value and writes changes
 * back, the slider through store.set and the toggles through settingToggleRow with a setting key.
 */
#include "ui/settings/ShortcutsTab.h"

#include "ui/settings/CoverSections.h"
#include "ui/settings/SettingToggle.h"
#include "ui/settings/ShortcutsSection.h"

namespace nimbrel {

SettingsTab ShortcutsTab::build() const {
    SettingsTab tab =
        context_.tab("hidden", "settings.tab.hidden"_key, "rectangle.on.rectangle.slash");
    tab.sections.push_back(ShortcutsSection(context_).build());
    tab.sections.push_back(behaviorSection());
    tab.sections.push_back(appearSection());
    // One CoverSections serves all three of its sections.
    CoverSections covers(context_);
    tab.sections.push_back(covers.borderSection());
    tab.sections.push_back(covers.coverSection());
    tab.sections.push_back(covers.savedCoversSection());
    return tab;
}

SettingsSection ShortcutsTab::behaviorSection() const {
    SettingsStore& store = context_.store();
    SettingsSection section = context_.section("behavior", "settings.section.behavior"_key,
                                               "settings.behavior.footer"_key);
    // The slider runs from rule::HoldSeconds::kMinimum to kMaximum in steps of 0.25 seconds. Its
    // callback holds the store by reference, so the store must outlive the control.
    SettingsControl hold = controls::slider(
        context_.guard, "holdDuration", context_.text("settings.holdDuration.label"_key),
        store.holdDuration().get(), rule::HoldSeconds::kMinimum, rule::HoldSeconds::kMaximum, 0.25,
        [&store](double seconds) { store.set(setting::holdDuration, seconds); });
    hold.unit = context_.text("common.secondsSuffix"_key);
    // The row gets a copy of hold made from the initializer list, so the unit must be set before
    // this line to reach the row.
    section.rows.push_back(controls::row("holdDuration", hold.title, "", {hold}));
    // Each toggle row is given its setting key, current value, row id, title key, caption text and
    // symbol name, in that order.
    section.rows.push_back(settingToggleRow(
        context_, setting::useCover, store.useCover(), "useCover", "settings.toggle.useCover"_key,
        context_.text("settings.caption.useCover"_key), "rectangle.fill"));
    section.rows.push_back(settingToggleRow(context_, setting::instantHide, store.instantHide(),
                                            "instantHide", "settings.toggle.instantHide"_key,
                                            context_.text("settings.caption.instantHide"_key),
                                            "bolt.fill"));
    section.rows.push_back(settingToggleRow(context_, setting::showBorders, store.showBorders(),
                                            "showBorders", "settings.toggle.showBorders"_key,
                                            context_.text("settings.caption.showBorders"_key),
                                            "square.dashed"));
    section.rows.push_back(settingToggleRow(
        context_, setting::hideMenuBarIcon, store.hideMenuBarIcon(), "hideMenuBarIcon",
        "settings.toggle.hideMenuBarIcon"_key,
        context_.text("settings.caption.hideMenuBarIcon"_key), "menubar.rectangle"));
    section.rows.push_back(settingToggleRow(context_, setting::showDockIcon, store.showDockIcon(),
                                            "showDockIcon", "settings.toggle.showDockIcon"_key,
                                            context_.text("settings.caption.showDockIcon"_key),
                                            "dock.rectangle"));
    return section;
}

SettingsSection ShortcutsTab::appearSection() const {
    SettingsStore& store = context_.store();
    // Has no title (std::nullopt), only a footer, so its two toggles read as a continuation of the
    // behavior section.
    SettingsSection section =
        context_.section("appear", std::nullopt, "settings.hidden.footer"_key);
    section.rows.push_back(
        settingToggleRow(context_, setting::hideWhenAppears, store.hideWhenAppears(),
                         "hideWhenAppears", "settings.toggle.hideWhenAppears"_key,
                         context_.text("settings.caption.hideWhenAppears"_key), "eye.slash"));
    section.rows.push_back(
        settingToggleRow(context_, setting::askToRemoveMissing, store.askToRemoveMissing(),
                         "askToRemoveMissing", "settings.toggle.askMissing"_key,
                         context_.text("settings.caption.askMissing"_key), "questionmark.square"));
    return section;
}

}  // namespace nimbrel
