#pragma once

#include <memory>
#include <string>

#include "platform/DockMenu.h"
#include "platform/StatusBar.h"
#include "platform/SystemSettings.h"
#include "platform/UpdateFramework.h"

namespace nimbrel::x11 {

// Until the status item and its menus are drawn with the toolkit, the program on X has none: the
// icon is never shown, the menus are never asked for, and reopening the program opens its settings.
class NoStatusItem final : public StatusItem {
  public:
    bool setSymbol(const std::string&, const std::string&) override { return false; }
    void setTitle(const std::string&) override {}
    void setVisible(bool) override {}
    void setMenu(MenuBuilder) override {}
};

class NoStatusBar final : public StatusBar {
  public:
    std::unique_ptr<StatusItem> addSquareItem() override {
        return std::make_unique<NoStatusItem>();
    }
};

class NoDockMenu final : public DockMenu {
  public:
    void setMenu(MenuBuilder) override {}
};

// X grants every client access to every window, so there is no page to open.
class NoSystemSettings final : public SystemSettings {
  public:
    bool openAccessibilityPane() override { return false; }
};

// New versions come through the system's package manager: the program's information has no
// update feed, so the program offers no update features.
class NoUpdateFramework final : public UpdateFramework {
  public:
    std::optional<std::string> infoValue(const std::string&) override { return std::nullopt; }
    bool start(std::function<void()>) override { return false; }
    void checkForUpdates() override {}
    bool automaticallyChecksForUpdates() override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override {}
};

}  // namespace nimbrel::x11
