// Focus mode: everything in sight outside the allowed applications goes, and only that comes back.
#include <algorithm>

#include "engine/WindowMinimizer.h"

namespace nimbrel {

void WindowMinimizer::startFocus(const AppFilter& isAllowed, Guard guard) {
    hidden_.startFocus(guard == Guard::locked);
    reapplyFocus(isAllowed);
}

void WindowMinimizer::reapplyFocus(const AppFilter& isAllowed) {
    if (!hidden_.focusActive()) {
        return;
    }
    Guard guard = hidden_.focusLocked().value_or(false) ? Guard::locked : Guard::unlocked;
    for (AppRef app : access_.candidateApplications()) {
        if (isAllowed(app)) {
            continue;
        }
        for (ElementRef element : access_.standardWindows(access_.applicationElement(app))) {
            WindowRef window{element, app, ""};
            // What is already out of sight was not hidden by focus mode, so it must not come back
            // when focus mode ends.
            if (isConcealed(window)) {
                continue;
            }
            window.title = access_.title(element);
            // A cover would leave the window where it is; focus mode clears the screen.
            if (hide(window, guard, HideStyle::outOfSight)) {
                hidden_.addFocusHidden(window);
            }
        }
    }
}

void WindowMinimizer::stopFocus(std::function<void(bool)> completion) {
    // A window the user brought back by other means stays where it is and asks for nothing.
    std::vector<WindowRef> concealed;
    for (const auto& window : hidden_.focusHidden()) {
        if (isConcealed(window)) {
            concealed.push_back(window);
        }
    }
    bool anyLocked = std::any_of(concealed.begin(), concealed.end(),
                                 [&](const WindowRef& w) { return isLocked(w.element); });
    // One prompt for all of them when any is locked.
    reveal(concealed, anyLocked ? RevealAuth::always : RevealAuth::asNeeded,
           RevealPlace::whereItWas,
           guard_.wrap([this, completion = std::move(completion)](bool revealed) {
               if (revealed) {
                   hidden_.endFocus();
               }
               completion(revealed);
           }));
}

}  // namespace nimbrel
