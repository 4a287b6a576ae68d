#include <vector>

#include "EngineFixture.h"

namespace nimbrel {
namespace {

// Notes is allowed; Mail and Radio (an accessory with a window of its own) are not.
class FocusModeTest : public EngineFixture {
  protected:
    static constexpr Pid kRadio = 503;

    FocusModeTest() {
        desk_.launchApp(kRadio, "Radio", std::string("com.example.radio"),
                        ActivationPolicy::accessory);
    }

    WindowMinimizer::AppFilter notesAllowed() {
        return [this](AppRef app) { return app == this->app(kNotes); };
    }

    std::vector<ElementRef> focusHidden() {
        std::vector<ElementRef> elements;
        for (const auto& window : engine().hidden().focusHidden()) {
            elements.push_back(window.element);
        }
        return elements;
    }
};

// Only windows in sight of regular applications that are not allowed are focus mode's: what is
// covered, locked or out of sight already belongs to someone else, and a window that refuses to
// go is not listed.
TEST_F(FocusModeTest, HidesOnlyTheWindowsInSightOfApplicationsNotAllowed) {
    ElementRef notes = open(kNotes, "Groceries");
    ElementRef radio = open(kRadio, "Now playing", {900, 100, 300, 200});
    ElementRef inbox = open(kMail, "Inbox", {100, 100, 600, 400});
    ElementRef covered = open(kMail, "Draft", {150, 150, 600, 400});
    ElementRef locked = open(kMail, "Invoice", {200, 200, 600, 400});
    ElementRef stuck = open(kMail, "Stuck", {250, 250, 600, 400});
    ElementRef later = open(kMail, "Later", {300, 300, 600, 400});
    desk_.runDue();
    ASSERT_TRUE(engine().hide(ref(covered), Guard::unlocked, HideStyle::cover));
    ASSERT_TRUE(engine().hide(ref(locked), Guard::locked, HideStyle::outOfSight));
    ASSERT_TRUE(desk_.failWindow(stuck, {"position", "minimized"}));
    ASSERT_TRUE(desk_.minimizeWindow(later));
    desk_.runDue();

    // Off, re-applying does nothing.
    engine().reapplyFocus(notesAllowed());
    EXPECT_TRUE(engine().hidden().focusHidden().empty());

    engine().startFocus(notesAllowed(), Guard::unlocked);
    EXPECT_EQ(focusHidden(), std::vector<ElementRef>{inbox});
    EXPECT_TRUE(desk_.isOnScreen(notes));
    EXPECT_TRUE(desk_.isOnScreen(radio));
    EXPECT_TRUE(engine().cover().hasCover(covered));
    EXPECT_FALSE(engine().hidden().contains(stuck));

    // A window that comes into sight later is hidden by the next pass, once.
    ASSERT_TRUE(desk_.restoreWindow(later));
    desk_.runDue();
    engine().reapplyFocus(notesAllowed());
    engine().reapplyFocus(notesAllowed());
    EXPECT_EQ(focusHidden(), (std::vector<ElementRef>{inbox, later}));
}

TEST_F(FocusModeTest, LockedFocusModeStaysOnUntilTheOnePromptIsGranted) {
    ElementRef inbox = open(kMail, "Inbox", {100, 100, 600, 400});
    ElementRef draft = open(kMail, "Draft", {150, 150, 600, 400});
    desk_.runDue();
    engine().startFocus(notesAllowed(), Guard::locked);
    ASSERT_TRUE(engine().isLocked(inbox));
    ASSERT_TRUE(engine().isLocked(draft));

    std::vector<bool> answers;
    engine().stopFocus([&](bool ended) { answers.push_back(ended); });
    answer(false);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(prompts_, 1);
    EXPECT_EQ(engine().resumeFocusLocked(), true);
    EXPECT_EQ(focusHidden(), (std::vector<ElementRef>{draft, inbox}));
    EXPECT_FALSE(desk_.isOnScreen(inbox));

    engine().stopFocus([&](bool ended) { answers.push_back(ended); });
    answer(true);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(prompts_, 2);
    EXPECT_EQ(engine().resumeFocusLocked(), std::nullopt);
    EXPECT_TRUE(focusHidden().empty());
    EXPECT_TRUE(desk_.isOnScreen(inbox));
    EXPECT_TRUE(desk_.isOnScreen(draft));
}

}  // namespace
}  // namespace nimbrel
