/*
 * Gives the text, name and modifier labels of the program's key codes using the server's keyboard
 * map loaded through xkbcommon. The constructor makes an xkb context and calls reload, which
 * compiles a keymap from the core keyboard device and keeps the previous one if compiling fails.
 * characters turns a key code into an X keycode and asks a fresh, modifier-free state for its
 * UTF-8 text. With no context or no keymap, characters gives empty text.
 */
#include "platform/x11/X11KeyboardLayout.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <utility>

#include "platform/x11/VirtualKeys.h"

namespace nimbrel::x11 {

X11KeyboardLayout::X11KeyboardLayout(Connection& connection)
    : connection_(connection), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    // A failed context leaves keymap_ null, and reload returns at once.
    reload();
}

X11KeyboardLayout::~X11KeyboardLayout() {
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

void X11KeyboardLayout::reload() {
    if (context_ == nullptr) {
        return;
    }
    xcb_connection_t* c = connection_.get();
    // Binding to the extension is asked once per connection; asking again is harmless.
    if (xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                    nullptr) == 0) {
        return;
    }
    std::int32_t device = xkb_x11_get_core_keyboard_device_id(c);
    xkb_keymap* fresh = device < 0 ? nullptr
                                   : xkb_x11_keymap_new_from_device(context_, c, device,
                                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    // A failed read keeps the old keymap, so a passing error does not blank every key's text.
    if (fresh != nullptr) {
        xkb_keymap_unref(keymap_);
        keymap_ = fresh;
    }
}

std::string X11KeyboardLayout::modifierText(std::uint32_t modifiers) {
    std::string text;
    // Names are appended in this fixed order whatever bits are set; a value with the first and
    // third masks set gives "Ctrl+Shift+".
    for (const auto& [mask, name] : {std::pair{0x1000u, "Ctrl+"}, std::pair{0x800u, "Alt+"},
                                     std::pair{0x200u, "Shift+"}, std::pair{0x100u, "Super+"}}) {
        if ((modifiers & mask) != 0) {
            text += name;
        }
    }
    return text;
}

std::optional<std::string> X11KeyboardLayout::keyName(std::uint32_t keyCode) {
    // By the program's key codes, which name positions.
    static constexpr std::pair<std::uint32_t, const char*> kNames[] = {
        {36, "Return"}, {76, "Enter"}, {48, "Tab"},      {51, "Backspace"},  {117, "Delete"},
        {53, "Escape"}, {123, "Left"}, {124, "Right"},   {126, "Up"},        {125, "Down"},
        {115, "Home"},  {119, "End"},  {116, "Page Up"}, {121, "Page Down"},
    };
    // Linear search over a small table; any code not listed gives nullopt.
    for (const auto& [code, name] : kNames) {
        if (code == keyCode) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

std::string X11KeyboardLayout::characters(std::uint32_t keyCode) {
    auto keycode = keycodeFor(keyCode);
    if (!keycode || keymap_ == nullptr) {
        return {};
    }
    // A state of its own: the key's text with no modifier held, whatever the user holds now.
    xkb_state* state = xkb_state_new(keymap_);
    if (state == nullptr) {
        return {};
    }
    char text[32] = {};
    // The call returns the length the text needs, so a length that fills the buffer means the text
    // was cut, and it is rejected below.
    int length = xkb_state_key_get_utf8(state, *keycode, text, sizeof text);
    xkb_state_unref(state);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) {
        return {};
    }
    std::string result(text, static_cast<std::size_t>(length));
    // Control characters (Return, Tab, Escape) are not text a key shows.
    if (result.size() == 1 && static_cast<unsigned char>(result[0]) < 0x20) {
        return {};
    }
    return result;
}

}  // namespace nimbrel::x11
