#pragma once

#include <optional>

#include "platform/Localizer.h"

namespace nimbrel::x11 {

// Answers the command line before anything touches the display: `--version` and `--help` print
// and end the process (0), any other argument is refused (2). None when the program is to run.
std::optional<int> answerOptions(int argc, char** argv, const Localizer& strings);

}  // namespace nimbrel::x11
