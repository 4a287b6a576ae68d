#pragma once

#include "platform/SettingsModel.h"
#include "ui/settings/SettingsViewContext.h"

namespace nimbrel {

// The appearance sections of the hidden tab: the borders, the cover's message with the screen
// notices and windows go to, and the saved covers.
class CoverSections {
  public:
    explicit CoverSections(const SettingsViewContext& context) : context_(context) {}

    SettingsSection borderSection() const;
    SettingsSection coverSection() const;
    SettingsSection savedCoversSection() const;

  private:
    SettingsRow screenPickerRow() const;

    const SettingsViewContext& context_;
};

}  // namespace nimbrel
