/*
 * Tests CoverController through EngineFixture. Covers are opaque panels at screen-saver level,
 * placed above their window when it has a number. Adding the same window twice keeps one panel. A
 * timer runs only while covers exist, and at each 0.1-second step it drops the covers of windows
 * that closed or whose size cannot be read. Windows that cannot be covered are minimized by hide
 * instead. Each cover asks for its message when it is made, and destroying the engine removes
 * every panel.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/CoverController.h"

namespace nimbrel {
namespace {

class CoverControllerTest : public EngineFixture {
  protected:
    // engine() creates the engine on first use, so screens added earlier in a test are seen by it.
    CoverController& covers() { return engine().cover(); }
    // Counts only cover panels among the visible ones.
    std::size_t visibleCovers() {
        std::size_t count = 0;
        for (const auto& panel : desk_.panels().visiblePanels()) {
            count += panel.description.kind == PanelKind::cover ? 1 : 0;
        }
        return count;
    }
};

TEST_F(CoverControllerTest, CoveringTwiceMakesOnePanelAndTheTimerRunsOnlyWhileCoversExist) {
    ElementRef bank = open(kNotes, "Bank");
    ElementRef mail = open(kMail, "Inbox", {800, 100, 500, 400});
    EXPECT_FALSE(covers().isFollowing());

    EXPECT_TRUE(covers().add(ref(bank)));
    // The second add still returns true but makes no second panel.
    EXPECT_TRUE(covers().add(ref(bank)));
    EXPECT_EQ(desk_.panels().panelCount(), 1u);
    EXPECT_TRUE(covers().isFollowing());

    EXPECT_TRUE(covers().add(ref(mail)));
    EXPECT_EQ(visibleCovers(), 2u);
    covers().remove(bank);
    EXPECT_TRUE(covers().isFollowing()) << "one cover is left";
    // Removing bank a second time, once its cover is already gone, is part of the sequence; only
    // mail's removal then stops the timer.
    covers().remove(bank);
    covers().remove(mail);
    EXPECT_FALSE(covers().isFollowing());
    EXPECT_EQ(desk_.panels().panelCount(), 0u);

    covers().add(ref(bank));
    covers().add(ref(mail));
    covers().removeAll();
    EXPECT_TRUE(covers().isEmpty());
    EXPECT_FALSE(covers().isFollowing());
    EXPECT_EQ(visibleCovers(), 0u);
}

TEST_F(CoverControllerTest, AClosedWindowLosesItsCoverAtTheNextStepAndTheLastOneStopsTheTimer) {
    ElementRef bank = open(kNotes, "Bank");
    ElementRef mail = open(kMail, "Inbox", {800, 100, 500, 400});
    covers().add(ref(bank));
    covers().add(ref(mail));

    desk_.closeWindow(bank);
    // The timer steps every 0.1 s, so at 0.099 s both covers remain and by 0.101 s the closed
    // window's cover is gone.
    desk_.advanceTime(0.099);
    EXPECT_EQ(visibleCovers(), 2u) << "not before the step";
    desk_.advanceTime(0.002);
    EXPECT_EQ(visibleCovers(), 1u);
    EXPECT_FALSE(covers().hasCover(bank));
    EXPECT_TRUE(covers().isFollowing());

    // A window whose frame can no longer be read is as good as gone.
    desk_.failWindow(mail, {"size"});
    desk_.advanceTime(0.1);
    EXPECT_TRUE(covers().isEmpty());
    EXPECT_FALSE(covers().isFollowing());
    EXPECT_EQ(desk_.panels().panelCount(), 0u);
}

TEST_F(CoverControllerTest, CoverFramesAreConvertedWithThePrimaryScreensHeight) {
    // The side screen is taller and is the main one while the pointer is on it.
    desk_.addScreen("side", {1440, 0, 1920, 1080});
    desk_.moveMouse({2000, 500});
    ElementRef bank = open(kNotes, "Bank", {1600, 300, 600, 400});
    covers().add(ref(bank));
    auto panel = desk_.panels().firstVisible(PanelKind::cover);
    ASSERT_TRUE(panel);
    // Converted with the primary screen's height of 900, not the side screen's 1080: y = 900 -
    // (300 + 400) = 200.
    EXPECT_EQ(panel->frame, Rect(1600, 900 - 700, 600, 400));
    EXPECT_EQ(panel->description.level, PanelLevel::screenSaver);
    EXPECT_FALSE(panel->description.passesClicks);
    EXPECT_TRUE(panel->description.opaque);
    EXPECT_EQ(panel->above, desk_.windowState(bank)->number);
}

TEST_F(CoverControllerTest, AWindowWithoutANumberGetsACoverInFrontOfEverything) {
    // Window number 0 gives the panel no window to be ordered above, so panel->above is empty.
    ElementRef bank = open(kNotes, "Bank", {100, 100, 600, 400}, 0);
    ASSERT_TRUE(covers().add(ref(bank)));
    auto panel = desk_.panels().firstVisible(PanelKind::cover);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->above);
}

// A window the engine cannot cover is hidden the other way: never listed as hidden while in
// sight.
struct UncoverableCase {
    const char* name;
    bool refusesPanels;
    std::vector<std::string> failing;
};

class UncoverableWindowTest : public CoverControllerTest,
                              public testing::WithParamInterface<UncoverableCase> {};

// add returns false and starts no timer, yet hide with the cover style still succeeds, minimizing
// the window without any panel.
TEST_P(UncoverableWindowTest, IsHiddenOutOfSightInstead) {
    ElementRef bank = open(kNotes, "Bank");
    desk_.panels().setRefusesPanels(GetParam().refusesPanels);
    if (!GetParam().failing.empty()) {
        desk_.failWindow(bank, GetParam().failing);
    }
    EXPECT_FALSE(covers().add(ref(bank)));
    EXPECT_FALSE(covers().isFollowing());

    ASSERT_TRUE(engine().hide(ref(bank), Guard::unlocked, HideStyle::cover));
    desk_.runDue();
    EXPECT_FALSE(covers().hasCover(bank));
    EXPECT_EQ(desk_.panels().panelCount(), 0u);
    EXPECT_TRUE(minimized(bank));
    EXPECT_EQ(engine().hidden().minimized().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UncoverableWindowTest,
                         testing::Values(UncoverableCase{"platformMakesNoPanel", true, {}},
                                         UncoverableCase{"sizeUnreadable", false, {"size"}}),
                         [](const testing::TestParamInfo<UncoverableCase>& info) {
                             return info.param.name;
                         });

TEST_F(CoverControllerTest, EachCoverAsksForTheMessageWhenItIsMade) {
    std::vector<std::string> messages = {"", "Away"};
    int asked = 0;
    // Messages alternate by call count, so the first cover gets the empty message, shown as the
    // default text, and the second gets "Away".
    callbacks_.coverMessage = [&] { return messages[std::size_t(asked++) % messages.size()]; };
    ElementRef bank = open(kNotes, "Bank");
    ElementRef mail = open(kMail, "Inbox", {800, 100, 500, 400});
    engine().hide(ref(bank), Guard::unlocked, HideStyle::cover);
    engine().hide(ref(mail), Guard::unlocked, HideStyle::cover);
    EXPECT_EQ(asked, 2);
    std::vector<std::string> shown;
    for (const auto& panel : desk_.panels().visiblePanels()) {
        shown.push_back(std::get<CoverContent>(panel.content).message);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Away", "Hidden by Nimbrel"}))
        << "an empty message stands for the default";
}

TEST_F(CoverControllerTest, CoversAndTheirTimerEndWithTheEngine) {
    ElementRef bank = open(kNotes, "Bank");
    engine().hide(ref(bank), Guard::locked, HideStyle::cover);
    ASSERT_EQ(visibleCovers(), 1u);
    // Destroying the engine removes its panels; the clock then runs one second, ten timer steps,
    // so any step left scheduled would come due with no engine.
    engine_.reset();
    EXPECT_EQ(desk_.panels().panelCount(), 0u);
    desk_.advanceTime(1);
}

}  // namespace
}  // namespace nimbrel
