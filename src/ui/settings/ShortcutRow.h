#pragma once

#include <optional>
#include <string>

#include "platform/SettingsModel.h"
#include "settings/ShortcutTarget.h"
#include "ui/settings/SettingsViewContext.h"

namespace nimbrel {

// One shortcut of the settings window: its keys as a button that records new ones (marked with
// the warning, and its help, while the system refuses them), its lock, and for bindings their
// whole-app and remove controls. Controls are named after the row: "ID.keys", "ID.lock",
// "ID.wholeApp", "ID.wholeAppMark", "ID.remove", "ID.notInstalled".
class ShortcutRow {
  public:
    struct Content {
        ShortcutTarget target;
        std::string id;
        std::string title;
        std::string subtitle;
        bool lockable = false;
        // The binding's id, for the whole-app toggle and the remove button.
        std::optional<Uuid> bindingID;
        bool notInstalled = false;
    };

    explicit ShortcutRow(const SettingsViewContext& context) : context_(context) {}

    SettingsRow build(const Content& content) const;

  private:
    SettingsControl keys(const Content& content) const;
    SettingsControl lock(const Content& content) const;
    SettingsControl wholeApp(const Content& content, bool isOn) const;

    const SettingsViewContext& context_;
};

}  // namespace nimbrel
