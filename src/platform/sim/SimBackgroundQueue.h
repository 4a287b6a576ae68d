#pragma once

#include "platform/BackgroundQueue.h"
#include "platform/sim/SimMainLoop.h"

namespace nimbrel::sim {

// Work off the main loop, timed on the virtual clock: it runs on the loop's worker thread when
// its time comes, while the main thread waits (SimMainLoop).
class SimBackgroundQueue final : public BackgroundQueue {
  public:
    explicit SimBackgroundQueue(SimMainLoop& loop) : loop_(loop) {}
    void runAfter(double delay, std::function<void()> work) override {
        loop_.runOffMain(delay, std::move(work));
    }

  private:
    SimMainLoop& loop_;
};

}  // namespace nimbrel::sim
