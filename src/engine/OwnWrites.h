#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Handles.h"
#include "platform/MainLoop.h"

namespace nimbrel {

// The notifications that the engine's own writes to a watched window are about to cause. The
// platform reports every change to whoever watches the window, the engine's own included; one of
// those is no attempt by anybody to see a locked window, so it must open no prompt and log
// nothing. An expectation that no notification meets (a write the window ignored) lapses after a
// second, the longest a window manager takes to report a move.
class OwnWrites {
  public:
    static constexpr double kLifetime = 1.0;

    explicit OwnWrites(MainLoop& loop) : loop_(loop) {}

    void expect(ElementRef element, std::string_view notification);
    // True, and the expectation is used up, when the engine's own write explains the notification.
    bool take(ElementRef element, std::string_view notification);

  private:
    struct Expected {
        ElementRef element;
        std::string notification;
        TimePoint at = kDistantPast;
    };

    MainLoop& loop_;
    std::vector<Expected> expected_;
};

}  // namespace nimbrel
