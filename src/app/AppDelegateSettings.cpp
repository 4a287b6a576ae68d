/*
 * Serves the settings window. settingsViewServices gives the view the store, the list of open
 * windows with a designate action for each, and the about section's version and update controls.
 * openSettings makes the view and the window on its first call and then refreshes and shows them
 * on every call.
 */
#include "app/AppDelegate.h"

#include <string>

#include "app/ProgramVersion.h"

namespace nimbrel {

SettingsViewServices AppDelegate::settingsViewServices() {
    SettingsViewServices services{*store_,
                                  platform_.strings,
                                  platform_.workspace,
                                  platform_.appPresence,
                                  platform_.screens,
                                  nullptr,
                                  {}};
    services.openWindows = guard_.wrap([this] {
        OpenWindows open;
        // Without trust the list comes back empty and marked not permitted.
        open.permitted = platform_.accessibility.isProcessTrusted();
        if (!open.permitted) {
            return open;
        }
        WindowAccess& access = minimizer_->access();
        for (const auto& window : access.allWindows()) {
            // Each entry carries the window's label, whether a binding already designates it, and
            // a guarded action bound to that window.
            open.windows.push_back(
                {access.label(window), bindingLookup_->designatingBinding(window).has_value(),
                 guard_.wrap([this, window] { designateFromSettings(window); })});
        }
        return open;
    });
    // Needs no guard because it captures nothing from the delegate.
    services.about.versionText = [] { return std::string(programVersion()); };
    services.about.canCheckForUpdates =
        guard_.wrap([this] { return updater_->canCheckForUpdates(); });
    services.about.checkNow = guard_.wrap([this] { updater_->checkForUpdates(); });
    services.about.automaticallyChecks =
        guard_.wrap([this] { return updater_->automaticallyChecksForUpdates(); });
    services.about.setAutomaticallyChecks =
        guard_.wrap([this](bool checks) { updater_->setAutomaticallyChecksForUpdates(checks); });
    return services;
}

void AppDelegate::designateFromSettings(const WindowRef& window) {
    if (!bindingLookup_->designatingBinding(window)) {
        shortcuts_->toggleDesignation(window, false);
    }
}

void AppDelegate::openSettings() {
    if (!settingsWindow_) {
        // The view is made before the window, whose builder calls into it; a change the view
        // reports reloads the window.
        settingsView_ = std::make_unique<SettingsView>(settingsViewServices());
        settingsWindow_ = platform_.settingsWindows.makeWindow(
            platform_.strings.text("window.settings.title"_key),
            guard_.wrap([this] { return settingsView_->build(); }),
            // A recording must not outlive the window that shows it: the hot keys stay off
            // while one lasts.
            guard_.wrap([this] { store_->stopRecording(); }));
        settingsView_->observe(guard_.wrap([this] { settingsWindow_->reload(); }));
    }
    // Even when the window is already open, each call refreshes the view and the window content
    // before showing them.
    settingsView_->appear();
    settingsWindow_->reload();
    platform_.application.activateIgnoringOtherApps();
    // The window moves only when the placement gives a frame for the chosen screen; otherwise it
    // keeps its position.
    if (auto placed = ownWindowPlacement_.placed(settingsWindow_->frame())) {
        settingsWindow_->setFrameOrigin(placed->origin());
    }
    settingsWindow_->makeKeyAndOrderFront();
}

}  // namespace nimbrel
