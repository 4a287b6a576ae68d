#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Geometry.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainLoop.h"
#include "platform/Panels.h"
#include "platform/Screens.h"

namespace nimbrel {

// Short-lived dark plates over the places where a locked window could flash up while it is being
// hidden again. They take no clicks and fade out by themselves; a new showing keeps them up.
class FlashGuard {
  public:
    // How long a showing lasts before the plates fade, unless hidden sooner.
    static constexpr double kShowSeconds = 0.6;
    // What is left once the window is safely out of sight again.
    static constexpr double kSoonSeconds = 0.05;
    static constexpr double kFadeSeconds = 0.12;

    FlashGuard(Panels& panels, Screens& screens, MainLoop& loop);
    FlashGuard(const FlashGuard&) = delete;
    FlashGuard& operator=(const FlashGuard&) = delete;

    // Puts a plate over each rectangle (accessibility space), beside those already up, and
    // fades them all `kShowSeconds` from now.
    void show(const std::vector<Rect>& rects);
    // Fades the plates `seconds` from now, in place of any fade still pending.
    void hide(double after);
    // While the plates are up: they fade in a moment.
    void hideSoon();
    bool isShowing() const { return isShowing_; }

    static PanelSpec panelSpec();
    // The place to guard for a window of frame `frame` (accessibility space): the frame fitted
    // into the nearest screen and, separately, into that screen's visible frame, the two joined.
    // The nearest screen is the one with the shortest gap to the frame (0 when they overlap), the
    // first one in the list on a tie; `screens` are the platform's, the primary one first. None
    // without screens.
    static std::optional<Rect> guardRect(const Rect& frame, const std::vector<Screen>& screens);

  private:
    Panel* plateFor(const Rect& frame);
    void fadeOut();

    Panels& panels_;
    Screens& screens_;
    MainLoop& loop_;
    // Made on first use and kept: the first `inUse_` belong to the current showing.
    std::vector<std::unique_ptr<Panel>> plates_;
    std::size_t inUse_ = 0;
    bool isShowing_ = false;
    Timer hideWork_;
    // Counts the fades, so that the end of one that a newer showing or fade overtook does
    // nothing.
    std::uint64_t fades_ = 0;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
