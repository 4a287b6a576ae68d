#pragma once

#include <istream>
#include <map>
#include <string>

namespace nimbrel::x11 {

// The keys of a desktop entry's [Desktop Entry] group as written (values unescaped and keys
// with a locale kept as they are); other groups, comments and malformed lines are skipped.
std::map<std::string, std::string> desktopEntryKeys(std::istream& in);

}  // namespace nimbrel::x11
