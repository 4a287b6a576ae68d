/*
 * Builds the auto-hide settings tab from the store's current values: presentation toggles, minute
 * pickers and the hot corner, the keyword field, and focus mode with its shortcut, lock toggle and
 * allowed apps. Values are read once at build time to mark the selected choices and fill the
 * field. Each control writes back through the store's `set`, its allowed-app methods or the
 * shortcut row, so the store's rules and saving apply to every change. The running-app list is the
 * exception: it is computed each time its chooser opens.
 */
#include "ui/settings/AutoHideTab.h"

#include "ui/settings/SettingToggle.h"
#include "ui/settings/ShortcutRow.h"

namespace nimbrel {
namespace {

// Zero is listed first and is shown as the localised "off" instead of a minute count.
constexpr long long kMinuteOptions[] = {0, 1, 3, 5, 10, 30};
constexpr HotCorner kHotCorners[] = {HotCorner::off,         HotCorner::topLeft,
                                     HotCorner::topRight,    HotCorner::bottomLeft,
                                     HotCorner::bottomRight, HotCorner::allCorners};

// Keywords are edited as one line, separated by commas.
std::vector<std::string> splitKeywords(const std::string& text) {
    // Pieces between commas are kept as typed, neither trimmed nor dropped when empty. For
    // example, "a, b," gives "a", " b" and "". The `<=` bound yields the final piece after a
    // trailing comma, and an empty text gives one empty word.
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        words.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return words;
}

// Joins with ", ", so splitting the joined text back gives every word after the first with a
// leading space.
std::string joinKeywords(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) {
        text += (text.empty() ? "" : ", ") + word;
    }
    return text;
}

}  // namespace

// The sections appear in this order on the tab.
SettingsTab AutoHideTab::build() const {
    SettingsTab tab = context_.tab("autoHide", "settings.tab.autoHide"_key, "wand.and.stars");
    tab.sections = {presentationSection(), idleCornerSection(), keywordsSection(),
                    focusModeSection()};
    return tab;
}

SettingsSection AutoHideTab::presentationSection() const {
    SettingsStore& store = context_.store();
    SettingsSection section = context_.section("presentation", "settings.section.presentation"_key,
                                               "settings.presentation.footer"_key);
    section.rows = {
        settingToggleRow(context_, setting::autoHideOnMonitorChange,
                         store.autoHideOnMonitorChange(), "autoHideOnMonitorChange",
                         "settings.toggle.autoHideMonitor"_key, "", "display.2"),
        settingToggleRow(context_, setting::autoHideOnScreenShare, store.autoHideOnScreenShare(),
                         "autoHideOnScreenShare", "settings.toggle.autoHideScreenShare"_key, "",
                         "rectangle.inset.filled.on.rectangle"),
        settingToggleRow(context_, setting::autoHideOnLock, store.autoHideOnLock(),
                         "autoHideOnLock", "settings.toggle.autoHideLock"_key, "", "lock.display"),
    };
    return section;
}

SettingsSection AutoHideTab::idleCornerSection() const {
    SettingsStore& store = context_.store();
    const LifetimeGuard& guard = context_.guard;
    SettingsSection section = context_.section("idleCorner", "settings.section.idleCorner"_key);
    // Each option's id is its minute count as text, and the option matching `current` is marked
    // selected. Choosing one stores it through `set`, so the setting's rule can refuse or correct
    // it. `store` is captured by reference and must outlive the controls.
    auto minutesPicker = [&](const char* id, StringKey title, StringKey option, long long current,
                             auto key) {
        std::vector<SettingsChoice> options;
        for (long long minutes : kMinuteOptions) {
            std::string text =
                minutes == 0 ? context_.text("common.off"_key) : context_.text(option, {minutes});
            options.push_back(
                controls::choice(guard, std::to_string(minutes), text, current == minutes,
                                 [&store, key, minutes] { store.set(key, minutes); }));
        }
        return controls::pickerRow(id, context_.text(title), "", std::move(options));
    };
    section.rows.push_back(minutesPicker("idleMinutes", "settings.picker.idle"_key,
                                         "settings.idle.option"_key, store.idleMinutes().get(),
                                         setting::idleMinutes));
    section.rows.push_back(minutesPicker("relockMinutes", "settings.picker.relock"_key,
                                         "settings.relock.option"_key, store.relockMinutes().get(),
                                         setting::relockMinutes));
    // Choice ids are the corner's integer value.
    std::vector<SettingsChoice> corners;
    for (HotCorner corner : kHotCorners) {
        corners.push_back(
            controls::choice(guard, std::to_string(static_cast<int>(corner)),
                             context_.text(displayKey(corner)), store.hotCorner().get() == corner,
                             [&store, corner] { store.set(setting::hotCorner, corner); }));
    }
    section.rows.push_back(controls::pickerRow(
        "hotCorner", context_.text("settings.picker.hotCorner"_key), "", std::move(corners)));
    return section;
}

SettingsSection AutoHideTab::keywordsSection() const {
    SettingsStore& store = context_.store();
    SettingsSection section = context_.section("keywords", "settings.section.keywords"_key,
                                               "settings.keywords.footer"_key);
    // Every edit replaces the whole keyword list with the split text.
    SettingsControl field = controls::textField(
        context_.guard, "keywords", "", joinKeywords(store.keywords().get()),
        [&store](const std::string& text) { store.set(setting::keywords, splitKeywords(text)); });
    field.placeholder = context_.text("settings.keywords.placeholder"_key);
    section.rows.push_back(controls::row("keywords", "", "", {field}));
    return section;
}

SettingsSection AutoHideTab::focusModeSection() const {
    SettingsStore& store = context_.store();
    const LifetimeGuard& guard = context_.guard;
    SettingsSection section = context_.section("focusMode", "settings.section.focusMode"_key,
                                               "settings.focusMode.footer"_key);
    // Focus mode's fixed shortcut is edited like any other shortcut, through the shared shortcut
    // row.
    section.rows.push_back(ShortcutRow(context_).build(
        {ShortcutTarget::fixed(ShortcutTarget::Kind::focusMode), "shortcut.focusMode",
         context_.text("settings.shortcut.focusMode.title"_key),
         context_.text("settings.shortcut.focusMode.subtitle"_key), false, std::nullopt, false}));
    section.rows.push_back(settingToggleRow(context_, setting::focusLock, store.focusLock(),
                                            "focusLock", "settings.toggle.focusLock"_key, "",
                                            "lock.fill"));
    // Row ids number the apps by position from one, so ids shift after a removal. The remove
    // action captures the app's id, not its index, so it still removes the right entry.
    const auto& apps = store.allowedApps().get();
    for (std::size_t i = 0; i < apps.size(); ++i) {
        std::string id = "allowedApp:" + std::to_string(i + 1);
        std::string appID = apps[i].id();
        section.rows.push_back(controls::row(
            id, apps[i].name, "", {controls::removeButton(guard, id + ".remove", [&store, appID] {
                store.removeAllowedApp(appID);
            })}));
    }
    // An empty list shows a caption instead of leaving the section without rows.
    if (apps.empty()) {
        section.rows.push_back(controls::captionRow(
            "focusMode.noApps", context_.text("settings.focusMode.noApps"_key)));
    }
    // Built when it opens: it keeps only what the view owns (see the designate list).
    const SettingsViewServices* services = &context_.services;
    // Choices are produced by the closure each time the chooser asks for them. It captures the
    // services by pointer and the guard by reference, not the store.
    SettingsControl choose = controls::chooser(
        guard, "focusMode.chooseApps", context_.text("settings.focusMode.chooseApps"_key),
        [services, &guard] { return runningAppChoices(*services, guard); });
    choose.symbol = "plus";
    section.rows.push_back(controls::row("focusMode.chooseApps", "", "", {choose}));
    return section;
}

// Lists running apps other than this process, skipping terminated ones and those whose activation
// policy is not regular. Apps already allowed come out selected. Picking one calls
// `addAllowedApp`, which ignores an id already present. Choice ids use the process id, so two
// instances of one app get separate choices.
std::vector<SettingsChoice> AutoHideTab::runningAppChoices(const SettingsViewServices& services,
                                                           const LifetimeGuard& guard) {
    SettingsStore& store = services.store;
    Workspace& workspace = services.workspace;
    std::vector<SettingsChoice> choices;
    for (AppRef app : workspace.runningApplications()) {
        if (workspace.processID(app) == workspace.ownProcessID() || workspace.isTerminated(app) ||
            workspace.activationPolicy(app) != ActivationPolicy::regular) {
            continue;
        }
        LiveApp live{workspace.bundleIdentifier(app), workspace.localizedName(app)};
        std::string title = live.localizedName.value_or(services.strings.text("common.app"_key));
        choices.push_back(controls::choice(guard, "app:" + std::to_string(workspace.processID(app)),
                                           title, store.isAllowed(live),
                                           [&store, live] { store.addAllowedApp(live); }));
    }
    return choices;
}

}  // namespace nimbrel
