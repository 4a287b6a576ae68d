#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/AppPresenceSource.h"
#include "platform/Localizer.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "settings/SettingsStore.h"

namespace nimbrel {

// An open window of another application that the settings window offers to designate.
struct DesignatableWindow {
    std::string label;
    bool designated = false;
    std::function<void()> designate;
};

// The windows open now; without the accessibility permission there are none to list.
struct OpenWindows {
    bool permitted = false;
    std::vector<DesignatableWindow> windows;
};

// What the About tab shows of the program and its updates. An empty closure is a feature that is
// not configured: without `checkNow` the tab offers no update controls at all.
struct AboutServices {
    std::function<std::string()> versionText;
    std::function<bool()> automaticallyChecks;
    std::function<void(bool)> setAutomaticallyChecks;
    std::function<void()> checkNow;
    std::function<bool()> canCheckForUpdates;

    bool updatesConfigured() const {
        return checkNow && canCheckForUpdates && canCheckForUpdates();
    }
};

// Everything the settings window reads or drives besides the store's own operations.
struct SettingsViewServices {
    SettingsStore& store;
    const Localizer& strings;
    Workspace& workspace;
    AppPresenceSource& appPresence;
    Screens& screens;
    std::function<OpenWindows()> openWindows;
    AboutServices about;
};

}  // namespace nimbrel
