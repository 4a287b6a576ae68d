#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

#include "platform/MainLoop.h"
#include "platform/sim/SimWorkerThread.h"

namespace nimbrel::sim {

// A main loop on a virtual clock. Nothing runs by itself: the desktop turns the loop after every
// command (runDue) and moves time on only when told (advance), running due work in time order.
//
// Threads of the program's may post to it, and the platform's off-main work (the background
// queue) is timed on the same clock: when its time comes it runs on a worker thread while the
// main thread waits, also when that time passes inside a blocking call of the main thread
// (elapse), since off the main loop nothing waits for the main thread to be free.
class SimMainLoop final : public MainLoop {
  public:
    TimePoint now() override;
    void post(std::function<void()> work) override;
    TimerId startTimer(double interval, bool repeats, std::function<void()> fire) override;
    void cancelTimer(TimerId id) override;

    // Runs `work` on the worker thread `delay` seconds from now. May be called from any thread.
    void runOffMain(double delay, std::function<void()> work);

    // Runs all work due at the current time, including what that work posts for now.
    void runDue();
    // Moves the clock forward, running every timer and queued work as its time comes.
    void advance(double seconds);
    // Time that passes inside a blocking call (an application that does not answer): the clock
    // moves and only off-main work falls due; the main loop's work waits until the current work is
    // done.
    void elapse(double seconds);
    // The program's process ended: none of its pending work or timers survive it.
    void discardAll();

    bool hasPendingWork() const;
    std::size_t pendingCount() const;

  private:
    struct Entry {
        std::function<void()> work;
        double interval = 0;
        bool repeats = false;
        bool offMain = false;
        TimerId id = 0;  // set when taken out of the queue
    };
    // Keyed by (due time, order of scheduling, id): equal due times run in the order scheduled.
    using Key = std::tuple<TimePoint, std::uint64_t, TimerId>;

    TimerId schedule(TimePoint due, Entry entry);
    // The first entry due by `limit`, taken out of the queue (a repeating one is queued again),
    // with the clock moved to its time; only off-main entries with `offMainOnly`.
    std::optional<Entry> takeNext(TimePoint limit, bool offMainOnly);
    bool runNext(TimePoint limit, bool offMainOnly = false);
    void skipMissedFirings(TimerId id);

    // Guards everything below: other threads post while the main thread turns the loop. Work
    // always runs unlocked.
    mutable std::mutex mutex_;
    TimePoint now_ = 0;
    std::uint64_t sequence_ = 0;
    TimerId nextId_ = 1;
    std::map<Key, Entry> entries_;
    std::map<TimerId, Key> keys_;
    // Last: its thread ends before the queue it serves.
    SimWorkerThread worker_;
};

}  // namespace nimbrel::sim
