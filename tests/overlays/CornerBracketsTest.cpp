#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlays/CornerBrackets.h"

namespace nimbrel {
namespace {

struct BracketCase {
    std::string name;
    Size size;
    // Lower left, lower right, upper right, upper left.
    std::vector<CornerBracket> expected;
};

// Panel sizes around the limits: a large window (arm capped at 22, radius at 8.5), a small one
// (arm half the shorter side, radius capped), a tiny one (radius follows the arm), the last size
// that draws, and sizes too small to draw.
const BracketCase kCases[] = {
    {"Large",
     {600, 400},
     {{{1.5, 23.5}, {10, 10}, 8.5, 180, 270, {23.5, 1.5}},
      {{576.5, 1.5}, {590, 10}, 8.5, 270, 360, {598.5, 23.5}},
      {{598.5, 376.5}, {590, 390}, 8.5, 0, 90, {576.5, 398.5}},
      {{23.5, 398.5}, {10, 390}, 8.5, 90, 180, {1.5, 376.5}}}},
    {"ShortSideHalvesTheArm",
     {300, 33},
     {{{1.5, 16.5}, {10, 10}, 8.5, 180, 270, {16.5, 1.5}},
      {{283.5, 1.5}, {290, 10}, 8.5, 270, 360, {298.5, 16.5}},
      {{298.5, 16.5}, {290, 23}, 8.5, 0, 90, {283.5, 31.5}},
      {{16.5, 31.5}, {10, 23}, 8.5, 90, 180, {1.5, 16.5}}}},
    {"TinyRadiusFollowsTheArm",
     {13, 13},
     {{{1.5, 6.5}, {6.5, 6.5}, 5, 180, 270, {6.5, 1.5}},
      {{6.5, 1.5}, {6.5, 6.5}, 5, 270, 360, {11.5, 6.5}},
      {{11.5, 6.5}, {6.5, 6.5}, 5, 0, 90, {6.5, 11.5}},
      {{6.5, 11.5}, {6.5, 6.5}, 5, 90, 180, {1.5, 6.5}}}},
    {"SmallestThatDraws",
     {6.5, 6.5},
     {{{1.5, 3.25}, {3.25, 3.25}, 1.75, 180, 270, {3.25, 1.5}},
      {{3.25, 1.5}, {3.25, 3.25}, 1.75, 270, 360, {5, 3.25}},
      {{5, 3.25}, {3.25, 3.25}, 1.75, 0, 90, {3.25, 5}},
      {{3.25, 5}, {3.25, 3.25}, 1.75, 90, 180, {1.5, 3.25}}}},
    {"InsetSideOfThreeDrawsNothing", {6, 100}, {}},
    {"FlatDrawsNothing", {100, 6}, {}},
    {"EmptyDrawsNothing", {0, 0}, {}},
};

class CornerBracketsTest : public testing::TestWithParam<BracketCase> {};

TEST_P(CornerBracketsTest, Geometry) {
    const BracketCase& c = GetParam();
    EXPECT_EQ(cornerbrackets::forSize(c.size), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CornerBracketsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace nimbrel
