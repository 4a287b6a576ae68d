#pragma once

#include <string>
#include <vector>

#include "platform/SettingsModel.h"

namespace nimbrel::console {

// The settings window as the console prints it: one line per tab, section, row, control and
// option, two spaces deeper per level. A node's line is its kind and id, then its title in quotes
// when it has one, then its state and marks. A chooser's list is built as when it opens and
// follows its line.
std::vector<std::string> describeSettings(const SettingsModel& model);

}  // namespace nimbrel::console
