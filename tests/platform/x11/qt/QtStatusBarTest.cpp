// The status item in a real tray (jwm's Dock) and its menu, opened and chosen from as a user
// would, with the pointer through the server's test extension. Where no tray runs (openbox), the
// log says so once and the bar's own shortcut opens the menu.
#include "platform/x11/qt/QtStatusBar.h"

#include <gtest/gtest.h>

#include <QtCore/QAbstractNativeEventFilter>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <string>
#include <vector>

#include "../PrivateFolder.h"
#include "QtDisplay.h"
#include "platform/BundledStrings.h"
#include "platform/x11/EventHub.h"
#include "platform/x11/VirtualKeys.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/display/TestClient.h"
#include "platform/x11/qt/QtStatusIcon.h"
#include "platform/x11/qt/QtStatusItem.h"

namespace nimbrel::x11 {
namespace {

using test::spinUntil;
using test::xdotool;

constexpr std::uint32_t kControlCommand = MenuKeyEquivalent::kControl | MenuKeyEquivalent::kCommand;

TEST(QtMenusTest, KeyEquivalentsAreQtShortcutsWithCommandAsMetaShownWithCommandAsSuper) {
    struct Case {
        const char* what;
        MenuKeyEquivalent key;
        QKeySequence expected;
        // As the menu shows it, as the program's texts name keys.
        const char* shown;
    };
    const Case cases[] = {
        {"control and command",
         {"w", kControlCommand},
         QKeySequence(Qt::META | Qt::CTRL | Qt::Key_W),
         "Ctrl+Super+W"},
        {"a punctuation key",
         {",", MenuKeyEquivalent::kCommand},
         QKeySequence(Qt::META | Qt::Key_Comma),
         "Super+,"},
        {"option and shift",
         {"q", MenuKeyEquivalent::kOption | MenuKeyEquivalent::kShift},
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Q),
         "Alt+Shift+Q"},
        {"a letter beyond ASCII",
         {"ф", MenuKeyEquivalent::kControl},
         QKeySequence(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(0x424))),
         "Ctrl+Ф"},
        {"a key that upper-cases to two letters",
         {"ß", MenuKeyEquivalent::kCommand},
         QKeySequence(),
         ""},
        {"no key", {"", MenuKeyEquivalent::kCommand}, QKeySequence(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QtMenus::keySequence(c.key), c.expected);
        EXPECT_EQ(QtMenus::keyText(c.key).toStdString(), c.shown);
    }
    MenuItem item;
    item.title = "Mail & Notes\there";
    item.indentation = 1;
    EXPECT_EQ(QtMenus::itemText(item), QStringLiteral("    Mail && Notes here"));
}

// Each action of a shown menu as one line: its text and every mark the model can set.
std::vector<std::string> shownItems(QMenu& menu) {
    std::vector<std::string> lines;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.emplace_back("---");
            continue;
        }
        // What the user reads: the title, and the key in the shortcut column after a tab.
        QString shownKey = action->text().section(QLatin1Char('\t'), 1);
        std::string line = action->text().section(QLatin1Char('\t'), 0, 0).toStdString();
        if (!action->isEnabled()) {
            line += " [disabled]";
        }
        if (action->isChecked()) {
            line += " [checked]";
        }
        if (!shownKey.isEmpty()) {
            line += " [" + shownKey.toStdString() + "]";
        }
        // A key shown works while the menu is open; a key that works is shown.
        if (shownKey.isEmpty() != action->shortcut().isEmpty()) {
            line += " [key shown and live differ]";
        }
        // Qt's own tool tip is the whole text, which the menu does not show.
        if (!action->toolTip().isEmpty() && action->toolTip() != action->text().remove('&')) {
            line += " [tip=" + action->toolTip().toStdString() + "]";
        }
        if (action->menu() != nullptr) {
            line += " [submenu]";
        }
        lines.push_back(line);
    }
    return lines;
}

QAction* actionTitled(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == text) {
            return action;
        }
    }
    return nullptr;
}

// Moves the pointer onto the action's middle and, when asked, clicks it.
bool pointAt(QMenu& menu, QAction* action, bool click) {
    if (action == nullptr) {
        return false;
    }
    QPoint centre = menu.mapToGlobal(menu.actionGeometry(action).center());
    std::string move = "mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y());
    return xdotool(click ? move + " click 1" : move);
}

// Feeds the test's X events to the services that asked for them, as the program's entry does.
class HubFeed final : public QAbstractNativeEventFilter {
  public:
    explicit HubFeed(EventHub& hub) : hub_(hub) { qApp->installNativeEventFilter(this); }
    ~HubFeed() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t") {
            hub_.dispatch(*static_cast<const xcb_generic_event_t*>(message));
        }
        return false;
    }

  private:
    EventHub& hub_;
};

class QtStatusBarTest : public testing::Test {
  protected:
    // A model with every kind of item, as the program's status menu has them; `focusOn` and the
    // counts show what each opening built.
    Menu statusMenu() {
        ++statusBuilds;
        Menu menu;
        MenuItem hide;
        hide.title = "Hide Focused Window";
        hide.keyEquivalent = MenuKeyEquivalent{"w", kControlCommand};
        hide.action = [this] { ++hideRuns; };
        menu.items.push_back(hide);
        MenuItem reopen;
        reopen.title = "Reopen Last Window";
        reopen.enabled = false;
        reopen.action = [this] { ++reopenRuns; };
        menu.items.push_back(reopen);
        menu.items.push_back(MenuItem::separator());
        MenuItem focus;
        focus.title = focusOn ? "Turn Focus Mode Off" : "Turn Focus Mode On";
        focus.checked = focusOn;
        focus.keyEquivalent = MenuKeyEquivalent{"d", kControlCommand};
        focus.action = [this] { focusOn = !focusOn; };
        menu.items.push_back(focus);
        menu.items.push_back(MenuItem::separator());
        MenuItem header;
        header.title = "Designated";
        header.enabled = false;
        menu.items.push_back(header);
        MenuItem binding;
        binding.title = "Mail & Notes";
        binding.indentation = 1;
        binding.toolTip = "Mail — Inbox";
        binding.action = [this] { ++bindingRuns; };
        menu.items.push_back(binding);
        MenuItem designate;
        designate.title = "Designate a Window";
        designate.submenu = [this] {
            ++submenuBuilds;
            Menu windows;
            MenuItem first;
            first.title = "Editor — notes.txt";
            first.checked = true;
            first.action = [this] { ++designateRuns; };
            windows.items.push_back(first);
            MenuItem second;
            second.title = "Terminal";
            windows.items.push_back(second);
            return windows;
        };
        menu.items.push_back(designate);
        menu.items.push_back(MenuItem::separator());
        MenuItem quit;
        quit.title = "Quit Nimbrel";
        quit.role = MenuItem::Role::quitApplication;
        quit.keyEquivalent = MenuKeyEquivalent{"q", MenuKeyEquivalent::kCommand};
        menu.items.push_back(quit);
        return menu;
    }

    std::unique_ptr<StatusItem> addItem() {
        auto item = bar.addSquareItem();
        item->setSymbol(QtStatusItem::kSymbol, "Nimbrel");
        item->setMenu([this] { return statusMenu(); });
        return item;
    }

    // Where the tray put the icon, as the server has it: the tray lays its icons out by moving
    // them inside its own window, which the toolkit's idea of their place does not follow.
    std::optional<QRect> dockedIconArea() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() ||
                std::string(widget->metaObject()->className()) != "QSystemTrayIconSys") {
                continue;
            }
            xcb_connection_t* c = connection->get();
            auto w = static_cast<xcb_window_t>(widget->winId());
            Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, w, connection->root(), 0, 0), nullptr));
            if (origin) {
                return QRect(origin->dst_x, origin->dst_y, widget->width(), widget->height());
            }
        }
        return std::nullopt;
    }

    // Clicks the docked icon with `button` and waits for the menu.
    bool openByClicking(QtStatusItem& item, int button) {
        // Docked once it is in the tray's window, and laid out once its place stays put a while.
        std::optional<QRect> place;
        int still = 0;
        spinUntil([&] {
            auto now = dockedIconArea();
            still = now && now == place ? still + 1 : 0;
            place = now;
            return still >= 20;
        });
        if (!place) {
            return false;
        }
        QPoint centre = place->center();
        xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()) +
                " click " + std::to_string(button));
        return spinUntil([&] { return item.menu().isVisible(); });
    }

    void closeMenus() {
        xdotool("key Escape key Escape");
        spinUntil([&] { return QApplication::activePopupWidget() == nullptr; });
    }

    std::unique_ptr<Connection> connection = test::qtConnection();
    EventHub hub{*connection};
    HubFeed feed{hub};
    X11HotKeys menuKey{*connection, hub};
    QtMainLoop loop;
    test::RecordingLog log;
    BundledStrings english;
    Localizer strings{&english};
    int quitRequests = 0;
    QtStatusBar bar{loop, menuKey, log, strings, [this] { ++quitRequests; }};
    int statusBuilds = 0;
    int submenuBuilds = 0;
    int hideRuns = 0;
    int reopenRuns = 0;
    int bindingRuns = 0;
    int designateRuns = 0;
    bool focusOn = true;
};

class QtStatusBarTrayTest : public QtStatusBarTest {
  protected:
    void SetUp() override {
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            GTEST_SKIP() << "no tray on this display";
        }
    }
};

TEST_F(QtStatusBarTrayTest, TheDockedIconOpensTheModelsMenuAndAChosenItemRunsOnTheLoop) {
    auto owned = addItem();
    auto& item = static_cast<QtStatusItem&>(*owned);
    EXPECT_FALSE(bar.opensFromShortcut());
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("Nimbrel"));
    ASSERT_TRUE(openByClicking(item, 1));
    test::keepScreenshot("status-menu");

    const std::vector<std::string> expected = {
        "Hide Focused Window [Ctrl+Super+W]",
        "Reopen Last Window [disabled]",
        "---",
        "Turn Focus Mode Off [checked] [Ctrl+Super+D]",
        "---",
        "Designated [disabled]",
        "    Mail && Notes [tip=Mail — Inbox]",
        "Designate a Window [submenu]",
        "---",
        "Quit Nimbrel [Super+Q]",
    };
    EXPECT_EQ(shownItems(item.menu()), expected);
    EXPECT_EQ(statusBuilds, 1);
    // The submenu is built when it opens, not with its parent.
    EXPECT_EQ(submenuBuilds, 0);

    QAction* designate = actionTitled(item.menu(), QStringLiteral("Designate a Window"));
    ASSERT_TRUE(pointAt(item.menu(), designate, false));
    ASSERT_TRUE(spinUntil([&] { return designate->menu()->isVisible(); }));
    EXPECT_EQ(submenuBuilds, 1);
    EXPECT_EQ(shownItems(*designate->menu()),
              (std::vector<std::string>{"Editor — notes.txt [checked]", "Terminal"}));
    test::keepScreenshot("status-submenu");

    QMenu& windows = *designate->menu();
    ASSERT_TRUE(
        pointAt(windows, actionTitled(windows, QStringLiteral("Editor — notes.txt")), true));
    // Posted, so it runs on the loop's next turn, after Qt has closed the menus.
    ASSERT_TRUE(spinUntil([&] { return designateRuns == 1; }));
    EXPECT_TRUE(spinUntil([&] { return !item.menu().isVisible(); }));
    EXPECT_EQ(hideRuns + reopenRuns + bindingRuns, 0);
}

TEST_F(QtStatusBarTrayTest, EveryOpeningBuildsTheMenuAfreshAndTheQuitItemAsksTheApplication) {
    auto owned = addItem();
    auto& item = static_cast<QtStatusItem&>(*owned);
    ASSERT_TRUE(openByClicking(item, 3));
    QAction* focus = actionTitled(item.menu(), QStringLiteral("Turn Focus Mode Off"));
    ASSERT_TRUE(pointAt(item.menu(), focus, true));
    ASSERT_TRUE(spinUntil([&] { return !focusOn; }));

    // A disabled item does nothing when clicked; the menu stays open.
    ASSERT_TRUE(openByClicking(item, 1));
    EXPECT_EQ(statusBuilds, 2);
    EXPECT_NE(actionTitled(item.menu(), QStringLiteral("Turn Focus Mode On")), nullptr);
    EXPECT_FALSE(actionTitled(item.menu(), QStringLiteral("Turn Focus Mode On"))->isChecked());
    ASSERT_TRUE(pointAt(item.menu(),
                        actionTitled(item.menu(), QStringLiteral("Reopen Last Window")), true));
    test::drainQt();
    EXPECT_EQ(reopenRuns, 0);

    ASSERT_TRUE(
        pointAt(item.menu(), actionTitled(item.menu(), QStringLiteral("Quit Nimbrel")), true));
    ASSERT_TRUE(spinUntil([&] { return quitRequests == 1; }));
    closeMenus();
}

TEST_F(QtStatusBarTrayTest, TheIconShowsTheSymbolOrTheTitleAndHidesWhenAsked) {
    auto owned = bar.addSquareItem();
    auto& item = static_cast<QtStatusItem&>(*owned);
    // Nothing to draw yet: the icon waits for a picture.
    EXPECT_FALSE(item.trayIcon().isVisible());
    EXPECT_FALSE(item.setSymbol("some.other.symbol", "Other"));
    item.setTitle("\u2B07\uFE0E");
    EXPECT_TRUE(item.trayIcon().isVisible());
    EXPECT_EQ(item.trayIcon().toolTip(), QString::fromUtf8("\u2B07\uFE0E"));
    EXPECT_TRUE(item.setSymbol(QtStatusItem::kSymbol, "Nimbrel"));
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("Nimbrel"));
    item.setVisible(false);
    EXPECT_FALSE(item.trayIcon().isVisible());
    item.setVisible(true);
    EXPECT_TRUE(item.trayIcon().isVisible());
    // Without a menu a click opens nothing.
    item.popUp(QPoint(100, 100));
    EXPECT_FALSE(item.menu().isVisible());
    // The tray's size on a light and on a dark panel, magnified eight times for a person.
    QImage panels(48, 24, QImage::Format_ARGB32_Premultiplied);
    panels.fill(QColor(235, 235, 235));
    QPainter painter(&panels);
    painter.fillRect(24, 0, 24, 24, QColor(40, 40, 40));
    painter.drawImage(0, 0, statusicon::symbolImage(24));
    painter.drawImage(24, 0, statusicon::symbolImage(24));
    painter.end();
    test::keepScreenshot("status-symbol-on-panels", panels.scaled(384, 192));
}

TEST_F(QtStatusBarTrayTest, NoMenuOpensWhileAModalAlertHoldsTheLoop) {
    auto owned = addItem();
    auto& item = static_cast<QtStatusItem&>(*owned);
    loop.hold();
    item.popUp(QPoint(100, 100));
    test::drainQt();
    EXPECT_FALSE(item.menu().isVisible());
    EXPECT_EQ(statusBuilds, 0);
    loop.release();
}

class QtStatusBarNoTrayTest : public QtStatusBarTest {
  protected:
    void SetUp() override {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            GTEST_SKIP() << "this display has a tray";
        }
    }
};

TEST_F(QtStatusBarNoTrayTest, TheLogSaysSoOnceAndTheShortcutOpensTheMenuAtThePointer) {
    auto first = addItem();
    auto second = addItem();
    std::string said =
        strings.text("tray.noNotificationArea"_key, {QtStatusBar::shortcutText().toStdString()});
    EXPECT_EQ(log.lines, std::vector<std::string>{said});
    EXPECT_NE(said.find("Ctrl+Super+M"), std::string::npos) << said;
    EXPECT_TRUE(bar.opensFromShortcut());

    // The newest item's menu opens.
    auto& item = static_cast<QtStatusItem&>(*second);
    ASSERT_TRUE(xdotool("mousemove 300 200 key ctrl+super+m"));
    ASSERT_TRUE(spinUntil([&] { return item.menu().isVisible(); }));
    EXPECT_EQ(item.menu().geometry().topLeft(), QPoint(300, 200));
    EXPECT_EQ(shownItems(item.menu()).size(), 10U);
    test::keepScreenshot("status-menu-from-shortcut");
    ASSERT_TRUE(
        pointAt(item.menu(), actionTitled(item.menu(), QStringLiteral("    Mail && Notes")), true));
    ASSERT_TRUE(spinUntil([&] { return bindingRuns == 1; }));
}

TEST_F(QtStatusBarNoTrayTest, AShortcutAnotherClientHoldsIsReportedAndNothingIsGrabbed) {
    test::TestClient other;
    ASSERT_TRUE(other.connected());
    xcb_connection_t* c = other.connection().get();
    auto m = keycodeFor(QtStatusBar::kMenuKey);
    ASSERT_TRUE(m);
    xcb_void_cookie_t grab = xcb_grab_key_checked(c, 1, other.connection().root(),
                                                  modifierBitsFor(QtStatusBar::kMenuModifiers), *m,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    ASSERT_EQ(xcb_request_check(c, grab), nullptr);

    auto item = addItem();
    std::string shortcut = QtStatusBar::shortcutText().toStdString();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{strings.text("tray.noNotificationArea"_key, {shortcut}),
                                        strings.text("tray.shortcutTaken"_key, {shortcut})}));
    EXPECT_FALSE(bar.opensFromShortcut());
}

}  // namespace
}  // namespace nimbrel::x11
