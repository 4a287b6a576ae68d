#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/WindowAccess.h"
#include "engine/WindowRef.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainLoop.h"
#include "platform/Panels.h"

namespace nimbrel {

// Hides windows where they stand: one opaque panel with a short message over each covered
// window, following the window's frame for as long as it is covered. Clicks land on the cover,
// never on the window under it.
class CoverController {
  public:
    static constexpr double kFollowInterval = 0.1;
    // The dark fill of every cover of the program, of windows and of regions alike.
    static constexpr Color kBackground{0.08, 0.08, 0.08, 1};

    struct Cover {
        WindowRef window;
        std::unique_ptr<Panel> panel;
    };

    // `message` gives the text of each new cover, asked afresh every time one is made.
    CoverController(WindowAccess& access, Panels& panels, MainLoop& loop,
                    std::function<std::string()> message);
    CoverController(const CoverController&) = delete;
    CoverController& operator=(const CoverController&) = delete;

    // Covers the window; a window covered already keeps its one cover. False when it cannot be
    // covered: its frame cannot be read, or the platform makes no panel.
    bool add(const WindowRef& window);
    void remove(ElementRef element);
    void removeAll();

    bool hasCover(ElementRef element) const;
    bool isEmpty() const { return covers_.empty(); }
    // The covered windows, in the order they were covered.
    std::vector<WindowRef> covered() const;
    // The frame-following timer runs exactly while covers exist.
    bool isFollowing() const { return timer_.isArmed(); }

    // One pass of the frame-following: each cover turns transparent while its window is
    // minimised, takes the window's frame when it changed, and goes when the frame can no
    // longer be read (the window is gone).
    void followStep();

    static PanelSpec panelSpec();
    // The window's frame in screen space, converted with the primary screen's height; none
    // when its position or size cannot be read.
    std::optional<Rect> coverFrame(ElementRef element, double primaryHeight);

  private:
    double primaryHeight();
    void orderOver(Panel& panel, ElementRef element);
    void stopWhenEmpty();

    WindowAccess& access_;
    Panels& panels_;
    MainLoop& loop_;
    std::function<std::string()> message_;
    std::vector<Cover> covers_;
    Timer timer_;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
