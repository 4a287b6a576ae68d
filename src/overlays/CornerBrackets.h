#pragma once

#include <vector>

#include "platform/Geometry.h"
#include "platform/Panels.h"

namespace nimbrel {

// The corner marker's four brackets for a panel of `size`, in its content's coordinates
// (bottom-left origin), lower left first and then counter-clockwise. Each is drawn with a line
// of `kLineWidth`, so the brackets stand half a line inside the edges, where nothing is cut off;
// a panel too small for that gets none.
namespace cornerbrackets {

inline constexpr double kLineWidth = 3;
inline constexpr double kMaximumArm = 22;
inline constexpr double kMaximumRadius = 8.5;

std::vector<CornerBracket> forSize(Size size);

}  // namespace cornerbrackets
}  // namespace nimbrel
