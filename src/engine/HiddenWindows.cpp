/*
 * Keeps the engine's hidden-window records in plain vectors, each searched linearly by element.
 * Each adder first removes any earlier entry for the same element and then appends, so an element
 * appears at most once and a repeat moves it to the end; addFocusHidden instead keeps the first
 * entry. Focus state is two flags plus the focus-hidden list, and endFocus resets all three
 * together.
 */
#include "engine/HiddenWindows.h"

#include <algorithm>

namespace nimbrel {

std::optional<bool> HiddenWindows::focusLocked() const {
    // The stored flag is reported only while focus mode is on, so "off" and "on but unlocking"
    // stay distinct.
    if (!focusActive_) {
        return std::nullopt;
    }
    return focusLocked_;
}

bool HiddenWindows::contains(ElementRef element) const {
    return std::any_of(minimized_.begin(), minimized_.end(),
                       [&](const WindowRef& w) { return w.element == element; });
}

std::optional<Point> HiddenWindows::origin(ElementRef element) const {
    for (const auto& entry : origins_) {
        if (entry.element == element) {
            return entry.origin;
        }
    }
    return std::nullopt;
}

const Lock* HiddenWindows::lockFor(ElementRef element) const {
    for (const auto& lock : locks_) {
        // The returned pointer points into locks_, so any later addLock, removeLock or takeLocks
        // can leave it dangling.
        if (lock.element == element) {
            return &lock;
        }
    }
    return nullptr;
}

void HiddenWindows::moveToEnd(const WindowRef& window) {
    erase(window.element);
    minimized_.push_back(window);
}

void HiddenWindows::erase(ElementRef element) {
    std::erase_if(minimized_, [&](const WindowRef& w) { return w.element == element; });
}

void HiddenWindows::rememberOrigin(ElementRef element, Point origin) {
    eraseOrigin(element);
    origins_.push_back({element, origin});
}

void HiddenWindows::eraseOrigin(ElementRef element) {
    std::erase_if(origins_, [&](const HiddenOrigin& h) { return h.element == element; });
}

void HiddenWindows::addLock(const Lock& lock) {
    removeLock(lock.element);
    locks_.push_back(lock);
}

std::optional<Lock> HiddenWindows::removeLock(ElementRef element) {
    auto it = std::find_if(locks_.begin(), locks_.end(),
                           [&](const Lock& l) { return l.element == element; });
    if (it == locks_.end()) {
        return std::nullopt;
    }
    // Copied before the erase, because the iterator's element is gone afterwards.
    Lock lock = *it;
    locks_.erase(it);
    return lock;
}

std::vector<Lock> HiddenWindows::takeLocks() {
    std::vector<Lock> locks = std::move(locks_);
    // A moved-from vector is valid but unspecified; clearing it makes sure locks_ is empty.
    locks_.clear();
    return locks;
}

void HiddenWindows::addFocusHidden(const WindowRef& window) {
    bool known = std::any_of(focusHidden_.begin(), focusHidden_.end(),
                             [&](const WindowRef& w) { return w.isSameWindow(window); });
    if (!known) {
        focusHidden_.push_back(window);
    }
}

void HiddenWindows::startFocus(bool locked) {
    focusActive_ = true;
    focusLocked_ = locked;
}

void HiddenWindows::endFocus() {
    focusActive_ = false;
    focusLocked_ = false;
    focusHidden_.clear();
}

void HiddenWindows::clear() {
    // Locks, the focus flags and the focus-hidden list are left as they are.
    origins_.clear();
    minimized_.clear();
}

}  // namespace nimbrel
