#pragma once

#include <functional>

namespace nimbrel {

// Work that must run even while the main loop is busy, on a thread of the platform's. Its delays
// are measured on the main loop's clock.
class BackgroundQueue {
  public:
    virtual ~BackgroundQueue() = default;
    // Runs `work` on a thread other than the main one, `delay` seconds from now. The work cannot
    // be cancelled and may outlive whoever queued it, so it must own (or share) all it touches.
    // May be called from any thread.
    virtual void runAfter(double delay, std::function<void()> work) = 0;
};

}  // namespace nimbrel
