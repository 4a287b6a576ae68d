#pragma once

#include <map>
#include <optional>
#include <set>

#include "platform/Handles.h"
#include "platform/MainLoop.h"
#include "settings/Uuid.h"

namespace nimbrel {

// Which bound windows newly appeared: the pure bookkeeping of (binding, process) pairs, since when
// each has been seen, and which have been dealt with (hidden, or revealed by the user). Each
// appearance is acted on at most once, and only while its process is new.
class AppearTracker {
  public:
    struct Key {
        Uuid binding;
        Pid pid = 0;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    // Per binding, the processes of its running applications (or, for `present`, those in which
    // its window is found now).
    using Processes = std::map<Uuid, std::set<Pid>>;

    // A process known longer than this did not just appear.
    static constexpr double kFreshSeconds = 60;

    // Records the current pairs and answers those to hide now.
    std::set<Key> update(const Processes& current, const Processes& present, TimePoint now);
    // The user revealed the window: it is not hidden again while its process lives.
    void markDone(const std::set<Uuid>& bindings, Pid pid);
    // Some current pair is neither dealt with nor too old yet.
    bool isPending(TimePoint now) const;
    // What is there now counts as dealt with.
    void reset(const Processes& current);

  private:
    std::map<Key, TimePoint> seen_;
    std::set<Key> done_;
    std::optional<std::set<Uuid>> known_;
};

}  // namespace nimbrel
