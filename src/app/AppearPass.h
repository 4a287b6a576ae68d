#pragma once

#include <optional>

#include "app/BindingLookup.h"
#include "engine/WindowMinimizer.h"
#include "overlays/AppearTracker.h"
#include "platform/Accessibility.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainLoop.h"
#include "platform/Workspace.h"
#include "settings/SettingsStore.h"

namespace nimbrel {

// Hides a bound window as soon as its application shows up, with the hide-when-appears setting
// on. The tracker decides what newly appeared; this pass finds the windows, hides them, and checks
// again every 0.3 s while an appearance is still expected.
class AppearPass {
  public:
    static constexpr double kRepeatSeconds = 0.3;

    struct Services {
        SettingsStore& store;
        WindowMinimizer& minimizer;
        BindingLookup& lookup;
        Accessibility& accessibility;
        Workspace& workspace;
        MainLoop& loop;
    };

    explicit AppearPass(Services services) : services_(services) {}
    AppearPass(const AppearPass&) = delete;
    AppearPass& operator=(const AppearPass&) = delete;

    void run();
    // At launch: after an update relaunch, what is running now was there before and counts as
    // dealt with. From then on the setting's changes are followed.
    void start(bool primed);
    // The setting may have changed: switched on or off, the tracker starts over, and what is
    // running at that moment counts as dealt with.
    void applySetting();
    // The user revealed the window: the appearance it belongs to is dealt with.
    void noteRevealed(const WindowRef& window);

    bool isRepeating() const { return timer_.isArmed(); }

  private:
    AppearTracker::Processes current();
    AppearTracker::Processes present();
    void prime() { tracker_.reset(current()); }

    Services services_;
    AppearTracker tracker_;
    Timer timer_;
    std::optional<bool> appearOn_;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
