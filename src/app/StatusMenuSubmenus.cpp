// The menus that open from the status menu's items, and the Dock menu, each built as it opens.

#include <algorithm>
#include <string>
#include <vector>

#include "app/AttemptDate.h"
#include "app/StatusMenu.h"

namespace nimbrel {

// Walks the log backwards, so the last entry in the log becomes the first row; each entry is a
// header row of its date, reason text and label.
Menu StatusMenu::attemptsMenu() const {
    const Localizer& strings = services_.strings;
    Menu menu;
    const auto& entries = services_.attempts.entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        menu.items.push_back(header(strings.text(
            "menu.attemptRow"_key,
            {attemptDateText(it->date), AttemptsLog::reasonText(strings, it->reason), it->label})));
    }
    // The separator and the clear item are added even when the log has no entries, so the menu is
    // never empty.
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(
        item(strings.text("menu.clearAttempts"_key), [this] { actions_.clearAttempts(); }));
    return menu;
}

Menu StatusMenu::savedCoversMenu() const {
    const Localizer& strings = services_.strings;
    Menu menu;
    for (const auto& cover : services_.store.savedCovers().get()) {
        // Only the id is captured by the item's closure, not the cover itself, and the click
        // passes that id to applySavedCover.
        Uuid id = cover.id;
        MenuItem entry = item(cover.name, [this, id] { actions_.applySavedCover(id); });
        entry.toolTip = cover.summary(strings);
        menu.items.push_back(std::move(entry));
    }
    menu.items.push_back(MenuItem::separator());
    // The apply-all label ends with whatever holdSuffix gives for the stored region-cover
    // combination.
    menu.items.push_back(item(strings.text("menu.regionCoverApplyAll"_key) +
                                  holdSuffix(services_.store.regionCoverCombo().get()),
                              [this] { actions_.applySavedCovers(); }));
    return menu;
}

Menu StatusMenu::buildDesignateMenu() {
    Menu menu;
    std::vector<WindowRef> windows;
    // Without accessibility trust no windows are read, and the empty-menu header then asks for
    // accessibility instead of saying there are no windows.
    bool trusted = services_.accessibility.isProcessTrusted();
    if (trusted) {
        windows = services_.minimizer.access().allWindows();
    }
    for (const auto& window : windows) {
        MenuItem entry = item(services_.minimizer.access().label(window),
                              [this, window] { actions_.designateItem(window); });
        // An item is checked when some binding designates its window.
        entry.checked = services_.bindings.designatingBinding(window).has_value();
        menu.items.push_back(std::move(entry));
    }
    if (windows.empty()) {
        menu.items.push_back(header(services_.strings.text(
            trusted ? "menu.empty.noWindows"_key : "menu.empty.needAccessibility"_key)));
    }
    return menu;
}

Menu StatusMenu::buildDockMenu() {
    const Localizer& strings = services_.strings;
    Menu menu;
    menu.items.push_back(
        item(strings.text("menu.hideFocused"_key), [this] { actions_.hideFocused(); }));
    // Hide-all appears only when at least one binding is stored, while restore-all always appears
    // but stays disabled while the minimizer's hidden record has no minimized windows.
    if (!services_.store.bindings().get().empty()) {
        menu.items.push_back(
            item(strings.text("menu.hideAll"_key), [this] { actions_.hideAllDesignated(); }));
    }
    MenuItem restore =
        item(strings.text("menu.restoreAll"_key), [this] { actions_.restoreAllDesignated(); });
    restore.enabled = !services_.minimizer.hidden().minimized().empty();
    menu.items.push_back(std::move(restore));
    menu.items.push_back(MenuItem::separator());
    addRegionCovers(menu, Keys::hidden);
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(
        item(strings.text("menu.settings"_key), [this] { actions_.openSettings(); }));
    return menu;
}

}  // namespace nimbrel
