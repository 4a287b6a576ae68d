/*
 * Turns the lines of a desktop entry into a map of the [Desktop Entry] group's keys and values.
 * Spaces and tabs around each key and value are trimmed.
 */
#include "platform/x11/DesktopEntryKeys.h"

#include <string_view>

namespace nimbrel::x11 {
namespace {

// An all-blank string gives an empty string.
std::string trimmed(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace

std::map<std::string, std::string> desktopEntryKeys(std::istream& in) {
    std::map<std::string, std::string> keys;
    bool inMainGroup = false;
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of CRLF line endings.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Any other group header ends the main group; a repeated [Desktop Entry] header takes
            // it up again, and a later duplicate key overwrites the earlier one.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        auto equals = line.find('=');
        if (!inMainGroup || equals == std::string::npos) {
            continue;
        }
        // The format allows space around the equals sign.
        keys[trimmed(std::string_view(line).substr(0, equals))] =
            trimmed(std::string_view(line).substr(equals + 1));
    }
    return keys;
}

}  // namespace nimbrel::x11
