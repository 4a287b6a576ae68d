#include "app/missing/MissingWindows.h"

#include <algorithm>

namespace nimbrel {
namespace {
// The user must have been at the machine this recently for the question to find them.
constexpr double kActiveWithin = 60;
// A question must not catch keys meant for another window.
constexpr double kTypingPause = 3.0;
}  // namespace

std::set<Uuid> MissingWindows::missingBindings() {
    Workspace& workspace = services_.workspace;
    std::vector<LiveApp> running;
    for (AppRef app : workspace.runningApplications()) {
        if (!workspace.isTerminated(app)) {
            running.push_back(services_.lookup.liveApp(app));
        }
    }
    std::set<Uuid> missing;
    // A copy: finding a binding's window may store its new number, which replaces the list.
    const std::vector<WindowBinding> bindings = services_.store.bindings().get();
    for (const auto& binding : bindings) {
        if (binding.wholeApp || binding.keepWhenMissing) {
            continue;
        }
        bool appRuns = std::any_of(running.begin(), running.end(),
                                   [&](const LiveApp& app) { return binding.matchesApp(app); });
        if (appRuns && services_.minimizer.windows(binding).empty()) {
            missing.insert(binding.id);
        }
    }
    return missing;
}

bool MissingWindows::isCalmMoment() {
    EventSource& input = services_.eventSource;
    return !services_.minimizer.isAuthenticating() &&
           input.secondsSinceLastEvent(InputEventType::any) < kActiveWithin &&
           input.secondsSinceLastEvent(InputEventType::keyDown) >= kTypingPause &&
           !(services_.isScreenSharing && services_.isScreenSharing());
}

void MissingWindows::checkMissingWindows() {
    if (!services_.store.askToRemoveMissing().get() ||
        !services_.accessibility.isProcessTrusted()) {
        tracker_ = MissingWindowTracker();
        return;
    }
    // The times stand still while the question is open.
    if (prompt_.isShowing()) {
        return;
    }
    std::set<Uuid> overdue = tracker_.update(missingBindings(), services_.loop.now());
    if (overdue.empty() || !isCalmMoment()) {
        return;
    }
    std::vector<std::string> names;
    for (const auto& binding : services_.store.bindings().get()) {
        if (overdue.count(binding.id) != 0) {
            names.push_back(binding.label(services_.strings));
        }
    }
    prompt_.show(names, guard_.wrap([this, overdue](MissingWindowPrompt::Choice choice) {
        answered(choice, overdue);
    }));
}

void MissingWindows::answered(MissingWindowPrompt::Choice choice, const std::set<Uuid>& ids) {
    switch (choice) {
        case MissingWindowPrompt::Choice::remove: {
            // Only what is still missing now: a window may have come back while the user read.
            std::set<Uuid> stillMissing;
            std::set<Uuid> missing = missingBindings();
            std::set_intersection(ids.begin(), ids.end(), missing.begin(), missing.end(),
                                  std::inserter(stillMissing, stillMissing.begin()));
            if (!stillMissing.empty()) {
                services_.store.removeMissing(stillMissing, [](bool) {});
            }
            break;
        }
        case MissingWindowPrompt::Choice::keep:
            services_.store.keepMissing(ids);
            break;
        case MissingWindowPrompt::Choice::later:
            tracker_.postpone(ids, services_.loop.now());
            break;
    }
}

}  // namespace nimbrel
