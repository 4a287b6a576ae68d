#include "platform/sim/SimMainLoop.h"

#include <cmath>
#include <utility>

namespace nimbrel::sim {

TimePoint SimMainLoop::now() {
    std::lock_guard lock(mutex_);
    return now_;
}

TimerId SimMainLoop::schedule(TimePoint due, Entry entry) {
    TimerId id = nextId_++;
    Key key{due, sequence_++, id};
    entries_.emplace(key, std::move(entry));
    keys_.emplace(id, key);
    return id;
}

void SimMainLoop::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    schedule(now_, Entry{std::move(work), 0, false, false});
}

TimerId SimMainLoop::startTimer(double interval, bool repeats, std::function<void()> fire) {
    // A zero interval would spin forever on a repeating timer; the platform treats it as a tiny
    // one.
    if (!(interval > 0)) {
        interval = 0.0001;
    }
    std::lock_guard lock(mutex_);
    return schedule(now_ + interval, Entry{std::move(fire), interval, repeats, false});
}

void SimMainLoop::runOffMain(double delay, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    schedule(now_ + (delay > 0 ? delay : 0), Entry{std::move(work), 0, false, true});
}

void SimMainLoop::cancelTimer(TimerId id) {
    std::lock_guard lock(mutex_);
    auto it = keys_.find(id);
    if (it == keys_.end()) {
        return;
    }
    entries_.erase(it->second);
    keys_.erase(it);
}

void SimMainLoop::discardAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    keys_.clear();
}

bool SimMainLoop::hasPendingWork() const {
    std::lock_guard lock(mutex_);
    return !entries_.empty();
}

std::size_t SimMainLoop::pendingCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<SimMainLoop::Entry> SimMainLoop::takeNext(TimePoint limit, bool offMainOnly) {
    std::lock_guard lock(mutex_);
    auto it = entries_.begin();
    while (it != entries_.end() && offMainOnly && !it->second.offMain) {
        ++it;
    }
    if (it == entries_.end()) {
        return std::nullopt;
    }
    auto [due, seq, id] = it->first;
    if (due > limit) {
        return std::nullopt;
    }
    Entry entry = std::move(it->second);
    entry.id = id;
    entries_.erase(it);
    keys_.erase(id);
    if (due > now_) {
        now_ = due;
    }
    if (entry.repeats) {
        // Rescheduled before firing, so that the work can cancel its own timer.
        Key next{due + entry.interval, sequence_++, id};
        entries_.emplace(next, Entry{entry.work, entry.interval, true, false, id});
        keys_.emplace(id, next);
    }
    return entry;
}

bool SimMainLoop::runNext(TimePoint limit, bool offMainOnly) {
    auto entry = takeNext(limit, offMainOnly);
    if (!entry) {
        return false;
    }
    if (entry->offMain) {
        worker_.runAndWait(std::move(entry->work));
    } else {
        entry->work();
    }
    if (entry->repeats) {
        skipMissedFirings(entry->id);
    }
    return true;
}

void SimMainLoop::skipMissedFirings(TimerId id) {
    // A repeating timer whose work took longer than its interval (calls to an application that
    // does not answer cost virtual time) does not fire again for every interval it missed: as a
    // real run loop does, it fires next at the first of its times after now. Otherwise a loop that
    // runs what is due would never catch up with its own clock.
    std::lock_guard lock(mutex_);
    auto it = keys_.find(id);
    if (it == keys_.end()) {
        return;
    }
    TimePoint due = std::get<0>(it->second);
    auto entry = entries_.find(it->second);
    double interval = entry->second.interval;
    if (due > now_ || !(interval > 0)) {
        return;
    }
    double missed = std::floor((now_ - due) / interval) + 1;
    Key next{due + missed * interval, sequence_++, id};
    Entry moved = std::move(entry->second);
    entries_.erase(entry);
    entries_.emplace(next, std::move(moved));
    it->second = next;
}

void SimMainLoop::runDue() {
    while (runNext(now())) {
    }
}

void SimMainLoop::advance(double seconds) {
    TimePoint target = now() + (seconds > 0 ? seconds : 0);
    while (runNext(target)) {
    }
    {
        std::lock_guard lock(mutex_);
        if (now_ < target) {
            now_ = target;
        }
    }
    runDue();
}

void SimMainLoop::elapse(double seconds) {
    TimePoint target = now() + (seconds > 0 ? seconds : 0);
    while (runNext(target, true)) {
    }
    std::lock_guard lock(mutex_);
    if (now_ < target) {
        now_ = target;
    }
}

}  // namespace nimbrel::sim
