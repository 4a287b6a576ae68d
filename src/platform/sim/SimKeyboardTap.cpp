/*
 * Runs a tap's callback on a dedicated thread and hands each event to it, with deliver posting the
 * event and blocking until run stores a verdict. One mutex and one condition variable guard the
 * pending event, the verdict and the stop flag. Destruction signals stop, joins the thread and
 * only then calls onGone.
 */
#include "platform/sim/SimKeyboardTap.h"

#include <pthread.h>

#include <utility>

namespace nimbrel::sim {

SimKeyboardTap::SimKeyboardTap(std::string threadName, KeyboardTapService::Callback callback,
                               std::function<void()> onGone)
    : threadName_(std::move(threadName)),
      callback_(std::move(callback)),
      onGone_(std::move(onGone)),
      thread_([this] { run(); }) {}

SimKeyboardTap::~SimKeyboardTap() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (onGone_) {
        onGone_();
    }
}

TapVerdict SimKeyboardTap::deliver(const TapEvent& event) {
    std::unique_lock lock(mutex_);
    event_ = event;
    // The previous verdict is cleared first, so the wait below cannot return an earlier event's
    // answer.
    verdict_.reset();
    changed_.notify_all();
    changed_.wait(lock, [this] { return verdict_.has_value(); });
    return *verdict_;
}

void SimKeyboardTap::run() {
    // Linux keeps 15 bytes of a thread's name.
    pthread_setname_np(pthread_self(), threadName_.substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
        // A pending stop is checked before any queued event, so run exits without handling it.
        changed_.wait(lock, [this] { return stopping_ || event_.has_value(); });
        if (stopping_) {
            return;
        }
        TapEvent event = *event_;
        event_.reset();
        // The mutex is released for the callback's whole run and taken back before the verdict is
        // stored.
        lock.unlock();
        // A tap with no callback lets every event pass.
        TapVerdict verdict = callback_ ? callback_(event) : TapVerdict::pass;
        lock.lock();
        verdict_ = verdict;
        changed_.notify_all();
    }
}

}  // namespace nimbrel::sim
