/*
 * Exercises QtSettingsWindow on a real X server with hand-made models. Each test passes open() a
 * builder lambda that closes over the test's locals; changing a local and calling reload() gives
 * the window a different model, which is how the reload tests compare widgets before and after.
 * The controls' closures push strings into `events`, and saw() waits for one of them to appear, so
 * every check is made after the window has dispatched the input on the main loop. The fixture's
 * close callback counts into `closes`, and its quit callback records "quit". Other tests cover
 * frame placement in bottom-up screen space and handing shortcut keys to a QtKeyEventMonitor.
 */
#include "platform/x11/qt/QtSettingsWindow.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/x11/qt/QtKeyEventMonitor.h"
#include "platform/x11/qt/SettingsWindowDriver.h"

namespace nimbrel::test {
namespace {

using Kind = SettingsControl::Kind;
using x11::QtSettingsWindow;

// Sets only kind, id and title; every other field keeps SettingsControl's default.
SettingsControl controlOf(Kind kind, std::string id, std::string title = "") {
    SettingsControl control;
    control.kind = kind;
    control.id = std::move(id);
    control.title = std::move(title);
    return control;
}

// Builds a tab with exactly one section named from the id: "one" gives title "Tab one", section id
// "one.section" and title "Section one".
SettingsTab tab(std::string id, std::vector<SettingsRow> rows) {
    SettingsTab tab;
    tab.id = id;
    tab.title = "Tab " + id;
    tab.sections.push_back(SettingsSection{id + ".section", "Section " + id, "Footer", rows});
    return tab;
}

class QtSettingsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        connection = qtConnection();
        ASSERT_NE(connection, nullptr) << "Qt is not on an X server";
        screens = std::make_unique<x11::X11Screens>(*connection);
    }

    // A second call replaces `window`, which destroys the window built before it.
    void open(SettingsModelBuilder build) {
        window = std::make_unique<QtSettingsWindow>(
            loop, *screens, "Settings", std::move(build), [this] { ++closes; },
            [this] { events.push_back("quit"); });
    }

    // The whole event list is scanned on each poll, so an event recorded at any point, even before
    // the call, counts.
    bool saw(const std::string& event) {
        return spinUntil([&] {
            for (const auto& seen : events) {
                if (seen == event) {
                    return true;
                }
            }
            return false;
        });
    }

    std::unique_ptr<x11::Connection> connection;
    std::unique_ptr<x11::X11Screens> screens;
    x11::QtMainLoop loop;
    std::unique_ptr<QtSettingsWindow> window;
    std::vector<std::string> events;
    int closes = 0;
};

TEST_F(QtSettingsWindowTest, EveryKindOfControlReachesItsClosureOnTheMainLoop) {
    int choicesBuilt = 0;
    open([&] {
        // Makes a closure that records a fixed event name, so each control can be told apart in
        // `events`.
        auto record = [this](std::string event) {
            return [this, event] { events.push_back(event); };
        };
        SettingsControl toggle = controlOf(Kind::toggle, "toggle", "Toggle");
        toggle.onToggle = [this](bool on) { events.push_back(on ? "toggle on" : "toggle off"); };
        SettingsControl button = controlOf(Kind::button, "button", "Press me");
        button.onPress = record("press");
        SettingsControl picker = controlOf(Kind::picker, "picker", "Picker");
        for (const char* id : {"a", "b", "c"}) {
            // The third field marks the selected option, and only "a" starts selected, which is
            // why a Down key reports "choose b"; the fourth field, true here, enables the option.
            picker.options.push_back({id, std::string("Option ") + id, id == std::string("a"), true,
                                      record(std::string("choose ") + id)});
        }
        SettingsControl slider = controlOf(Kind::slider, "slider", "Slider");
        // Starting at 0.5 with step 0.25, one Right press gives 0.75, and to_string gives
        // "0.750000", which substr(0, 4) cuts to "0.75".
        slider.value = 0.5;
        slider.maximum = 1;
        slider.step = 0.25;
        slider.unit = "s";
        slider.onSlide = [this](double value) {
            events.push_back("slide " + std::to_string(value).substr(0, 4));
        };
        SettingsControl field = controlOf(Kind::textField, "field", "Field");
        field.onCommit = [this](const std::string& text) { events.push_back("commit " + text); };
        SettingsControl well = controlOf(Kind::colorWell, "well", "Colour");
        well.text = "#FF0000";
        well.onCommit = [this](const std::string& text) { events.push_back("colour " + text); };
        SettingsControl keys = controlOf(Kind::shortcut, "keys", "Keys");
        keys.text = "⌃⌘W";
        keys.onPress = record("record");
        SettingsControl chooser = controlOf(Kind::chooser, "chooser", "Add");
        chooser.symbol = "plus";
        // The choices come from a function that the test counts, and it is expected to run only
        // when the chooser's menu opens.
        chooser.choices = [&, record] {
            ++choicesBuilt;
            // "x" is disabled through its fourth field, so Down moves to "y", and "choose x" must
            // never appear.
            return std::vector<SettingsChoice>{{"x", "Not now", false, false, record("choose x")},
                                               {"y", "Yes", false, true, record("choose y")}};
        };
        SettingsControl quit = controlOf(Kind::button, "quit", "Quit");
        // With the quit role, a press is expected to reach the window's quit callback and never
        // this onPress.
        quit.role = SettingsControl::Role::quitApplication;
        quit.onPress = record("quit's own press");
        std::vector<SettingsRow> rows;
        // Each control goes in a row of its own, with a row id of the control id plus ".row".
        for (auto& control : {toggle, button, picker, slider, field, well, keys, chooser, quit}) {
            rows.push_back(SettingsRow{control.id + ".row", control.title, "", {control}});
        }
        return SettingsModel{{tab("one", rows)}};
    });
    ASSERT_TRUE(showWithKeyboard(*window));
    keepScreenshot("settings-kinds");

    ASSERT_TRUE(clickOn(*controlWidget(*window, "toggle")));
    EXPECT_TRUE(saw("toggle on"));
    ASSERT_TRUE(clickOn(*controlWidget(*window, "button")));
    EXPECT_TRUE(saw("press"));
    // Keys move a picker that has the focus as they do in a list.
    ASSERT_TRUE(clickOn(*controlWidget(*window, "field")));
    ASSERT_TRUE(xdotool("type hello"));
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_TRUE(saw("commit hello"));
    controlWidget(*window, "picker")->setFocus();
    ASSERT_TRUE(xdotool("key Down"));
    EXPECT_TRUE(saw("choose b"));
    ASSERT_TRUE(clickOnHandle(*controlWidget<QSlider>(*window, "slider")));
    ASSERT_TRUE(xdotool("key Right"));
    EXPECT_TRUE(saw("slide 0.75"));
    ASSERT_TRUE(clickOn(*controlWidget<QPushButton>(*window, "keys")));
    EXPECT_TRUE(saw("record"));

    EXPECT_EQ(choicesBuilt, 0) << "a chooser's list is built as it opens";
    ASSERT_TRUE(clickOn(*controlWidget(*window, "chooser")));
    // The chooser's list counts as open once Qt reports an active popup.
    ASSERT_TRUE(spinUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_EQ(choicesBuilt, 1);
    // The disabled entry is passed over.
    ASSERT_TRUE(xdotool("key Down Return"));
    EXPECT_TRUE(saw("choose y"));

    // The colour well is a push button; a click is expected to open a QColorDialog inside the
    // window's widget tree.
    ASSERT_TRUE(clickOn(*controlWidget<QPushButton>(*window, "well")));
    QColorDialog* dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        dialog = window->widget().findChild<QColorDialog*>();
        return dialog != nullptr && dialog->isActiveWindow();
    }));
    // The well's text "#FF0000" becomes the dialog's starting colour.
    EXPECT_EQ(dialog->currentColor(), QColor(255, 0, 0));
    // Return accepts the colour set here, which is expected back as upper-case hex: 0x12, 0xab,
    // 0x05 gives "#12AB05".
    dialog->setCurrentColor(QColor(0x12, 0xab, 0x5));
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_TRUE(saw("colour #12AB05"));

    ASSERT_TRUE(clickOn(*controlWidget(*window, "quit")));
    EXPECT_TRUE(saw("quit"));
    // Lets pending events run, so that a stray press or choice would already be in `events` before
    // the loop checks for it.
    settle();
    for (const auto& event : events) {
        EXPECT_NE(event, "quit's own press") << "the quit button runs the quit decision alone";
        EXPECT_NE(event, "choose x");
    }
}

// What the model marks shows on the widgets, and follows the model on a reload.
TEST_F(QtSettingsWindowTest, TheModelsMarksShowOnTheWidgets) {
    // Every mark in the model follows this flag, so one reload flips all of them together.
    bool marked = true;
    open([&] {
        SettingsControl current = controlOf(Kind::button, "current", "⌃⌘");
        current.selected = marked;
        SettingsControl other = controlOf(Kind::button, "other", "⌃⇧⌘");
        SettingsControl refused = controlOf(Kind::shortcut, "refused", "Keys");
        refused.text = "⌃⌘W";
        refused.warning = marked;
        refused.help = marked ? "Another program uses these keys" : "";
        SettingsControl off = controlOf(Kind::toggle, "off", "Off");
        off.enabled = !marked;
        SettingsControl picker = controlOf(Kind::picker, "picker", "Picker");
        // With the flag set, "B" is the selected option and "A" is not; clearing the flag swaps
        // the selection and also disables "B".
        picker.options = {{"a", "A", !marked, true, {}}, {"b", "B", marked, !marked, {}}};
        return SettingsModel{{tab("one", {{"presets", "Presets", "", {current, other}},
                                          {"refused.row", "Keys", "", {refused}},
                                          {"off.row", "Off", "", {off}},
                                          {"picker.row", "Picker", "", {picker}}})}};
    });
    // Reloading without showing the window is enough to create the widgets.
    window->reload();
    auto* current = controlWidget<QPushButton>(*window, "current");
    auto* other = controlWidget<QPushButton>(*window, "other");
    auto* refused = controlWidget<QPushButton>(*window, "refused");
    auto* off = controlWidget(*window, "off");
    auto* picker = controlWidget<QComboBox>(*window, "picker");
    auto showsWarning = [&] {
        // A warning counts whether it is drawn as an icon or as text starting with U+26A0.
        return !refused->icon().isNull() || refused->text().startsWith(QStringLiteral("\u26A0"));
    };
    EXPECT_TRUE(current->isChecked());
    EXPECT_FALSE(other->isChecked());
    EXPECT_TRUE(showsWarning());
    EXPECT_EQ(refused->toolTip(), QStringLiteral("Another program uses these keys"));
    EXPECT_FALSE(off->isEnabled());
    EXPECT_EQ(picker->currentText(), QStringLiteral("B"));

    // The same widget pointers are checked after this reload, so the test relies on the unchanged
    // set of controls being updated in place rather than rebuilt.
    marked = false;
    window->reload();
    EXPECT_FALSE(current->isChecked());
    EXPECT_FALSE(showsWarning());
    EXPECT_TRUE(refused->toolTip().isEmpty());
    EXPECT_TRUE(off->isEnabled());
    EXPECT_EQ(picker->currentText(), QStringLiteral("A"));
}

// A reload with the same controls updates the widgets in place; one with other controls builds
// the tab again, and either way the tab shown, its scroll position and the control with the focus
// stay.
TEST_F(QtSettingsWindowTest, AReloadKeepsTheTabAndTheFocusAndUpdatesInPlaceWhenItCan) {
    bool extraRow = false;
    double level = 0.25;
    open([&] {
        SettingsControl field = controlOf(Kind::textField, "name", "Name");
        field.onCommit = [](const std::string&) {};
        SettingsControl slider = controlOf(Kind::slider, "level", "Level");
        slider.value = level;
        slider.maximum = 1;
        slider.step = 0.25;
        slider.onSlide = [](double) {};
        std::vector<SettingsRow> rows;
        // Enough rows above the field for the tab to scroll.
        for (int i = 0; i < 30; ++i) {
            rows.push_back({"filler" + std::to_string(i), "Filler", "", {}});
        }
        rows.push_back({"name.row", "Name", "", {field}});
        rows.push_back({"level.row", "Level", "", {slider}});
        if (extraRow) {
            rows.insert(rows.begin(), SettingsRow{"extra", "Extra", "New", {}});
        }
        return SettingsModel{{tab("one", {}), tab("two", rows)}};
    });
    ASSERT_TRUE(showWithKeyboard(*window));
    auto* tabs = window->widget().findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // The second tab is clicked with the real pointer at its centre, mapped to global coordinates
    // for xdotool.
    QRect second = tabs->tabBar()->tabRect(1);
    QPoint at = tabs->tabBar()->mapToGlobal(second.center());
    ASSERT_TRUE(xdotool("mousemove --sync " + std::to_string(at.x()) + " " +
                        std::to_string(at.y()) + " click 1"));
    ASSERT_TRUE(spinUntil([&] { return tabs->currentIndex() == 1; }));
    // QPointer turns null when its widget is deleted, which the last check relies on.
    QPointer<QLineEdit> field = controlWidget<QLineEdit>(*window, "name");
    QPointer<QSlider> slider = controlWidget<QSlider>(*window, "level");
    ASSERT_TRUE(clickOn(*field));
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    QScrollBar* scrolled = qobject_cast<QScrollArea*>(tabs->currentWidget())->verticalScrollBar();
    int position = scrolled->value();
    // Reaching the field below the filler is expected to have scrolled the tab.
    ASSERT_GT(position, 0);

    level = 0.75;
    window->reload();
    // The same controls keep the same slider, and its integer position counts steps: 0.75 / 0.25 =
    // 3.
    EXPECT_EQ(controlWidget<QSlider>(*window, "level"), slider.data()) << "updated in place";
    EXPECT_EQ(slider->value(), 3);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(tabs->currentIndex(), 1);

    // An extra row at the top changes the set of rows, so the tab is rebuilt.
    extraRow = true;
    window->reload();
    auto* rebuilt = controlWidget<QLineEdit>(*window, "name");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, field.data());
    EXPECT_TRUE(spinUntil([&] { return rebuilt->hasFocus(); }));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The scroll position may be restored on a later event turn, so it is polled for.
    EXPECT_TRUE(spinUntil([&] { return scrolled->value() == position; })) << scrolled->value();
    // The replaced widgets are deleted through posted deferred-delete events; sending them now
    // lets the QPointer show the deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(field.isNull()) << "the old widgets are deleted";
}

TEST_F(QtSettingsWindowTest, ClosingItWithTheWindowManagerHidesItAndRunsOnClose) {
    open([] { return SettingsModel{{tab("one", {})}}; });
    ASSERT_TRUE(showWithKeyboard(*window));
    EXPECT_TRUE(window->isVisible());
    // Asks for the close through the X connection, as a window manager would, rather than calling
    // a method on the window.
    askToClose(*connection, static_cast<xcb_window_t>(window->widget().winId()));
    EXPECT_TRUE(spinUntil([&] { return closes == 1; }));
    EXPECT_FALSE(window->isVisible());
    // Kept, and shown again.
    ASSERT_TRUE(showWithKeyboard(*window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closes, 1);
}

TEST_F(QtSettingsWindowTest, ItStartsCentredOnTheMainScreenAndItsFrameRoundTripsInScreenSpace) {
    open([] { return SettingsModel{{tab("one", {})}}; });
    auto main = screens->mainScreen();
    ASSERT_TRUE(main);
    Rect frame = window->frame();
    // Centred within one unit of the main screen's visible frame.
    EXPECT_NEAR(frame.midX(), main->visibleFrame.midX(), 1);
    EXPECT_NEAR(frame.midY(), main->visibleFrame.midY(), 1);

    // Screen space counts up from the primary screen's bottom edge.
    window->setFrameOrigin(Point{100, 50});
    // Before the window is shown, the new origin reads back at once; after showing, the window
    // manager places the window, so the origin is polled for.
    EXPECT_EQ(window->frame().origin(), (Point{100, 50}));
    ASSERT_TRUE(showWithKeyboard(*window));
    EXPECT_TRUE(spinUntil([&] {
        return window->frame().origin() == Point{100, 50};
    })) << window->frame().x
        << "," << window->frame().y << " " << window->widget().frameGeometry().y() << " "
        << window->widget().frameGeometry().height() << " " << window->widget().geometry().y()
        << " " << window->widget().geometry().height();
    window->setFrameOrigin(Point{300, 120});
    EXPECT_TRUE(spinUntil([&] {
        return window->frame().origin() == Point{300, 120};
    })) << window->frame().x
        << "," << window->frame().y;
    QRect root = window->widget().frameGeometry();
    // An origin at y 120 in bottom-up space puts the frame's bottom edge 120 above the primary
    // screen's bottom; QRect::bottom() is inclusive, hence the +1. A 1080-high primary screen
    // gives 960.
    EXPECT_EQ(root.bottom() + 1, static_cast<int>(primaryScreenHeight(screens->screens())) - 120);
}

// Pressing a shortcut's button starts a recording; the keys that follow are the program's, and
// Space or Return do not press the focused button again.
TEST_F(QtSettingsWindowTest, AShortcutsButtonHandsTheNextRealKeysToTheProgramsKeyMonitor) {
    x11::QtKeyEventMonitor monitor(loop);
    Subscription recording;
    std::vector<KeyEvent> keys;
    int presses = 0;
    open([&] {
        SettingsControl shortcut = controlOf(Kind::shortcut, "keys", "Keys");
        // The model reports a recording once presses is above zero, and the test then expects the
        // button drawn checked.
        shortcut.text = presses > 0 ? "Press keys" : "⌃⌘W";
        shortcut.recording = presses > 0;
        shortcut.onPress = [&] {
            ++presses;
            recording = monitor.addLocalKeyDownMonitor([&](const KeyEvent& key) {
                keys.push_back(key);
                return true;
            });
        };
        return SettingsModel{{tab("one", {{"keys.row", "Keys", "", {shortcut}}})}};
    });
    ASSERT_TRUE(showWithKeyboard(*window));
    auto* button = controlWidget<QPushButton>(*window, "keys");
    ASSERT_TRUE(clickOn(*button));
    ASSERT_TRUE(spinUntil([&] { return presses == 1; }));
    EXPECT_TRUE(spinUntil([&] { return button->isChecked(); })) << "shown recording";
    EXPECT_TRUE(button->hasFocus());

    ASSERT_TRUE(xdotool("key ctrl+alt+k"));
    ASSERT_TRUE(spinUntil([&] { return keys.size() == 1; }));
    EXPECT_EQ(keys[0].keyCode, 40U);  // K
    EXPECT_EQ(keys[0].modifierFlags, static_cast<EventModifierFlags>(EventModifier::control) |
                                         static_cast<EventModifierFlags>(EventModifier::option));
    // Space and Return also reach the monitor, making three keys, while presses stays at 1: the
    // focused button was not pressed again.
    ASSERT_TRUE(xdotool("key space"));
    ASSERT_TRUE(xdotool("key Return"));
    ASSERT_TRUE(spinUntil([&] { return keys.size() == 3; }));
    // Gives any late press time to arrive before presses is checked.
    settle();
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace nimbrel::test
