/*
 * Exercises the X11 Qt panel backend against a live X server, checking each behaviour from a
 * second X client. The fixture builds a QtPanels factory on Qt's own X connection, and the test's
 * TestClient connection reads the results: window stacking, focus, EWMH properties and screen
 * pixels. Most tests follow the same order: make a panel, set its frame, order it front, wait
 * until the server reports it viewable, then poll with spinUntil until the window manager or the
 * compositor-less screen catches up. TearDown closes foreign windows and removes any xrandr
 * monitors a test added.
 */
#include "platform/x11/qt/QtPanels.h"
#include "platform/x11/qt/QtTextMetrics.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/x11/ClientWindows.h"
#include "platform/x11/display/ScreenReads.h"
#include "platform/x11/display/TestClient.h"
#include "platform/x11/qt/QtDisplay.h"
#include "platform/x11/qt/QtMainLoop.h"

// These tests run on the private X server the test command starts (a 1280x800 root window with
// a window manager): the panels are real windows, looked at from another client.
namespace nimbrel::test {
namespace {

using x11::ClientWindows;
using x11::QtPanel;
using x11::QtPanels;

// Shared setup for the panel tests: one Qt-side factory plus an independent observer connection,
// and the foreign windows opened per test.
class QtPanelsTest : public ::testing::Test {
  protected:
    // Fails the whole test early if Qt is not running on X, because every later step reads X
    // state.
    void SetUp() override {
        connection = qtConnection();
        ASSERT_NE(connection, nullptr) << "Qt is not on an X server";
        ASSERT_TRUE(client.connected());
        // The factory keeps references to the screens and the loop, so both are created before it.
        screens = std::make_unique<x11::X11Screens>(*connection);
        panels = std::make_unique<QtPanels>(*connection, *screens, loop);
    }
    // Foreign windows are closed explicitly, since they belong to the observer connection and
    // would otherwise outlive the test.
    void TearDown() override {
        for (xcb_window_t w : opened) {
            client.close(w);
        }
        // Both deletions run even when a test added no monitors; output and failures are discarded
        // so a missing monitor is not an error.
        std::system(
            "xrandr --delmonitor left >/dev/null 2>&1; "
            "xrandr --delmonitor right >/dev/null 2>&1");
    }

    // Narrows the factory's generic panel to QtPanel so tests can reach the X window. Ownership
    // moves to the new pointer only after the cast succeeds; on failure the original unique_ptr
    // still owns the panel and deletes it on return.
    std::unique_ptr<QtPanel> make(PanelSpec description) {
        auto panel = panels->makePanel(description);
        auto* ours = dynamic_cast<QtPanel*>(panel.get());
        if (ours == nullptr) {
            return nullptr;
        }
        panel.release();
        return std::unique_ptr<QtPanel>(ours);
    }

    // A foreign window, managed and framed before the test goes on.
    xcb_window_t open(Rect area, const std::string& title = "Document") {
        TestClient::Window wanted;
        wanted.title = title;
        wanted.area = area;
        xcb_window_t w = client.open(wanted);
        opened.push_back(w);
        EXPECT_TRUE(managed(client.connection(), w));
        return w;
    }

    // Waits for both the EWMH active-window property and the server's real input focus, since the
    // manager may update one before the other.
    void activate(xcb_window_t w) {
        ClientWindows(client.connection()).activate(w);
        ASSERT_TRUE(eventually(client.connection(), [&] {
            return activeWindow(client.connection()) == w && inputFocus(client.connection()) == w;
        }));
    }

    // Visibility is judged from the observer connection, so this waits for the map to reach the
    // server, not for Qt's own state.
    bool shown(QtPanel& panel) {
        return spinUntil([&] { return viewable(client.connection(), panel.window()); });
    }

    std::vector<xcb_window_t> stack() { return rootStack(client.connection()); }

    // Gives the position of the window's top-level frame in the root's stacking list, with higher
    // numbers above lower ones (the newer-window test treats size minus one as topmost). A window
    // not in the list yields the list size.
    std::ptrdiff_t height(xcb_window_t w) {
        xcb_window_t top = ClientWindows(client.connection()).topLevelOf(w);
        auto order = stack();
        return std::find(order.begin(), order.end(), top) - order.begin();
    }

    Rect rootGeometry(xcb_window_t w) { return rootArea(client.connection(), w); }

    // A white panel at `frame` (screen space), once the screen shows it: what lies below the
    // panels a test looks at.
    std::unique_ptr<QtPanel> whiteBelow(const Rect& frame) {
        // Gives an opaque white surface so later pixel checks can tell what shows through a panel
        // from black.
        PanelSpec description;
        description.opaque = true;
        description.background = Color::white(1, 1);
        auto under = make(description);
        if (!under) {
            return nullptr;
        }
        // The grab below is taken at the window's root centre, so the frame must be applied before
        // the geometry is read.
        under->setFrame(frame, true);
        under->orderFrontRegardless();
        Rect white = rootGeometry(under->window());
        // Being viewable is not enough without a compositor: the centre pixel must actually read
        // as nearly white (gray above 240) before the panel counts as drawn.
        bool drawn = shown(*under) && spinUntil([&] {
                         QImage image =
                             QGuiApplication::primaryScreen()
                                 ->grabWindow(0, int(white.midX()), int(white.midY()), 1, 1)
                                 .toImage();
                         return qGray(image.pixel(0, 0)) > 240;
                     });
        // A panel that never draws is returned as null, so callers test the pointer to learn
        // whether the backdrop is usable.
        return drawn ? std::move(under) : nullptr;
    }

    // Declared first, so it is constructed before and destroyed after everything it observes.
    TestClient client;
    std::unique_ptr<x11::Connection> connection;
    std::unique_ptr<x11::X11Screens> screens;
    x11::QtTextMetrics metrics;
    // The loop is declared before panels, so it is destroyed after them and any completion they
    // queue still has a loop to run on.
    x11::QtMainLoop loop;
    std::unique_ptr<QtPanels> panels;
    std::vector<xcb_window_t> opened;
};

// Gives a PanelSpec with default values except for the level.
PanelSpec at(PanelLevel level) {
    PanelSpec description;
    description.level = level;
    return description;
}

// Screen space has its origin at the primary monitor's bottom-left with y growing upwards, so root
// y = origin y − (frame y + height). With one monitor the origin is root (0, 800): 800 − (200 +
// 80) = 520.
TEST_F(QtPanelsTest, AFrameComesBackAsGivenAndLandsWhereScreenSpaceSays) {
    // In the two-monitor layout the primary monitor (the one at the root's origin) is shorter
    // than the root: screen space starts at its bottom-left corner, root (0, 600), and the
    // taller monitor beside it reaches below that.
    struct Case {
        const char* what;
        const char* monitors;
        Rect frame;
        Rect root;
    };
    // In the fractional case, 800 − (200.25 + 80.5) = 519.25 becomes 519, and 300.5 and 80.5 round
    // to 301 and 81, while frame() still returns the unrounded values. In the xrandr case the left
    // monitor is 640x600 at the origin and the right one is 640x800 at x 640, so the origin is
    // root (0, 600) and 600 − (−150 + 100) = 650.
    const Case cases[] = {
        {"one monitor", nullptr, Rect(100, 200, 300, 80), Rect(100, 520, 300, 80)},
        {"one monitor, fractions rounded on the window only", nullptr,
         Rect(100.4, 200.25, 300.5, 80.5), Rect(100, 519, 301, 81)},
        {"two monitors, low on the taller one beside the primary",
         "xrandr --setmonitor left 640/169x600/159+0+0 screen && "
         "xrandr --setmonitor right 640/169x800/211+640+0 none",
         Rect(700, -150, 200, 100), Rect(700, 650, 200, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.monitors != nullptr) {
            ASSERT_EQ(std::system(c.monitors), 0);
        }
        auto panel = make(at(PanelLevel::screenSaver));
        ASSERT_NE(panel, nullptr);
        // A panel that has never been given a frame reports an empty rectangle and is hidden.
        EXPECT_EQ(panel->frame(), Rect());
        EXPECT_FALSE(panel->isVisible());
        panel->setFrame(c.frame, true);
        panel->orderFrontRegardless();
        ASSERT_TRUE(shown(*panel));
        EXPECT_EQ(panel->frame(), c.frame);
        // The rounded root position can arrive after the window is mapped, so it is polled; the
        // streamed message prints the last position seen.
        EXPECT_TRUE(spinUntil([&] { return rootGeometry(panel->window()) == c.root; }))
            << "at " << rootGeometry(panel->window()).x << "," << rootGeometry(panel->window()).y;
    }
}

// Every case opens a panel over the same active document and then checks that neither the EWMH
// active window nor the server focus has moved to the panel.
TEST_F(QtPanelsTest, AShownPanelLeavesTheFocusWithTheActiveWindow) {
    struct Case {
        const char* what;
        PanelLevel level;
        bool passesClicks;
        bool asKey;
    };
    const Case cases[] = {
        {"a notice above every window", PanelLevel::statusBar, true, false},
        {"a panel above every window that takes clicks", PanelLevel::statusBar, false, false},
        {"a cover among ordinary windows", PanelLevel::normal, true, false},
        {"a guard above everything", PanelLevel::screenSaver, false, false},
        {"a panel that takes clicks asked to become key", PanelLevel::statusBar, false, true},
    };
    // Opened once; activate() runs again for each case, so a case that disturbed focus cannot
    // spoil the next.
    xcb_window_t document = open(Rect(100, 100, 500, 400));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        activate(document);
        PanelSpec description = at(c.level);
        description.passesClicks = c.passesClicks;
        auto panel = make(description);
        ASSERT_NE(panel, nullptr);
        panel->setFrame(Rect(200, 300, 300, 200), false);
        if (c.asKey) {
            // The last case asks explicitly for key status; without takesFocus set, the focus must
            // still stay on the document.
            panel->makeKeyAndOrderFront();
        } else {
            panel->orderFrontRegardless();
        }
        ASSERT_TRUE(shown(*panel));
        // The manager has taken a managed panel on once it has told it its frame.
        if (panel->isManaged()) {
            ASSERT_TRUE(managed(client.connection(), panel->window()));
        }
        // Lets any work Qt still has queued from showing the panel run first, so a late focus
        // change would be seen here.
        drainQt();
        EXPECT_EQ(activeWindow(client.connection()), document);
        EXPECT_EQ(inputFocus(client.connection()), document);
    }
}

// Key codes arrive position-based, not as X keysyms, which is why the expected values are not the
// characters' codes.
TEST_F(QtPanelsTest, APanelThatTakesTheFocusGetsTheKeysByVirtualKeyCode) {
    xcb_window_t document = open(Rect(100, 100, 500, 400));
    activate(document);
    // Like the overlay a region is selected in: above everything, taking clicks and keys.
    PanelSpec description = at(PanelLevel::screenSaver);
    description.passesClicks = false;
    // takesFocus is what lets makeKeyAndOrderFront move the server focus to the panel, in contrast
    // with the previous test.
    description.takesFocus = true;
    auto panel = make(description);
    ASSERT_NE(panel, nullptr);
    std::vector<std::uint16_t> keys;
    // The handler returns true, so each key is treated as handled.
    panel->setKeyHandler([&](std::uint16_t code) {
        keys.push_back(code);
        return true;
    });
    panel->setFrame(Rect(0, 0, 1280, 800), false);
    panel->makeKeyAndOrderFront();
    // xdotool types into whatever window holds the focus, so the keys are only sent after the
    // focus reaches the panel.
    ASSERT_TRUE(spinUntil([&] { return inputFocus(client.connection()) == panel->window(); }));
    ASSERT_TRUE(xdotool("key s Escape"));
    // S and Escape by position: 0x01 and 0x35.
    EXPECT_TRUE(spinUntil([&] { return keys.size() == 2; }));
    EXPECT_EQ(keys, (std::vector<std::uint16_t>{0x01, 0x35}));
}

// Runs twice so that the marks are also checked on a panel that was withdrawn and mapped again,
// not only on its first map.
TEST_F(QtPanelsTest, AManagedPanelStaysOffTheTaskbarAndPagerOnEveryDesktop) {
    PanelSpec description = at(PanelLevel::statusBar);
    description.passesClicks = false;
    auto panel = make(description);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isManaged());
    panel->setFrame(Rect(200, 300, 300, 200), false);
    // The frame is set once; the second round reuses it after orderOut.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first shown" : "shown again after ordered out");
        panel->orderFrontRegardless();
        ASSERT_TRUE(shown(*panel));
        ASSERT_TRUE(managed(client.connection(), panel->window()));
        x11::Connection& x = client.connection();
        // The manager writes the marks it honours in its own time.
        auto marked = [&] {
            // Reads the window's _NET_WM_STATE atom list from the observer connection; the manager
            // can rewrite it at any time.
            auto states = x.cardinals(panel->window(), x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
            auto has = [&](const char* state) {
                return std::find(states.begin(), states.end(), x.atom(state)) != states.end();
            };
            // A _NET_WM_DESKTOP value of 0xFFFFFFFF is the EWMH marker for all desktops.
            return has("_NET_WM_STATE_SKIP_TASKBAR") && has("_NET_WM_STATE_SKIP_PAGER") &&
                   has("_NET_WM_STATE_ABOVE") &&
                   x.cardinals(panel->window(), x.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL) ==
                       std::vector<std::uint32_t>{0xFFFFFFFF};
        };
        EXPECT_TRUE(spinUntil(marked));
        panel->orderOut();
        // Withdrawn: off the manager's list, which may clear the marks.
        ASSERT_TRUE(spinUntil([&] {
            auto clients = x.cardinals(x.root(), x.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
            return !viewable(x, panel->window()) &&
                   std::find(clients.begin(), clients.end(), panel->window()) == clients.end();
        }));
    }
}

// The panel frame (300, 300, 200, 100) maps to root y 800 − 400 = 400. The click at root (350,
// 420) is 50 right and 20 down from the top-left, which in bottom-left content coordinates is (50,
// 100 − 20) = (50, 80).
TEST_F(QtPanelsTest, ClicksPassThroughOrReachTheHandlerAtBottomLeftContentPoints) {
    // The panel covers root (300, 400)-(500, 500); the click lands 50 right and 20 down from its
    // top-left corner.
    xcb_window_t below = open(Rect(250, 350, 400, 250));
    x11::Connection& x = client.connection();
    // Selecting ButtonPress on the window below lets the test see whether the click went through
    // the panel.
    const std::uint32_t mask[] = {XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_change_window_attributes(x.get(), below, XCB_CW_EVENT_MASK, mask);
    // The sync makes the server apply the event mask before any click is sent.
    xcb_aux_sync(x.get());
    for (bool passes : {true, false}) {
        SCOPED_TRACE(passes ? "passing clicks" : "taking clicks");
        activate(below);
        PanelSpec description = at(PanelLevel::statusBar);
        description.passesClicks = passes;
        auto panel = make(description);
        ASSERT_NE(panel, nullptr);
        std::vector<std::pair<PanelMouseAction, Point>> seen;
        panel->setMouseHandler(
            [&](PanelMouseAction action, Point p) { seen.emplace_back(action, p); });
        panel->setFrame(Rect(300, 300, 200, 100), false);
        panel->orderFrontRegardless();
        ASSERT_TRUE(shown(*panel));
        if (panel->isManaged()) {
            ASSERT_TRUE(managed(x, panel->window()));
        }

        // Throws away events queued so far so that pressed() only counts presses caused by this
        // click.
        while (auto* pending = xcb_poll_for_event(x.get())) {
            std::free(pending);
        }
        ASSERT_TRUE(xdotool("mousemove 350 420 click 1"));
        bool pressedBelow = false;
        // Keeps pressedBelow set once a press has been seen; masking with 0x7f clears the bit XCB
        // uses for events sent by other clients.
        auto pressed = [&] {
            while (auto* event = xcb_poll_for_event(x.get())) {
                pressedBelow |= (event->response_type & 0x7f) == XCB_BUTTON_PRESS;
                std::free(event);
            }
            return pressedBelow;
        };
        if (passes) {
            EXPECT_TRUE(spinUntil(pressed));
            EXPECT_TRUE(seen.empty());
        } else {
            // A click produces at least a down and an up; the first and the last are checked, and
            // any motion events between them are allowed.
            ASSERT_TRUE(spinUntil([&] { return seen.size() >= 2; }));
            EXPECT_EQ(seen.front().first, PanelMouseAction::down);
            EXPECT_EQ(seen.front().second, (Point{50, 80}));
            EXPECT_EQ(seen.back().first, PanelMouseAction::up);
            // The panel took the click, so no press may have reached the window below.
            EXPECT_FALSE(pressed());
            // Even clicked, a panel that does not take the focus leaves it where it was.
            EXPECT_EQ(activeWindow(x), below);
        }
    }
}

// Visits back, front, back so the panel moves both up and down the stack, and each time must sit
// exactly one place above its target.
TEST_F(QtPanelsTest, APanelStacksDirectlyAboveTheWindowItIsOrderedAbove) {
    xcb_window_t back = open(Rect(100, 100, 400, 300), "Back");
    xcb_window_t front = open(Rect(200, 150, 400, 300), "Front");
    // The window manager stacks the later window over the earlier one; waiting for that keeps the
    // targets' order fixed.
    ASSERT_TRUE(eventually(client.connection(), [&] { return height(back) < height(front); }));
    auto panel = make(at(PanelLevel::normal));
    ASSERT_NE(panel, nullptr);
    panel->setFrame(Rect(100, 400, 400, 300), false);
    for (xcb_window_t target : {back, front, back}) {
        ASSERT_TRUE(panel->orderAbove(target));
        ASSERT_TRUE(shown(*panel));
        EXPECT_EQ(height(panel->window()), height(target) + 1);
    }
    auto before = stack();
    // A freshly generated id was never created on the server, so it names no window, just like 0.
    xcb_window_t gone = xcb_generate_id(client.connection().get());
    EXPECT_FALSE(panel->orderAbove(gone));
    EXPECT_FALSE(panel->orderAbove(0));
    // A failed orderAbove must not move the panel or anything else.
    EXPECT_EQ(stack(), before);

    auto hidden = make(at(PanelLevel::normal));
    ASSERT_NE(hidden, nullptr);
    // A failed orderAbove on a panel that was never shown must not map it either.
    EXPECT_FALSE(hidden->orderAbove(gone));
    EXPECT_FALSE(hidden->isVisible());
}

// Puts one panel at each level, then disturbs the stack twice: a new window opens and the covered
// document is raised over its cover. The panels must get back to their places without being
// ordered again.
TEST_F(QtPanelsTest, AnUnmanagedPanelGetsItsPlaceBackWhenAnotherWindowMovesOverIt) {
    xcb_window_t document = open(Rect(100, 100, 400, 300), "Document");
    auto guard = make(at(PanelLevel::screenSaver));
    auto notice = make(at(PanelLevel::statusBar));
    auto cover = make(at(PanelLevel::normal));
    ASSERT_TRUE(guard && notice && cover);
    for (auto* panel : {guard.get(), notice.get(), cover.get()}) {
        panel->setFrame(Rect(100, 400, 400, 300), false);
    }
    guard->orderFrontRegardless();
    notice->orderFrontRegardless();
    ASSERT_TRUE(cover->orderAbove(document));
    ASSERT_TRUE(shown(*guard) && shown(*notice) && shown(*cover));

    // A window opened later, and the covered one raised over its cover.
    xcb_window_t later = open(Rect(150, 150, 400, 300), "Later");
    ClientWindows(client.connection()).raise(document);
    // Expects the guard on top, the notice directly under it, and the cover one place above the
    // document, which itself must stay above the newer window.
    auto inPlace = [&] {
        auto order = stack();
        auto top = static_cast<std::ptrdiff_t>(order.size()) - 1;
        return height(guard->window()) == top && height(notice->window()) == top - 1 &&
               height(cover->window()) == height(document) + 1 && height(document) > height(later);
    };
    EXPECT_TRUE(spinUntil(inPlace));
}

TEST_F(QtPanelsTest, APanelLeavesTheScreenWhenOrderedOutAndWhenDestroyed) {
    auto panel = make(at(PanelLevel::statusBar));
    ASSERT_NE(panel, nullptr);
    panel->setFrame(Rect(100, 100, 200, 100), false);
    panel->orderFrontRegardless();
    ASSERT_TRUE(shown(*panel));
    EXPECT_TRUE(panel->isVisible());

    // isVisible is false straight away, while the server-side unmap is polled for.
    panel->orderOut();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(spinUntil([&] { return !viewable(client.connection(), panel->window()); }));

    panel->orderFrontRegardless();
    ASSERT_TRUE(shown(*panel));
    xcb_window_t window = panel->window();
    // Destroying the panel unmaps its window first; the window id is kept so it can still be
    // queried afterwards.
    panel.reset();
    EXPECT_TRUE(spinUntil([&] { return !viewable(client.connection(), window); }));
    // Delivers any pending DeferredDelete events now instead of waiting for the loop, so the
    // window's destruction can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(spinUntil([&] { return !exists(client.connection(), window); }));
}

TEST_F(QtPanelsTest, AFadeCompletesOnceWhetherItRunsOutOrIsCutShort) {
    struct Case {
        const char* what;
        double seconds;
        // Cuts the fade short; a later fade it starts counts its completions in `later`.
        std::function<void(Panel&, int& later)> cut;
        double alpha;
        int later;
    };
    // Durations of 600 seconds make sure the fade is still running when the cut happens. When one
    // fade replaces another, the first completion still runs once, and the alpha ends at the
    // second fade's target.
    const Case cases[] = {
        {"running out", 0.02, nullptr, 0.0, 0},
        {"no time at all", 0, nullptr, 0.0, 0},
        {"stopped by setting the alpha", 600, [](Panel& p, int&) { p.setAlpha(0.3); }, 0.3, 0},
        {"replaced by another fade", 600,
         [](Panel& p, int& later) { p.animateAlpha(0.5, 0, [&later] { ++later; }); }, 0.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = make(at(PanelLevel::statusBar));
        ASSERT_NE(panel, nullptr);
        int completions = 0;
        int later = 0;
        panel->animateAlpha(0.0, c.seconds, [&] { ++completions; });
        // Even a zero-second fade must not call its completion from inside animateAlpha.
        EXPECT_EQ(completions, 0) << "a completion runs on the loop, never inside the call";
        if (c.cut) {
            c.cut(*panel, later);
            EXPECT_EQ(completions, 0);
        }
        // Waits for both counters, so in the replacement case the later fade's completion has also
        // run before anything is counted.
        ASSERT_TRUE(spinUntil([&] { return completions > 0 && later == c.later; }));
        // Running the remaining Qt work shows that no second completion is queued behind the
        // first.
        drainQt();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(later, c.later);
        EXPECT_DOUBLE_EQ(panel->alpha(), c.alpha);
    }
}

// Uses the factory directly because only the generic Panel interface is needed here.
TEST_F(QtPanelsTest, AFadeCompletionWaitsForAHeldLoopAndDiesWithItsPanel) {
    auto panel = panels->makePanel(at(PanelLevel::statusBar));
    ASSERT_NE(panel, nullptr);
    int completions = 0;
    // While the loop is held, even a zero-length fade's completion must wait; draining Qt is not
    // enough to run it.
    loop.hold();
    panel->animateAlpha(0.0, 0, [&] { ++completions; });
    drainQt();
    EXPECT_EQ(completions, 0);
    loop.release();
    EXPECT_TRUE(spinUntil([&] { return completions == 1; }));

    // A long fade left running when its panel is destroyed must never call its completion.
    panel->animateAlpha(1.0, 600, [&] { ++completions; });
    panel.reset();
    int marker = 0;
    // The marker is posted after the reset, so once it has run, any completion queued before it
    // has had its chance to run.
    loop.post([&] { ++marker; });
    ASSERT_TRUE(spinUntil([&] { return marker == 1; }));
    drainQt();
    EXPECT_EQ(completions, 1);
}

TEST_F(QtPanelsTest, ANoticeIsARoundedPlateWithItsTextsWhereTheyWereLaidOut) {
    // Laid out as the program lays out a notice: centred texts measured in their styles.
    NoticeContent notice;
    notice.size = {280, 76};
    notice.cornerRadius = 14;
    Size title = metrics.fittingSize("Hidden", FontStyle::headline, 240);
    Size detail = metrics.fittingSize("Editor and 2 other windows", FontStyle::callout, 240);
    // The title is centred across the 280-wide plate at 16 from the top; the detail is centred 6
    // below the title. The third field marks the detail and not the title, and the detail is
    // expected to draw dimmer.
    notice.title = {"Hidden", FontStyle::headline, false,
                    Rect((280 - title.width) / 2, 16, title.width, title.height)};
    notice.detail = {
        "Editor and 2 other windows", FontStyle::callout, true,
        Rect((280 - detail.width) / 2, 16 + title.height + 6, detail.width, detail.height)};
    PanelSpec description = at(PanelLevel::statusBar);
    description.opaque = false;
    auto panel = make(description);
    ASSERT_NE(panel, nullptr);
    panel->setContent(notice);
    panel->setFrame(Rect(500, 360, 280, 76), true);
    panel->orderFrontRegardless();
    ASSERT_TRUE(shown(*panel));

    QImage drawn;
    // Reports whether any pixel of the rectangle in the grabbed image has gray above 200; the loop
    // bounds truncate the rectangle's fractional edges.
    auto brightIn = [&](const Rect& r) {
        for (int y = int(r.minY()); y < int(r.maxY()); ++y) {
            for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
                if (qGray(drawn.pixel(x, y)) > 200) {
                    return true;
                }
            }
        }
        return false;
    };
    // Grabs until the image has the plate's width and the title area has light pixels, because the
    // first grabs can come before painting.
    ASSERT_TRUE(spinUntil([&] {
        drawn = QGuiApplication::primaryScreen()->grabWindow(panel->window()).toImage();
        return drawn.width() == 280 && brightIn(notice.title.frame);
    }));
    keepScreenshot("notice");
    keepScreenshot("notice-window", drawn);
    // The plate is dark and its corners rounded off; both texts are drawn, the detail dimmer.
    QColor plate = drawn.pixelColor(6, 38);
    EXPECT_LT(qGray(plate.rgb()), 60);
    EXPECT_GT(plate.alpha(), 150);
    EXPECT_LT(drawn.pixelColor(0, 0).alpha(), 60);
    int brightestDetail = 0;
    int brightestTitle = 0;
    // Keeps the brightest gray inside each text frame, so the detail can be compared with the
    // title.
    for (const auto& [frame, brightest] : {std::pair{notice.title.frame, &brightestTitle},
                                           std::pair{notice.detail.frame, &brightestDetail}}) {
        for (int y = int(frame.minY()); y < int(frame.maxY()); ++y) {
            for (int x = int(frame.minX()); x < int(frame.maxX()); ++x) {
                *brightest = std::max(*brightest, qGray(drawn.pixel(x, y)));
            }
        }
    }
    EXPECT_GT(brightestDetail, 120);
    EXPECT_LT(brightestDetail, brightestTitle);
}

// The cover is an opaque, nearly black panel that takes clicks, while the guard uses the flash
// kind with default GuardContent. Their frames do not overlap, so each window grab shows only its
// own panel.
TEST_F(QtPanelsTest, ACoverIsDarkWithItsMessageInTheMiddleAndAGuardARoundedTranslucentPlate) {
    PanelSpec coverSpec = at(PanelLevel::screenSaver);
    coverSpec.kind = PanelKind::cover;
    coverSpec.opaque = true;
    coverSpec.background = Color::white(0.08, 1);
    coverSpec.passesClicks = false;
    auto cover = make(coverSpec);
    PanelSpec guardSpec = at(PanelLevel::screenSaver);
    guardSpec.kind = PanelKind::flash;
    auto guard = make(guardSpec);
    ASSERT_TRUE(cover && guard);
    cover->setContent(CoverContent{"Hidden by Nimbrel"});
    cover->setFrame(Rect(100, 300, 400, 200), true);
    cover->orderFrontRegardless();
    guard->setContent(GuardContent{});
    guard->setFrame(Rect(600, 300, 300, 200), true);
    guard->orderFrontRegardless();
    ASSERT_TRUE(shown(*cover) && shown(*guard));

    // The rows the message is drawn on, from the top.
    auto brightRows = [](const QImage& image) {
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) > 100) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    };
    QImage drawn;
    ASSERT_TRUE(spinUntil([&] {
        drawn = QGuiApplication::primaryScreen()->grabWindow(cover->window()).toImage();
        return drawn.width() == 400 && !brightRows(drawn).empty();
    }));
    keepScreenshot("cover-and-guard");
    // (3, 3) is close to the cover's corner, where only the background fill can be, so it must be
    // dark and fully opaque.
    QColor fill = drawn.pixelColor(3, 3);
    EXPECT_LT(qGray(fill.rgb()), 40);
    EXPECT_EQ(fill.alpha(), 255);
    auto rows = brightRows(drawn);
    // Text confined to rows between 60 and 140 of the 200-row cover shows the message drawn near
    // the vertical middle.
    EXPECT_GT(rows.front(), 60) << "the message is centred, not at the top";
    EXPECT_LT(rows.back(), 140);

    ASSERT_TRUE(spinUntil([&] {
        drawn = QGuiApplication::primaryScreen()->grabWindow(guard->window()).toImage();
        // Polls the plate's centre, (150, 100) of a 300x200 guard, until it has become mostly
        // opaque.
        return drawn.width() == 300 && drawn.pixelColor(150, 100).alpha() > 150;
    }));
    QColor plate = drawn.pixelColor(150, 100);
    EXPECT_LT(qGray(plate.rgb()), 60);
    EXPECT_LT(plate.alpha(), 255) << "translucent";
    EXPECT_LT(drawn.pixelColor(0, 0).alpha(), 60) << "rounded corners";
}

TEST_F(QtPanelsTest, AnOutlineLeavesWhatItMarksInSight) {
    // Something white underneath, then the outline over it. Without a compositor a clear window
    // shows black: only the outline's own pixels may belong to its panel.
    auto under = whiteBelow(Rect(100, 300, 400, 200));
    PanelSpec borderSpec = at(PanelLevel::normal);
    borderSpec.kind = PanelKind::border;
    auto border = make(borderSpec);
    ASSERT_TRUE(under && border);
    BorderContent outline;
    outline.color = Color{0.15, 0.39, 0.92, 1};
    outline.lineWidth = 4;
    border->setContent(outline);
    border->setFrame(Rect(100, 300, 400, 200), true);
    border->orderFrontRegardless();
    ASSERT_TRUE(shown(*border));

    // Grabs from the root at the outline's own geometry because, with no compositor, the window
    // grab would not show what lies below.
    Rect area = rootGeometry(border->window());
    QImage drawn;
    ASSERT_TRUE(spinUntil([&] {
        drawn = QGuiApplication::primaryScreen()
                    ->grabWindow(0, int(area.x), int(area.y), int(area.width), int(area.height))
                    .toImage();
        // Row 1 lies inside the 4-pixel line along the top edge, so it must have the outline's
        // blue colour.
        QColor edge = drawn.pixelColor(int(area.width / 2), 1);
        return edge.blue() > 150 && edge.red() < 100;
    })) << "the outline is drawn";
    keepScreenshot("outline");
    QColor middle = drawn.pixelColor(int(area.width / 2), int(area.height / 2));
    // The middle of the panel lies over the white backdrop; being bright means the outline's
    // inside was not painted black.
    EXPECT_GT(qGray(middle.rgb()), 200) << "what lies below the outline is seen through it";
}

TEST_F(QtPanelsTest, ARoundedPlatesCornersShowWhatLiesBelowWithoutACompositor) {
    auto under = whiteBelow(Rect(100, 300, 400, 200));
    ASSERT_TRUE(under);

    NoticeContent notice;
    notice.size = {280, 76};
    notice.cornerRadius = 14;
    PanelSpec noticeSpec = at(PanelLevel::statusBar);
    noticeSpec.opaque = false;
    PanelSpec guardSpec = at(PanelLevel::screenSaver);
    guardSpec.kind = PanelKind::flash;
    guardSpec.opaque = false;
    GuardContent guard;
    guard.cornerRadius = 16;
    guard.plate = Color::white(0.1, 0.8);
    struct PlateCase {
        const char* name;
        PanelSpec description;
        PanelContent content;
    };
    // The same checks run for a translucent notice and a translucent guard with a 16-pixel corner
    // radius.
    for (const PlateCase& plate :
         {PlateCase{"notice", noticeSpec, notice}, PlateCase{"guard", guardSpec, guard}}) {
        SCOPED_TRACE(plate.name);
        auto panel = make(plate.description);
        ASSERT_TRUE(panel);
        panel->setContent(plate.content);
        panel->setFrame(Rect(160, 360, 280, 76), true);
        panel->orderFrontRegardless();
        ASSERT_TRUE(shown(*panel));
        Rect area = rootGeometry(panel->window());
        QImage drawn;
        ASSERT_TRUE(spinUntil([&] {
            drawn = QGuiApplication::primaryScreen()
                        ->grabWindow(0, int(area.x), int(area.y), int(area.width), int(area.height))
                        .toImage();
            // The plate counts as drawn once the centre of its area reads dark.
            return qGray(drawn.pixel(int(area.width / 2), int(area.height / 2))) < 100;
        })) << "the plate is drawn";
        // Both the top-left and the bottom-right corner pixels must show the white backdrop, which
        // only happens if the corners are cut out of the window.
        EXPECT_GT(qGray(drawn.pixel(0, 0)), 200) << "the corner shows the window below";
        EXPECT_GT(qGray(drawn.pixel(int(area.width) - 1, int(area.height) - 1)), 200);
    }
}

TEST_F(QtPanelsTest, TheSelectionOverlayDimsTheScreensWithoutBlackingThemOut) {
    auto under = whiteBelow(Rect(100, 300, 400, 200));
    PanelSpec overlaySpec = at(PanelLevel::screenSaver);
    overlaySpec.kind = PanelKind::selection;
    overlaySpec.passesClicks = false;
    overlaySpec.takesFocus = true;
    auto overlay = make(overlaySpec);
    ASSERT_TRUE(under && overlay);
    Rect white = rootGeometry(under->window());

    // An empty message and an empty rectangle, so only the dimming itself is drawn.
    overlay->setContent(SelectionContent{"", Rect()});
    overlay->setFrame(Rect(50, 250, 500, 300), true);
    overlay->makeKeyAndOrderFront();
    ASSERT_TRUE(shown(*overlay));
    int gray = 0;
    // Samples the centre of the white backdrop until the overlay has darkened it below 240.
    ASSERT_TRUE(spinUntil([&] {
        QImage image = QGuiApplication::primaryScreen()
                           ->grabWindow(0, int(white.midX()), int(white.midY()), 1, 1)
                           .toImage();
        gray = qGray(image.pixel(0, 0));
        return gray < 240;
    })) << "the overlay dims what it lies over";
    keepScreenshot("selection-overlay");
    // A gray above 150 shows the overlay only dims the screen and does not hide it.
    EXPECT_GT(gray, 150) << "dimmed, not black";
}

}  // namespace
}  // namespace nimbrel::test
