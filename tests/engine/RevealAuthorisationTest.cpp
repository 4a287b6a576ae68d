#include "EngineFixture.h"

namespace nimbrel {
namespace {

// Notes has a locked window and Mail an unlocked one, both hidden; Mail is frontmost.
class RevealAuthorisationTest : public EngineFixture {
  protected:
    void SetUp() override {
        inbox_ = open(kMail, "Inbox", {700, 100, 600, 400});
        secret_ = open(kNotes, "Bank");
        desk_.activateApp(kMail);
        desk_.runDue();
        callbacks_.instantHide = [] { return true; };
        ASSERT_TRUE(engine().hide(ref(inbox_), Guard::unlocked, HideStyle::outOfSight));
        lock(secret_);
    }

    // Runs a reveal and keeps its answer, which comes when the prompt is answered.
    void reveal(const std::vector<ElementRef>& elements, RevealAuth auth = RevealAuth::asNeeded) {
        std::vector<WindowRef> windows;
        for (ElementRef element : elements) {
            windows.push_back(ref(element));
        }
        engine().reveal(windows, auth, RevealPlace::whereItWas,
                        [this](bool result) { results_.push_back(result); });
        desk_.runDue();
    }

    ElementRef inbox_;
    ElementRef secret_;
    std::vector<bool> results_;
};

TEST_F(RevealAuthorisationTest, UnlockedComesBackAtOnceAndACancelLogsOneFailedAttempt) {
    reveal({inbox_, secret_});
    EXPECT_TRUE(desk_.isOnScreen(inbox_)) << "the unlocked window does not wait for the prompt";
    EXPECT_EQ(prompts_, 1);
    EXPECT_TRUE(results_.empty());

    // Brought back by someone else while the prompt is open; its application is shown again.
    desk_.unhideApp(kNotes);
    answer(false);
    EXPECT_EQ(results_, std::vector<bool>{false});
    ASSERT_EQ(attempts_.size(), 1u);
    EXPECT_EQ(attempts_[0].element, secret_);
    EXPECT_EQ(attempts_[0].reason, AttemptReason::authFailed);
    EXPECT_TRUE(engine().isLocked(secret_));
    EXPECT_FALSE(desk_.isOnScreen(secret_));
    EXPECT_TRUE(appHidden(kNotes)) << "nothing of Notes may be seen, so nothing of it stays shown";
    EXPECT_FALSE(appHidden(kMail));
}

TEST_F(RevealAuthorisationTest, AWindowThatCameBackDuringThePromptGoesAgainOnARefusal) {
    reveal({secret_});
    desk_.moveWindow(secret_, {100, 100});
    // Moved back by its application while the prompt is open, as if the lock asked it to.
    answer(false);
    EXPECT_FALSE(desk_.isOnScreen(secret_));
    EXPECT_EQ(prompts_, 1) << "a window brought forward while asking is no second request";
    EXPECT_EQ(attempts_.size(), 1u);
}

TEST_F(RevealAuthorisationTest, ASecondRevealWhileThePromptIsOpenIsRefusedAtOnce) {
    reveal({secret_});
    reveal({inbox_});
    EXPECT_EQ(results_, std::vector<bool>{false});
    EXPECT_FALSE(desk_.isOnScreen(inbox_)) << "nothing is queued";
    answer(true);
    EXPECT_EQ(results_, (std::vector<bool>{false, true}));
    EXPECT_TRUE(desk_.isOnScreen(secret_));
    EXPECT_TRUE(attempts_.empty());
}

TEST_F(RevealAuthorisationTest, TheEnginesOwnMovesOfALockedWindowAreNoAttempts) {
    // A window manager that keeps windows on screen, and a window that cannot be minimised: the
    // engine's parking lands in sight, and the platform reports that move like anybody's.
    desk_.clampWindow(secret_);
    desk_.moveWindow(secret_, {200, 150});
    desk_.runDue();
    answer(false);
    desk_.failWindow(secret_, {"minimized"});
    desk_.advanceTime(3);
    ASSERT_EQ(attempts_.size(), 1u);

    // One move by someone else right after the refusal is one attempt, however often the engine
    // moves the window in reply.
    desk_.moveWindow(secret_, {300, 200});
    desk_.advanceTime(0.5);
    EXPECT_EQ(blockedAttempts(), 1u);
    EXPECT_EQ(prompts_, 1);
}

TEST_F(RevealAuthorisationTest, ALockedWindowThatComesAlongWithAnActivationIsGuarded) {
    auto flashPlates = [&] {
        std::size_t count = 0;
        for (const auto& panel : desk_.panels().visiblePanels()) {
            count += panel.description.kind == PanelKind::flash ? 1 : 0;
        }
        return count;
    };
    // The application brings the window back as it comes forward, before the engine hears of
    // either.
    desk_.activateApp(kNotes);
    desk_.moveWindow(secret_, {100, 100});
    desk_.runDue();
    EXPECT_EQ(flashPlates(), 1u) << "over the place where the locked window showed";
    EXPECT_FALSE(desk_.isOnScreen(secret_));
    EXPECT_EQ(prompts_, 0) << "the engine's own move is no request";
    desk_.advanceTime(1);
    EXPECT_EQ(flashPlates(), 0u) << "gone by itself";

    // Brought back once more while the guard is up: it goes soon after the window is away.
    desk_.activateApp(kMail);
    desk_.activateApp(kNotes);
    desk_.moveWindow(secret_, {100, 100});
    desk_.runDue();
    ASSERT_EQ(flashPlates(), 1u);
    desk_.moveWindow(secret_, {150, 150});
    desk_.advanceTime(0.2);
    EXPECT_EQ(flashPlates(), 0u);
    EXPECT_FALSE(desk_.isOnScreen(secret_));
}

struct LockedActivationCase {
    const char* name;
    double clickedBefore;  // seconds before the activation; negative: no input at all
    bool otherWindowInSight;
    bool prompts;
    bool hidesApp;  // with a prompt too: nothing of it may have the keyboard while it is open
};

class LockedApplicationActivated : public RevealAuthorisationTest,
                                   public testing::WithParamInterface<LockedActivationCase> {};

TEST_P(LockedApplicationActivated, ItsLockedWindowsStayHidden) {
    const LockedActivationCase& c = GetParam();
    if (c.otherWindowInSight) {
        open(kNotes, "Groceries", {500, 200, 400, 300});
        desk_.activateApp(kMail);
        desk_.runDue();
    }
    desk_.advanceTime(10);
    int promptsBefore = prompts_;
    if (c.clickedBefore >= 0) {
        desk_.recordClick();
        desk_.advanceTime(c.clickedBefore);
    }
    desk_.activateApp(kNotes);
    desk_.runDue();
    EXPECT_FALSE(desk_.isOnScreen(secret_));
    EXPECT_EQ(prompts_ - promptsBefore, c.prompts ? 1 : 0);
    EXPECT_EQ(appHidden(kNotes), c.hidesApp);
    EXPECT_EQ(blockedAttempts(), 0u) << "an activation alone is never logged";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LockedApplicationActivated,
    testing::Values(LockedActivationCase{"noInput", -1, false, false, true},
                    LockedActivationCase{"clickFiveSecondsBefore", 5, false, false, true},
                    LockedActivationCase{"clickOneSecondBefore", 1, false, true, true},
                    LockedActivationCase{"otherWindowInSight", 1, true, false, false},
                    LockedActivationCase{"otherWindowInSightNoInput", -1, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nimbrel
