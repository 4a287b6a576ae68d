/*
 * Turns each registered shortcut into a press action and a release action, and also serves as the
 * shared implementation of several menu commands. Keys that tell a tap from a hold share a single
 * hold timer. A press starts the hold with its hold action. A release while the hold is still
 * pending cancels it and runs the tap action instead. Every action handed to the registration and
 * every asynchronous completion is wrapped in the lifetime guard. Notices go through the HUD.
 */
#include "app/ShortcutActions.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/notices/NoticeTexts.h"

namespace nimbrel {

ShortcutActions::ShortcutActions(const Services& services) : services_(services) {}

void ShortcutActions::registerHotKeys() {
    // A hold begun before the keys are registered again is cancelled so it cannot fire.
    holdTimer_.invalidate();
    ShortcutRegistration::run(
        services_.hotKeys, services_.store, [this](const ShortcutTarget& target) {
            ShortcutRegistration::Actions actions = actionsFor(target);
            // A late key event after the actions are gone does nothing.
            auto weakly = [this](std::function<void()> action) -> std::function<void()> {
                // A missing action stays null, leaving that key event without any action.
                if (!action) {
                    return nullptr;
                }
                return guard_.wrap(std::move(action));
            };
            return ShortcutRegistration::Actions{weakly(std::move(actions.press)),
                                                 weakly(std::move(actions.release))};
        });
}

void ShortcutActions::beginHold(std::function<void()> action) {
    // The timer waits for the hold duration that is set when the press happens. It cancels itself
    // before running the action, so the release that follows finds no hold pending and does not
    // run the tap action as well.
    holdTimer_ = Timer(services_.loop, services_.store.holdDuration().get(), false,
                       guard_.wrap([this, action = std::move(action)] {
                           holdTimer_.invalidate();
                           action();
                       }));
}

ShortcutRegistration::Actions ShortcutActions::actionsFor(const ShortcutTarget& target) {
    // For the focused key, a tap hides the focused window and a hold restores the last one hidden.
    // For the all key, a tap hides every bound window and a hold restores all. For the region
    // cover key, a tap starts a selection and a hold applies every saved set. The remaining kinds
    // act on press alone.
    switch (target.kind) {
        case ShortcutTarget::Kind::focused:
            return {[this] { beginHold([this] { services_.minimizer.restoreLast([](bool) {}); }); },
                    [this] {
                        if (isHoldPending()) {
                            holdTimer_.invalidate();
                            hideFocusedWindow();
                        }
                    }};
        case ShortcutTarget::Kind::all:
            return {[this] { beginHold([this] { restoreAllDesignated(); }); },
                    [this] {
                        if (isHoldPending()) {
                            holdTimer_.invalidate();
                            services_.triggers.hideAllBound(true);
                        }
                    }};
        case ShortcutTarget::Kind::designate:
            return {[this] { designateFromShortcut(); }, nullptr};
        case ShortcutTarget::Kind::window: {
            Uuid id = target.id;
            return {[this, id] { bindingAction(id); },
                    // Releasing early reveals nothing.
                    [this] { holdTimer_.invalidate(); }};
        }
        case ShortcutTarget::Kind::regionClear:
            // Clearing with no region cover on screen is an action that cannot be carried out.
            return {[this] {
                        if (services_.regionCovers == nullptr || !services_.regionCovers->clear()) {
                            services_.sound.beep();
                        }
                    },
                    nullptr};
        case ShortcutTarget::Kind::focusMode:
            return {[this] { toggleFocusMode(); }, nullptr};
        case ShortcutTarget::Kind::regionCover:
            return {[this] {
                        if (services_.regionCovers == nullptr) {
                            services_.sound.beep();
                            return;
                        }
                        beginHold([this] { services_.regionCovers->applyAll(); });
                    },
                    [this] {
                        // The tap also checks for the cover actions, so releasing without them
                        // does nothing.
                        if (isHoldPending() && services_.regionCovers != nullptr) {
                            holdTimer_.invalidate();
                            services_.regionCovers->startSelection();
                        }
                    }};
    }
    // A kind not handled above gets neither a press action nor a release action.
    return {nullptr, nullptr};
}

void ShortcutActions::designateFromShortcut() {
    std::optional<WindowRef> window;
    // The focused window is read only once the permission is granted. Without the permission or
    // without a focused window, the key beeps.
    if (services_.accessibility.requestTrust()) {
        window = services_.minimizer.access().focusedWindow();
    }
    if (!window) {
        services_.sound.beep();
        return;
    }
    toggleDesignation(*window, false);
}

void ShortcutActions::toggleDesignation(const WindowRef& window, bool fromThisWindowItem) {
    SettingsStore& store = services_.store;
    const Localizer& strings = services_.strings;
    NoticeTexts texts(strings);
    // There are three outcomes. An unbound window is designated and announced. A window under a
    // whole-app binding, reached from a shortcut, only gets a notice naming its application. Any
    // other bound window has its binding's removal requested.
    auto binding = services_.bindings.designatingBinding(window);
    if (!binding) {
        Uuid id = store.designate(services_.bindings.liveWindow(window));
        services_.minimizer.designate(window.element, id);
        auto created = store.binding(id);
        // If the store cannot return the binding it has just created, the accessibility label of
        // the window names it.
        std::string label =
            created ? created->label(strings) : services_.minimizer.access().label(window);
        std::optional<std::string> keys;
        if (const auto& all = store.allCombo().get()) {
            // The notice shows the hide-all keys only when that shortcut is set.
            keys = store.displayText(*all);
        }
        showNotice(texts.designated(label, keys));
        return;
    }
    if (binding->wholeApp && !fromThisWindowItem) {
        std::string name =
            services_.workspace.localizedName(window.app).value_or(strings.text("common.app"_key));
        showNotice(texts.wholeApp(name));
        return;
    }
    // The label is taken before the request, because the binding may be gone when the completion
    // runs. The completion gives notice only when the binding was actually removed.
    std::string label = binding->label(strings);
    store.requestRemoveBinding(binding->id, guard_.wrap([this, label](bool removed) {
        if (removed) {
            showNotice(NoticeTexts(services_.strings).unassigned(label));
        }
    }));
}

void ShortcutActions::bindingAction(const Uuid& id) {
    // If any window of the binding is shown, the shown ones are hidden at once. If all of them are
    // concealed, a hold starts and reveals them only if the key is still down after the hold
    // duration. For example, with two concealed windows, a long hold reveals both, while an
    // earlier release cancels the timer and reveals nothing.
    if (!services_.accessibility.requestTrust()) {
        return;
    }
    auto binding = services_.store.binding(id);
    if (!binding) {
        return;
    }
    WindowMinimizer& minimizer = services_.minimizer;
    auto windows = minimizer.windows(*binding);
    if (windows.empty()) {
        // The binding's window is not reachable now.
        services_.sound.beep();
        return;
    }
    std::vector<WindowRef> shown;
    for (const auto& window : windows) {
        if (!minimizer.isConcealed(window)) {
            shown.push_back(window);
        }
    }
    if (!shown.empty()) {
        Guard guard = binding->locked ? Guard::locked : Guard::unlocked;
        for (const auto& window : shown) {
            minimizer.hide(window, guard, hideStyle());
        }
        return;
    }
    // Everything is hidden already: only a deliberate hold brings the windows back.
    beginHold([this, windows] {
        services_.minimizer.reveal(windows, RevealAuth::asNeeded, RevealPlace::onChosenScreen,
                                   [](bool) {});
    });
}

void ShortcutActions::showNotice(const HUDContent& content) {
    services_.hud.show(content.title, content.detail);
}

HideStyle ShortcutActions::hideStyle() const {
    return services_.store.useCover().get() ? HideStyle::cover : HideStyle::outOfSight;
}

void ShortcutActions::hideFocusedWindow() {
    // Beeps when the permission is missing or when the minimizer reports it could not hide the
    // focused window. The lock comes from the lock-focused setting.
    if (!services_.accessibility.requestTrust() ||
        !services_.minimizer.hideFocused(
            services_.store.lockFocused().get() ? Guard::locked : Guard::unlocked, hideStyle())) {
        services_.sound.beep();
    }
}

void ShortcutActions::restoreAllDesignated() {
    // The minimizer prunes its record before the minimized windows are read, then reveals all of
    // them on the chosen screen.
    services_.minimizer.prune();
    services_.minimizer.reveal(services_.minimizer.hidden().minimized(), RevealAuth::asNeeded,
                               RevealPlace::onChosenScreen, [](bool) {});
}

void ShortcutActions::toggleFocusMode() {
    // Without the permission neither turning it on nor bringing its windows back can be done.
    if (!services_.accessibility.requestTrust()) {
        services_.sound.beep();
        return;
    }
    WindowMinimizer& minimizer = services_.minimizer;
    if (minimizer.hidden().focusActive()) {
        // A refused or cancelled prompt leaves focus mode on and says nothing.
        minimizer.stopFocus(guard_.wrap([this](bool ended) {
            if (ended) {
                showNotice(NoticeTexts(services_.strings).focusOff());
            }
        }));
        return;
    }
    // Applications are allowed as the store's focus rule says, and windows are hidden with the
    // lock from the focus-lock setting. The "on" notice is shown straight after the start call,
    // without checking its outcome.
    minimizer.startFocus([this](AppRef app) { return services_.bindings.isAllowed(app); },
                         services_.store.focusLock().get() ? Guard::locked : Guard::unlocked);
    showNotice(NoticeTexts(services_.strings).focusOn(keptApps()));
}

std::vector<std::string> ShortcutActions::keptApps() {
    Workspace& workspace = services_.workspace;
    std::vector<std::string> names;
    // Lists the candidate applications that are neither hidden nor outside focus mode's allowed
    // set, in the order they come. Duplicate names are dropped and the first is kept. For example,
    // two applications named "Notes" give one entry, and several unnamed applications appear once
    // under the generic name.
    for (AppRef app : services_.minimizer.access().candidateApplications()) {
        if (workspace.isHidden(app) || !services_.bindings.isAllowed(app)) {
            continue;
        }
        std::string name =
            workspace.localizedName(app).value_or(services_.strings.text("common.app"_key));
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace nimbrel
