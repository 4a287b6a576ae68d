// Which windows a saved region finds again, beyond what the console scenarios show: candidates
// by subrole and minimised state, applications without a bundle identifier, and covers the
// platform cannot make.
#include <gtest/gtest.h>

#include <memory>

#include "overlays/RegionCoverController.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"

namespace nimbrel {
namespace {

// Fixture that puts one 1440x900 screen on a simulated desktop, then builds window access and a
// RegionCoverController over it. strings_ is declared before the two pointers, so it already
// exists when the constructor body passes it on.
class RegionApplyTest : public testing::Test {
  protected:
    RegionApplyTest() {
        desk_.addScreen("main", {0, 0, 1440, 900});
        // The screen is added first, because WindowAccess is built from the desktop's screens. The
        // controller holds *access_ among its services, so access_ must be made before covers_.
        access_ = std::make_unique<WindowAccess>(desk_.accessibility(), desk_.workspace(),
                                                 desk_.screens(), strings_);
        covers_ = std::make_unique<RegionCoverController>(
            RegionCoverController::Services{*access_, desk_.windowList(), desk_.panels(),
                                            desk_.loop(), desk_.application(), strings_},
            nullptr, [] { return std::string("Hidden"); });
    }

    // Opens a 600x400 window at (100, 100) for the given process and subrole, then returns the
    // element written through the out-parameter. Running due work first makes the simulator finish
    // the open before a test uses the element.
    ElementRef open(Pid pid, const std::string& title, const std::string& subrole) {
        ElementRef opened;
        desk_.openWindow(pid, sim::SimWindowSpec(title, {100, 100, 600, 400}, subrole), &opened);
        desk_.runDue();
        return opened;
    }

    // A saved region whose window has no number, so only bundle, application name and title can
    // find it again. Its fixed rectangle is 10, 10, 100, 50.
    static SavedCover::Region region(std::optional<std::string> bundleID, std::string appName,
                                     std::string title) {
        return {SavedCover::Window{std::move(bundleID), std::move(appName), std::move(title),
                                   std::nullopt},
                Rect(10, 10, 100, 50)};
    }

    // The elements of the covers that have an anchor, in the controller's order. A cover without
    // an anchor is skipped, so an unanchored cover shows up as a shorter list.
    std::vector<ElementRef> anchored() const {
        std::vector<ElementRef> elements;
        for (const auto& cover : covers_->covers()) {
            if (cover.anchor) {
                elements.push_back(cover.anchor->element);
            }
        }
        return elements;
    }

    sim::SimDesktop desk_;
    Localizer strings_{nullptr};
    std::unique_ptr<WindowAccess> access_;
    std::unique_ptr<RegionCoverController> covers_;
};

// Both windows are floating, but only "Drafts" is minimised, so it is the one candidate. The saved
// title "Gone" matches nothing, so the region falls to that only candidate and counts as applied.
TEST_F(RegionApplyTest, AMinimisedWindowIsACandidateWhateverItsSubrole) {
    desk_.launchApp(501, "Notes", "com.example.notes");
    open(501, "Palette", std::string(ax::subrole::kFloatingWindow));
    ElementRef sheet = open(501, "Drafts", std::string(ax::subrole::kFloatingWindow));
    desk_.minimizeWindow(sheet);
    desk_.runDue();
    // The floating palette is no candidate, so the minimised one is the only one.
    auto result = covers_->apply({region(std::string("com.example.notes"), "Notes", "Gone")});
    EXPECT_EQ(result.applied, 1);
    EXPECT_EQ(anchored(), std::vector<ElementRef>{sheet});
    // Placed by the follow tick only once its window is back.
    covers_->followTick();
    // The window is still minimised, so the tick leaves the cover hidden.
    EXPECT_FALSE(covers_->covers().front().visible);
}

// Both applications have a "Shell" window, so the title alone cannot tell them apart. Matching the
// name "Terminal" picks process 501's window, not 502's.
TEST_F(RegionApplyTest, WithoutABundleIdentifierTheApplicationIsFoundByName) {
    desk_.launchApp(501, "Terminal");
    desk_.launchApp(502, "Other");
    open(502, "Shell", std::string(ax::subrole::kStandardWindow));
    ElementRef shell = open(501, "Shell", std::string(ax::subrole::kStandardWindow));
    auto result =
        covers_->apply({region(std::nullopt, "Terminal", "Shell"),
                        region(std::string("com.example.terminal"), "Terminal", "Shell")});
    // The second names a bundle that no running application has.
    EXPECT_EQ(result.applied, 1);
    EXPECT_EQ(result.missing, 1);
    EXPECT_EQ(anchored(), std::vector<ElementRef>{shell});
}

// With panels refused, apply makes no cover and counts the region as missing rather than applied.
// No following is started either.
TEST_F(RegionApplyTest, ACoverThePlatformCannotMakeIsMissingNotApplied) {
    desk_.panels().setRefusesPanels(true);
    auto result = covers_->apply({SavedCover::Region{std::nullopt, Rect(0, 0, 50, 50)}});
    EXPECT_EQ(result.applied, 0);
    EXPECT_EQ(result.missing, 1);
    EXPECT_TRUE(covers_->covers().empty());
    EXPECT_FALSE(covers_->isFollowing());
}

}  // namespace
}  // namespace nimbrel
