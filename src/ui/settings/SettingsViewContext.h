#pragma once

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
};

}  // namespace nimbrel
