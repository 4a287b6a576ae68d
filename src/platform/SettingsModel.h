#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nimbrel {

// One option of a picker, or one entry of a list that opens from a button. Choosing it runs its
// action.
struct SettingsChoice {
    std::string id;
    std::string title;
    bool selected = false;
    bool enabled = true;
    std::function<void()> action;
};

// One control of the settings window, as the program describes it; each implementation draws it
// with its own toolkit. `id` stays the same from one build of the model to the next, so a control
// can be found again after the model is rebuilt. Every action is made by its owner's lifetime
// guard: a control still on screen after the owner is gone does nothing.
struct SettingsControl {
    enum class Kind {
        label,      // a line of text
        caption,    // a secondary line of text explaining its row
        toggle,     // on or off: `isOn`, `onToggle`
        button,     // `onPress`; `selected` marks the current one of a group of buttons
        picker,     // one of `options`
        slider,     // `value` in `minimum` … `maximum` by `step`, `onSlide`
        textField,  // `text`, `placeholder`, committed through `onCommit`
        colorWell,  // a colour as "#RRGGBB" in `text`, committed through `onCommit`
        shortcut,   // a key combination's text in `text`; pressing it records a new one
        chooser,    // a button that opens a list built as it opens (`choices`)
    };

    // Who answers a button: the program's own action, or the application's quit, which runs the
    // program's quit decision as any other request to quit does.
    enum class Role { action, quitApplication };

    Kind kind = Kind::label;
    Role role = Role::action;
    std::string id;
    std::string title;
    // A symbol of the platform's symbol set drawn with the control; empty for none.
    std::string symbol;
    std::string help;
    bool enabled = true;
    // A button of a group that shows the current choice.
    bool selected = false;
    // The shortcut could not be made live: drawn with a warning symbol, `help` saying why.
    bool warning = false;
    // The shortcut's button waits for a key combination.
    bool recording = false;

    bool isOn = false;
    std::vector<SettingsChoice> options;
    double value = 0;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    // Shown after a slider's value ("s").
    std::string unit;
    std::string text;
    std::string placeholder;

    std::function<void()> onPress;
    std::function<void(bool on)> onToggle;
    std::function<void(double value)> onSlide;
    std::function<void(const std::string& text)> onCommit;
    std::function<std::vector<SettingsChoice>()> choices;
};

// A line of a section: a title with an optional subtitle, and its controls from left to right.
struct SettingsRow {
    std::string id;
    std::string title;
    std::string subtitle;
    std::vector<SettingsControl> controls;
};

struct SettingsSection {
    std::string id;
    // Empty for a section without a heading.
    std::string title;
    std::string footer;
    std::vector<SettingsRow> rows;
};

struct SettingsTab {
    std::string id;
    std::string title;
    std::string symbol;
    std::vector<SettingsSection> sections;
};

// The whole content of the settings window at one moment.
struct SettingsModel {
    std::vector<SettingsTab> tabs;

    // The control with that id, wherever it sits; null when there is none.
    const SettingsControl* control(const std::string& id) const;
};

// Builds the model as it stands now; the window asks again each time it must draw afresh.
using SettingsModelBuilder = std::function<SettingsModel()>;

}  // namespace nimbrel
