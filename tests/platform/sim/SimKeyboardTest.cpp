/*
 * Checks where the simulated keyboard delivers key strokes: to a tap, a registered hot key, the
 * system's lock shortcut, the program's key window and its local monitors, the frontmost
 * application, or nobody. The fixture puts one application in front. It records hot-key presses
 * and releases, and screen-locked notifications, into got, which only fills once runDue drains the
 * loop. Helpers parse combination text into a key code, modifiers and event flags before each key
 * down, key up or repeat.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/SimDesktop.h"

namespace nimbrel::sim {
namespace {

// One regular application in front; the program's listeners record what reaches them.
class SimKeyboardTest : public testing::Test {
  protected:
    // The subscriptions are kept as members so the listeners stay installed for the whole test.
    // The closing runDue runs what launching and activating queued before any test starts.
    void SetUp() override {
        ASSERT_TRUE(desktop.addScreen("main", {0, 0, 1440, 900}).ok());
        ASSERT_TRUE(desktop.launchApp(1001, "Safari").ok());
        ASSERT_TRUE(desktop.activateApp(1001).ok());
        hotKeyEvents = desktop.hotKeys().installHandler([this](HotKeyEventKind kind,
                                                               HotKeyIdentity identity) {
            // Only the identity's id is recorded, e.g. "pressed 7".
            got.push_back(std::string(kind == HotKeyEventKind::pressed ? "pressed " : "released ") +
                          std::to_string(identity.id));
        });
        locked = desktop.notifications().observe(SystemEvent::screenLocked,
                                                 [this] { got.push_back("screen-locked"); });
        desktop.runDue();
    }

    // A combination that fails to parse is reported as a failure naming the text. An empty Combo
    // is returned so the test can continue.
    static SimKeyboardLayout::Combo combo(const char* text) {
        auto parsed = SimKeyboardLayout::parseCombo(text);
        EXPECT_TRUE(parsed) << text;
        return parsed.value_or(SimKeyboardLayout::Combo{});
    }
    SimKeyDelivery down(const char* text) {
        auto k = combo(text);
        return desktop.keyboard().keyDown(k.keyCode, k.modifiers, k.eventFlags);
    }
    SimKeyDelivery up(const char* text) {
        auto k = combo(text);
        return desktop.keyboard().keyUp(k.keyCode, k.modifiers, k.eventFlags);
    }
    // Registers the combination under identity {1, id}, and fails the test unless the service
    // returns kHotKeyNoError.
    void registerHotKey(const char* text, std::uint32_t id) {
        auto k = combo(text);
        HotKeyRef ref;
        ASSERT_EQ(desktop.hotKeys().registerHotKey(k.keyCode, k.modifiers, {1, id}, ref),
                  kHotKeyNoError);
    }
    // A focus-taking selection panel, made key and ordered front. The returned pointer keeps it
    // alive; hiding it or dropping it ends its claim on keys.
    std::unique_ptr<Panel> keyPanel(std::function<bool(std::uint16_t)> handler) {
        PanelSpec description;
        description.kind = PanelKind::selection;
        description.takesFocus = true;
        auto panel = desktop.panels().makePanel(description);
        panel->setKeyHandler(std::move(handler));
        panel->makeKeyAndOrderFront();
        return panel;
    }

    SimDesktop desktop;
    std::vector<std::string> got;
    Subscription hotKeyEvents;
    Subscription locked;
};

// Hiding the only application leaves none frontmost, so "a" reaches nobody, and lastDelivery
// records the same. No hot key or lock was involved, so got stays empty.
TEST_F(SimKeyboardTest, KeysReachTheFrontmostApplicationOrNobody) {
    SimKeyDelivery d = down("cmd+s");
    EXPECT_EQ(d.target, SimKeyTarget::app);
    EXPECT_EQ(d.pid, 1001);
    EXPECT_EQ(up("cmd+s").target, SimKeyTarget::app);

    ASSERT_TRUE(desktop.hideApp(1001).ok());
    EXPECT_EQ(down("a").target, SimKeyTarget::nobody) << "no application is frontmost";
    EXPECT_EQ(desktop.keyboard().lastDelivery()->target, SimKeyTarget::nobody);
    desktop.runDue();
    EXPECT_TRUE(got.empty());
}

// Modifiers must match exactly: adding shift makes a different combination, which falls through to
// the application. Both the down and the up of the hot key go to the service, giving "pressed 7"
// then "released 7".
TEST_F(SimKeyboardTest, ARegisteredHotKeyGoesToTheProgramAndNoFurther) {
    registerHotKey("ctrl+cmd+w", 7);
    EXPECT_EQ(down("ctrl+cmd+w").target, SimKeyTarget::hotKey);
    EXPECT_EQ(up("ctrl+cmd+w").target, SimKeyTarget::hotKey);
    EXPECT_EQ(down("ctrl+shift+cmd+w").target, SimKeyTarget::app) << "other modifiers, other key";
    desktop.runDue();
    EXPECT_EQ(got, (std::vector<std::string>{"pressed 7", "released 7"}));
}

// ctrl+cmd+q is taken by the system on both down and up, and writes one event line. The
// notification only reaches got through the loop. Later in the test a swallowing tap, and then a
// hot key for the same combination, each keep it from the system, so the event log stays at one
// line.
TEST_F(SimKeyboardTest, TheLockShortcutLocksTheScreenOnceUnlessSomeoneTakesIt) {
    EXPECT_EQ(down("ctrl+cmd+q").target, SimKeyTarget::system);
    EXPECT_EQ(up("ctrl+cmd+q").target, SimKeyTarget::system) << "no window sees the release";
    EXPECT_EQ(desktop.events().lines(), std::vector<std::string>{"screen locked by keys"});
    EXPECT_TRUE(got.empty()) << "the notification arrives through the loop";
    desktop.runDue();
    EXPECT_EQ(got, std::vector<std::string>{"screen-locked"});

    got.clear();
    EXPECT_EQ(down("ctrl+shift+cmd+q").target, SimKeyTarget::app);
    EXPECT_EQ(down("cmd+q").target, SimKeyTarget::app);

    // A keyboard tap that swallows the combination keeps it from the system.
    desktop.keyboard().setTap([](const SimKeyStroke& s) {
        // True only for the lock key with exactly the lock modifiers; every other stroke passes
        // on.
        return s.keyCode == SimKeyboard::kLockKeyCode && s.modifiers == SimKeyboard::kLockModifiers;
    });
    EXPECT_EQ(down("ctrl+cmd+q").target, SimKeyTarget::tap);
    EXPECT_EQ(down("ctrl+cmd+w").target, SimKeyTarget::app) << "the tap passes other keys on";
    desktop.keyboard().setTap(nullptr);

    registerHotKey("ctrl+cmd+q", 3);
    EXPECT_EQ(down("ctrl+cmd+q").target, SimKeyTarget::hotKey);
    desktop.runDue();
    EXPECT_EQ(got, std::vector<std::string>{"pressed 3"});
    EXPECT_EQ(desktop.events().lines().size(), 1u) << "locked only the first time";
}

TEST_F(SimKeyboardTest, RepeatsAndPostedKeysGoWhereTheirKeysGoButOnlyTheUserCountsAsInput) {
    registerHotKey("ctrl+cmd+w", 7);
    desktop.advanceTime(10);
    down("ctrl+cmd+q");
    auto q = combo("ctrl+cmd+q");
    EXPECT_EQ(desktop.keyboard().keyRepeat(q.keyCode, q.modifiers, q.eventFlags).target,
              SimKeyTarget::system);
    EXPECT_EQ(desktop.events().lines(), std::vector<std::string>{"screen locked by keys"})
        << "the system acts on the first key down only";
    auto w = combo("ctrl+cmd+w");
    EXPECT_EQ(desktop.keyboard().keyRepeat(w.keyCode, w.modifiers, w.eventFlags).target,
              SimKeyTarget::hotKey);
    up("ctrl+cmd+w");
    EXPECT_EQ(desktop.keyboard().keyDownCount(), 3u);

    // A posted key carries only event flags; the hot-key service and the system still know it.
    desktop.advanceTime(10);
    // The time of the user's last key down, taken after time advanced, so a change would show a
    // posted key counted as input.
    TimePoint typed = desktop.lastInput(InputEventType::keyDown);
    SimKeyStroke posted{q.keyCode, 0, q.eventFlags, true};
    posted.userData = 42;
    auto delivery = desktop.keyboard().postEvent(posted);
    EXPECT_EQ(delivery.target, SimKeyTarget::system);
    // The posted stroke carried modifiers 0; the delivery shows them recovered from its event
    // flags.
    EXPECT_EQ(delivery.stroke.modifiers, q.modifiers);
    EXPECT_EQ(delivery.stroke.userData, 42);
    posted.keyCode = w.keyCode;
    EXPECT_EQ(desktop.keyboard().postEvent(posted).target, SimKeyTarget::hotKey);
    posted.down = false;
    desktop.keyboard().postEvent(posted);
    EXPECT_EQ(desktop.events().lines().size(), 2u);
    EXPECT_EQ(desktop.keyboard().keyDownCount(), 3u);
    EXPECT_EQ(desktop.lastInput(InputEventType::keyDown), typed) << "a posted key is no input";
    desktop.runDue();
    EXPECT_EQ(got, (std::vector<std::string>{"screen-locked", "pressed 7", "released 7",
                                             "screen-locked", "pressed 7", "released 7"}));
}

// The tap removes itself during its own call. It still swallows that first down (key code 13 for
// w), but the up finds no tap and goes to the hot key. Setting a tap and then starting and ending
// a program process shows the tap does not outlive that process.
TEST_F(SimKeyboardTest, TheTapSeesEveryEventFirstAndMayLetGoOfItselfWhileItRuns) {
    registerHotKey("ctrl+cmd+w", 7);
    std::vector<std::string> seen;
    desktop.keyboard().setTap([&](const SimKeyStroke& s) {
        seen.push_back(std::to_string(s.keyCode) + (s.down ? " down" : " up"));
        desktop.keyboard().setTap(nullptr);
        return true;
    });
    EXPECT_EQ(down("ctrl+cmd+w").target, SimKeyTarget::tap);
    EXPECT_FALSE(desktop.keyboard().hasTap());
    EXPECT_EQ(up("ctrl+cmd+w").target, SimKeyTarget::hotKey);
    EXPECT_EQ(seen, std::vector<std::string>{"13 down"});

    desktop.keyboard().setTap([](const SimKeyStroke&) { return false; });
    ASSERT_TRUE(desktop.programStarted(50).ok());
    desktop.programEnded();
    EXPECT_FALSE(desktop.keyboard().hasTap()) << "the tap dies with the process";
}

// The tap swallows everything, yet the key down still sets the last input time. The up five
// seconds later leaves it alone, so now minus last input is 5, and only one key down is counted.
TEST_F(SimKeyboardTest, EveryKeyDownCountsAsInputWhoeverTakesIt) {
    desktop.keyboard().setTap([](const SimKeyStroke&) { return true; });
    desktop.advanceTime(30);
    down("a");
    EXPECT_EQ(desktop.lastInput(InputEventType::keyDown), desktop.loop().now());
    desktop.advanceTime(5);
    up("a");
    EXPECT_EQ(desktop.loop().now() - desktop.lastInput(InputEventType::keyDown), 5)
        << "a release is no key press";
    EXPECT_EQ(desktop.keyboard().keyDownCount(), 1u);
}

// The monitor sees only key downs, with their command flag ("monitor 14 cmd" for cmd+e). With the
// panel key, a monitor returning false lets the panel have escape (53). Returning true stops it at
// the program, and the panel never sees it. After cancelling, only the panel sees keys; once
// hidden, keys go to the application.
TEST_F(SimKeyboardTest, TheProgramsKeyWindowTakesKeysItsMonitorsFirst) {
    std::vector<std::string> seen;
    bool consume = false;
    auto monitor = desktop.keyMonitor().addLocalKeyDownMonitor([&](const KeyEvent& e) {
        seen.push_back("monitor " + std::to_string(e.keyCode) +
                       (hasModifier(e.modifierFlags, EventModifier::command) ? " cmd" : ""));
        return consume;
    });
    // A monitor while recording: the settings window is key.
    EXPECT_EQ(down("cmd+e").target, SimKeyTarget::program);
    EXPECT_EQ(up("cmd+e").target, SimKeyTarget::program);
    EXPECT_EQ(seen, std::vector<std::string>{"monitor 14 cmd"}) << "monitors see key downs only";

    seen.clear();
    auto panel = keyPanel([&](std::uint16_t code) {
        seen.push_back("panel " + std::to_string(code));
        return true;
    });
    EXPECT_EQ(down("escape").target, SimKeyTarget::panel);
    consume = true;
    EXPECT_EQ(down("escape").target, SimKeyTarget::program) << "a monitor consumed it";
    EXPECT_EQ(seen, (std::vector<std::string>{"monitor 53", "panel 53", "monitor 53"}));

    monitor.cancel();
    seen.clear();
    EXPECT_EQ(down("escape").target, SimKeyTarget::panel);
    EXPECT_EQ(seen, std::vector<std::string>{"panel 53"});
    panel->orderOut();
    EXPECT_EQ(down("escape").target, SimKeyTarget::app) << "a hidden panel is no key window";
}

}  // namespace
}  // namespace nimbrel::sim
