#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/BackgroundQueue.h"

namespace nimbrel::x11 {

// Background work on one thread of its own, started on first use, in the order it falls due. The
// delays are durations, measured on the steady clock, which no change of the wall clock moves.
// Work still waiting when the queue is destroyed is dropped.
class ThreadBackgroundQueue final : public BackgroundQueue {
  public:
    ThreadBackgroundQueue() = default;
    ThreadBackgroundQueue(const ThreadBackgroundQueue&) = delete;
    ThreadBackgroundQueue& operator=(const ThreadBackgroundQueue&) = delete;
    ~ThreadBackgroundQueue() override;

    void runAfter(double delay, std::function<void()> work) override;

  private:
    using Clock = std::chrono::steady_clock;
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    // Keyed by due time, then by order of queueing.
    std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> work_;
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace nimbrel::x11
