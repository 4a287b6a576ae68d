// The real program on a virtual X server with a real window manager, driven by its real
// shortcuts as key events.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_aux.h>

#include <nlohmann/json.hpp>

#include "../PrivateFolder.h"
#include "../display/ScreenReads.h"
#include "../display/TestClient.h"
#include "RunningProgram.h"
#include "SettingsDocument.h"
#include "platform/x11/ClientWindows.h"
#include "platform/x11/VirtualKeys.h"
#include "platform/x11/X11Screens.h"

namespace nimbrel::test {
namespace {

using namespace std::chrono_literals;

// The default shortcuts: Control and Super with a letter.
constexpr const char* kHideFocused = "ctrl+super+w";
// Each shortcut string is handed to xdotool as typed, so its spelling must be one xdotool accepts.
constexpr const char* kHideDesignated = "ctrl+super+e";
constexpr const char* kDesignate = "ctrl+super+s";
// Longer than the default hold of one second.
constexpr auto kHold = 1600ms;

// Members are destroyed in reverse order, so `program` goes first and its destructor kills the
// process before `home`, the screen reader and the client connection it depends on are torn down.
class ProgramTest : public testing::Test {
  protected:
    // An ASSERT in SetUp stops the test before its body runs when no X connection could be made.
    void SetUp() override { ASSERT_TRUE(client.connected()); }

    // Uses EXPECT rather than ASSERT, so a window the manager never took over still returns its id
    // and the test goes on, marked failed.
    xcb_window_t open(const std::string& title, Rect area) {
        xcb_window_t w = client.open(title, area);
        EXPECT_TRUE(managed(client.connection(), w)) << title;
        return w;
    }

    std::optional<x11::ClientWindow> read(xcb_window_t w) { return windows.read(w); }

    // True only for a window that is not minimised and whose frame lies on no monitor; a window
    // that cannot be read counts as not parked.
    bool parked(xcb_window_t w) {
        auto window = read(w);
        return window && !window->iconic && !screens.layout().showsOnAnyMonitor(window->frame);
    }
    bool skipsTaskbar(xcb_window_t w) {
        auto window = read(w);
        return window && window->hasState("_NET_WM_STATE_SKIP_TASKBAR");
    }
    bool skipsPager(xcb_window_t w) {
        auto window = read(w);
        return window && window->hasState("_NET_WM_STATE_SKIP_PAGER");
    }
    // Compares only the origin, so a manager that resizes a minimised window still passes.
    bool iconicAt(xcb_window_t w, const Rect& frame) {
        auto window = read(w);
        return window && window->iconic && window->frame.origin() == frame.origin();
    }
    // Activation is a request to the manager, so the answer comes from waiting until the active
    // window reports `w`.
    bool focus(xcb_window_t w) {
        windows.activate(w);
        return eventually([&] { return windows.active() == w; });
    }
    bool eventually(const std::function<bool()>& done) {
        return test::eventually(client.connection(), done);
    }

    TestClient client;
    x11::ClientWindows windows{client.connection()};
    x11::X11Screens screens{client.connection()};
    PrivateFolder home;
    RunningProgram program{home / "home"};
};

// Parking moves a window off every monitor, which a clamping manager would undo, hence the skip.
TEST_F(ProgramTest, HidingTheFocusedWindowParksItAndHoldingBringsItBackAsItWas) {
    if (windowManagerClamps()) {
        GTEST_SKIP() << "this window manager keeps every frame on screen";
    }
    xcb_window_t notes = open("Notes", Rect(60, 80, 400, 300));
    xcb_window_t bank = open("Bank statement", Rect(500, 160, 500, 340));
    // A mark of its own that the window must get back untouched.
    windows.setState(bank, "_NET_WM_STATE_SKIP_PAGER", true);
    // The mark is set through the manager, so the test waits until it shows before reading the
    // frame it must later match.
    ASSERT_TRUE(eventually([&] { return skipsPager(bank); }));
    Rect frame = read(bank)->frame;
    ASSERT_TRUE(focus(bank));
    // The program starts after the bank window has focus, so the hide shortcut acts on it.
    ASSERT_TRUE(program.start()) << program.log();
    // X grants no keyboard tap, so the lock key stays off; the program goes on without it.
    EXPECT_TRUE(program.waitForLog("lockKey: could not watch keys")) << program.log();

    typeKeys(kHideFocused);
    EXPECT_TRUE(eventually([&] { return parked(bank); })) << program.log();
    EXPECT_TRUE(skipsTaskbar(bank));
    // Hiding the focused window hands focus to the other managed window, here Notes.
    EXPECT_TRUE(eventually([&] { return windows.active() == notes; }));
    EXPECT_TRUE(parked(bank) && !parked(notes));

    // A hold of 1600 ms, past the one-second default, restores rather than hides; the frame must
    // return exactly, the taskbar mark must go and the pager mark set before hiding must stay.
    holdKeys(kHideFocused, kHold);
    EXPECT_TRUE(eventually([&] { return read(bank) && read(bank)->frame == frame; }))
        << program.log();
    EXPECT_FALSE(skipsTaskbar(bank));
    EXPECT_TRUE(skipsPager(bank));
}

TEST_F(ProgramTest, DesignatedWindowsHideTogether) {
    if (windowManagerClamps()) {
        GTEST_SKIP() << "this window manager keeps every frame on screen";
    }
    // Three windows so that one undesignated window proves the hide touches only the designated
    // ones.
    xcb_window_t mail = open("Mail", Rect(40, 60, 360, 260));
    xcb_window_t chat = open("Chat", Rect(440, 60, 360, 260));
    xcb_window_t music = open("Music", Rect(840, 60, 360, 260));
    ASSERT_TRUE(program.start()) << program.log();
    for (xcb_window_t w : {mail, chat}) {
        ASSERT_TRUE(focus(w));
        typeKeys(kDesignate);
    }
    // Designating is quiet: nothing moves yet.
    std::this_thread::sleep_for(300ms);
    // A fixed pause rather than waiting, because the check is that nothing happens.
    EXPECT_FALSE(parked(mail) || parked(chat));

    typeKeys(kHideDesignated);
    EXPECT_TRUE(eventually([&] { return parked(mail) && parked(chat); })) << program.log();
    EXPECT_FALSE(parked(music));
}

// Here the hide falls back to minimising, and the window keeps the origin recorded before the
// shortcut.
TEST_F(ProgramTest, AClampingWindowManagerLeavesTheHiddenWindowMinimisedInItsPlace) {
    if (!windowManagerClamps()) {
        GTEST_SKIP() << "this window manager lets windows leave the screen";
    }
    open("Notes", Rect(60, 80, 400, 300));
    xcb_window_t bank = open("Bank statement", Rect(500, 160, 500, 340));
    Rect frame = read(bank)->frame;
    ASSERT_TRUE(focus(bank));
    ASSERT_TRUE(program.start()) << program.log();

    typeKeys(kHideFocused);
    EXPECT_TRUE(eventually([&] { return iconicAt(bank, frame); })) << program.log();
}

// The grab is on the root with Control plus Mod4 (Super), the same combination as the hide-focused
// shortcut, taken before the program starts.
TEST_F(ProgramTest, ACombinationAnotherClientHoldsIsReportedUnavailable) {
    xcb_connection_t* c = client.connection().get();
    auto w = x11::keycodeFor(13);  // the key right of Q, W on most layouts
    ASSERT_TRUE(w);
    xcb_grab_key(c, 0, client.connection().root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4, *w,
                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Syncing makes the server hold the grab before the program tries its own.
    xcb_aux_sync(c);
    ASSERT_TRUE(program.start()) << program.log();
    EXPECT_EQ(program.count("shortcut unavailable: hide the focused window"), 1) << program.log();
    // Every line counted at 258 also matches here, so a total of one means no other shortcut
    // failed.
    EXPECT_EQ(program.count("shortcut unavailable"), 1) << program.log();
}

// A second monitor added beyond the first must not reveal a parked window; the program has to move
// it out of sight again.
TEST_F(ProgramTest, AddingAMonitorWhereAParkedWindowWaitsParksItAgain) {
    if (windowManagerClamps()) {
        GTEST_SKIP() << "this window manager keeps every frame on screen";
    }
    // The server is wider than its one monitor: a parked window waits beyond the monitor's right
    // edge, where a second monitor can appear.
    ASSERT_EQ(std::system("xrandr --setmonitor main 1280/338x900/238+0+0 screen"), 0);
    // The xrandr geometry reads width/mm x height/mm + x + y: one monitor 1280 wide at the origin.
    xcb_window_t bank = open("Bank statement", Rect(500, 160, 500, 340));
    ASSERT_TRUE(focus(bank));
    ASSERT_TRUE(program.start()) << program.log();
    typeKeys(kHideFocused);
    ASSERT_TRUE(eventually([&] { return parked(bank); })) << program.log();

    // The side monitor starts at x 1280, right where the first one ends and parked windows wait.
    ASSERT_EQ(std::system("xrandr --setmonitor side 1440/381x900/238+1280+0 none"), 0);
    EXPECT_TRUE(eventually([&] { return parked(bank); })) << program.log();
    ASSERT_EQ(std::system("xrandr --delmonitor side"), 0);
    EXPECT_TRUE(eventually([&] { return parked(bank); }));
    // Cleanup only: its status and output are discarded, so a failure here cannot fail the test.
    std::system("xrandr --delmonitor main >/dev/null 2>&1");
}

// The hide is sent and the owning client disconnects at the end of the block, destroying its
// window mid-operation.
TEST_F(ProgramTest, AWindowThatVanishesWhileBeingHiddenCostsOnlyThatWindow) {
    if (windowManagerClamps()) {
        GTEST_SKIP() << "this window manager keeps every frame on screen";
    }
    xcb_window_t notes = open("Notes", Rect(60, 80, 400, 300));
    ASSERT_TRUE(program.start()) << program.log();
    {
        TestClient other;
        TestClient::Window wanted;
        wanted.title = "Short-lived";
        xcb_window_t brief = other.open(wanted);
        ASSERT_TRUE(managed(client.connection(), brief));
        ASSERT_TRUE(focus(brief));
        typeKeys(kHideFocused);
    }  // the client and its window are gone while the program works on them
    // A later hide must still work and the process must survive, showing the failure stayed with
    // the vanished window.
    ASSERT_TRUE(focus(notes));
    typeKeys(kHideFocused);
    EXPECT_TRUE(eventually([&] { return parked(notes); })) << program.log();
    EXPECT_TRUE(program.running());
}

// The settings hold one designation, numbered 1 and locked, so Diary is the only locked window.
TEST_F(ProgramTest, TheSessionsEndLeavesUnlockedWindowsMinimisedAndLockedOnesParked) {
    if (windowManagerClamps()) {
        GTEST_SKIP() << "this window manager keeps every frame on screen";
    }
    // "Diary" is designated locked; a hide of the focused window does not lock.
    nlohmann::json settings = {
        {"bindings", nlohmann::json::array({designationOf("Diary", true, 1)})}};
    // Written before the start, since the program reads its defaults file only when it starts.
    program.writeDefaults(defaultsHolding(settings));
    xcb_window_t notes = open("Notes", Rect(60, 80, 400, 300));
    xcb_window_t diary = open("Diary", Rect(500, 160, 500, 340));
    // Read before any hide, so the check after the end compares with the window's own place.
    Rect notesFrame = read(notes)->frame;
    ASSERT_TRUE(program.start()) << program.log();
    typeKeys(kHideDesignated);
    ASSERT_TRUE(eventually([&] { return parked(diary); })) << program.log();
    ASSERT_TRUE(focus(notes));
    typeKeys(kHideFocused);
    ASSERT_TRUE(eventually([&] { return parked(notes); })) << program.log();

    // SIGTERM counts as the session's end; a zero exit shows it was handled rather than killing
    // the process.
    EXPECT_EQ(program.end(SIGTERM), 0) << program.log();
    EXPECT_TRUE(iconicAt(notes, notesFrame));
    EXPECT_FALSE(skipsTaskbar(notes));
    EXPECT_TRUE(parked(diary));
    EXPECT_TRUE(skipsTaskbar(diary));

    // The next start takes the locked window over again.
    ASSERT_TRUE(program.start()) << program.log();
    // The restart runs in the same home folder, so it finds the still parked Diary and takes it
    // over.
    EXPECT_TRUE(program.waitForLog("adopted 1 parked windows")) << program.log();
    EXPECT_TRUE(parked(diary));
}

TEST_F(ProgramTest, WithCoversTheFocusedWindowStaysInPlaceUnderAPanelThatFollowsIt) {
    // With covers on, the hidden window stays where it is and an unmanaged panel is stacked right
    // above its frame.
    nlohmann::json settings = {{"useCover", true}};
    program.writeDefaults(defaultsHolding(settings));
    open("Notes", Rect(60, 80, 400, 300));
    xcb_window_t bank = open("Bank statement", Rect(500, 160, 500, 340));
    ASSERT_TRUE(focus(bank));
    ASSERT_TRUE(program.start()) << program.log();

    typeKeys(kHideFocused);
    Above cover;
    // Stores the panel it finds in `cover` so its id can be checked after the window closes.
    auto coveredAt = [&](const Rect& frame) {
        cover = windowAbove(client.connection(), bank);
        return cover.viewable && cover.unmanaged && cover.area == frame;
    };
    Rect frame = read(bank)->frame;
    EXPECT_TRUE(eventually([&] { return coveredAt(frame); })) << program.log();
    EXPECT_FALSE(parked(bank) || read(bank)->iconic);

    // The cover has to follow the frame to its new origin, 200,120.
    windows.moveFrame(*read(bank), Point{200, 120});
    ASSERT_TRUE(eventually([&] { return read(bank)->frame.origin() == Point{200, 120}; }));
    EXPECT_TRUE(eventually([&] { return coveredAt(read(bank)->frame); })) << program.log();

    xcb_window_t panel = cover.window;
    client.close(bank);
    // A failed attributes reply means the panel was destroyed; both that and an unmapped panel
    // count as gone.
    EXPECT_TRUE(eventually([&] {
        xcb_connection_t* c = client.connection().get();
        x11::Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, panel), nullptr));
        return !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE;
    })) << "the cover goes with its window";
}

}  // namespace
}  // namespace nimbrel::test
