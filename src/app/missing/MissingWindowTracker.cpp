/*
 * Remembers, for each missing binding, when its window was first seen missing, reports the ones
 * missing for at least the threshold, and lets postponing restart that time.
 */
#include "app/missing/MissingWindowTracker.h"

namespace nimbrel {

std::set<Uuid> MissingWindowTracker::update(const std::set<Uuid>& missing, TimePoint now) {
    std::erase_if(since_, [&](const auto& entry) { return missing.count(entry.first) == 0; });
    std::set<Uuid> overdue;
    for (const Uuid& id : missing) {
        // try_emplace keeps an existing start time, so only newly missing ids start at now.
        TimePoint since = since_.try_emplace(id, now).first->second;
        if (now - since >= kThreshold) {
            overdue.insert(id);
        }
    }
    return overdue;
}

void MissingWindowTracker::postpone(const std::set<Uuid>& ids, TimePoint now) {
    for (const Uuid& id : ids) {
        since_[id] = now;
    }
}

}  // namespace nimbrel
