/*
 * Makes status items and, when the desktop has no system tray, offers a global shortcut that opens
 * the newest item's menu at the cursor. The tray check runs once, on the first `addSquareItem`;
 * the hot-key handler is then installed and the key registered. The destructor unregisters the key
 * only if registration succeeded.
 */
#include "platform/x11/qt/QtStatusBar.h"

#include <QtGui/QCursor>
#include <QtWidgets/QSystemTrayIcon>

#include "platform/x11/qt/QtStatusItem.h"

namespace nimbrel::x11 {
namespace {

// What the bar hands its hot-key service with the shortcut ("TRAY").
constexpr HotKeyIdentity kMenuKeyIdentity{0x54524159, 1};

}  // namespace

QtStatusBar::QtStatusBar(QtMainLoop& loop, HotKeyService& menuKey, Log& log,
                         const Localizer& strings, std::function<void()> quit)
    : loop_(loop), menuKey_(menuKey), log_(log), strings_(strings), menus_(loop, std::move(quit)) {}

QtStatusBar::~QtStatusBar() {
    // Only a key that was registered is unregistered.
    if (menuKeyRef_) {
        menuKey_.unregisterHotKey(menuKeyRef_);
    }
}

std::unique_ptr<StatusItem> QtStatusBar::addSquareItem() {
    // Checked once per bar, however many items are added.
    if (!trayLookedFor_) {
        trayLookedFor_ = true;
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            offerShortcutWithoutTray();
        }
    }
    return std::make_unique<QtStatusItem>(*this);
}

QString QtStatusBar::shortcutText() {
    // The text shown to the user, formatted from "m" with the control and command modifiers.
    MenuKeyEquivalent key{"m", MenuKeyEquivalent::kControl | MenuKeyEquivalent::kCommand};
    return QtMenus::keyText(key);
}

void QtStatusBar::offerShortcutWithoutTray() {
    // The message gives the shortcut before the key is registered; if registration fails, a second
    // message follows.
    log_.log(strings_.text("tray.noNotificationArea"_key, {shortcutText().toStdString()}));
    keyHandler_ =
        menuKey_.installHandler(guard_.wrap([this](HotKeyEventKind kind, HotKeyIdentity identity) {
            // Other keys delivered by the same service are ignored.
            if (kind != HotKeyEventKind::pressed || identity != kMenuKeyIdentity) {
                return;
            }
            // Keys come in the middle of reading the connection; the menu opens on the loop.
            loop_.post(guard_.wrap([this] {
                // With no item the key opens nothing.
                if (QtStatusItem* newest = item()) {
                    newest->popUp(QCursor::pos());
                }
            }));
        }));
    HotKeyRef ref;
    if (menuKey_.registerHotKey(kMenuKey, kMenuModifiers, kMenuKeyIdentity, ref) ==
        kHotKeyNoError) {
        menuKeyRef_ = ref;
    } else {
        // On failure `menuKeyRef_` stays unset, so the destructor does not unregister.
        log_.log(strings_.text("tray.shortcutTaken"_key, {shortcutText().toStdString()}));
    }
}

}  // namespace nimbrel::x11
