#pragma once

#include <memory>
#include <string>

#include "platform/DockMenu.h"
#include "platform/SystemSettings.h"
#include "platform/UpdateFramework.h"

namespace nimbrel::x11 {

// X has no Dock, so there is no Dock menu to fill.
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
