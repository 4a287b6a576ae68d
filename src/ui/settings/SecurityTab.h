#pragma once

#include "platform/SettingsModel.h"
#include "ui/settings/SettingsViewContext.h"

namespace nimbrel {

// The third tab: the application password, and what quitting does to locked windows.
class SecurityTab {
  public:
    explicit SecurityTab(const SettingsViewContext& context) : context_(context) {}

    SettingsTab build() const;

  private:
    SettingsSection passwordSection() const;
    SettingsSection lockBehaviorSection() const;

    const SettingsViewContext& context_;
};

}  // namespace nimbrel
