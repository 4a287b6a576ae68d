/*
 * Gives the menus what they act on. menuServices bundles the store, engine, lookup, shortcuts,
 * triggers, attempts log and platform services with guarded actions. installMenus puts up the
 * status item and the Dock menu, each handed a builder from statusMenu_ rather than a finished
 * menu.
 */
#include "app/AppDelegate.h"

namespace nimbrel {

MenuServices AppDelegate::menuServices() {
    MenuServices services{*store_,
                          *minimizer_,
                          *bindingLookup_,
                          *shortcuts_,
                          *triggers_,
                          *attempts_,
                          platform_.accessibility,
                          platform_.workspace,
                          platform_.keyboardLayout,
                          platform_.loginItem,
                          platform_.systemSettings,
                          platform_.sound,
                          platform_.loop,
                          platform_.strings};
    services.openSettings = guard_.wrap([this] { openSettings(); });
    services.authenticate = weakAuthenticate();
    services.canCheckForUpdates = guard_.wrap([this] { return updater_->canCheckForUpdates(); });
    services.checkForUpdates = guard_.wrap([this] { updater_->checkForUpdates(); });
    services.regionCoversOnScreen =
        guard_.wrap([this]() -> std::size_t { return regionCover_->covers().size(); });
    // A plain pointer: regionActions_ keeps ownership of the region actions.
    services.regionCovers = regionActions_.get();
    return services;
}

void AppDelegate::installMenus() {
    statusItem_ = platform_.statusBar.addSquareItem();
    // When the symbol cannot be set, the item falls back to a text title.
    if (!statusItem_->setSymbol("dock.arrow.down.rectangle",
                                platform_.strings.text("menu.statusItem.accessibility"_key))) {
        statusItem_->setTitle("\u2B07\uFE0E");
    }
    statusItem_->setMenu(guard_.wrap([this] { return statusMenu_->buildStatusMenu(); }));
    // The item's visibility follows hideMenuBarIcon on each change.
    iconSubscription_ = store_->hideMenuBarIcon().subscribe(
        guard_.wrap([this](bool hidden) { statusItem_->setVisible(!hidden); }));
    platform_.dockMenu.setMenu(guard_.wrap([this] { return statusMenu_->buildDockMenu(); }));
}

}  // namespace nimbrel
