/*
 * Checks the simulated main loop's virtual clock. Posted work runs on runDue, and timers fire in
 * deadline order as advance moves the clock. Work posted by a timer runs within the same advance.
 * A repeating timer that overruns skips the firings it missed. Timers can be cancelled by id,
 * including from inside their own callback, or by a Timer object leaving scope.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/SimMainLoop.h"

namespace nimbrel::sim {
namespace {

TEST(SimMainLoop, RunsDueWorkInTimeOrderAsTimeAdvances) {
    SimMainLoop loop;
    std::vector<std::string> ran;
    loop.startTimer(2.0, false, [&] { ran.push_back("t2@" + std::to_string(int(loop.now()))); });
    loop.startTimer(1.0, false, [&] {
        ran.push_back("t1");
        loop.post([&] { ran.push_back("posted-by-t1"); });
    });
    loop.post([&] { ran.push_back("now"); });
    loop.runDue();
    EXPECT_EQ(ran, std::vector<std::string>{"now"});
    loop.advance(1.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "t1", "posted-by-t1"}));
    EXPECT_DOUBLE_EQ(loop.now(), 1.5);
    loop.advance(1.0);
    EXPECT_EQ(ran.back(), "t2@2");
}

// Trace: the first firing is at 5 and blocks until 12, so the firing due at 10 is skipped and the
// next is due at 15. Advancing 3 more reaches it.
TEST(SimMainLoop, ARepeatingTimerSlowerThanItsIntervalSkipsTheFiringsItMissed) {
    SimMainLoop loop;
    std::vector<double> firedAt;
    // Each firing blocks for 7 virtual seconds, as calls to a hung application do.
    loop.startTimer(5.0, true, [&] {
        firedAt.push_back(loop.now());
        loop.elapse(7.0);
    });
    loop.advance(5.0);
    EXPECT_EQ(firedAt, std::vector<double>{5.0}) << "the loop catches up with its clock";
    EXPECT_DOUBLE_EQ(loop.now(), 12.0);
    loop.advance(3.0);
    EXPECT_EQ(firedAt, (std::vector<double>{5.0, 15.0}));
}

// Sixty seconds would allow twelve firings, but the callback cancels on the third. Cancelling
// again, or cancelling an unknown id, does nothing and leaves no pending work.
TEST(SimMainLoop, RepeatingTimerCanCancelItselfAndCancelIsIdempotent) {
    SimMainLoop loop;
    int fired = 0;
    TimerId id = 0;
    id = loop.startTimer(5.0, true, [&] {
        if (++fired == 3) {
            loop.cancelTimer(id);
        }
    });
    loop.advance(60);
    EXPECT_EQ(fired, 3);
    loop.cancelTimer(id);
    loop.cancelTimer(12345);
    EXPECT_FALSE(loop.hasPendingWork());
}

// The Timer is destroyed before its one-second deadline, so advancing two seconds fires nothing.
TEST(SimMainLoop, TimerObjectCancelsWhenDestroyed) {
    SimMainLoop loop;
    int fired = 0;
    {
        Timer t(loop, 1.0, false, [&] { ++fired; });
    }
    loop.advance(2);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace nimbrel::sim
