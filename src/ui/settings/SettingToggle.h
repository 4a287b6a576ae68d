#pragma once

#include <string>

#include "settings/PublishedSettings.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/SettingsViewContext.h"

namespace nimbrel {

// A switch of one setting, set through the store's setter so that the change is saved and
// announced. A row of its own: its title, an optional caption, and the switch named `id`.
template <typename Rule, SettingChange Change>
SettingsRow settingToggleRow(const SettingsViewContext& context,
                             const SettingKey<bool, Rule, Change>& key,
                             const Published<bool>& value, const std::string& id, StringKey title,
                             const std::string& caption, const std::string& symbol) {
    SettingsStore& store = context.store();
    SettingsControl toggle = controls::toggle(context.guard, id, context.text(title), value.get(),
                                              [&store, key](bool on) { store.set(key, on); });
    toggle.symbol = symbol;
    return controls::row(id, context.text(title), caption, {std::move(toggle)});
}

}  // namespace nimbrel
