/*
 * Reads other applications' windows through the accessibility layer and the window server's list,
 * matching the two by owner and by bounds that agree within kMatchTolerance. windowAt walks the
 * on-screen list for a window under a point, then picks the accessibility window of that owner
 * whose frame agrees. onScreen takes one snapshot of that list, so shows can test many frames
 * against a single read. anchor records a window's number and, for a browser, the tab key of its
 * title.
 */
#include "overlays/RegionWindows.h"

#include <cmath>

#include "platform/AccessibilityNames.h"

namespace nimbrel {

RegionWindows::RegionWindows(WindowAccess& access, WindowList& windowList)
    : access_(access), windowList_(windowList) {}

// Each of the four values must be within the tolerance: x 100 agrees with 103 but not with 105.
bool RegionWindows::agrees(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) <= kMatchTolerance && std::abs(a.y - b.y) <= kMatchTolerance &&
           std::abs(a.width - b.width) <= kMatchTolerance &&
           std::abs(a.height - b.height) <= kMatchTolerance;
}

bool RegionWindows::OnScreen::shows(Pid pid, const Rect& frame) const {
    for (const auto& entry : entries) {
        if (entry.pid == pid && agrees(entry.bounds, frame)) {
            return true;
        }
    }
    return false;
}

std::optional<Rect> RegionWindows::windowFrame(ElementRef element) {
    // A minimised state that cannot be read counts as not minimised.
    if (access_.isMinimized(element).value_or(false)) {
        return std::nullopt;
    }
    auto position = access_.position(element);
    if (!position) {
        return std::nullopt;
    }
    auto size = access_.size(element);
    // A side of 1 or less, such as 800 × 1, counts as collapsed.
    if (!size || size->width <= 1 || size->height <= 1) {
        return std::nullopt;
    }
    return Rect(*position, *size);
}

std::optional<RegionWindows::Found> RegionWindows::windowAt(Point point) {
    Pid own = access_.workspace().ownProcessID();
    for (const auto& info : windowList_.onScreenWindows()) {
        // Skips the program's own windows, anything on a layer above 0, and windows not containing
        // the point; the first remaining match in list order wins.
        if (info.ownerPID == own || info.layer > 0 || !info.bounds.contains(point)) {
            continue;
        }
        for (ElementRef window :
             access_.windows(access_.accessibility().applicationElement(info.ownerPID))) {
            auto position = access_.position(window);
            auto size = access_.size(window);
            if (position && size && agrees(Rect(*position, *size), info.bounds)) {
                return Found{window, Rect(*position, *size)};
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> RegionWindows::currentTab(ElementRef element) {
    auto title = access_.stringAttribute(ax::attribute::kTitle, element);
    return title ? tabKey(*title) : std::nullopt;
}

RegionAnchor RegionWindows::anchor(ElementRef element, Point offset, Size size) {
    RegionAnchor anchor{element, offset, size, access_.windowNumber(element), std::nullopt};
    std::optional<std::string> bundleID;
    // The bundle identifier stays none when the process or its application cannot be read, and
    // isBrowser then decides on none.
    if (auto pid = access_.processID(element)) {
        if (auto app = access_.workspace().runningApplication(*pid)) {
            bundleID = access_.workspace().bundleIdentifier(*app);
        }
    }
    if (isBrowser(bundleID)) {
        anchor.tab = tabKey(access_.title(element));
    }
    return anchor;
}

RegionWindows::OnScreen RegionWindows::onScreen() {
    OnScreen windows;
    // Only owner and bounds are kept; shows later compares against this copy.
    for (const auto& info : windowList_.onScreenWindows()) {
        windows.entries.push_back({info.ownerPID, info.bounds});
    }
    return windows;
}

}  // namespace nimbrel
