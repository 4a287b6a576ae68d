/*
 * Checks that a background queue runs each job on a thread other than the test's, in order of due
 * time and, for equal delays, in queueing order, and that work still waiting when the queue is
 * destroyed never runs. Jobs record under the same mutex the test waits on, so the results are
 * read without a race.
 */
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/x11/ThreadBackgroundQueue.h"

namespace nimbrel::x11 {
namespace {

TEST(ThreadBackgroundQueueTest, RunsWorkOffTheCallingThreadInTheOrderItFallsDue) {
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    {
        ThreadBackgroundQueue queue;
        auto note = [&](std::string what) {
            return [&, what] {
                std::lock_guard lock(mutex);
                order.push_back(what);
                threads.push_back(std::this_thread::get_id());
                done.notify_all();
            };
        };
        // Queued before the zero-delay job yet expected after it, so the order follows due time
        // rather than queueing order.
        queue.runAfter(0.05, note("later"));
        queue.runAfter(0, note("at once"));
        queue.runAfter(0.05, note("later, queued second"));
        std::unique_lock lock(mutex);
        ASSERT_TRUE(
            done.wait_for(lock, std::chrono::seconds(10), [&] { return order.size() == 3; }));
        // Still waiting at the end: dropped with the queue.
        queue.runAfter(60, note("never"));
    }
    // Checked after the queue's scope has ended, so a fourth entry would mean the sixty-second job
    // ran.
    EXPECT_EQ(order, (std::vector<std::string>{"at once", "later", "later, queued second"}));
    for (auto id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

}  // namespace
}  // namespace nimbrel::x11
