/*
 * Turns a settings model into the console's text lines, one string per node, without changing the
 * model. describeSettings walks tabs, sections and rows at fixed depths 0 to 2 and passes each
 * control to describeControl at depth 3. describeControl adds the control's line, then its options
 * and chooser choices one level deeper. Every line starts with head's indentation, kind, id and
 * optional title; controlState and bracketed marks follow. Nothing is kept between calls, and
 * lines only pile up in the vector passed down.
 */
#include "SettingsWindowText.h"

#include "Values.h"

namespace nimbrel::console {
namespace {

// Gives each kind its printed word; textField prints as "text" and colorWell as "color". "?" is
// reached only by a value outside the listed enumerators.
std::string kindName(SettingsControl::Kind kind) {
    switch (kind) {
        case SettingsControl::Kind::label:
            return "label";
        case SettingsControl::Kind::caption:
            return "caption";
        case SettingsControl::Kind::toggle:
            return "toggle";
        case SettingsControl::Kind::button:
            return "button";
        case SettingsControl::Kind::picker:
            return "picker";
        case SettingsControl::Kind::slider:
            return "slider";
        case SettingsControl::Kind::textField:
            return "text";
        case SettingsControl::Kind::colorWell:
            return "color";
        case SettingsControl::Kind::shortcut:
            return "shortcut";
        case SettingsControl::Kind::chooser:
            return "chooser";
    }
    return "?";
}

// Indents two spaces per depth, so a control at depth 3 starts after six spaces. With an empty
// title the line ends at the id, and no quotes are printed.
std::string head(int depth, const std::string& kind, const std::string& id,
                 const std::string& title) {
    std::string line = std::string(static_cast<std::size_t>(depth) * 2, ' ') + kind + " " + id;
    if (!title.empty()) {
        line += " " + quotedText(title);
    }
    return line;
}

// Static picker options and built chooser choices print in the same form, with "[disabled]" always
// before "[selected]".
std::string choiceLine(int depth, const SettingsChoice& choice) {
    std::string line = head(depth, "option", choice.id, choice.title);
    if (!choice.enabled) {
        line += " [disabled]";
    }
    if (choice.selected) {
        line += " [selected]";
    }
    return line;
}

// Returns the state with its leading space, or an empty string for kinds that carry no state. A
// picker reports the id of its first selected option; if none is selected it prints "value=none".
std::string controlState(const SettingsControl& control) {
    switch (control.kind) {
        case SettingsControl::Kind::toggle:
            return control.isOn ? " on" : " off";
        case SettingsControl::Kind::slider:
            return " value=" + formatNumber(control.value) +
                   " range=" + formatNumber(control.minimum) + "…" + formatNumber(control.maximum) +
                   " step=" + formatNumber(control.step) +
                   (control.unit.empty() ? "" : " unit=" + quotedText(control.unit));
        case SettingsControl::Kind::textField:
        case SettingsControl::Kind::colorWell:
        case SettingsControl::Kind::shortcut:
            return " text=" + quotedText(control.text) +
                   (control.placeholder.empty()
                        ? ""
                        : " placeholder=" + quotedText(control.placeholder));
        // Braces give the loop its own scope inside the switch.
        case SettingsControl::Kind::picker: {
            for (const auto& option : control.options) {
                if (option.selected) {
                    return " value=" + option.id;
                }
            }
            return " value=none";
        }
        case SettingsControl::Kind::label:
        case SettingsControl::Kind::caption:
        case SettingsControl::Kind::button:
        case SettingsControl::Kind::chooser:
            break;
    }
    return "";
}

// Marks are appended in a fixed order (disabled, selected, recording, warning, quit), so text
// expected by scripts depends on this order.
void describeControl(const SettingsControl& control, int depth, std::vector<std::string>& lines) {
    std::string line =
        head(depth, kindName(control.kind), control.id, control.title) + controlState(control);
    if (!control.symbol.empty()) {
        line += " symbol=" + control.symbol;
    }
    if (!control.help.empty()) {
        line += " help=" + quotedText(control.help);
    }
    if (!control.enabled) {
        line += " [disabled]";
    }
    if (control.selected) {
        line += " [selected]";
    }
    if (control.recording) {
        line += " [recording]";
    }
    if (control.warning) {
        line += " [warning]";
    }
    if (control.role == SettingsControl::Role::quitApplication) {
        line += " [quit]";
    }
    lines.push_back(std::move(line));
    for (const auto& option : control.options) {
        lines.push_back(choiceLine(depth + 1, option));
    }
    // Choices are built anew on each describe call and printed after any static options.
    if (control.choices) {
        // Copied: building the list runs program code.
        auto choices = control.choices;
        for (const auto& choice : choices()) {
            lines.push_back(choiceLine(depth + 1, choice));
        }
    }
}

}  // namespace

std::vector<std::string> describeSettings(const SettingsModel& model) {
    std::vector<std::string> lines;
    for (const auto& tab : model.tabs) {
        // The tab's symbol is always appended, even when empty, unlike a control's symbol, which
        // is printed only when set.
        lines.push_back(head(0, "tab", tab.id, tab.title) + " symbol=" + tab.symbol);
        for (const auto& section : tab.sections) {
            std::string line = head(1, "section", section.id, section.title);
            if (!section.footer.empty()) {
                line += " footer=" + quotedText(section.footer);
            }
            lines.push_back(std::move(line));
            for (const auto& row : section.rows) {
                std::string rowLine = head(2, "row", row.id, row.title);
                if (!row.subtitle.empty()) {
                    rowLine += " subtitle=" + quotedText(row.subtitle);
                }
                lines.push_back(std::move(rowLine));
                for (const auto& control : row.controls) {
                    // Controls sit at depth 3, which puts their options and choices at depth 4.
                    describeControl(control, 3, lines);
                }
            }
        }
    }
    return lines;
}

}  // namespace nimbrel::console
