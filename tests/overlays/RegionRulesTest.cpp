// The rules of region covers that need no desktop: tab keys, browsers, the close button, and how
// a saved window is found again.
#include <gtest/gtest.h>

#include "overlays/RegionAnchor.h"
#include "overlays/RegionCoverView.h"
#include "settings/SavedCover.h"

namespace nimbrel {
namespace {

TEST(TabKeyTest, KeepsOnlyLettersLowercased) {
    struct Case {
        const char* title;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"Inbox (3) - Mail", "inboxmail"}, {"(12) 10:45 — 99%", std::nullopt}, {"", std::nullopt},
        {"Ärger über Öl", "ärgerüberöl"},  {"Καλημέρα 2", "καλημέρα"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tabKey(c.title), c.key) << c.title;
    }
}

TEST(BrowserTest, MatchesByBundlePrefix) {
    EXPECT_TRUE(isBrowser(std::string("com.google.Chrome.canary")));
    EXPECT_TRUE(isBrowser(std::string("company.thebrowser.Browser")));
    EXPECT_FALSE(isBrowser(std::string("com.google.Chro")));
    EXPECT_FALSE(isBrowser(std::string("org.example.Editor")));
    EXPECT_FALSE(isBrowser(std::nullopt));
}

TEST(RegionCoverViewTest, CloseButtonKeepsToTheTopRightCornerAtEverySize) {
    struct Case {
        Size bounds;
        Rect button;
    };
    const Case cases[] = {
        {{200, 100}, {178, 4, 18, 18}},  // roomy: the largest button, 4 points in
        {{200, 20}, {184, 4, 12, 12}},   // a strip: the button shrinks with it
        {{200, 10}, {191, 1, 8, 8}},     // thinner still: never under 8, centred in the height
        {{6, 6}, {-2, 0, 8, 8}},         // smaller than the button: it stands out of the view
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegionCoverView::closeButton(c.bounds), c.button)
            << c.bounds.width << "x" << c.bounds.height;
    }
}

TEST(RegionCoverViewTest, PressesCountFromTheBottomEdgeWithSomeSlop) {
    Size bounds{200, 100};
    // The button spans y 4..22 from the top, so 78..96 from the bottom; x 178..196.
    EXPECT_TRUE(RegionCoverView::hitsCloseButton(bounds, {187, 87}));
    EXPECT_TRUE(RegionCoverView::hitsCloseButton(bounds, {199, 99}));   // within the slop
    EXPECT_FALSE(RegionCoverView::hitsCloseButton(bounds, {187, 13}));  // bottom-right corner
    EXPECT_FALSE(RegionCoverView::hitsCloseButton(bounds, {100, 50}));
}

TEST(SavedWindowMatchTest, NumberThenTitleThenTheOnlyCandidate) {
    using Candidate = SavedCover::Window::Candidate;
    SavedCover::Window saved{std::string("com.example.chat"), "Chat", "General", 200};
    struct Case {
        const char* what;
        std::vector<Candidate> candidates;
        std::optional<std::size_t> match;
    };
    const Case cases[] = {
        {"the number wins over a title", {{100, "General"}, {200, "Other"}}, 1},
        {"the title after a relaunch", {{300, "Random"}, {301, "General"}}, 1},
        {"the first of equal titles", {{300, "General"}, {301, "General"}}, 0},
        {"the only window", {{400, "Renamed"}}, 0},
        {"several, none alike", {{400, "A"}, {401, "B"}}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saved.bestMatch(c.candidates), c.match) << c.what;
    }
    SavedCover::Window unnumbered{std::nullopt, "Notes", "", std::nullopt};
    EXPECT_EQ(unnumbered.bestMatch({{7, "x"}, {8, ""}}), std::optional<std::size_t>(1))
        << "without a number, an empty title still matches";
}

}  // namespace
}  // namespace nimbrel
