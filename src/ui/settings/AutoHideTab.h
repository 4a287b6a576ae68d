#pragma once

#include "platform/SettingsModel.h"
#include "ui/settings/SettingsViewContext.h"

namespace nimbrel {

// The second tab: what hides the windows by itself, and focus mode.
class AutoHideTab {
  public:
    explicit AutoHideTab(const SettingsViewContext& context) : context_(context) {}

    SettingsTab build() const;

  private:
    SettingsSection presentationSection() const;
    SettingsSection idleCornerSection() const;
    SettingsSection keywordsSection() const;
    SettingsSection focusModeSection() const;
    static std::vector<SettingsChoice> runningAppChoices(const SettingsViewServices& services,
                                                         const LifetimeGuard& guard);

    const SettingsViewContext& context_;
};

}  // namespace nimbrel
