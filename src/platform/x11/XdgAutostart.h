#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/LoginItem.h"

namespace nimbrel::x11 {

// The program's login item is its XDG autostart entry, `nimbrel.desktop` in the user's autostart
// folder ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart), which every desktop that follows
// the XDG layout starts at login. The entry names the program's own file, so it starts the copy
// that registered it, installed or built. A desktop's own settings may turn an entry off without
// removing it (Hidden=true); the item is then not enabled.
class XdgAutostart final : public LoginItem {
  public:
    // The user's folder and this process's own program.
    XdgAutostart();
    // None for `folder` when the session names no home: nothing can then be registered.
    XdgAutostart(std::optional<std::filesystem::path> folder, std::filesystem::path program);

    LoginItemStatus status() override;
    bool registerItem() override;
    bool unregisterItem() override;

    // The entry's Exec value that starts `program` with no arguments; none for a name the format
    // cannot carry (a control character).
    static std::optional<std::string> execValue(const std::filesystem::path& program);

  private:
    std::optional<std::filesystem::path> entry_;
    std::filesystem::path program_;
};

}  // namespace nimbrel::x11
