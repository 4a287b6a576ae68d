#pragma once

#include "platform/SettingsModel.h"
#include "ui/settings/SettingsViewContext.h"

namespace nimbrel {

// The first section of the hidden tab: the fixed shortcuts, one row per binding, the list of open
// windows to designate, the modifier presets, the legend of the row symbols and the recorder's
// notice.
class ShortcutsSection {
  public:
    explicit ShortcutsSection(const SettingsViewContext& context) : context_(context) {}

    SettingsSection build() const;

  private:
    void addBindings(SettingsSection& section) const;
    SettingsRow addWindowRow() const;
    static std::vector<SettingsChoice> openWindowChoices(const SettingsViewServices& services,
                                                         const LifetimeGuard& guard);
    SettingsRow presetRow() const;
    SettingsRow legendRow() const;

    const SettingsViewContext& context_;
};

}  // namespace nimbrel
