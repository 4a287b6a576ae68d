/*
 * Runs queued work on a worker thread started by the first runAfter, taking entries from a map
 * ordered by due time and queueing order. The thread waits on the condition variable until new
 * work comes, the first entry falls due, or the destructor asks it to stop.
 */
#include "platform/x11/ThreadBackgroundQueue.h"

namespace nimbrel::x11 {

// The flag is set under the lock so the worker cannot miss it between its check and its wait; join
// waits for any work already running.
ThreadBackgroundQueue::~ThreadBackgroundQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ThreadBackgroundQueue::runAfter(double delay, std::function<void()> work) {
    // A negative delay counts as zero.
    auto wait = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(delay > 0 ? delay : 0));
    {
        std::lock_guard lock(mutex_);
        // The sequence number orders work due at the same moment and keeps every key unique.
        work_.emplace(std::pair{Clock::now() + wait, sequence_++}, std::move(work));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }
    changed_.notify_all();
}

void ThreadBackgroundQueue::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (work_.empty()) {
            changed_.wait(lock);
            continue;
        }
        auto first = work_.begin();
        if (Clock::now() < first->first.first) {
            // Woken early by new work, which may fall due sooner.
            changed_.wait_until(lock, first->first.first);
            continue;
        }
        std::function<void()> work = std::move(first->second);
        work_.erase(first);
        // Work runs without the lock, so it and other threads may call runAfter meanwhile.
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace nimbrel::x11
