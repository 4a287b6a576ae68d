#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/Handles.h"

namespace nimbrel {

// The window a region cover follows, and where on it the cover sits.
struct RegionAnchor {
    ElementRef element;
    // The cover's top-left corner minus the window's, in accessibility space.
    Point offset;
    Size size;
    // The window's number when the cover was made: the cover is stacked directly above it.
    std::optional<WindowNumber> number;
    // For a browser window, the tab the cover was drawn on (`tabKey` of its title).
    std::optional<std::string> tab;
    friend bool operator==(const RegionAnchor&, const RegionAnchor&) = default;
};

// Browsers name the window after the page in its front tab, so a change of title there means
// another tab, whose content the cover was not drawn over.
bool isBrowser(const std::optional<std::string>& bundleID);

// The title's letters, lowercased; none when it has none. Counters, clocks and unread badges in
// a title change on their own, and must not read as another tab.
std::optional<std::string> tabKey(std::string_view title);

}  // namespace nimbrel
