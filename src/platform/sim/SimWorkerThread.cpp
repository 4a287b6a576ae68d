/*
 * Runs each handed-over piece of work on one lazily started thread while the caller blocks.
 * runAndWait stores the work and waits until work_ is cleared. run waits for work or stopping,
 * runs a copy unlocked, then clears work_ and notifies. The destructor sets stopping_ and joins.
 */
#include "platform/sim/SimWorkerThread.h"

#include <utility>

namespace nimbrel::sim {

SimWorkerThread::~SimWorkerThread() {
    // A thread never started has nothing to stop or join.
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SimWorkerThread::runAndWait(std::function<void()> work) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
    }
    work_ = std::move(work);
    changed_.notify_all();
    changed_.wait(lock, [this] { return !work_; });
}

void SimWorkerThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || work_; });
        if (stopping_) {
            return;
        }
        // Run unlocked: the work may post to the main loop or log, which never comes back here.
        std::function<void()> work = work_;
        lock.unlock();
        work();
        lock.lock();
        work_ = nullptr;
        changed_.notify_all();
    }
}

}  // namespace nimbrel::sim
