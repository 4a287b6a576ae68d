#pragma once

#include <string>
#include <vector>

#include "Console.h"

namespace nimbrel::console {

// `expect X TEXT` over printed lines: holds when a line contains TEXT; otherwise prints them all,
// joined by " | ".
Console::Verdict someLineContains(const std::vector<std::string>& lines, const std::string& text);
// `expect no-X TEXT`: holds when no line contains TEXT; otherwise prints the first that does.
Console::Verdict noLineContains(const std::vector<std::string>& lines, const std::string& text);

}  // namespace nimbrel::console
