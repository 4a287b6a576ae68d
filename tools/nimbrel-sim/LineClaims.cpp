/*
 * Implements the two claims over printed lines. Both share one search that returns the first line
 * containing the text, or null when no line does, an empty list included.
 */
#include "LineClaims.h"

namespace nimbrel::console {
namespace {

const std::string* lineContaining(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines) {
        if (line.find(text) != std::string::npos) {
            return &line;
        }
    }
    return nullptr;
}

}  // namespace

Console::Verdict someLineContains(const std::vector<std::string>& lines, const std::string& text) {
    std::string all;
    for (const auto& line : lines) {
        // The separator goes only between lines, e.g. {"a", "b"} joins to "a | b".
        all += (all.empty() ? "" : " | ") + line;
    }
    return Console::Verdict{lineContaining(lines, text) != nullptr, all};
}

Console::Verdict noLineContains(const std::vector<std::string>& lines, const std::string& text) {
    const std::string* line = lineContaining(lines, text);
    // A failing claim carries the first matching line, and a holding one carries empty text.
    return Console::Verdict{line == nullptr, line != nullptr ? *line : ""};
}

}  // namespace nimbrel::console
