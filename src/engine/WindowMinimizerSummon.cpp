// Acting on summons: keeping the focus out of a locked window out of sight, and asking to unlock
// a locked window that was brought forward. Telling requests from happenings is Summons' part.

#include <algorithm>

#include "engine/WindowMinimizer.h"

namespace nimbrel {

void WindowMinimizer::guardActivation(AppRef app) {
    Workspace& workspace = services_.workspace;
    Pid pid = workspace.processID(app);
    // A covered window stays where it is, under its cover, whatever its application does: the
    // guard is for the locked windows out of sight.
    auto ofApp = [&](const Lock& lock) {
        return workspace.processID(lock.app) == pid && !cover_->hasCover(lock.element);
    };
    if (std::none_of(hidden_.locks().begin(), hidden_.locks().end(), ofApp)) {
        return;
    }
    prune();
    std::vector<Lock> locks;
    std::copy_if(hidden_.locks().begin(), hidden_.locks().end(), std::back_inserter(locks), ofApp);
    if (locks.empty()) {
        return;
    }
    // Whatever the activation brought along goes again before anything else is decided. Where a
    // locked window may show meanwhile (it is in sight, or the activation is about to show its
    // hidden application) the flash guard covers its place until it is safely away.
    bool appHidden = workspace.isHidden(app);
    std::vector<Screen> screens = services_.screens.screens();
    std::vector<Rect> places;
    for (const auto& lock : locks) {
        if (access_.isMinimized(lock.element).value_or(false)) {
            continue;
        }
        auto position = access_.position(lock.element);
        auto size = access_.size(lock.element);
        if (position && size && (appHidden || access_.isOnScreen(lock.element))) {
            if (auto place = FlashGuard::guardRect(Rect(*position, *size), screens)) {
                places.push_back(*place);
            }
        }
        parkAgain(lock.element);
    }
    if (!places.empty()) {
        flashGuard_->show(places);
    }
    if (hasVisibleUnlockedWindow(app)) {
        // The application has windows the user may see: the activation is for those, and the
        // focus handling keeps it out of the locked ones.
        return;
    }
    if (!summons_.hasFreshInput(InputKind::clicksAndKeys)) {
        // Nobody asked for it: the system handed it the focus, typically after another hide.
        workspace.hide(app);
        return;
    }
    const Lock& first = locks.front();
    summonLocked(WindowRef{first.element, first.app, access_.title(first.element)},
                 AttemptLog::quiet);
}

bool WindowMinimizer::guardLockedFocus(ElementRef application) {
    auto focused = access_.focusedWindowElement(application);
    auto window = focused ? lockedOutOfSight(*focused) : std::nullopt;
    if (!window) {
        return false;
    }
    // What the user types must never go into a window they cannot see, whether or not they
    // asked for it: the focus leaves first, and the prompt brings the window back if they agree.
    moveFocusAway(*window);
    if (summons_.hasFreshInput(InputKind::clicksAndKeys)) {
        summonLocked(*window, AttemptLog::quiet);
    }
    return true;
}

void WindowMinimizer::summonLocked(const WindowRef& window, AttemptLog log) {
    Workspace& workspace = services_.workspace;
    if (summons_.mayAsk(workspace.processID(window.app))) {
        askToUnlock(window);
        return;
    }
    // Brought forward again without anyone asking, right after a refusal: keep it out of sight.
    hideIfNothingUnlockedInSight(window.app);
    if (log == AttemptLog::record) {
        recordAttempts({window}, AttemptReason::blockedWithoutAuth);
    }
}

void WindowMinimizer::askToUnlock(const WindowRef& window) {
    if (isAuthenticating_) {
        // A prompt is open already; its answer decides, and refusing this second request is no
        // decline by the user.
        return;
    }
    Pid pid = services_.workspace.processID(window.app);
    reveal({window}, RevealAuth::always, RevealPlace::onChosenScreen,
           guard_.wrap([this, pid](bool success) {
               if (!success) {
                   summons_.noteDeclined(pid);
               }
           }));
}

bool WindowMinimizer::hasVisibleUnlockedWindow(AppRef app) {
    for (ElementRef candidate : access_.standardWindows(access_.applicationElement(app))) {
        if (cover_->hasCover(candidate) || isLocked(candidate)) {
            continue;
        }
        if (!access_.isMinimized(candidate).value_or(false) && access_.isOnScreen(candidate)) {
            return true;
        }
    }
    return false;
}

void WindowMinimizer::hideIfNothingUnlockedInSight(AppRef app) {
    Workspace& workspace = services_.workspace;
    if (!workspace.isTerminated(app) && !workspace.isHidden(app) &&
        !hasVisibleUnlockedWindow(app)) {
        workspace.hide(app);
    }
}

void WindowMinimizer::keepGuardedHidden(const std::vector<WindowRef>& guarded,
                                        const std::vector<AppRef>& lockedApps) {
    for (const auto& window : guarded) {
        ElementRef element = window.element;
        if (cover_->hasCover(element) || access_.isMinimized(element).value_or(false) ||
            !access_.isOnScreen(element)) {
            continue;
        }
        if (isLocked(element)) {
            parkAgain(element);
        } else {
            // Asked for together with locked ones, it waits for the same answer.
            hide(window, Guard::unlocked, HideStyle::outOfSight);
        }
    }
    for (AppRef app : lockedApps) {
        hideIfNothingUnlockedInSight(app);
    }
}

void WindowMinimizer::recordAttempts(const std::vector<WindowRef>& windows, AttemptReason reason) {
    // The attempts log takes its entries from here.
    if (callbacks_.onAttempt) {
        callbacks_.onAttempt(windows, reason);
    }
}

}  // namespace nimbrel
