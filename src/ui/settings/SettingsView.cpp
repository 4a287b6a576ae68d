/*
 * Holds the settings window's state between builds and turns it into a fresh model on request.
 * `appear` records which bindings' applications are missing, `build` hands that set and the guard
 * to each tab through a context, and `observe` subscribes to the store so a callback runs on later
 * changes. The subscriptions are kept in a member, and they last as long as the view does.
 */
#include "ui/settings/SettingsView.h"

#include <memory>

#include "settings/AppPresence.h"
#include "ui/settings/AboutTab.h"
#include "ui/settings/AutoHideTab.h"
#include "ui/settings/SecurityTab.h"
#include "ui/settings/ShortcutsTab.h"

namespace nimbrel {

SettingsView::SettingsView(SettingsViewServices services) : services_(std::move(services)) {}

SettingsView::~SettingsView() = default;

void SettingsView::appear() {
    // The set is cleared first, so a binding whose application has come back loses its mark.
    notInstalled_.clear();
    for (const auto& binding : services_.store.bindings().get()) {
        if (AppPresence::isMissing(binding.bundleID, services_.workspace, services_.appPresence)) {
            notInstalled_.insert(binding.id);
        }
    }
}

SettingsModel SettingsView::build() const {
    // The context only refers to members, and it is used only while the tabs are being built.
    SettingsViewContext context{services_, guard_, notInstalled_};
    SettingsModel model;
    model.tabs = {ShortcutsTab(context).build(), AutoHideTab(context).build(),
                  SecurityTab(context).build(), AboutTab(context).build()};
    return model;
}

void SettingsView::observe(std::function<void()> changed) {
    // A subscription reports the current value at once; only later changes are news.
    auto ready = std::make_shared<bool>(false);
    // The value passed in is ignored; `changed` is told only that something changed.
    auto notify = [ready, changed = std::move(changed)](const auto&) {
        if (*ready) {
            changed();
        }
    };
    SettingsStore& store = services_.store;
#define NIMBREL_OBSERVE_SETTING(Type, name, fallback, change, Rule) \
    subscriptions_.push_back(store.name().subscribe(notify));
    // The macro adds one subscription for each setting in the settings list, before the few
    // non-setting properties below.
    NIMBREL_SETTINGS(NIMBREL_OBSERVE_SETTING)
#undef NIMBREL_OBSERVE_SETTING
    subscriptions_.push_back(store.recording().subscribe(notify));
    subscriptions_.push_back(store.unavailable().subscribe(notify));
    subscriptions_.push_back(store.notice().subscribe(notify));
    subscriptions_.push_back(store.hasAppPassword().subscribe(notify));
    subscriptions_.push_back(store.appPasswordMissing().subscribe(notify));
    *ready = true;
}

}  // namespace nimbrel
