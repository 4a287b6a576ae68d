/*
 * Exercises DesignationBorder on a simulated desktop, where each target window gets a border
 * panel. A slow timer refreshes the targets every 0.13 s, and a follow tick runs at
 * kFollowInterval while outlines exist and at kIdleFollowInterval otherwise. The fixture builds
 * the border lazily from a Source reading targets_. ShiftedWindowList wraps the desktop's window
 * list so a test can make the window server's bounds stray from the accessibility frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/WindowAccess.h"
#include "overlays/CornerBrackets.h"
#include "overlays/DesignationBorder.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"

namespace nimbrel {
namespace {

// The desktop's window list, with every window's bounds shifted as the test says: the window
// server and the accessibility frame disagreeing.
class ShiftedWindowList final : public WindowList {
  public:
    // Holds a reference only, so the wrapped list must outlive this object, as the fixture's
    // member order ensures.
    explicit ShiftedWindowList(WindowList& real) : real_(real) {}
    std::vector<WindowInfo> onScreenWindows() override {
        auto windows = real_.onScreenWindows();
        for (auto& window : windows) {
            // Each value is offset additively, so a shift of {3, -3, 3, -3} turns 100, 100, 600,
            // 400 into 103, 97, 603, 397.
            window.bounds =
                Rect(window.bounds.x + shift.x, window.bounds.y + shift.y,
                     window.bounds.width + shift.width, window.bounds.height + shift.height);
        }
        return windows;
    }
    Rect shift;

  private:
    WindowList& real_;
};

// A border over a simulated desktop with one 1440 x 900 screen and one application; the targets
// are whatever the test lists.
class DesignationBorderTest : public testing::Test {
  protected:
    static constexpr Pid kNotes = 501;

    DesignationBorderTest() {
        desk_.addScreen("main", {0, 0, 1440, 900});
        desk_.launchApp(kNotes, "Notes", std::string("com.example.notes"));
    }

    // Built on first use, so a test can set targets_ first or emplace border_ with its own Source,
    // which this then returns.
    DesignationBorder& border() {
        if (!border_) {
            DesignationBorder::Source source;
            source.targets = [this] { return targets_; };
            border_.emplace(
                DesignationBorder::Services{access_, windows_, desk_.panels(), desk_.loop()},
                source);
        }
        return *border_;
    }

    ElementRef open(const std::string& title, Rect frame = {100, 100, 600, 400}) {
        ElementRef element;
        desk_.openWindow(kNotes, sim::SimWindowSpec(title, frame), &element);
        return element;
    }

    // Only visible panels of border kind count, so other kinds and hidden panels are ignored.
    std::size_t visibleBorders() {
        std::size_t count = 0;
        for (const auto& panel : desk_.panels().visiblePanels()) {
            count += panel.description.kind == PanelKind::border ? 1 : 0;
        }
        return count;
    }

    sim::SimDesktop desk_;
    Localizer strings_{nullptr};
    // Order matters: strings_ precedes access_, which uses it. border_ is last, so it is destroyed
    // before the objects it refers to.
    WindowAccess access_{desk_.accessibility(), desk_.workspace(), desk_.screens(), strings_};
    ShiftedWindowList windows_{desk_.windowList()};
    std::vector<DesignationBorder::Target> targets_;
    std::optional<DesignationBorder> border_;
};

TEST_F(DesignationBorderTest, EnablingStartsBothTimersOnceAndDisablingEndsEverything) {
    targets_ = {{open("Bank"), false}};
    border().refresh();
    EXPECT_EQ(border().frameCount(), 0u) << "no outlines while disabled";
    EXPECT_EQ(desk_.panels().panelCount(), 0u);

    // Enabling twice keeps one slow timer; 0.02 s later the outline panel is visible.
    border().setEnabled(true);
    border().setEnabled(true);
    EXPECT_TRUE(border().hasSlowTimer());
    EXPECT_EQ(border().frameCount(), 1u);
    EXPECT_EQ(border().followInterval(), DesignationBorder::kFollowInterval);
    desk_.advanceTime(0.02);
    EXPECT_EQ(visibleBorders(), 1u);

    // Enabling twice in a row made one slow timer: one refresh every 0.13 s, not two.
    targets_.clear();
    // With no targets, the next slow refresh drops the frame and the follow tick falls back to its
    // idle interval.
    desk_.advanceTime(0.13);
    EXPECT_EQ(border().frameCount(), 0u);
    EXPECT_EQ(border().followInterval(), DesignationBorder::kIdleFollowInterval);

    targets_ = {{open("Mail", {800, 100, 500, 400}), false}};
    desk_.advanceTime(0.13);
    EXPECT_EQ(border().frameCount(), 1u);
    // Disabling stops the slow timer, clears the follow interval and removes every frame and
    // panel.
    border().setEnabled(false);
    EXPECT_FALSE(border().hasSlowTimer());
    EXPECT_EQ(border().followInterval(), std::nullopt);
    EXPECT_EQ(border().frameCount(), 0u);
    EXPECT_EQ(visibleBorders(), 0u);
    EXPECT_EQ(desk_.panels().panelCount(), 0u);
}

struct MatchCase {
    std::string name;
    Rect shift;
    bool shown;
};

// The window server's bounds may stray by 3 points in each value and still be the window.
const MatchCase kMatchCases[] = {
    {"Exact", {0, 0, 0, 0}, true},       {"ThreeEachWay", {3, -3, 3, -3}, true},
    {"XOff", {3.5, 0, 0, 0}, false},     {"YOff", {0, -3.5, 0, 0}, false},
    {"WidthOff", {0, 0, 3.5, 0}, false}, {"HeightOff", {0, 0, 0, -3.5}, false},
};

class OnScreenMatchTest : public DesignationBorderTest,
                          public testing::WithParamInterface<MatchCase> {};

TEST_P(OnScreenMatchTest, OutlineShowsOnlyWhenTheWindowServerListsTheWindowThere) {
    // The shift is set before the border is built, so the first refresh already sees the strayed
    // bounds.
    windows_.shift = GetParam().shift;
    targets_ = {{open("Bank"), false}};
    border().setEnabled(true);
    desk_.advanceTime(0.02);
    EXPECT_EQ(visibleBorders(), GetParam().shown ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Tolerance, OnScreenMatchTest, testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(DesignationBorderTest, AWindowWithoutANumberIsNeverShownUntilItsFrameIsRebuilt) {
    ElementRef bank = open("Bank");
    // With window number 0 no outline shows at all.
    desk_.setWindowNumber(bank, 0);
    targets_ = {{bank, false}};
    border().setEnabled(true);
    desk_.advanceTime(0.02);
    EXPECT_EQ(visibleBorders(), 0u);

    desk_.setWindowNumber(bank, 4242);
    desk_.advanceTime(0.3);
    EXPECT_EQ(visibleBorders(), 0u) << "the number is looked up once, when the frame is made";

    // Refreshing without the target and then with it again discards the old frame. The new frame
    // reads 4242 and stacks the panel above that window.
    targets_.clear();
    border().refresh();
    targets_ = {{bank, false}};
    border().refresh();
    desk_.advanceTime(0.02);
    EXPECT_EQ(visibleBorders(), 1u);
    EXPECT_EQ(desk_.panels().firstVisible(PanelKind::border)->above, WindowNumber(4242));
}

TEST_F(DesignationBorderTest, APanelThePlatformRefusesIsAskedForAgainAtTheNextRefresh) {
    targets_ = {{open("Bank"), false}};
    // While panels are refused, no frame is kept and the idle interval applies; the slow refresh
    // at 0.13 s asks again and succeeds.
    desk_.panels().setRefusesPanels(true);
    border().setEnabled(true);
    EXPECT_EQ(border().frameCount(), 0u);
    EXPECT_EQ(border().followInterval(), DesignationBorder::kIdleFollowInterval);

    desk_.panels().setRefusesPanels(false);
    desk_.advanceTime(0.13);
    EXPECT_EQ(border().frameCount(), 1u);
    EXPECT_EQ(border().followInterval(), DesignationBorder::kFollowInterval);
}

TEST_F(DesignationBorderTest, BracketsAreLaidOutAfreshWhenTheWindowChangesSize) {
    ElementRef bank = open("Bank");
    targets_ = {{bank, false}};
    DesignationBorder::Source source;
    source.targets = [this] { return targets_; };
    // Corner markers draw brackets laid out by cornerbrackets::forSize from the window's current
    // size, recomputed after the resize to 30 x 12.
    source.indicatorStyle = [] { return DesignationBorder::IndicatorStyle::cornerMarker; };
    border_.emplace(DesignationBorder::Services{access_, windows_, desk_.panels(), desk_.loop()},
                    source);
    border().setEnabled(true);
    auto brackets = [&] {
        auto panel = desk_.panels().firstVisible(PanelKind::border);
        return panel ? std::get<BorderContent>(panel->content).brackets
                     : std::vector<CornerBracket>{};
    };
    desk_.advanceTime(0.02);
    EXPECT_EQ(brackets(), cornerbrackets::forSize({600, 400}));

    desk_.resizeWindow(bank, {30, 12});
    desk_.advanceTime(0.02);
    EXPECT_EQ(brackets(), cornerbrackets::forSize({30, 12}));
    EXPECT_NE(brackets(), cornerbrackets::forSize({600, 400}));
}

// Each read of a hung application's window waits out the messaging timeout (a second here): the
// refresh must leave the main loop free most of the time, and the follow tick must not ask again
// sixty times a second.
TEST_F(DesignationBorderTest, AnApplicationThatDoesNotAnswerHoldsTheLoopOnlyBriefly) {
    targets_ = {{open("Bank"), false}};
    int refreshes = 0;
    DesignationBorder::Source source;
    source.targets = [this, &refreshes] {
        ++refreshes;
        return targets_;
    };
    border_.emplace(DesignationBorder::Services{access_, windows_, desk_.panels(), desk_.loop()},
                    source);
    border().setEnabled(true);
    desk_.advanceTime(0.02);
    ASSERT_EQ(visibleBorders(), 1u);

    desk_.hangApp(kNotes);
    // Measured on the loop clock, so time spent blocked in timed-out reads counts into waited.
    double started = desk_.loop().now();
    desk_.advanceTime(30);
    double waited = desk_.loop().now() - started;
    EXPECT_EQ(visibleBorders(), 0u);
    EXPECT_LT(waited, 31) << "the loop caught up with its timers";
    // A refresh costs three timed-out reads at most; each is followed by nine times its length.
    EXPECT_LE(refreshes, 1 + 5);

    // Once the application answers again, a later refresh within the 40 s rebuilds the outline.
    desk_.answerApp(kNotes);
    desk_.advanceTime(40);
    EXPECT_EQ(visibleBorders(), 1u) << "back once the application answers";
}

TEST_F(DesignationBorderTest, ATickAfterTheBorderIsGoneDoesNothing) {
    targets_ = {{open("Bank"), false}};
    border().setEnabled(true);
    // Destroying the border while enabled leaves no panel, and nothing it scheduled shows one in
    // the following second.
    border_.reset();
    desk_.advanceTime(1);
    EXPECT_EQ(visibleBorders(), 0u);
}

}  // namespace
}  // namespace nimbrel
