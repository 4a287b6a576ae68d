// The binding part of the settings store: designated windows, their locks, and allowed apps.
#include <algorithm>

#include "settings/SettingsStore.h"

namespace nimbrel {

// Works on a copy of the list and edits the first binding with `id`. The copy is published and
// saved only when the binding exists and `edit` returns true. Nothing is announced, so callers
// that need a callback must make it themselves.
template <typename Edit>
void SettingsStore::editBinding(const Uuid& id, Edit edit) {
    auto list = values_.bindings.get();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const WindowBinding& b) { return b.id == id; });
    if (it == list.end() || !edit(*it)) {
        return;
    }
    values_.bindings.set(std::move(list));
    save();
}

// Linear scan in list order; answers a copy of the first binding with `id`, or nothing.
std::optional<WindowBinding> SettingsStore::binding(const Uuid& id) const {
    for (const auto& b : values_.bindings.get()) {
        if (b.id == id) {
            return b;
        }
    }
    return std::nullopt;
}

// List order decides which binding wins when several match the same window.
std::optional<WindowBinding> SettingsStore::bindingMatching(const LiveWindow& window) const {
    for (const auto& b : values_.bindings.get()) {
        if (b.matches(window)) {
            return b;
        }
    }
    return std::nullopt;
}

// `focused` reads the `lockFocused` setting. A window counts as locked only when its binding
// exists and is locked. Other fixed kinds, and window ids without a binding, answer false.
bool SettingsStore::isLocked(const ShortcutTarget& target) const {
    if (target.kind == ShortcutTarget::Kind::focused) {
        return values_.lockFocused.get();
    }
    if (target.isWindow()) {
        auto found = binding(target.id);
        return found && found->locked;
    }
    return false;
}

bool SettingsStore::isAllowed(const LiveApp& app) const {
    const auto& apps = values_.allowedApps.get();
    return std::any_of(apps.begin(), apps.end(),
                       [&](const AllowedApp& a) { return a.allows(app); });
}

// Builds a binding without storing it. The app name falls back to the localised generic app name,
// and a window number of zero or none leaves `windowNumber` empty, so zero is never stored.
WindowBinding SettingsStore::newBinding(const LiveWindow& window, bool locked) {
    WindowBinding b;
    b.id = services_.makeId();
    b.bundleID = window.app.bundleID;
    b.appName = window.app.localizedName.value_or(services_.strings.text("common.app"_key));
    b.title = window.title;
    b.locked = locked;
    if (window.number && *window.number != 0) {
        b.windowNumber = window.number;
    }
    return b;
}

// A matching binding is reused: it gains the window's number only if it had none and the number is
// nonzero, and an existing number is never replaced here. That path saves through
// `updateWindowNumber` but does not call `onShortcutsChanged`. Only a new, unlocked binding is
// appended, saved and announced.
Uuid SettingsStore::designate(const LiveWindow& window) {
    if (auto existing = bindingMatching(window)) {
        if (window.number && *window.number != 0 && !existing->windowNumber) {
            updateWindowNumber(existing->id, *window.number);
        }
        return existing->id;
    }
    WindowBinding b = newBinding(window, false);
    auto list = values_.bindings.get();
    list.push_back(b);
    values_.bindings.set(std::move(list));
    save();
    call(onShortcutsChanged);
    return b.id;
}

// Answers false when any binding already matches, even an unlocked one. That binding is not locked
// by this call.
bool SettingsStore::addLockedBinding(const LiveWindow& window) {
    if (bindingMatching(window)) {
        return false;
    }
    auto list = values_.bindings.get();
    list.push_back(newBinding(window, true));
    values_.bindings.set(std::move(list));
    save();
    call(onShortcutsChanged);
    return true;
}

// A number of zero becomes empty, so passing zero clears a stored number. An unchanged value
// causes no save.
void SettingsStore::updateWindowNumber(const Uuid& id, WindowNumber number) {
    std::optional<WindowNumber> value;
    if (number != 0) {
        value = number;
    }
    editBinding(id, [&](WindowBinding& b) {
        if (b.windowNumber == value) {
            return false;
        }
        b.windowNumber = value;
        return true;
    });
}

void SettingsStore::updateTitle(const Uuid& id, const std::string& title) {
    editBinding(id, [&](WindowBinding& b) {
        if (b.title == title) {
            return false;
        }
        b.title = title;
        return true;
    });
}

void SettingsStore::requestSetLocked(bool locked, const ShortcutTarget& target) {
    // A lock already as asked weakens nothing, so nobody is asked.
    if (isLocked(target) == locked) {
        return;
    }
    // Tightening protection needs no consent.
    if (locked) {
        setLocked(true, target);
        return;
    }
    // The lock is applied only after a successful answer. `setLocked` looks the binding up again
    // then, so one removed in the meantime is left alone.
    authenticateThen("auth.reason.turnOffLock"_key, [this, target](bool success) {
        if (success) {
            setLocked(false, target);
        }
    });
}

// `focused` goes through `set`, which saves and announces by the setting's kind. A window binding
// is saved through `editBinding` with no callback. Other fixed kinds are ignored.
void SettingsStore::setLocked(bool locked, const ShortcutTarget& target) {
    if (target.kind == ShortcutTarget::Kind::focused) {
        set(setting::lockFocused, locked);
        return;
    }
    if (!target.isWindow()) {
        return;
    }
    editBinding(target.id, [&](WindowBinding& b) {
        if (b.locked == locked) {
            return false;
        }
        b.locked = locked;
        return true;
    });
}

void SettingsStore::toggleWholeApp(const Uuid& id) {
    auto found = binding(id);
    if (!found) {
        return;
    }
    // Narrowing a locked whole-app binding leaves its other windows unprotected.
    if (found->wholeApp && found->locked) {
        // The deferred edit sets `wholeApp` to false instead of flipping it, so an answer arriving
        // after the binding was already narrowed cannot widen it again.
        authenticateThen("auth.reason.narrowWholeApp"_key, [this, id](bool success) {
            if (!success) {
                return;
            }
            editBinding(id, [](WindowBinding& b) {
                if (!b.wholeApp) {
                    return false;
                }
                b.wholeApp = false;
                return true;
            });
        });
        return;
    }
    // Widening, or narrowing an unlocked binding, flips the flag at once.
    editBinding(id, [](WindowBinding& b) {
        b.wholeApp = !b.wholeApp;
        return true;
    });
}

// The completion gets false when no binding has `id`, and true at once when the binding is
// unlocked. Otherwise it gets the authentication result, and the binding is removed only on
// success.
void SettingsStore::requestRemoveBinding(const Uuid& id, Completion completion) {
    auto found = binding(id);
    if (!found) {
        completion(false);
        return;
    }
    if (!found->locked) {
        removeBinding(id);
        completion(true);
        return;
    }
    authenticateThen("auth.reason.removeLockedBinding"_key,
                     [this, id, completion = std::move(completion)](bool success) {
                         if (success) {
                             removeBinding(id);
                         }
                         completion(success);
                     });
}

void SettingsStore::removeBinding(const Uuid& id) {
    removeBindings({id});
}

void SettingsStore::removeBindings(const std::set<Uuid>& ids) {
    // Recording is stopped first when it targets one of the removed bindings, so it does not
    // outlive its binding.
    if (recording_.get() && recording_.get()->isWindow() && ids.count(recording_.get()->id) != 0) {
        stopRecording();
    }
    auto list = values_.bindings.get();
    // Ids without a binding are ignored. When none match, nothing is saved or announced.
    if (std::erase_if(list, [&](const WindowBinding& b) { return ids.count(b.id) != 0; }) == 0) {
        return;
    }
    values_.bindings.set(std::move(list));
    save();
    call(onShortcutsChanged);
}

// Authentication is asked once, and only when at least one id names a locked binding. For example,
// ids {unlocked A, locked B} ask once and then remove both or neither.
void SettingsStore::removeMissing(const std::set<Uuid>& ids, Completion completion) {
    const auto& list = values_.bindings.get();
    bool anyLocked = std::any_of(list.begin(), list.end(), [&](const WindowBinding& b) {
        return b.locked && ids.count(b.id) != 0;
    });
    if (!anyLocked) {
        removeBindings(ids);
        completion(true);
        return;
    }
    authenticateThen("auth.reason.removeMissing"_key,
                     [this, ids, completion = std::move(completion)](bool success) {
                         if (success) {
                             removeBindings(ids);
                         }
                         completion(success);
                     });
}

// Only ever sets the flag, never clears it. Saves once when any binding changed, and announces
// nothing.
void SettingsStore::keepMissing(const std::set<Uuid>& ids) {
    auto list = values_.bindings.get();
    bool changed = false;
    for (auto& b : list) {
        if (ids.count(b.id) != 0 && !b.keepWhenMissing) {
            b.keepWhenMissing = true;
            changed = true;
        }
    }
    if (changed) {
        values_.bindings.set(std::move(list));
        save();
    }
}

// An app whose id is already listed is not added twice. A missing localised name falls back to the
// generic app name.
void SettingsStore::addAllowedApp(const LiveApp& app) {
    AllowedApp entry{app.bundleID,
                     app.localizedName.value_or(services_.strings.text("common.app"_key))};
    auto list = values_.allowedApps.get();
    if (std::any_of(list.begin(), list.end(),
                    [&](const AllowedApp& a) { return a.id() == entry.id(); })) {
        return;
    }
    list.push_back(std::move(entry));
    values_.allowedApps.set(std::move(list));
    save();
}

void SettingsStore::removeAllowedApp(const std::string& id) {
    auto list = values_.allowedApps.get();
    // Removes every entry with `id`. Nothing is saved when none matched.
    if (std::erase_if(list, [&](const AllowedApp& a) { return a.id() == id; }) == 0) {
        return;
    }
    values_.allowedApps.set(std::move(list));
    save();
}

}  // namespace nimbrel
