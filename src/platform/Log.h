#pragma once

#include <string_view>

namespace nimbrel {

// The program's one diagnostic channel (automatic hiding and the lock key), at the default level.
// Lines may come from any thread; each is written whole.
class Log {
  public:
    virtual ~Log() = default;
    virtual void log(std::string_view line) = 0;
};

}  // namespace nimbrel
