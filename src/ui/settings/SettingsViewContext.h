#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/LifetimeGuard.h"
#include "platform/SettingsModel.h"
#include "settings/Uuid.h"
#include "ui/settings/SettingsViewServices.h"

namespace nimbrel {

// What every tab's builder works with: the services, the view's lifetime guard (every action of a
// control is made by it) and what the view found out when it appeared.
struct SettingsViewContext {
    const SettingsViewServices& services;
    const LifetimeGuard& guard;
    // Bindings whose application is no longer on this machine.
    const std::set<Uuid>& notInstalled;

    SettingsStore& store() const { return services.store; }
    const Localizer& strings() const { return services.strings; }
    std::string text(StringKey key, const std::vector<StringArg>& args = {}) const {
        return services.strings.text(key, args);
    }
    // An empty tab with its title and symbol.
    SettingsTab tab(std::string id, StringKey title, std::string symbol) const {
        return SettingsTab{std::move(id), text(title), std::move(symbol), {}};
    }
    // An empty section, with its heading and footer when it has them.
    SettingsSection section(std::string id, std::optional<StringKey> title,
                            std::optional<StringKey> footer = std::nullopt) const {
        SettingsSection made;
        made.id = std::move(id);
        made.title = title ? text(*title) : std::string();
        made.footer = footer ? text(*footer) : std::string();
        return made;
    }
};

}  // namespace nimbrel
