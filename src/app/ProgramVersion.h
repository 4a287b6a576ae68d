#pragma once

#include <string_view>

namespace nimbrel {

// The version this build of the program carries ("0.1.0"), as the project declares it.
std::string_view programVersion();

}  // namespace nimbrel
