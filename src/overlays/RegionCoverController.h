#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "overlays/RegionAnchor.h"
#include "overlays/RegionSelection.h"
#include "overlays/RegionWindows.h"
#include "platform/Application.h"
#include "platform/LifetimeGuard.h"
#include "platform/Localizer.h"
#include "platform/MainLoop.h"
#include "platform/Panels.h"
#include "settings/SavedCover.h"

namespace nimbrel {

// Covers over parts of the screen that the user draws: each one anchored to the window under it
// (following it, clipped to it, stacked just above it, gone while the window is out of sight or,
// in a browser, on another tab), or free above everything when drawn over the desktop. Owns the
// selection overlay, every cover and the two timers that run while covers exist.
class RegionCoverController {
  public:
    static constexpr double kFollowInterval = 0.016;
    static constexpr double kCheckInterval = 0.12;
    // A clipped cover narrower or lower than this is not worth showing.
    static constexpr double kMinimumVisible = 2;

    struct Services {
        WindowAccess& access;
        WindowList& windowList;
        Panels& panels;
        MainLoop& loop;
        Application& application;
        const Localizer& strings;
    };

    struct Cover {
        std::uint64_t id = 0;
        std::unique_ptr<Panel> panel;
        std::optional<RegionAnchor> anchor;
        bool visible = true;     // the panel is shown
        bool shouldShow = true;  // the last on-screen check found the anchor's window on screen
        // Stacked by the follow tick since it was last shown: directly above its window, or in
        // front when the window has no number. A cover drawn over a window is first shown in
        // front of everything, and the tick then puts it in its place.
        bool stacked = false;
    };

    // `hint` gives the overlay's text, `message` each cover's, asked when they are made.
    RegionCoverController(const Services& services, std::function<std::string()> hint,
                          std::function<std::string()> message);
    RegionCoverController(const RegionCoverController&) = delete;
    RegionCoverController& operator=(const RegionCoverController&) = delete;
    ~RegionCoverController();

    // Opens the selection overlay over every screen, unless it is open already.
    void beginSelection();
    bool isSelecting() const { return selection_ != nullptr; }
    // Orders out and drops every cover; the timers stop.
    void clearAll();
    void updateMessage(const std::string& message);
    // Makes a cover: free without an anchor, shown at `frame` (screen space) when one is given;
    // an anchored cover without a frame waits for the follow tick to place it.
    // False when the platform made no panel.
    bool addCover(std::optional<Rect> frame, std::optional<RegionAnchor> anchor);

    const std::vector<Cover>& covers() const { return covers_; }
    bool isFollowing() const { return followTimer_.isArmed(); }
    bool isChecking() const { return slowTimer_.isArmed(); }

    // Moves, clips, stacks and hides the anchored covers after their windows.
    void followTick();
    // Which anchored windows the window server shows: a window on another workspace or behind
    // a hidden application keeps a readable frame, but is not in the list.
    void onScreenCheck();

    // The covers as saved regions, in order; a cover whose application is gone is left out.
    std::vector<SavedCover::Region> currentRegions();
    struct Applied {
        long applied = 0;
        long missing = 0;
    };
    // Covers the regions again, finding their windows anew; a region already covered is counted
    // and not covered twice.
    Applied apply(const std::vector<SavedCover::Region>& regions);

    static PanelSpec coverSpec(bool anchored);

  private:
    void commit(Rect selected);
    void endSelection();
    void close(std::uint64_t id);
    void stopTimers();
    void hide(Cover& cover);
    void show(Cover& cover, const Rect& rect, double height);
    void setCoverFrame(Cover& cover, const Rect& frame);
    double primaryHeight();
    // The anchor's wanted rectangle clipped to its window's frame; none when too small to show.
    std::optional<Rect> clippedRect(const RegionAnchor& anchor, const Rect& windowFrame) const;
    std::optional<SavedCover::Region> savedRegion(const Cover& cover);
    bool applyRegion(const SavedCover::Region& region);
    std::optional<ElementRef> findWindow(const SavedCover::Window& window);

    Services services_;
    RegionWindows windows_;
    std::function<std::string()> hint_;
    std::function<std::string()> message_;
    std::vector<Cover> covers_;
    std::unique_ptr<RegionSelection> selection_;
    std::uint64_t nextId_ = 1;
    Timer followTimer_;
    Timer slowTimer_;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
