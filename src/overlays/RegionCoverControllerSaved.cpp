// Region covers as saved sets: the regions of the covers on screen, and covers made again from
// saved regions, finding their windows anew.

#include <algorithm>

#include "overlays/RegionCoverController.h"
#include "platform/AccessibilityNames.h"

namespace nimbrel {

// Keeps the order of covers_; covers for which savedRegion gives none are skipped.
std::vector<SavedCover::Region> RegionCoverController::currentRegions() {
    std::vector<SavedCover::Region> regions;
    for (const auto& cover : covers_) {
        if (auto region = savedRegion(cover)) {
            regions.push_back(std::move(*region));
        }
    }
    return regions;
}

// A free cover saves its panel's frame in screen space with no window; an anchored one saves the
// window's identity, with the anchor's offset and size as the rect.
std::optional<SavedCover::Region> RegionCoverController::savedRegion(const Cover& cover) {
    if (!cover.anchor) {
        return SavedCover::Region{std::nullopt, cover.panel->frame()};
    }
    WindowAccess& access = services_.access;
    Workspace& workspace = access.workspace();
    const RegionAnchor& anchor = *cover.anchor;
    auto pid = access.processID(anchor.element);
    auto app = pid ? workspace.runningApplication(*pid) : std::nullopt;
    if (!app) {
        return std::nullopt;
    }
    // When the application gives no name, the localised generic application name stands in.
    SavedCover::Window window{
        workspace.bundleIdentifier(*app),
        workspace.localizedName(*app).value_or(services_.strings.text("common.app"_key)),
        access.title(anchor.element), access.windowNumber(anchor.element)};
    return SavedCover::Region{std::move(window), Rect(anchor.offset, anchor.size)};
}

RegionCoverController::Applied RegionCoverController::apply(
    const std::vector<SavedCover::Region>& regions) {
    Applied result;
    for (const auto& region : regions) {
        if (applyRegion(region)) {
            ++result.applied;
        } else {
            ++result.missing;
        }
    }
    return result;
}

bool RegionCoverController::applyRegion(const SavedCover::Region& region) {
    if (!region.window) {
        // A free region counts as covered only when a cover's panel frame equals its rect exactly.
        bool covered = std::any_of(covers_.begin(), covers_.end(), [&](const Cover& cover) {
            return cover.panel->frame() == region.rect;
        });
        return covered || addCover(region.rect, std::nullopt);
    }
    auto element = findWindow(*region.window);
    if (!element) {
        return false;
    }
    // The saved rect's origin is the offset written by savedRegion; the anchor is made anew for
    // the window found now.
    RegionAnchor anchor = windows_.anchor(*element, region.rect.origin(), region.rect.size());
    // Compares element, offset and size only, so a differing number or tab still counts as
    // covered.
    bool covered = std::any_of(covers_.begin(), covers_.end(), [&](const Cover& cover) {
        return cover.anchor && cover.anchor->element == anchor.element &&
               cover.anchor->offset == anchor.offset && cover.anchor->size == anchor.size;
    });
    // The follow tick places and shows the new cover.
    return covered || addCover(std::nullopt, anchor);
}

// Looks in every running application that matches by bundle identifier, or by name when none was
// saved; elements and candidates grow together, so the index bestMatch returns picks the element.
std::optional<ElementRef> RegionCoverController::findWindow(const SavedCover::Window& window) {
    WindowAccess& access = services_.access;
    Workspace& workspace = access.workspace();
    std::vector<ElementRef> elements;
    std::vector<SavedCover::Window::Candidate> candidates;
    for (AppRef app : workspace.runningApplications()) {
        bool same = window.bundleID ? workspace.bundleIdentifier(app) == window.bundleID
                                    : workspace.localizedName(app) == window.appName;
        if (!same) {
            continue;
        }
        for (ElementRef element : access.windows(access.applicationElement(app))) {
            // A minimised window counts whatever its subrole says while it is in the Dock.
            bool standard = access.stringAttribute(ax::attribute::kSubrole, element) ==
                            std::optional<std::string>(ax::subrole::kStandardWindow);
            if (standard || access.isMinimized(element).value_or(false)) {
                elements.push_back(element);
                candidates.push_back({access.windowNumber(element), access.title(element)});
            }
        }
    }
    auto match = window.bestMatch(candidates);
    if (!match) {
        return std::nullopt;
    }
    return elements[*match];
}

}  // namespace nimbrel
