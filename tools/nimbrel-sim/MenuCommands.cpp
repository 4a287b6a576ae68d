/*
 * Adds console commands that show or click items in the program's status-bar menu and Dock menu.
 * It also adds expectations that a line of the status menu's description does or does not contain
 * some text. Every action first requires the program host to be running, then opens the menu as a
 * user would reach it. Opening fails when the status icon is missing or hidden, or when the
 * program is not a regular application. A click follows a path of titles separated by ">" to one
 * item and runs its action, except that a quit item makes the host quit.
 */
#include "MenuCommands.h"

#include <string>
#include <vector>

#include "CommandFamily.h"
#include "Console.h"
#include "LineClaims.h"
#include "ProgramHost.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimMenuText.h"

namespace nimbrel::console {
namespace {

// Only the running state is taken from the host; the desktop itself comes from the console.
sim::SimDesktop& requireRunning(ProgramHost& host, CommandContext& c) {
    if (!host.isRunning()) {
        c.fail("the program is not running");
    }
    return c.console().desktop();
}

// Opens the status menu as a click on the icon does: only an icon in the bar can be clicked.
Menu openStatusMenu(ProgramHost& host, CommandContext& c) {
    sim::SimDesktop& desktop = requireRunning(host, c);
    const sim::SimStatusItemState* item = desktop.statusBar().item();
    if (item == nullptr) {
        c.fail("the program has no status item");
    }
    if (!item->visible) {
        c.fail("the status item is hidden");
    }
    // An empty result means the status item was given no menu.
    auto menu = desktop.statusBar().openMenu();
    if (!menu) {
        c.fail("the status item has no menu");
    }
    return *menu;
}

// The Dock shows the program's icon, and so its menu, only while it is a regular application.
Menu openDockMenu(ProgramHost& host, CommandContext& c) {
    sim::SimDesktop& desktop = requireRunning(host, c);
    if (desktop.application().activationPolicy() != ActivationPolicy::regular) {
        c.fail("the program shows no Dock icon");
    }
    auto menu = desktop.dockMenu().openMenu();
    if (!menu) {
        c.fail("the program gave the Dock no menu");
    }
    return *menu;
}

void printMenu(Console& console, const Menu& menu) {
    for (const auto& line : sim::describeMenu(menu)) {
        console.print(line);
    }
}

// TITLE [> TITLE...]: the titles along the way, each one word (quoted when it has spaces).
std::vector<std::string> clickPath(CommandContext& c) {
    std::vector<std::string> path;
    bool wantTitle = true;
    for (std::size_t i = 0; i < c.size(); ++i) {
        // Arguments must alternate between a title and ">". For example, "File > Open" passes;
        // "File Open" fails at "Open", where ">" is expected; "> File" fails at once.
        if (wantTitle == (c.arg(i) == ">")) {
            c.fail("expected TITLE [> TITLE...]");
        }
        if (wantTitle) {
            path.push_back(c.arg(i));
        }
        wantTitle = !wantTitle;
    }
    // No arguments leave the path empty, and a trailing ">" as in "File >" leaves wantTitle true;
    // both fail.
    if (path.empty() || wantTitle) {
        c.fail("expected TITLE [> TITLE...]");
    }
    return path;
}

void click(ProgramHost& host, CommandContext& c, const Menu& menu) {
    std::string why;
    // When no item matches, findMenuItem fills why, and that text is reported as it is.
    auto item = sim::findMenuItem(menu, clickPath(c), why);
    if (!item) {
        c.fail(why);
    }
    // Only an enabled item without a submenu can be clicked; the failure message quotes the title.
    if (item->submenu) {
        c.fail("\"" + item->title + "\" opens a submenu");
    }
    if (!item->enabled) {
        c.fail("\"" + item->title + "\" is disabled");
    }
    // Quit goes through the host instead of the item's action; an enabled item with no action does
    // nothing.
    if (item->role == MenuItem::Role::quitApplication) {
        host.quit();
        return;
    }
    if (item->action) {
        item->action();
    }
}

void menuShow(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    printMenu(c.console(), openStatusMenu(host, c));
}

// No expectArgs here, because clickPath checks the arguments itself.
void menuClick(ProgramHost& host, CommandContext& c) {
    click(host, c, openStatusMenu(host, c));
}

void dockShow(ProgramHost& host, CommandContext& c) {
    c.expectArgs(0, 0);
    printMenu(c.console(), openDockMenu(host, c));
}

void dockClick(ProgramHost& host, CommandContext& c) {
    click(host, c, openDockMenu(host, c));
}

constexpr Verb<ProgramHost> kMenuCommands[] = {
    {"menu show", menuShow},
    {"menu click", menuClick},
    {"dock show", dockShow},
    {"dock click", dockClick},
};

// Both expectations search the status menu's description only, never the Dock menu, and fail
// through the same checks that guard a click.
Console::Verdict menuExpectation(ProgramHost& host, CommandContext& c) {
    return someLineContains(sim::describeMenu(openStatusMenu(host, c)), c.rest(0));
}

Console::Verdict noMenuExpectation(ProgramHost& host, CommandContext& c) {
    return noLineContains(sim::describeMenu(openStatusMenu(host, c)), c.rest(0));
}

constexpr Expectation<ProgramHost> kMenuExpectations[] = {
    {"menu", menuExpectation},
    {"no-menu", noMenuExpectation},
};

}  // namespace

// Commands and expectations share the one host.
void registerMenuCommands(Console& console, ProgramHost& host) {
    addCommands(console, host, kMenuCommands);
    addExpectations(console, host, kMenuExpectations);
}

}  // namespace nimbrel::console
