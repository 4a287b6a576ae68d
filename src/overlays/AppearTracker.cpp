/*
 * Turns each binding's process set into (binding, pid) pairs and decides on each update which
 * pairs to hide. update forgets pairs whose process or binding went, exempts pairs of bindings
 * unknown at the previous update, stamps when each pair was first seen, then returns present pairs
 * not yet done and still fresh. markDone, reset and update all add to the same done set, which
 * isPending reads against seen_.
 */
#include "overlays/AppearTracker.h"

namespace nimbrel {
namespace {

std::set<AppearTracker::Key> pairsOf(const AppearTracker::Processes& processes) {
    std::set<AppearTracker::Key> pairs;
    for (const auto& [binding, pids] : processes) {
        for (Pid pid : pids) {
            pairs.insert({binding, pid});
        }
    }
    return pairs;
}

std::set<Uuid> bindingsOf(const AppearTracker::Processes& processes) {
    std::set<Uuid> bindings;
    for (const auto& entry : processes) {
        bindings.insert(entry.first);
    }
    return bindings;
}

}  // namespace

std::set<AppearTracker::Key> AppearTracker::update(const Processes& current,
                                                   const Processes& present, TimePoint now) {
    std::set<Key> pairs = pairsOf(current);
    // A process that quit, or a binding that went, is forgotten: a relaunch is a new appearance.
    std::erase_if(seen_, [&](const auto& entry) { return pairs.count(entry.first) == 0; });
    std::erase_if(done_, [&](const Key& key) { return pairs.count(key) == 0; });
    // known_ is empty before the first update or reset, so nothing is exempted then.
    if (known_) {
        // A binding made just now designates a window the user is looking at: never hide it
        // through this.
        for (const Key& key : pairs) {
            if (known_->count(key.binding) == 0) {
                done_.insert(key);
            }
        }
    }
    known_ = bindingsOf(current);
    for (const Key& key : pairs) {
        seen_.try_emplace(key, now);
    }
    std::set<Key> toHide;
    for (const Key& key : pairsOf(present)) {
        // The insert marks the pair done whether or not it is fresh, so a pair is returned at most
        // once and a stale one is never looked at again.
        if (pairs.count(key) == 0 || !done_.insert(key).second) {
            continue;
        }
        // First seen at 100 and present at 150: 50 ≤ 60, so it is hidden; present first at 170, it
        // is not.
        if (now - seen_[key] <= kFreshSeconds) {
            toHide.insert(key);
        }
    }
    return toHide;
}

void AppearTracker::markDone(const std::set<Uuid>& bindings, Pid pid) {
    for (const Uuid& binding : bindings) {
        done_.insert({binding, pid});
    }
}

bool AppearTracker::isPending(TimePoint now) const {
    for (const auto& [key, since] : seen_) {
        if (done_.count(key) == 0 && now - since <= kFreshSeconds) {
            return true;
        }
    }
    return false;
}

void AppearTracker::reset(const Processes& current) {
    known_ = bindingsOf(current);
    for (const Key& key : pairsOf(current)) {
        done_.insert(key);
    }
}

}  // namespace nimbrel
