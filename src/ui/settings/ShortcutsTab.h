#pragma once

#include "platform/SettingsModel.h"
#include "ui/settings/SettingsViewContext.h"

namespace nimbrel {

// The first tab, "hidden": the shortcuts and bindings, how hiding behaves, borders, the cover's
// message and screen, and the saved covers.
class ShortcutsTab {
  public:
    explicit ShortcutsTab(const SettingsViewContext& context) : context_(context) {}

    SettingsTab build() const;

  private:
    SettingsSection behaviorSection() const;
    SettingsSection appearSection() const;

    const SettingsViewContext& context_;
};

}  // namespace nimbrel
