/*
 * Lays out a cover's close button in its top-right corner and tests clicks against it, with y
 * measured from the top.
 */
#include "overlays/RegionCoverView.h"

#include <algorithm>

namespace nimbrel {

Rect RegionCoverView::closeButton(Size bounds) {
    double shorter = std::min(bounds.width, bounds.height);
    // Example: bounds 100×30 give shorter 30, side 18, margin 4, and a button at (78,4,18,18).
    double side = std::min(std::max(shorter - 8, 8.0), 18.0);
    double margin = std::min(std::max((shorter - side) * 0.5, 0.0), 4.0);
    return Rect(bounds.width - margin - side, margin, side, side);
}

bool RegionCoverView::hitsCloseButton(Size bounds, Point point) {
    Rect button = closeButton(bounds);
    Rect grown(button.x - kHitSlop, button.y - kHitSlop, button.width + 2 * kHitSlop,
               button.height + 2 * kHitSlop);
    // The pointer's point is measured from the bottom edge.
    return grown.contains(Point{point.x, bounds.height - point.y});
}

RegionCoverContent RegionCoverView::content(const std::string& message, Size bounds) {
    return RegionCoverContent{message, closeButton(bounds)};
}

}  // namespace nimbrel
