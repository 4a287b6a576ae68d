#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/WindowAccess.h"
#include "overlays/RegionAnchor.h"
#include "platform/WindowList.h"

namespace nimbrel {

// What region covers read of other applications' windows: the frames they follow, the window
// under a drawn rectangle, and which windows the window server shows.
class RegionWindows {
  public:
    // Window-list bounds and accessibility frames describe the same window when they agree this
    // closely; the two are rounded differently.
    static constexpr double kMatchTolerance = 4;

    // The windows on screen, read once per check.
    struct OnScreen {
        struct Entry {
            Pid pid = 0;
            Rect bounds;  // accessibility space
        };
        std::vector<Entry> entries;
        bool shows(Pid pid, const Rect& frame) const;
    };

    RegionWindows(WindowAccess& access, WindowList& windowList);

    // The window's frame in accessibility space; none while it is minimised, when it cannot be
    // read, or when it has collapsed to a line.
    std::optional<Rect> windowFrame(ElementRef element);
    // The front window of another application whose bounds contain the point (accessibility
    // space), with its accessibility frame; none over the desktop.
    struct Found {
        ElementRef element;
        Rect frame;
    };
    std::optional<Found> windowAt(Point point);
    // The anchor of a cover at `offset` on the window, with the window's number and, for a
    // browser, its tab as they are now.
    RegionAnchor anchor(ElementRef element, Point offset, Size size);
    // The tab the window shows now: none when its title cannot be read or has no letters.
    std::optional<std::string> currentTab(ElementRef element);
    OnScreen onScreen();
    Pid processID(ElementRef element) { return access_.processID(element).value_or(0); }

    WindowAccess& access() { return access_; }

  private:
    static bool agrees(const Rect& a, const Rect& b);

    WindowAccess& access_;
    WindowList& windowList_;
};

}  // namespace nimbrel
