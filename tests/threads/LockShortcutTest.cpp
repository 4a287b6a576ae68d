/*
 * Tests the lock shortcut on a simulated desktop. Its keyboard tap swallows exactly
 * control-command-Q and queues the before-lock work for the main loop; when that work ends, a
 * marked copy of the key goes to the system, whose log shows the lock. A background time limit
 * sends the key instead when the work outlasts kTimeLimitSeconds, logging the too-long line off
 * the main thread. Tests move the virtual clock with runDue and advanceTime and count lines in the
 * simulated log.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/lockkey/LockShortcut.h"
#include "platform/sim/SimDesktop.h"

namespace nimbrel {
namespace {

using sim::SimKeyboardLayout;
using sim::SimKeyTarget;

// The line the simulated system logs when the combination reaches it; counting it gives the number
// of locks.
constexpr char kLocked[] = "screen locked by keys";
// Logged when the time limit, not the main loop, sends the key.
constexpr char kTooLong[] = "log lockKey: hiding took too long, locking anyway";

// The lock shortcut over the simulated keyboard, with Notes in front. `beforeLock` notes where and
// when it ran and takes `hidingSeconds` of the virtual clock, as hiding windows of applications
// that answer slowly would.
class LockShortcutTest : public testing::Test {
  protected:
    // One screen and one active app, settled by runDue before the shortcut exists.
    LockShortcutTest() {
        desk_.addScreen("main", {0, 0, 1440, 900});
        desk_.launchApp(501, "Notes");
        desk_.activateApp(501);
        desk_.runDue();
        shortcut_ = std::make_unique<LockShortcut>(
            LockShortcut::Services{desk_.keyboardTaps(), desk_.background(), desk_.loop(),
                                   desk_.log()},
            [this] {
                // Stays true only if every run happened on the thread that built the fixture.
                ranOnMain_ = ranOnMain_ && std::this_thread::get_id() == mainThread_;
                ++beforeLockRuns_;
                // The log as it stood before the clock moved, which shows whether the lock had
                // already happened.
                linesBeforeHiding_ = lines();
                // Moving the loop's clock inside the callback is what lets the time limit fire
                // while this work still holds the main thread.
                desk_.loop().elapse(hidingSeconds_);
            });
    }

    // A combo that fails to parse fails the test and falls back to an empty combo, so the case
    // still runs to the end.
    SimKeyboardLayout::Combo combo(const char* text) {
        auto parsed = SimKeyboardLayout::parseCombo(text);
        EXPECT_TRUE(parsed) << text;
        return parsed.value_or(SimKeyboardLayout::Combo{});
    }
    sim::SimKeyDelivery down(const char* text) {
        auto k = combo(text);
        return desk_.keyboard().keyDown(k.keyCode, k.modifiers, k.eventFlags);
    }
    sim::SimKeyDelivery up(const char* text) {
        auto k = combo(text);
        return desk_.keyboard().keyUp(k.keyCode, k.modifiers, k.eventFlags);
    }
    sim::SimKeyDelivery repeat(const char* text) {
        auto k = combo(text);
        return desk_.keyboard().keyRepeat(k.keyCode, k.modifiers, k.eventFlags);
    }
    std::vector<std::string> lines() { return desk_.events().lines(); }
    long count(const std::vector<std::string>& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    }

    sim::SimDesktop desk_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    bool ranOnMain_ = true;
    int beforeLockRuns_ = 0;
    double hidingSeconds_ = 0;
    std::vector<std::string> linesBeforeHiding_;
    std::unique_ptr<LockShortcut> shortcut_;
};

TEST_F(LockShortcutTest, SwallowsExactlyControlCommandQ) {
    shortcut_->setOn(true);
    ASSERT_TRUE(shortcut_->isOn());
    struct Case {
        const char* name;
        const char* combo;
        EventModifierFlags extraFlags;
        bool swallowed;
    };
    const Case cases[] = {
        {"the combination", "ctrl+cmd+q", 0, true},
        {"with Caps Lock, which the mask leaves out", "ctrl+cmd+q",
         static_cast<EventModifierFlags>(EventModifier::capsLock), true},
        {"with Shift", "ctrl+shift+cmd+q", 0, false},
        {"with Option", "ctrl+opt+cmd+q", 0, false},
        {"Command alone", "cmd+q", 0, false},
        {"Control alone", "ctrl+q", 0, false},
        {"another key", "ctrl+cmd+w", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto k = combo(c.combo);
        auto delivery =
            desk_.keyboard().keyDown(k.keyCode, k.modifiers, k.eventFlags | c.extraFlags);
        // A swallowed press lands at the tap; every other press reaches the app.
        EXPECT_EQ(delivery.target, c.swallowed ? SimKeyTarget::tap : SimKeyTarget::app);
        desk_.runDue();
        EXPECT_EQ(
            desk_.keyboard().keyUp(k.keyCode, k.modifiers, k.eventFlags | c.extraFlags).target,
            c.swallowed ? SimKeyTarget::tap : SimKeyTarget::app)
            << "a release goes where its press went";
    }
    // Two rows are swallowed, the plain combination and the one with Caps Lock, so both the
    // before-lock work and the lock happen twice.
    EXPECT_EQ(beforeLockRuns_, 2);
    EXPECT_EQ(count(lines(), kLocked), 2);
}

TEST_F(LockShortcutTest, HidesOnTheMainThreadBeforeTheKeyGoesOutOnce) {
    shortcut_->setOn(true);
    EXPECT_EQ(down("ctrl+cmd+q").target, SimKeyTarget::tap);
    EXPECT_EQ(beforeLockRuns_, 0) << "the tap only queues the work; the main loop runs it";
    desk_.runDue();
    EXPECT_EQ(beforeLockRuns_, 1);
    EXPECT_TRUE(ranOnMain_);
    EXPECT_EQ(count(linesBeforeHiding_, kLocked), 0) << "the system had not locked yet";
    EXPECT_EQ(count(lines(), kLocked), 1);

    // The key that went out carries the marker, so the tap let it through to the system.
    const auto& last = desk_.keyboard().lastDelivery();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->target, SimKeyTarget::system);
    EXPECT_EQ(last->stroke.userData, LockShortcut::kOwnEventMarker);
    EXPECT_FALSE(last->stroke.down);

    EXPECT_EQ(up("ctrl+cmd+q").target, SimKeyTarget::tap);
    // Running past the limit after the main loop has already sent the key sends nothing more.
    desk_.advanceTime(LockShortcut::kTimeLimitSeconds + 1);
    EXPECT_EQ(count(lines(), kLocked), 1) << "the time limit found nothing pending";
    EXPECT_EQ(count(lines(), kTooLong), 0);
}

TEST_F(LockShortcutTest, AutoRepeatStartsOneLock) {
    shortcut_->setOn(true);
    down("ctrl+cmd+q");
    // Repeats are swallowed too but start no second lock; the 3 seconds that follow give the time
    // limit its chance as well.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(repeat("ctrl+cmd+q").target, SimKeyTarget::tap);
    }
    up("ctrl+cmd+q");
    desk_.advanceTime(3);
    EXPECT_EQ(beforeLockRuns_, 1);
    EXPECT_EQ(count(lines(), kLocked), 1);
}

TEST_F(LockShortcutTest, EachPathSendsTheKeyOnceWhicheverComesFirst) {
    struct Case {
        const char* name;
        double hidingSeconds;
        bool timeLimitSends;
    };
    // The limit lies between 1.4 and 2 s of hiding. At 0.2 and 1.4 s the main loop sends; at 2 s
    // the time limit sends and logs, and each row still ends with exactly one lock.
    const Case cases[] = {
        {"hiding in 0.2 s: the main loop sends", 0.2, false},
        {"hiding just inside the limit", 1.4, false},
        {"hiding in 2 s: the time limit sends", 2.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per row so the counts cover only this row.
        desk_.events().clear();
        hidingSeconds_ = c.hidingSeconds;
        shortcut_->setOn(true);
        down("ctrl+cmd+q");
        up("ctrl+cmd+q");
        desk_.runDue();
        // Checked right after runDue: with 2 s of hiding, the time limit has already fired during
        // it.
        EXPECT_EQ(count(lines(), kTooLong), c.timeLimitSends ? 1 : 0);
        desk_.advanceTime(5);
        EXPECT_EQ(count(lines(), kLocked), 1);
        EXPECT_EQ(count(lines(), kTooLong), c.timeLimitSends ? 1 : 0);
    }
}

TEST_F(LockShortcutTest, TheTimeLimitRunsOffTheMainThreadWhileHidingHoldsIt) {
    std::vector<std::thread::id> loggedFrom;
    desk_.events().setListener([&](const std::string& line) {
        if (line == kTooLong) {
            loggedFrom.push_back(std::this_thread::get_id());
        }
    });
    hidingSeconds_ = 3;
    std::vector<std::string> linesAfterHiding;
    // A fresh shortcut whose work moves the clock 3 s before snapshotting the log, so the snapshot
    // shows whether the lock happened while hiding went on.
    shortcut_ = std::make_unique<LockShortcut>(
        LockShortcut::Services{desk_.keyboardTaps(), desk_.background(), desk_.loop(), desk_.log()},
        [&] {
            desk_.loop().elapse(hidingSeconds_);
            linesAfterHiding = lines();
        });
    shortcut_->setOn(true);
    down("ctrl+cmd+q");
    desk_.runDue();
    ASSERT_EQ(loggedFrom.size(), 1u);
    EXPECT_NE(loggedFrom[0], mainThread_);
    EXPECT_EQ(count(linesAfterHiding, kLocked), 1) << "the screen locked while hiding went on";
    EXPECT_EQ(count(lines(), kLocked), 1);
    // The listener captures locals by reference, so it is removed before they go out of scope.
    desk_.events().setListener(nullptr);
}

TEST_F(LockShortcutTest, OffLetsTheCombinationThroughAndKeepsTheTap) {
    shortcut_->setOn(true);
    shortcut_->setOn(false);
    EXPECT_FALSE(shortcut_->isOn());
    EXPECT_FALSE(desk_.keyboard().hasTap()) << "a tap that is off sees nothing";
    EXPECT_EQ(down("ctrl+cmd+q").target, SimKeyTarget::system);
    // With the shortcut off, the key reaches the system directly: the lock happens without the
    // before-lock work.
    desk_.advanceTime(3);
    EXPECT_EQ(beforeLockRuns_, 0);
    EXPECT_EQ(count(lines(), kLocked), 1);

    shortcut_->setOn(true);
    // Turning on again reuses the first tap instead of creating another, and "watching" appears
    // once in total.
    EXPECT_EQ(desk_.keyboardTaps().tapsCreated(), 1u);
    EXPECT_EQ(count(lines(), "log lockKey: watching"), 1);
    EXPECT_EQ(down("ctrl+cmd+q").target, SimKeyTarget::tap);
}

TEST_F(LockShortcutTest, ARefusedTapLeavesItOffUntilATryThatSucceeds) {
    desk_.keyboardTaps().setRefused(true);
    shortcut_->setOn(true);
    EXPECT_FALSE(shortcut_->isOn());
    shortcut_->setOn(true);
    // After the first refusal, further refused tries add no log line, and the key reaches the
    // system.
    EXPECT_EQ(lines(), std::vector<std::string>{"log lockKey: could not watch keys"})
        << "a row of refusals is logged once";
    EXPECT_EQ(down("ctrl+cmd+q").target, SimKeyTarget::system);

    desk_.keyboardTaps().setRefused(false);
    // Once taps are allowed, the next setOn succeeds and logs watching.
    shortcut_->setOn(true);
    EXPECT_TRUE(shortcut_->isOn());
    EXPECT_EQ(count(lines(), "log lockKey: watching"), 1);
}

TEST_F(LockShortcutTest, ATapTheSystemDisablesComesBackOnlyWhileOn) {
    shortcut_->setOn(true);
    // disableByTimeout reports whether it disabled a tap; while the shortcut is on, its tap comes
    // back.
    ASSERT_TRUE(desk_.keyboardTaps().disableByTimeout());
    EXPECT_TRUE(desk_.keyboard().hasTap());
    EXPECT_EQ(down("ctrl+cmd+q").target, SimKeyTarget::tap);

    shortcut_->setOn(false);
    ASSERT_TRUE(desk_.keyboardTaps().disableByTimeout());
    EXPECT_FALSE(desk_.keyboard().hasTap());
}

TEST_F(LockShortcutTest, APendingLockOutlivesTheShortcutThroughTheTimeLimit) {
    shortcut_->setOn(true);
    down("ctrl+cmd+q");
    // The shortcut is destroyed right after the press: the queued main-loop work does nothing, yet
    // the time limit still sends the key once kTimeLimitSeconds pass.
    shortcut_.reset();
    EXPECT_FALSE(desk_.keyboard().hasTap()) << "the tap goes with its owner";
    desk_.runDue();
    EXPECT_EQ(beforeLockRuns_, 0);
    EXPECT_EQ(count(lines(), kLocked), 0);
    desk_.advanceTime(LockShortcut::kTimeLimitSeconds);
    EXPECT_EQ(count(lines(), kLocked), 1) << "the user asked for the lock";
}

}  // namespace
}  // namespace nimbrel
