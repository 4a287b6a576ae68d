/*
 * Checks the guard on a locked window that the engine parks beyond the screen. Bringing it back by
 * a move or from the Dock puts it away again and opens one prompt. Granting unlocks the window and
 * returns it, and declining leaves it locked. The parameterised cases decide whether a second move
 * after a decline prompts again, based on recent clicks or key presses. ScreenChangeTest covers
 * the parking corner when a screen goes away.
 */
#include <ostream>
#include "EngineFixture.h"

namespace nimbrel {
namespace {

// A locked Notes window parked beyond the screen, with Mail frontmost so that Notes stays shown.
class LockedWindowGuardTest : public EngineFixture {
  protected:
    // Notes opens after Mail and Mail is then activated, so Notes is not frontmost when locked;
    // runDue delivers pending events before the lock.
    void SetUp() override {
        open(kMail, "Inbox", {700, 100, 600, 400});
        secret_ = open(kNotes, "Bank");
        desk_.activateApp(kMail);
        desk_.runDue();
        lock(secret_);
    }

    // The user drags the locked window back into sight.
    void bringBack() {
        // (200, 150) lies on the 1440 x 900 main screen; runDue delivers the move so the guard has
        // reacted before the caller checks.
        desk_.moveWindow(secret_, {200, 150});
        desk_.runDue();
    }

    ElementRef secret_;
};

TEST_F(LockedWindowGuardTest, WindowMovedBackIsParkedAgainAndThePromptOpensOnce) {
    EXPECT_TRUE(desk_.isObserved(secret_, "AXWindowMoved"));
    EXPECT_TRUE(desk_.isObserved(secret_, "AXWindowDeminiaturized"));
    bringBack();
    EXPECT_EQ(origin(secret_), parkingPoint());
    EXPECT_EQ(prompts_, 1);
    EXPECT_TRUE(engine().isAuthenticating());
    // The engine's own parking moved the window too; that is no new request and no decline.
    desk_.runDue();
    EXPECT_EQ(prompts_, 1);
    EXPECT_TRUE(engine().summons().declined().empty());

    // Granting the single prompt unlocks the window and puts it back at (100, 100), where it stood
    // before it was parked.
    answer(true);
    EXPECT_FALSE(engine().isLocked(secret_));
    EXPECT_EQ(origin(secret_), (Point{100, 100}));
    EXPECT_FALSE(desk_.isObserved(secret_, "AXWindowMoved"));
    // Unlocked, its moves are the user's business.
    desk_.moveWindow(secret_, {300, 300});
    desk_.runDue();
    EXPECT_EQ(origin(secret_), (Point{300, 300}));
    EXPECT_EQ(prompts_, 1);
}

TEST_F(LockedWindowGuardTest, WindowRestoredFromTheDockIsHiddenAgainAndAsksToUnlock) {
    // An application that ignores moves: the lock keeps its window minimised instead.
    ElementRef stuck = open(kNotes, "Diary", {400, 300, 500, 300});
    desk_.pinWindow(stuck);
    lock(stuck);
    ASSERT_TRUE(minimized(stuck));
    // Restoring it from the Dock is undone once events run, and counts as one request with one
    // prompt.
    desk_.restoreWindow(stuck);
    desk_.runDue();
    EXPECT_TRUE(minimized(stuck));
    EXPECT_EQ(prompts_, 1);
}

TEST_F(LockedWindowGuardTest, OtherNotificationsOfTheWindowAreNotWatched) {
    desk_.setWindowTitle(secret_, "Bank 2");
    desk_.resizeWindow(secret_, {700, 500});
    desk_.focusWindow(secret_);
    desk_.runDue();
    EXPECT_EQ(prompts_, 0);
    EXPECT_EQ(origin(secret_), parkingPoint());
}

enum class Input { none, click, key };

// Times are seconds counted from the decline; movedAfterDecline is when the window is brought back
// a second time.
struct DeclineCase {
    const char* name;
    Input input;
    double inputAfterDecline;  // may be negative: the input came before the decline
    double movedAfterDecline;
    bool promptsAgain;
};

void PrintTo(const DeclineCase& c, std::ostream* os) {
    *os << c.name;
}

class AfterDecline : public LockedWindowGuardTest,
                     public testing::WithParamInterface<DeclineCase> {};

TEST_P(AfterDecline, MovingAgainAsksOnlyWhenTheUserAskedAgain) {
    const DeclineCase& c = GetParam();
    auto giveInput = [&] {
        if (c.input == Input::click) {
            desk_.recordClick();
        } else if (c.input == Input::key) {
            desk_.recordKeyPress();
        }
    };
    bringBack();
    double elapsed = 0;
    // A negative offset gives the input first, then runs the clock before declining: -0.5 means
    // input, 0.5 s, decline.
    if (c.inputAfterDecline < 0) {
        giveInput();
        desk_.advanceTime(-c.inputAfterDecline);
        answer(false);
    } else {
        answer(false);
        desk_.advanceTime(c.inputAfterDecline);
        elapsed = c.inputAfterDecline;
        giveInput();
    }
    ASSERT_EQ(engine().summons().declined().size(), 1u);
    // Subtracting elapsed puts the second move movedAfterDecline seconds after the decline in both
    // branches: clickAfterDecline declines, waits 1, clicks, then waits 1.5 - 1 = 0.5.
    desk_.advanceTime(c.movedAfterDecline - elapsed);
    bringBack();
    desk_.runDue();

    EXPECT_EQ(origin(secret_), parkingPoint());
    EXPECT_TRUE(engine().isLocked(secret_));
    // The declined prompt itself is one attempt, and hid the application with nothing else in
    // sight.
    EXPECT_TRUE(appHidden(kNotes));
    // A second move that opens no prompt adds a blockedWithoutAuth attempt, while a second prompt,
    // still unanswered, adds none.
    ASSERT_FALSE(attempts_.empty());
    EXPECT_EQ(attempts_[0].element, secret_);
    EXPECT_EQ(attempts_[0].reason, AttemptReason::authFailed);
    if (c.promptsAgain) {
        EXPECT_EQ(prompts_, 2);
        EXPECT_EQ(attempts_.size(), 1u);
    } else {
        EXPECT_EQ(prompts_, 1);
        ASSERT_EQ(attempts_.size(), 2u);
        EXPECT_EQ(attempts_[1].element, secret_);
        EXPECT_EQ(attempts_[1].reason, AttemptReason::blockedWithoutAuth);
    }
}

// Input 1 s after the decline with a move at 1.5 s prompts again. A click 3 s old at the move, a
// click before the decline, or no input at 3 s do not. With no input, a move 10.5 s after the
// decline prompts again.
INSTANTIATE_TEST_SUITE_P(
    Inputs, AfterDecline,
    testing::Values(DeclineCase{"noInput", Input::none, 0, 3, false},
                    DeclineCase{"clickAfterDecline", Input::click, 1, 1.5, true},
                    DeclineCase{"keyAfterDecline", Input::key, 1, 1.5, true},
                    DeclineCase{"staleClick", Input::click, 1, 4, false},
                    DeclineCase{"clickBeforeDecline", Input::click, -0.5, 0.5, false},
                    DeclineCase{"declineLongGone", Input::none, 0, 10.5, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A second Notes window stays in sight, so the decline does not hide Notes, yet the move 3 s later
// counts as one blocked attempt without a prompt.
TEST_F(LockedWindowGuardTest, ApplicationWithAnotherVisibleWindowIsNotHiddenButTheAttemptCounts) {
    open(kNotes, "Groceries", {500, 200, 400, 300});
    desk_.activateApp(kMail);
    desk_.runDue();
    bringBack();
    answer(false);
    desk_.advanceTime(3);
    bringBack();
    EXPECT_FALSE(appHidden(kNotes));
    EXPECT_EQ(blockedAttempts(), 1u);
    EXPECT_EQ(prompts_, 1);
}

// The second locked window, moved into sight while the first prompt is open, is parked again
// without its own prompt and is recorded as no decline.
TEST_F(LockedWindowGuardTest, SecondWindowBroughtBackWhileThePromptIsOpenIsNoDecline) {
    ElementRef other = open(kNotes, "Diary", {400, 300, 500, 300});
    desk_.activateApp(kMail);
    desk_.runDue();
    lock(other);
    bringBack();
    desk_.moveWindow(other, {250, 250});
    desk_.runDue();
    EXPECT_EQ(origin(other), parkingPoint());
    EXPECT_EQ(prompts_, 1);
    EXPECT_TRUE(engine().summons().declined().empty());
    answer(true);
    EXPECT_TRUE(engine().summons().declined().empty());
}

// Two screens side by side; the locked window is parked beyond the larger one.
class ScreenChangeTest : public EngineFixture {
  protected:
    // A 1920 x 1080 screen is added right of the 1440 x 900 main one before windows open; loose_
    // is hidden unlocked before secret_ is locked.
    void SetUp() override {
        desk_.addScreen("side", {1440, 0, 1920, 1080});
        desk_.runDue();
        open(kMail, "Inbox", {700, 100, 600, 400});
        secret_ = open(kNotes, "Bank");
        loose_ = open(kNotes, "Draft", {300, 200, 400, 300});
        desk_.activateApp(kMail);
        desk_.runDue();
        callbacks_.instantHide = [] { return true; };
        ASSERT_TRUE(engine().hide(ref(loose_), Guard::unlocked, HideStyle::outOfSight));
        lock(secret_);
    }

    ElementRef secret_;
    ElementRef loose_;
};

// Screens present at the start count as no change, so changedAt stays kDistantPast. Removing one
// stamps the current time, and the change stays recent through 2.9 s and ends at 3.0 s.
TEST_F(ScreenChangeTest, ScreensAreKnownFromTheStart) {
    EXPECT_EQ(engine().placement().knownScreens(),
              (std::vector<Rect>{{0, 0, 1440, 900}, {1440, 0, 1920, 1080}}));
    EXPECT_EQ(engine().placement().changedAt(), kDistantPast);
    EXPECT_FALSE(engine().screensChangedRecently());
    desk_.removeScreen("side");
    EXPECT_TRUE(engine().screensChangedRecently());
    EXPECT_EQ(engine().placement().changedAt(), desk_.loop().now());
    desk_.advanceTime(2.9);
    EXPECT_TRUE(engine().screensChangedRecently());
    desk_.advanceTime(0.1);
    EXPECT_FALSE(engine().screensChangedRecently());
}

TEST_F(ScreenChangeTest, WindowMovedByTheDisplayChangeIsOnlyParkedAgain) {
    // Parking is one point inside the bottom right of the side screen: 1440 + 1920 - 1 = 3359 and
    // 1080 - 1 = 1079. With it gone, the point becomes 1440 - 1, 900 - 1.
    ASSERT_EQ(origin(secret_), (Point{3359, 1079}));
    desk_.removeScreen("side");
    // The system gathers the windows of the vanished screen onto the remaining one.
    desk_.moveWindow(secret_, {900, 500});
    desk_.runDue();
    EXPECT_EQ(origin(secret_), (Point{1439, 899}));
    EXPECT_EQ(prompts_, 0);
    EXPECT_TRUE(attempts_.empty());
    EXPECT_TRUE(engine().summons().declined().empty());

    desk_.advanceTime(3);
    desk_.moveWindow(secret_, {900, 500});
    desk_.runDue();
    EXPECT_EQ(prompts_, 1) << "three seconds later a move is the user's again";
}

TEST_F(ScreenChangeTest, ReparkMovesEveryParkedWindowToTheNewCorner) {
    // A locked window whose application stops accepting moves, gathered onto the remaining screen
    // by the system before the program hears of the change.
    ElementRef stuck = open(kNotes, "Diary", {400, 300, 500, 300});
    desk_.activateApp(kMail);
    desk_.runDue();
    lock(stuck);
    desk_.pinWindow(stuck);
    desk_.removeScreen("side");
    desk_.moveWindow(stuck, {400, 300});
    desk_.advanceTime(1);

    // Rereads the screens and stamps changedAt, then moves both parked windows, locked or merely
    // hidden, to the new corner. The pinned locked window is minimised instead, without prompts or
    // attempts.
    engine().reparkAfterScreenChange();
    EXPECT_EQ(engine().placement().knownScreens(), (std::vector<Rect>{{0, 0, 1440, 900}}));
    EXPECT_EQ(engine().placement().changedAt(), desk_.loop().now());
    desk_.runDue();

    EXPECT_EQ(origin(secret_), (Point{1439, 899}));
    EXPECT_EQ(origin(loose_), (Point{1439, 899}));
    EXPECT_TRUE(engine().isLocked(secret_));
    EXPECT_FALSE(minimized(secret_));
    EXPECT_FALSE(minimized(loose_));
    EXPECT_TRUE(minimized(stuck)) << "a locked window that cannot be moved away is minimised";
    EXPECT_EQ(prompts_, 0);
    EXPECT_TRUE(attempts_.empty());
}

}  // namespace
}  // namespace nimbrel
