#pragma once

#include "platform/SettingsModel.h"
#include "ui/settings/SettingsViewContext.h"

namespace nimbrel {

// The last tab: the program's version and, when updates are configured, their controls.
class AboutTab {
  public:
    explicit AboutTab(const SettingsViewContext& context) : context_(context) {}

    SettingsTab build() const;

  private:
    const SettingsViewContext& context_;
};

}  // namespace nimbrel
