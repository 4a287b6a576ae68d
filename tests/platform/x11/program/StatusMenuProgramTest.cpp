// The real program's status menu, opened as a user opens it: a click on the icon in the tray
// (jwm's Dock), or, where no tray runs (openbox), the shortcut the log names.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_aux.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "../PrivateFolder.h"
#include "../display/TestClient.h"
#include "RunningProgram.h"
#include "SettingsDocument.h"
#include "platform/x11/ClientWindows.h"
#include "platform/x11/X11Screens.h"

namespace nimbrel::test {
namespace {

// One viewable window of the program and where it is on the root.
struct ShownWindow {
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_window_t parent = XCB_WINDOW_NONE;
    Rect area;
    bool unmanaged = false;
};

class StatusMenuProgramTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(client.connected());
        // "Diary" is designated; nothing hides it at start.
        nlohmann::json settings = {
            {"bindings", nlohmann::json::array({designationOf("Diary", false, 9)})},
            {"hideWhenAppears", false}};
        program.writeDefaults(defaultsHolding(settings));
    }

    xcb_window_t open(const std::string& title, Rect area) {
        xcb_window_t w = client.open(title, area);
        EXPECT_TRUE(managed(client.connection(), w)) << title;
        return w;
    }

    bool eventually(const std::function<bool()>& done) {
        return test::eventually(client.connection(), done);
    }

    // Every viewable window of the program's process, anywhere in the tree (a tray icon is a
    // child of the tray's window).
    std::vector<ShownWindow> programWindows() {
        std::vector<ShownWindow> found;
        collect(connection.root(), found);
        return found;
    }

    void collect(xcb_window_t parent, std::vector<ShownWindow>& found) {
        xcb_connection_t* c = connection.get();
        x11::Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
        if (!tree) {
            return;
        }
        xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            xcb_window_t w = children[i];
            x11::Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                auto pid =
                    connection.cardinals(w, connection.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
                if (!pid.empty() && static_cast<pid_t>(pid.front()) == program.pid()) {
                    found.push_back({w, parent, areaOf(w), attributes->override_redirect != 0});
                }
                collect(w, found);
            }
        }
    }

    Rect areaOf(xcb_window_t w) {
        xcb_connection_t* c = connection.get();
        x11::Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        x11::Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, w, connection.root(), 0, 0), nullptr));
        if (!geometry || !origin) {
            return {};
        }
        return Rect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // The program's menu once it shows: a window the manager leaves alone that was not there
    // `before` (Qt marks a menu of its own as an ordinary window).
    std::optional<Rect> shownMenu(const std::vector<ShownWindow>& before) {
        std::optional<Rect> menu;
        eventually([&] {
            for (const auto& shown : programWindows()) {
                bool seen = std::any_of(before.begin(), before.end(), [&](const ShownWindow& old) {
                    return old.window == shown.window;
                });
                if (shown.unmanaged && !seen && shown.parent == connection.root()) {
                    menu = shown.area;
                }
            }
            return menu.has_value();
        });
        return menu;
    }

    // The icon the tray embedded: a window of the program whose parent is not the root.
    std::optional<Rect> dockedIcon() {
        std::optional<Rect> icon;
        eventually([&] {
            for (const auto& shown : programWindows()) {
                if (shown.parent != connection.root() && shown.area.width > 0) {
                    icon = shown.area;
                }
            }
            return icon.has_value();
        });
        return icon;
    }

    // Opens the status menu as a user of this desktop would, and answers where it shows.
    std::optional<Rect> openStatusMenu() {
        std::vector<ShownWindow> before = programWindows();
        if (windowManagerClamps()) {
            // Openbox runs no tray: the program named its shortcut at start.
            typeKeys("ctrl+super+m");
        } else {
            auto icon = dockedIcon();
            if (!icon) {
                ADD_FAILURE() << "the icon never docked";
                return std::nullopt;
            }
            std::string at = std::to_string(static_cast<int>(icon->midX())) + " " +
                             std::to_string(static_cast<int>(icon->midY()));
            [[maybe_unused]] int status =
                std::system(("xdotool mousemove " + at + " click 1").c_str());
        }
        return shownMenu(before);
    }

    void keepScreenshot(const std::string& name) {
        const char* folder = std::getenv("NIMBREL_SCREENSHOTS");
        if (folder != nullptr) {
            std::string command =
                std::string(NIMBREL_X11_TOOL) + " screenshot " + folder + "/" + name + ".png";
            [[maybe_unused]] int status = std::system(command.c_str());
        }
    }

    bool hidden(xcb_window_t w) {
        auto window = windows.read(w);
        return window && (window->iconic || !screens.layout().showsOnAnyMonitor(window->frame));
    }

    TestClient client;
    x11::Connection& connection = client.connection();
    x11::ClientWindows windows{client.connection()};
    x11::X11Screens screens{client.connection()};
    PrivateFolder home;
    RunningProgram program{home / "home"};
};

TEST_F(StatusMenuProgramTest, TheMenuShowsTheBindingsItemsAndItsQuitItemQuits) {
    xcb_window_t notes = open("Notes", Rect(60, 80, 400, 300));
    xcb_window_t diary = open("Diary", Rect(500, 160, 500, 340));
    windows.activate(notes);
    ASSERT_TRUE(program.start()) << program.log();
    // Where no tray runs the log says so, once, naming the shortcut.
    EXPECT_EQ(program.count("no notification area"), windowManagerClamps() ? 1 : 0)
        << program.log();

    [[maybe_unused]] int status = std::system("xdotool mousemove 700 560");
    auto first = openStatusMenu();
    ASSERT_TRUE(first) << program.log();
    keepScreenshot(windowManagerClamps() ? "program-status-menu-shortcut" : "program-status-menu");
    // From the bottom: quit, launch at login, settings, cover a region, the designate submenu,
    // hide all, then the binding "Diary", which is enabled since its window is found.
    typeKeys("Up Up Up Up Up Up Up Return");
    EXPECT_TRUE(eventually([&] { return hidden(diary); })) << program.log();
    EXPECT_FALSE(hidden(notes));

    // Built afresh: the hidden window is listed now, so the menu is taller. The same window has
    // the focus as at the first opening, so the focused window's items are the same.
    windows.activate(notes);
    ASSERT_TRUE(eventually([&] { return windows.active() == notes; }));
    auto second = openStatusMenu();
    ASSERT_TRUE(second) << program.log();
    EXPECT_GT(second->height, first->height);
    keepScreenshot("program-status-menu-rebuilt");
    std::string quitItem = std::to_string(static_cast<int>(second->midX())) + " " +
                           std::to_string(static_cast<int>(second->maxY()) - 12);
    status = std::system(("xdotool mousemove " + quitItem + " click 1").c_str());
    // Nothing is locked: the quit decision grants at once, and lets go of the hidden window,
    // minimised in its place.
    EXPECT_EQ(program.exited(), 0) << program.log();
    EXPECT_EQ(program.count("quit requested"), 1) << program.log();
    EXPECT_TRUE(eventually([&] {
        auto window = windows.read(diary);
        return window && window->iconic && screens.layout().showsOnAnyMonitor(window->frame);
    }));
}

}  // namespace
}  // namespace nimbrel::test
