#pragma once

#include "platform/Geometry.h"
#include "platform/Panels.h"

namespace nimbrel {

// The inside of a region cover: its message and the close button in its top-right corner, sized
// to the cover so that even a thin strip can be closed.
class RegionCoverView {
  public:
    // A press this far outside the button still closes: the button is small.
    static constexpr double kHitSlop = 4;

    // The button's square in a cover of that size, in content coordinates with the origin at the
    // top-left corner.
    static Rect closeButton(Size bounds);
    // Whether a press at `point` (content coordinates, bottom-left origin, as the pointer comes)
    // closes the cover.
    static bool hitsCloseButton(Size bounds, Point point);
    static RegionCoverContent content(const std::string& message, Size bounds);
};

}  // namespace nimbrel
