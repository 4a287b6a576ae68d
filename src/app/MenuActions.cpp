/*
 * Carries out the status and Dock menu commands by passing each one to the shortcut actions, the
 * minimizer, the triggers, the region cover actions or a system service. Most commands that cannot
 * act answer with the system beep. The update hooks are optional: an empty one makes its item do
 * nothing, and a null region cover pointer makes every cover item beep. Clearing the attempts log
 * waits for the authentication completion, which is wrapped in the lifetime guard so that a late
 * answer does nothing.
 */
#include "app/MenuActions.h"

#include <vector>

namespace nimbrel {

MenuActions::MenuActions(const MenuServices& services) : services_(services) {}

void MenuActions::openAccessibilitySettings() {
    // Only a failure to open the system pane is reported, and only by a beep.
    if (!services_.systemSettings.openAccessibilityPane()) {
        services_.sound.beep();
    }
}

void MenuActions::openSettings() {
    if (services_.openSettings) {
        services_.openSettings();
    }
}

void MenuActions::clearAttempts() {
    // Clearing the record of attempts is a protected action: only a granted answer empties the
    // log, and a refused or cancelled prompt leaves every entry in place.
    services_.authenticate(services_.strings.text("auth.reason.clearAttempts"_key),
                           guard_.wrap([this](bool granted) {
                               if (granted) {
                                   services_.attempts.clear();
                               }
                           }));
}

void MenuActions::toggleDesignationFromMenu(const std::optional<WindowRef>& window) {
    // No window behind the item beeps. Passing true marks the request as coming from this window's
    // item, so a whole-app binding is removed instead of only being announced.
    if (!window) {
        services_.sound.beep();
        return;
    }
    services_.shortcuts.toggleDesignation(*window, true);
}

void MenuActions::designateWholeAppFromMenu(const std::optional<WindowRef>& window) {
    if (!window) {
        services_.sound.beep();
        return;
    }
    // A window already covered by a whole-app binding needs nothing. An unbound window is first
    // designated in both the store and the engine, so the engine remembers its element, and its
    // binding is then read back so it can be widened. If the store returns nothing for the new id,
    // nothing is widened.
    SettingsStore& store = services_.store;
    auto binding = services_.bindings.designatingBinding(*window);
    if (binding && binding->wholeApp) {
        return;
    }
    if (!binding) {
        Uuid id = store.designate(services_.bindings.liveWindow(*window));
        services_.minimizer.designate(window->element, id);
        binding = store.binding(id);
    }
    // Widening a designation never weakens a protection, so it does not ask.
    if (binding && !binding->wholeApp) {
        store.toggleWholeApp(binding->id);
    }
}

void MenuActions::hideFocused() {
    services_.shortcuts.hideFocusedWindow();
}

void MenuActions::restoreLast() {
    services_.minimizer.restoreLast([](bool) {});
}

void MenuActions::toggleFocusMode() {
    services_.shortcuts.toggleFocusMode();
}

// Beeps when the binding is gone, the accessibility permission is missing or none of its windows
// can be reached.
void MenuActions::toggleItem(const Uuid& id) {
    auto binding = services_.store.binding(id);
    if (!binding || !services_.accessibility.isProcessTrusted()) {
        services_.sound.beep();
        return;
    }
    WindowMinimizer& minimizer = services_.minimizer;
    auto windows = minimizer.windows(*binding);
    if (windows.empty()) {
        services_.sound.beep();
        return;
    }
    std::vector<WindowRef> shown;
    for (const auto& window : windows) {
        if (!minimizer.isConcealed(window)) {
            shown.push_back(window);
        }
    }
    // Hides whenever any window is still shown and reveals only when all are concealed. For
    // example, with three windows and one concealed, the other two are hidden; with all three
    // concealed, all three are revealed. Unlike the shortcut, the menu reveals at once, without a
    // hold.
    if (shown.empty()) {
        minimizer.reveal(windows, RevealAuth::asNeeded, RevealPlace::onChosenScreen, [](bool) {});
        return;
    }
    // Each window is hidden with the binding's own lock, in the style that is set at this moment.
    Guard guard = binding->locked ? Guard::locked : Guard::unlocked;
    for (const auto& window : shown) {
        minimizer.hide(window, guard, hideStyle());
    }
}

void MenuActions::hideAllDesignated() {
    // True makes a pass that finds nothing to hide answer with the beep.
    services_.triggers.hideAllBound(true);
}

void MenuActions::restoreAllDesignated() {
    services_.shortcuts.restoreAllDesignated();
}

void MenuActions::restoreItem(const WindowRef& window) {
    services_.minimizer.reveal({window}, RevealAuth::asNeeded, RevealPlace::onChosenScreen,
                               [](bool) {});
}

void MenuActions::designateItem(const WindowRef& window) {
    services_.shortcuts.toggleDesignation(window, false);
}

// Without the region covers wired in, their items answer as an action that cannot be carried out.
void MenuActions::startRegionCover() {
    if (services_.regionCovers == nullptr) {
        services_.sound.beep();
        return;
    }
    services_.regionCovers->startSelection();
}

void MenuActions::saveRegionCovers() {
    if (services_.regionCovers == nullptr) {
        services_.sound.beep();
        return;
    }
    services_.regionCovers->save();
}

void MenuActions::clearRegionCovers() {
    // `clear` reports false when no cover is on screen, and that case beeps as well.
    if (services_.regionCovers == nullptr || !services_.regionCovers->clear()) {
        services_.sound.beep();
    }
}

void MenuActions::applySavedCover(const Uuid& id) {
    if (services_.regionCovers == nullptr) {
        services_.sound.beep();
        return;
    }
    services_.regionCovers->applyOne(id);
}

void MenuActions::applySavedCovers() {
    if (services_.regionCovers == nullptr) {
        services_.sound.beep();
        return;
    }
    services_.regionCovers->applyAll();
}

void MenuActions::checkForUpdates() {
    if (services_.checkForUpdates) {
        services_.checkForUpdates();
    }
}

void MenuActions::toggleLaunchAtLogin() {
    // An enabled item is unregistered; any other status registers it. A call that fails beeps and
    // leaves the status as it was.
    LoginItem& item = services_.loginItem;
    bool done =
        item.status() == LoginItemStatus::enabled ? item.unregisterItem() : item.registerItem();
    if (!done) {
        services_.sound.beep();
    }
}

// The setting is read on every call, so a change applies to the next hide.
HideStyle MenuActions::hideStyle() const {
    return services_.store.useCover().get() ? HideStyle::cover : HideStyle::outOfSight;
}

}  // namespace nimbrel
