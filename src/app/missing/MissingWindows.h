#pragma once

#include <functional>
#include <set>

#include "app/BindingLookup.h"
#include "app/missing/MissingWindowPrompt.h"
#include "app/missing/MissingWindowTracker.h"
#include "engine/WindowMinimizer.h"
#include "platform/Accessibility.h"
#include "platform/EventSource.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainLoop.h"
#include "settings/SettingsStore.h"

namespace nimbrel {

// Bindings whose window is gone while their application keeps running: noticed quietly on every
// tick, and asked about once they have been gone ten minutes, at a moment when the question
// interrupts nothing (the user is there, not typing, not sharing the screen, not authenticating).
class MissingWindows {
  public:
    struct Services {
        SettingsStore& store;
        WindowMinimizer& minimizer;
        BindingLookup& lookup;
        Accessibility& accessibility;
        Workspace& workspace;
        EventSource& eventSource;
        MainLoop& loop;
        const Localizer& strings;
        std::function<bool()> isScreenSharing;
    };

    MissingWindows(Services services, MissingWindowPrompt::Services prompt)
        : services_(std::move(services)), prompt_(std::move(prompt)) {}
    MissingWindows(const MissingWindows&) = delete;
    MissingWindows& operator=(const MissingWindows&) = delete;

    // Run by every tick.
    void checkMissingWindows();

    const MissingWindowTracker& tracker() const { return tracker_; }
    const MissingWindowPrompt& prompt() const { return prompt_; }

  private:
    std::set<Uuid> missingBindings();
    bool isCalmMoment();
    void answered(MissingWindowPrompt::Choice choice, const std::set<Uuid>& ids);

    Services services_;
    MissingWindowTracker tracker_;
    MissingWindowPrompt prompt_;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
