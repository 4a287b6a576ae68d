/*
 * Tests the flash guard on a simulated desktop whose clock the tests advance by hand. The guard
 * puts click-through plates at screen-saver level over the frames it is given, holds them for a
 * while, then fades them. The fixture finds the plates among the desktop's visible panels, so each
 * test calls show, hideSoon or hide and then steps the clock to check visibility and alpha. Faded
 * panels stay allocated for the next showing and go with the guard. The parameterised cases check
 * guardRect, which fits an accessibility-space frame into the nearest screen.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/FlashGuard.h"
#include "platform/sim/SimDesktop.h"

namespace nimbrel {
namespace {

// The guard on a desktop with one 1440 x 900 screen; times are counted from the first showing.
class FlashGuardTest : public testing::Test {
  protected:
    FlashGuardTest() { desk_.addScreen("main", {0, 0, 1440, 900}); }

    // Advances the clock to `at` seconds after the start.
    void at(double seconds) { desk_.advanceTime(start_ + seconds - desk_.loop().now()); }
    std::vector<sim::SimPanelState> plates() {
        std::vector<sim::SimPanelState> shown;
        for (const auto& panel : desk_.panels().visiblePanels()) {
            if (panel.description.kind == PanelKind::flash) {
                shown.push_back(panel);
            }
        }
        return shown;
    }
    // Returns -1 when no plate is visible, which keeps a plate that is gone apart from one faded
    // to 0.
    double alpha() { return plates().empty() ? -1 : plates().front().alpha; }

    sim::SimDesktop desk_;
    // Members initialise in declaration order, so desk_ exists before start_ reads its clock and
    // before guard_ takes its panels, screens and loop.
    TimePoint start_ = desk_.loop().now();
    FlashGuard guard_{desk_.panels(), desk_.screens(), desk_.loop()};
};

TEST_F(FlashGuardTest, ASecondShowingKeepsThePlatesUpUntilItsOwnTimeIsOver) {
    guard_.show({{100, 100, 600, 400}});
    ASSERT_EQ(plates().size(), 1u);
    // Accessibility y 100 with height 400 on the 900-high screen becomes 900 - 100 - 400 = 400 in
    // screen space.
    EXPECT_EQ(plates().front().frame, Rect(100, 400, 600, 400)) << "screen space";
    EXPECT_EQ(plates().front().description.level, PanelLevel::screenSaver);
    EXPECT_TRUE(plates().front().description.passesClicks);
    EXPECT_TRUE(std::holds_alternative<GuardContent>(plates().front().content));

    at(0.3);
    // Showing again at 0.3 extends the hold: the plates stay opaque through 0.899, are fading by
    // 0.96 and are gone by 1.03.
    guard_.show({{100, 100, 600, 400}, {800, 100, 500, 300}});
    EXPECT_EQ(plates().size(), 2u) << "the same place is guarded once";
    at(0.65);
    EXPECT_TRUE(guard_.isShowing());
    EXPECT_EQ(alpha(), 1);
    at(0.899);
    EXPECT_EQ(alpha(), 1);
    at(0.96);
    EXPECT_FALSE(guard_.isShowing());
    EXPECT_GT(alpha(), 0);
    EXPECT_LT(alpha(), 1);
    at(1.03);
    EXPECT_TRUE(plates().empty());
    EXPECT_EQ(desk_.panels().panelCount(), 2u) << "kept for the next showing";
}

TEST_F(FlashGuardTest, HidingSoonFadesAtOnceOnlyWhileShowing) {
    // With nothing showing, hideSoon changes nothing; the call at 0.1 ends the showing between
    // 0.149 and 0.151.
    guard_.hideSoon();
    at(0.01);
    guard_.show({{100, 100, 600, 400}});
    at(0.1);
    guard_.hideSoon();
    at(0.149);
    EXPECT_TRUE(guard_.isShowing());
    at(0.151);
    EXPECT_FALSE(guard_.isShowing());
    at(0.3);
    EXPECT_TRUE(plates().empty());
    guard_.hideSoon();
    EXPECT_FALSE(guard_.isShowing());
}

TEST_F(FlashGuardTest, AShowingDuringTheFadeBringsThePlatesBackForGood) {
    guard_.show({{100, 100, 600, 400}, {800, 100, 500, 300}});
    // With no second showing to extend it, the first one is already fading at 0.65.
    at(0.65);
    ASSERT_FALSE(guard_.isShowing());
    guard_.show({{800, 100, 500, 300}});
    EXPECT_EQ(plates().size(), 1u) << "a plate no longer needed leaves at once";
    EXPECT_EQ(alpha(), 1);
    at(0.8);
    EXPECT_EQ(alpha(), 1) << "the old fade's end leaves the new showing alone";
    EXPECT_EQ(plates().size(), 1u);
    EXPECT_EQ(plates().front().frame, Rect(800, 500, 500, 300));

    guard_.hide(0);
    EXPECT_FALSE(guard_.isShowing());
    at(0.95);
    EXPECT_TRUE(plates().empty());
}

TEST_F(FlashGuardTest, ThePlatesEndWithTheGuard) {
    auto guard = std::make_unique<FlashGuard>(desk_.panels(), desk_.screens(), desk_.loop());
    guard->show({{100, 100, 600, 400}});
    // Destroying the guard while it shows removes its panels at once; the later clock step lets
    // any pending fade run against the destroyed guard.
    guard.reset();
    EXPECT_EQ(desk_.panels().panelCount(), 0u);
    at(1);
}

// Screens in the platform's space: the primary 1440 x 900 with a 25-point menu bar, and a taller
// one to its right, both with their tops at the accessibility y of 0.
std::vector<Screen> twoScreens() {
    Screen main;
    main.frame = {0, 0, 1440, 900};
    main.visibleFrame = {0, 0, 1440, 875};
    Screen side;
    // Bottom at -180 and height 1080 put its top at 900, level with the main screen's top.
    side.frame = {1440, -180, 1920, 1080};
    side.visibleFrame = {1440, -180, 1920, 1055};
    return {main, side};
}

struct GuardRectCase {
    const char* name;
    Rect frame;  // accessibility space, as the result
    std::optional<Rect> expected;
    bool withScreens = true;
};

class GuardRectTest : public testing::TestWithParam<GuardRectCase> {};

TEST_P(GuardRectTest, FitsTheFrameIntoTheNearestScreen) {
    const auto& param = GetParam();
    auto screens = param.withScreens ? twoScreens() : std::vector<Screen>{};
    EXPECT_EQ(FlashGuard::guardRect(param.frame, screens), param.expected);
}

// The parked frame at 3359, 1079 lies on the side screen, whose accessibility span is x 1440 to
// 3360 and y 0 to 1080, so it moves back to 3360 - 600 = 2760 and 1080 - 400 = 680.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardRectTest,
    testing::Values(
        GuardRectCase{"insideTheScreen", {100, 100, 600, 400}, Rect(100, 100, 600, 400)},
        // The frame fits the screen but not the visible frame: the two fits joined.
        GuardRectCase{"underTheMenuBar", {100, 0, 600, 400}, Rect(100, 0, 600, 425)},
        GuardRectCase{"largerThanTheScreen", {-50, -50, 2000, 1000}, Rect(0, 0, 1440, 900)},
        GuardRectCase{"parkedInTheFarCorner", {3359, 1079, 600, 400}, Rect(2760, 680, 600, 400)},
        GuardRectCase{"nearerTheSecondScreen", {3400, 100, 300, 200}, Rect(3060, 100, 300, 200)},
        // As far above the one as above the other: the first screen wins.
        GuardRectCase{"tieGoesToTheFirstScreen", {1400, -500, 80, 100}, Rect(1360, 0, 80, 125)},
        GuardRectCase{"noScreens", {100, 100, 600, 400}, std::nullopt, false}),
    [](const testing::TestParamInfo<GuardRectCase>& info) { return info.param.name; });

}  // namespace
}  // namespace nimbrel
