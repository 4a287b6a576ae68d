#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbrel {

// The user's current ASCII-capable keyboard layout.
class KeyboardLayout {
  public:
    virtual ~KeyboardLayout() = default;
    // The text the key produces with no modifier held (at most four UTF-16 units, as UTF-8); empty
    // when the layout gives it none or cannot be read.
    virtual std::string characters(std::uint32_t keyCode) = 0;
    // How the desktop writes a combination's modifier keys (the hot keys' masks: control 0x1000,
    // option 0x800, shift 0x200, command 0x100), ready to stand before the key's name: symbols
    // ("⌃⌘") where the desktop's keys carry them, else names that each end in "+"
    // ("Ctrl+Super+"). Always in the order control, option, shift, command.
    virtual std::string modifierText(std::uint32_t modifiers) = 0;
    // The desktop's own name for a key that types no text (Return, Escape, the arrows), where
    // its users know the key by a name rather than the program's symbol; none otherwise.
    virtual std::optional<std::string> keyName(std::uint32_t keyCode) = 0;
};

}  // namespace nimbrel
