/*
 * Lays out the four corner brackets inside the panel's bounds, inset by half a line. Each entry
 * gives an arm's end, an arc's centre and radius with its start and end angles, and the other
 * arm's end.
 */
#include "overlays/CornerBrackets.h"

#include <algorithm>

namespace nimbrel::cornerbrackets {

std::vector<CornerBracket> forSize(Size size) {
    const double inset = kLineWidth / 2;
    const double minX = inset;
    const double minY = inset;
    const double maxX = size.width - inset;
    const double maxY = size.height - inset;
    const double width = maxX - minX;
    const double height = maxY - minY;
    if (width <= kLineWidth || height <= kLineWidth) {
        return {};
    }
    // A 100×30 panel: inset 1.5, width 97, height 27, so arm = min(13.5, 22) = 13.5 and radius =
    // min(13.5, 8.5) = 8.5.
    const double arm = std::min(std::min(width, height) * 0.5, kMaximumArm);
    const double radius = std::min(arm, kMaximumRadius);
    return {
        {{minX, minY + arm}, {minX + radius, minY + radius}, radius, 180, 270, {minX + arm, minY}},
        {{maxX - arm, minY}, {maxX - radius, minY + radius}, radius, 270, 360, {maxX, minY + arm}},
        {{maxX, maxY - arm}, {maxX - radius, maxY - radius}, radius, 0, 90, {maxX - arm, maxY}},
        {{minX + arm, maxY}, {minX + radius, maxY - radius}, radius, 90, 180, {minX, maxY - arm}},
    };
}

}  // namespace nimbrel::cornerbrackets
