#pragma once

#include <map>
#include <set>

#include "platform/MainLoop.h"
#include "settings/Uuid.h"

namespace nimbrel {

// Since when each binding's window has been missing. A binding is asked about only once its
// window has been gone for ten minutes: a window that is merely being reopened must not cost the
// user a question.
class MissingWindowTracker {
  public:
    static constexpr double kThreshold = 600;

    // Forgets the bindings that are no longer missing, starts the wait for newly missing ones, and
    // answers those that have been missing for at least the threshold.
    std::set<Uuid> update(const std::set<Uuid>& missing, TimePoint now);
    // Starts the wait again for these bindings.
    void postpone(const std::set<Uuid>& ids, TimePoint now);

    const std::map<Uuid, TimePoint>& since() const { return since_; }

  private:
    std::map<Uuid, TimePoint> since_;
};

}  // namespace nimbrel
