// The program's overlays as another client sees them on the screen: where they stack, what they
// show and which clicks they take.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <nlohmann/json.hpp>

#include "../PrivateFolder.h"
#include "../display/ScreenReads.h"
#include "../display/TestClient.h"
#include "RunningProgram.h"
#include "SettingsDocument.h"
#include "platform/x11/ClientWindows.h"

namespace nimbrel::test {
namespace {

using namespace std::chrono_literals;

// The white background lets grayAt tell a window's own pixels (above 240) from a cover's dark fill
// (below 40).
constexpr std::uint32_t kWhite = 0xffffff;

// Members initialize in declaration order, so the client's connection exists before windows reads
// through it, and home exists before program is given a folder inside it.
class OverlayProgramTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(client.connected()); }

    // A white window that hears the presses that reach it.
    xcb_window_t open(const std::string& title, Rect area) {
        TestClient::Window wanted;
        wanted.title = title;
        wanted.area = area;
        wanted.background = kWhite;
        // Lets client.presses count the clicks that reach this window, which is how the tests tell
        // a click on the window from one taken by a cover.
        wanted.hearsPresses = true;
        xcb_window_t w = client.open(wanted);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; the window is returned either way.
        EXPECT_TRUE(managed(client.connection(), w)) << title;
        return w;
    }

    void start(const nlohmann::json& settings) {
        // The settings go into the defaults before the start, so the program reads them when it
        // launches.
        program.writeDefaults(defaultsHolding(settings));
        ASSERT_TRUE(program.start()) << program.log();
    }

    Rect frame(xcb_window_t w) {
        auto window = windows.read(w);
        // An unreadable window gives an empty Rect, which matches no real frame, so the eventually
        // loops keep waiting instead of failing on a missing value.
        return window ? window->frame : Rect();
    }

    // The client window's own area in root coordinates, inside the window manager's frame that
    // frame() reports.
    Rect clientArea(xcb_window_t w) { return rootArea(client.connection(), w); }

    int grayAt(Point at) {
        auto pixel = pixelAt(client.connection(), at);
        // A failed read gives -1, which passes neither the bright (above 240) nor the dark (below
        // 40) checks.
        return pixel ? grayOf(*pixel) : -1;
    }

    Above topmost() { return test::topmost(client.connection()); }

    bool focus(xcb_window_t w) {
        windows.activate(w);
        // Activation goes through the window manager, so the test waits until the manager reports
        // the window active.
        return eventually([&] { return windows.active() == w; });
    }
    bool eventually(const std::function<bool()>& done) {
        return test::eventually(client.connection(), done);
    }

    TestClient client;
    x11::ClientWindows windows{client.connection()};
    PrivateFolder home;
    RunningProgram program{home / "home"};
};

// As a user clicks: the pointer moves there, then the first button goes down and up.
void clickAt(Point at) {
    std::string command = "xdotool mousemove " + std::to_string(int(at.x)) + " " +
                          std::to_string(int(at.y)) + " click 1";
    // The exit status is dropped; each test checks the click's effect on the screen instead.
    [[maybe_unused]] int status = std::system(command.c_str());
}

void dragFrom(Point from, Point to) {
    auto point = [](Point at) {
        return std::to_string(int(at.x)) + " " + std::to_string(int(at.y));
    };
    // The pointer stops at the midpoint while the button is down, so the drag arrives as motion
    // between press and release rather than a single jump.
    std::string command = "xdotool mousemove " + point(from) + " mousedown 1 mousemove " +
                          point(Point{(from.x + to.x) / 2, (from.y + to.y) / 2}) + " mousemove " +
                          point(to) + " mouseup 1";
    [[maybe_unused]] int status = std::system(command.c_str());
}

TEST_F(OverlayProgramTest, ACoverHidesTheWindowsPixelsAndTakesTheClicksMeantForIt) {
    open("Notes", Rect(60, 80, 400, 300));
    xcb_window_t bank = open("Bank statement", Rect(500, 160, 500, 340));
    ASSERT_TRUE(focus(bank));
    start({{"useCover", true}});
    // Away from the message in the middle of the cover.
    Point spot{clientArea(bank).x + 20, clientArea(bank).y + 20};
    // Seeing white first means a later dark reading at the same spot can only come from the cover.
    ASSERT_TRUE(eventually([&] { return grayAt(spot) > 240; })) << "the window shows white";
    clickAt(spot);
    // The count of one is the baseline that the later check compares against.
    ASSERT_TRUE(eventually([&] { return client.presses(bank) == 1; })) << "the window hears clicks";

    typeKeys("ctrl+super+w");
    EXPECT_TRUE(eventually([&] {
        Above cover = windowAbove(client.connection(), bank);
        // The cover must be mapped, unmanaged and stacked right above the bank window, with
        // exactly its frame.
        return cover.viewable && cover.unmanaged && cover.area == frame(bank);
    })) << program.log();
    EXPECT_TRUE(eventually([&] { return grayAt(spot) < 40; })) << "the cover's dark fill shows";
    clickAt(spot);
    // Here the test waits for something not to happen, so it sleeps; a late press would raise the
    // count to 2.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(client.presses(bank), 1) << "the click lands on the cover";
}

TEST_F(OverlayProgramTest, AnOutlineStacksDirectlyAboveItsWindowFollowsItAndLetsClicksThrough) {
    xcb_window_t diary = open("Diary", Rect(300, 200, 400, 300));
    xcb_window_t notes = open("Notes", Rect(800, 100, 300, 200));
    ASSERT_TRUE(focus(notes));
    // Diary is designated and stays shown when it appears, so only its outline is drawn, while
    // Notes keeps the focus.
    start({{"bindings", nlohmann::json::array({designationOf("Diary")})},
           {"hideWhenAppears", false},
           {"showBorders", true}});

    xcb_window_t outline = XCB_WINDOW_NONE;
    auto outlinedAt = [&](const Rect& at) {
        Above above = windowAbove(client.connection(), diary);
        outline = above.window;
        return above.viewable && above.unmanaged && above.area == at;
    };
    ASSERT_TRUE(eventually([&] { return outlinedAt(frame(diary)); })) << program.log();
    // The line in the normal colour along the frame's edge; the window inside stays in sight.
    Point onLine{frame(diary).midX(), frame(diary).y + 1};
    ASSERT_TRUE(eventually([&] {
        auto pixel = pixelAt(client.connection(), onLine);
        // The lowest byte must exceed the byte two above it by more than 60; white or gray pixels,
        // whose bytes are equal, cannot pass.
        return pixel && (*pixel & 0xff) > (*pixel >> 16 & 0xff) + 60;
    })) << "the outline is drawn";
    Rect inside = clientArea(diary);
    EXPECT_GT(grayAt(Point{inside.midX(), inside.midY()}), 240);

    windows.moveFrame(*windows.read(diary), Point{100, 150});
    ASSERT_TRUE(eventually([&] { return frame(diary).origin() == Point{100, 150}; }));
    EXPECT_TRUE(eventually([&] { return outlinedAt(frame(diary)); })) << "it follows the window";

    // A click on the line reaches the manager's frame below it, which raises the window; the
    // outline then stands above the window again.
    clickAt(Point{frame(diary).midX(), frame(diary).y + 1});
    EXPECT_TRUE(eventually([&] { return windows.active() == diary; }));
    EXPECT_TRUE(eventually([&] { return outlinedAt(frame(diary)); }));
}

TEST_F(OverlayProgramTest, EscapeEndsTheSelectionOverlayAndADragLeavesARegionCover) {
    xcb_window_t document = open("Document", Rect(200, 150, 600, 400));
    ASSERT_TRUE(focus(document));
    start(nlohmann::json::object());
    Rect inside = clientArea(document);
    ASSERT_TRUE(eventually([&] { return grayAt(Point{inside.midX(), inside.midY()}) > 240; }));

    const xcb_screen_t& root = client.connection().screen();
    Size rootSize{double(root.width_in_pixels), double(root.height_in_pixels)};
    auto overlayUp = [&] {
        Above top = topmost();
        // Only the selection overlay covers the whole root: an unmanaged, mapped topmost window of
        // the root's size.
        return top.viewable && top.unmanaged && top.area.size() == rootSize;
    };
    typeKeys("ctrl+super+r");
    ASSERT_TRUE(eventually(overlayUp)) << program.log();
    // Keeping its id lets the Escape check accept either that window leaving the top or being
    // unmapped.
    xcb_window_t overlay = topmost().window;
    typeKeys("Escape");
    EXPECT_TRUE(eventually([&] {
        Above top = topmost();
        return top.window != overlay || !top.viewable;
    })) << "Escape ends the overlay";
    // The sleep gives any cover left by Escape time to show before the check that none did.
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(grayAt(Point{inside.midX(), inside.midY()}), 240) << "and leaves no cover";

    typeKeys("ctrl+super+r");
    ASSERT_TRUE(eventually(overlayUp)) << program.log();
    // The region starts 100 across and 80 down inside the client area; the drag runs from its
    // origin to its far corner.
    Rect region(inside.x + 100, inside.y + 80, 240, 160);
    dragFrom(region.origin(), Point{region.maxX(), region.maxY()});
    // Away from the message in the middle and the close button in a corner.
    Point covered{region.x + 40, region.midY()};
    EXPECT_TRUE(eventually([&] { return grayAt(covered) < 40; })) << program.log();
    // This spot lies 80 to the left of the region, so it must stay white.
    EXPECT_GT(grayAt(Point{inside.x + 20, inside.y + 20}), 240) << "only the region is covered";

    typeKeys("ctrl+super+x");
    // The clear shortcut removes the region cover, so the spot turns white again.
    EXPECT_TRUE(eventually([&] { return grayAt(covered) > 240; })) << "the clear shortcut";
}

}  // namespace
}  // namespace nimbrel::test
