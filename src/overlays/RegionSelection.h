#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/LifetimeGuard.h"
#include "platform/Panels.h"

namespace nimbrel {

// The full-screen overlay on which the user drags out a region to cover. It takes the keyboard
// so that Escape can end it. A drag too small to mean anything leaves it open for another.
class RegionSelection {
  public:
    static constexpr double kMinimumSide = 8;

    // `onCommit` receives the rectangle in the overlay's own coordinates (bottom-left origin).
    // Either callback may end the selection, and with it this object.
    RegionSelection(Panels& panels, const Rect& overlayFrame, std::string hint,
                    std::function<void(Rect)> onCommit, std::function<void()> onCancel);
    RegionSelection(const RegionSelection&) = delete;
    RegionSelection& operator=(const RegionSelection&) = delete;
    ~RegionSelection();

    // False when the platform made no panel: there is nothing to draw on.
    bool isShown() const { return panel_ != nullptr; }
    const Rect& overlayFrame() const { return overlayFrame_; }
    // The rectangle being dragged, in overlay coordinates; empty when none.
    const Rect& currentRect() const { return currentRect_; }

    static PanelSpec panelSpec();

    void mouse(PanelMouseAction action, Point point);
    bool keyDown(std::uint16_t keyCode);

  private:
    void redraw();

    Rect overlayFrame_;
    std::string hint_;
    std::function<void(Rect)> onCommit_;
    std::function<void()> onCancel_;
    std::optional<Point> startPoint_;
    Rect currentRect_;
    std::unique_ptr<Panel> panel_;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
