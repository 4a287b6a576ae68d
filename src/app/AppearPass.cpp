/*
 * Hides the windows of bindings whose application process has newly appeared. current lists, for
 * each binding, the running processes of matching applications; present lists the processes whose
 * windows the engine finds. The tracker compares both with the time and picks (binding, process)
 * pairs to hide. run does one pass and keeps a timer while the tracker has pending work; start and
 * applySetting decide when the tracker is primed or reset, and noteRevealed marks a revealed
 * window's bindings as handled for its process.
 */
#include "app/AppearPass.h"

namespace nimbrel {

AppearTracker::Processes AppearPass::current() {
    Workspace& workspace = services_.workspace;
    Pid own = workspace.ownProcessID();
    std::vector<std::pair<Pid, LiveApp>> running;
    for (AppRef app : workspace.runningApplications()) {
        Pid pid = workspace.processID(app);
        // The program's own process and terminated applications are left out.
        if (pid != own && !workspace.isTerminated(app)) {
            running.push_back({pid, services_.lookup.liveApp(app)});
        }
    }
    AppearTracker::Processes processes;
    for (const auto& binding : services_.store.bindings().get()) {
        // Every binding is listed, with no process while none of its applications runs: a
        // binding the tracker knows must not look new when its application starts again.
        std::set<Pid>& pids = processes[binding.id];
        for (const auto& [pid, app] : running) {
            if (binding.matchesApp(app)) {
                pids.insert(pid);
            }
        }
    }
    return processes;
}

AppearTracker::Processes AppearPass::present() {
    AppearTracker::Processes processes;
    // A copy: finding a binding's window may store its new number, which replaces the list.
    const std::vector<WindowBinding> bindings = services_.store.bindings().get();
    for (const auto& binding : bindings) {
        for (const auto& window : services_.minimizer.windows(binding)) {
            processes[binding.id].insert(services_.workspace.processID(window.app));
        }
    }
    return processes;
}

void AppearPass::run() {
    SettingsStore& store = services_.store;
    // With the setting off or without trust, the pass does nothing and stops its timer.
    if (!store.hideWhenAppears().get() || !services_.accessibility.isProcessTrusted()) {
        timer_.invalidate();
        return;
    }
    TimePoint now = services_.loop.now();
    std::set<AppearTracker::Key> toHide = tracker_.update(current(), present(), now);
    HideStyle style = store.useCover().get() ? HideStyle::cover : HideStyle::outOfSight;
    const std::vector<WindowBinding> bindings = store.bindings().get();
    for (const auto& binding : bindings) {
        Guard guard = binding.locked ? Guard::locked : Guard::unlocked;
        for (const auto& window : services_.minimizer.windows(binding)) {
            // A window is hidden only when its binding paired with its own process is in the set,
            // so windows of other processes of the same application stay.
            if (toHide.count({binding.id, services_.workspace.processID(window.app)}) != 0) {
                services_.minimizer.hide(window, guard, style);
            }
        }
    }
    // The timer is made only when none is armed, so repeated runs while work is pending never
    // stack timers.
    if (!tracker_.isPending(now)) {
        timer_.invalidate();
    } else if (!timer_.isArmed()) {
        timer_ = Timer(services_.loop, kRepeatSeconds, true, guard_.wrap([this] { run(); }));
    }
}

void AppearPass::start(bool primed) {
    if (primed) {
        prime();
    }
    // appearOn_ stays empty until start runs, and applySetting relies on that.
    appearOn_ = services_.store.hideWhenAppears().get();
}

void AppearPass::applySetting() {
    // Before the launch has set it, the launch decides how the tracker starts.
    if (!appearOn_) {
        return;
    }
    bool on = services_.store.hideWhenAppears().get();
    // Flipping the setting discards the tracker's history, and turning it on primes the new
    // tracker.
    if (on != *appearOn_) {
        tracker_ = AppearTracker();
        if (on) {
            prime();
        }
    }
    appearOn_ = on;
}

void AppearPass::noteRevealed(const WindowRef& window) {
    Workspace& workspace = services_.workspace;
    std::set<Uuid> bindings;
    // The window's own binding, if the engine knows one, and every whole-app binding matching its
    // application are marked done for the window's process.
    if (auto id = services_.minimizer.bindingID(window.element)) {
        bindings.insert(*id);
    }
    LiveApp app = services_.lookup.liveApp(window.app);
    for (const auto& binding : services_.store.bindings().get()) {
        if (binding.wholeApp && binding.matchesApp(app)) {
            bindings.insert(binding.id);
        }
    }
    tracker_.markDone(bindings, workspace.processID(window.app));
}

}  // namespace nimbrel
