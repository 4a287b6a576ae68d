#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/SimMainLoop.h"

namespace nimbrel::sim {
namespace {

// Off-main work keeps the virtual clock's order with the main loop's own work, runs on a thread of
// its own, and falls due also while the main thread is blocked in a call.
TEST(SimOffMainWorkTest, RunsOnAnotherThreadInTimeOrderAlsoInsideABlockingCall) {
    SimMainLoop loop;
    std::vector<std::string> order;
    std::thread::id main = std::this_thread::get_id();
    std::thread::id worker;
    loop.startTimer(1.0, false, [&] { order.push_back("main@1"); });
    loop.runOffMain(0.5, [&] {
        worker = std::this_thread::get_id();
        order.push_back("off@" + std::to_string(loop.now()).substr(0, 3));
        // A thread of the program hands its result back to the main loop.
        loop.post([&] { order.push_back("posted"); });
    });
    loop.advance(2);
    EXPECT_NE(worker, main);
    EXPECT_EQ(order, (std::vector<std::string>{"off@0.5", "posted", "main@1"}));

    order.clear();
    loop.startTimer(0.1, false, [&] { order.push_back("main timer"); });
    loop.post([&] {
        loop.runOffMain(1.0, [&] { order.push_back("off, while main is blocked"); });
        loop.elapse(3);
        order.push_back("main unblocked");
    });
    loop.runDue();
    EXPECT_EQ(order, (std::vector<std::string>{"off, while main is blocked", "main unblocked",
                                               "main timer"}));
}

TEST(SimOffMainWorkTest, AnEndedProcessTakesItsOffMainWorkAlong) {
    SimMainLoop loop;
    bool ran = false;
    loop.runOffMain(1, [&] { ran = true; });
    loop.discardAll();
    loop.advance(5);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace nimbrel::sim
