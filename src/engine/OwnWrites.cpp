/*
 * Records each expected notification with the time it was expected and consumes at most one of
 * them per matching notification.
 */
#include "engine/OwnWrites.h"

#include <algorithm>

namespace nimbrel {

void OwnWrites::expect(ElementRef element, std::string_view notification) {
    expected_.push_back({element, std::string(notification), loop_.now()});
}

bool OwnWrites::take(ElementRef element, std::string_view notification) {
    TimePoint now = loop_.now();
    // Lapsed entries are dropped only here, so they stay stored until the next take.
    std::erase_if(expected_, [&](const Expected& e) { return now - e.at > kLifetime; });
    auto it = std::find_if(expected_.begin(), expected_.end(), [&](const Expected& e) {
        return e.element == element && e.notification == notification;
    });
    if (it == expected_.end()) {
        return false;
    }
    expected_.erase(it);
    return true;
}

}  // namespace nimbrel
