/*
 * Makers of settings controls and rows. Each maker fills one `SettingsControl` or `SettingsChoice`
 * through a shared helper, then adds its own fields. Every callback it is given goes through
 * `LifetimeGuard::wrap` before it is stored. The row makers build on the control makers:
 * `pickerRow` wraps `picker`, `captionRow` wraps `caption` and `removeButton` wraps `button`.
 */
#include "ui/settings/SettingsControls.h"

namespace nimbrel::controls {
namespace {

// Sets only kind, id and title; each public maker fills the fields of its own kind.
SettingsControl make(SettingsControl::Kind kind, std::string id, std::string title) {
    SettingsControl control;
    control.kind = kind;
    control.id = std::move(id);
    control.title = std::move(title);
    return control;
}

}  // namespace

SettingsControl label(std::string id, std::string text) {
    return make(SettingsControl::Kind::label, std::move(id), std::move(text));
}

SettingsControl caption(std::string id, std::string text) {
    return make(SettingsControl::Kind::caption, std::move(id), std::move(text));
}

SettingsControl toggle(const LifetimeGuard& guard, std::string id, std::string title, bool isOn,
                       std::function<void(bool)> onToggle) {
    SettingsControl control = make(SettingsControl::Kind::toggle, std::move(id), std::move(title));
    control.isOn = isOn;
    // The stored callback is the guard's wrapper, not the closure it was given.
    control.onToggle = guard.wrap(std::move(onToggle));
    return control;
}

SettingsControl button(const LifetimeGuard& guard, std::string id, std::string title,
                       std::function<void()> onPress) {
    SettingsControl control = make(SettingsControl::Kind::button, std::move(id), std::move(title));
    control.onPress = guard.wrap(std::move(onPress));
    return control;
}

SettingsChoice choice(const LifetimeGuard& guard, std::string id, std::string title, bool selected,
                      std::function<void()> action) {
    SettingsChoice entry;
    entry.id = std::move(id);
    entry.title = std::move(title);
    entry.selected = selected;
    entry.action = guard.wrap(std::move(action));
    return entry;
}

// Takes no guard: each option's action was already wrapped when `choice` made it.
SettingsControl picker(std::string id, std::string title, std::vector<SettingsChoice> options) {
    SettingsControl control = make(SettingsControl::Kind::picker, std::move(id), std::move(title));
    control.options = std::move(options);
    return control;
}

SettingsControl chooser(const LifetimeGuard& guard, std::string id, std::string title,
                        std::function<std::vector<SettingsChoice>()> choices) {
    SettingsControl control = make(SettingsControl::Kind::chooser, std::move(id), std::move(title));
    // The function that lists the choices is wrapped too, so opening a chooser after the view is
    // gone goes through the guard as well.
    control.choices = guard.wrap(std::move(choices));
    return control;
}

SettingsControl slider(const LifetimeGuard& guard, std::string id, std::string title, double value,
                       double minimum, double maximum, double step,
                       std::function<void(double)> onSlide) {
    SettingsControl control = make(SettingsControl::Kind::slider, std::move(id), std::move(title));
    control.value = value;
    control.minimum = minimum;
    control.maximum = maximum;
    control.step = step;
    control.onSlide = guard.wrap(std::move(onSlide));
    return control;
}

SettingsControl textField(const LifetimeGuard& guard, std::string id, std::string title,
                          std::string text, std::function<void(const std::string&)> onCommit) {
    SettingsControl control =
        make(SettingsControl::Kind::textField, std::move(id), std::move(title));
    control.text = std::move(text);
    control.onCommit = guard.wrap(std::move(onCommit));
    return control;
}

SettingsRow row(std::string id, std::string title, std::string subtitle,
                std::vector<SettingsControl> controls) {
    return SettingsRow{std::move(id), std::move(title), std::move(subtitle), std::move(controls)};
}

SettingsControl removeButton(const LifetimeGuard& guard, std::string id,
                             std::function<void()> onPress) {
    // The title is left empty, so the button shows only its symbol.
    SettingsControl control = button(guard, std::move(id), "", std::move(onPress));
    control.symbol = "trash";
    return control;
}

SettingsRow pickerRow(std::string id, std::string title, std::string subtitle,
                      std::vector<SettingsChoice> options) {
    // `id` and `title` are copied into the picker, because the row needs them as well.
    SettingsControl control = picker(id, title, std::move(options));
    return row(std::move(id), std::move(title), std::move(subtitle), {std::move(control)});
}

SettingsRow captionRow(std::string id, std::string text) {
    // The row and its one caption share the same id.
    SettingsControl control = caption(id, std::move(text));
    return row(std::move(id), "", "", {std::move(control)});
}

}  // namespace nimbrel::controls
