#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/HotKeyService.h"
#include "platform/LifetimeGuard.h"
#include "platform/Localizer.h"
#include "platform/Log.h"
#include "platform/StatusBar.h"
#include "platform/x11/qt/QtMainLoop.h"
#include "platform/x11/qt/QtMenus.h"

namespace nimbrel::x11 {

class QtStatusItem;

// The desktop's notification area. Where no tray host runs when the first item comes, the menu
// would be out of reach: the log says so once, and a global shortcut of the bar's own opens the
// newest item's menu at the pointer instead. It stays when a host starts later, which the icon
// docks into by itself.
class QtStatusBar final : public StatusBar {
  public:
    // Control+Super+M: the program's own combinations use W, E, S, D, R and X.
    static constexpr std::uint32_t kMenuKey = 0x2E;
    static constexpr std::uint32_t kMenuModifiers = 0x1000 | 0x100;

    // `menuKey` is a hot-key service of the bar's own, apart from the program's; `quit` is the
    // application's quit, which the quit item asks for.
    QtStatusBar(QtMainLoop& loop, HotKeyService& menuKey, Log& log, const Localizer& strings,
                std::function<void()> quit);
    ~QtStatusBar() override;
    QtStatusBar(const QtStatusBar&) = delete;
    QtStatusBar& operator=(const QtStatusBar&) = delete;

    std::unique_ptr<StatusItem> addSquareItem() override;

    // The newest item still in the bar; null when there is none.
    QtStatusItem* item() const { return items_.empty() ? nullptr : items_.back(); }
    // Whether the shortcut stands in for a missing tray.
    bool opensFromShortcut() const { return static_cast<bool>(menuKeyRef_); }
    // The shortcut as menus write it.
    static QString shortcutText();

    const QtMenus& menus() const { return menus_; }
    QtMainLoop& loop() { return loop_; }

  private:
    friend class QtStatusItem;
    void offerShortcutWithoutTray();

    QtMainLoop& loop_;
    HotKeyService& menuKey_;
    Log& log_;
    const Localizer& strings_;
    QtMenus menus_;
    std::vector<QtStatusItem*> items_;
    bool trayLookedFor_ = false;
    Subscription keyHandler_;
    HotKeyRef menuKeyRef_;
    LifetimeGuard guard_;
};

}  // namespace nimbrel::x11
