#include "engine/FlashGuard.h"

#include <algorithm>
#include <cmath>

#include "engine/WindowAccess.h"

namespace nimbrel {

namespace {

// The gap between two rectangles; 0 on an axis where they overlap or touch.
double distance(const Rect& a, const Rect& b) {
    double dx = std::max({0.0, a.minX() - b.maxX(), b.minX() - a.maxX()});
    double dy = std::max({0.0, a.minY() - b.maxY(), b.minY() - a.maxY()});
    return std::hypot(dx, dy);
}

// No larger than `into`, then pushed inside it.
Rect fitted(Rect r, const Rect& into) {
    r.width = std::min(r.width, into.width);
    r.height = std::min(r.height, into.height);
    r.x = std::clamp(r.x, into.minX(), into.maxX() - r.width);
    r.y = std::clamp(r.y, into.minY(), into.maxY() - r.height);
    return r;
}

Rect joined(const Rect& a, const Rect& b) {
    double left = std::min(a.minX(), b.minX());
    double top = std::min(a.minY(), b.minY());
    return {left, top, std::max(a.maxX(), b.maxX()) - left, std::max(a.maxY(), b.maxY()) - top};
}

}  // namespace

FlashGuard::FlashGuard(Panels& panels, Screens& screens, MainLoop& loop)
    : panels_(panels), screens_(screens), loop_(loop) {}

PanelSpec FlashGuard::panelSpec() {
    // Over everything, and nothing of the user's clicks or keys stops at it.
    return PanelSpec{.kind = PanelKind::flash, .level = PanelLevel::screenSaver};
}

std::optional<Rect> FlashGuard::guardRect(const Rect& frame, const std::vector<Screen>& screens) {
    if (screens.empty()) {
        return std::nullopt;
    }
    const double primaryHeight = primaryScreenHeight(screens);
    const Screen* nearest = nullptr;
    Rect nearestFrame;
    double shortest = 0;
    for (const auto& screen : screens) {
        Rect rect = WindowAccess::toAccessibility(screen.frame, primaryHeight);
        double gap = distance(frame, rect);
        if (nearest == nullptr || gap < shortest) {
            nearest = &screen;
            nearestFrame = rect;
            shortest = gap;
        }
    }
    Rect visible = WindowAccess::toAccessibility(nearest->visibleFrame, primaryHeight);
    return joined(fitted(frame, nearestFrame), fitted(frame, visible));
}

Panel* FlashGuard::plateFor(const Rect& frame) {
    for (std::size_t i = 0; i < inUse_; ++i) {
        if (plates_[i]->frame() == frame) {
            return plates_[i].get();
        }
    }
    if (inUse_ == plates_.size()) {
        auto panel = panels_.makePanel(panelSpec());
        if (!panel) {
            return nullptr;
        }
        panel->setContent(GuardContent{});
        plates_.push_back(std::move(panel));
    }
    Panel* panel = plates_[inUse_++].get();
    panel->setFrame(frame, true);
    return panel;
}

void FlashGuard::show(const std::vector<Rect>& rects) {
    // The plates of a showing that is fading, or gone, are free again.
    std::size_t stale = isShowing_ ? 0 : inUse_;
    if (!isShowing_) {
        inUse_ = 0;
    }
    auto screens = screens_.screens();
    double primaryHeight = primaryScreenHeight(screens);
    for (const auto& rect : rects) {
        if (Panel* plate = plateFor(flipped(rect, primaryHeight))) {
            plate->setAlpha(1);
            plate->orderFrontRegardless();
        }
    }
    // Those not needed again leave at once rather than at the end of their fade.
    for (std::size_t i = inUse_; i < stale; ++i) {
        plates_[i]->orderOut();
    }
    isShowing_ = true;
    hide(kShowSeconds);
}

void FlashGuard::hide(double after) {
    hideWork_.invalidate();
    if (!(after > 0)) {
        fadeOut();
        return;
    }
    hideWork_ = Timer(loop_, after, false, guard_.wrap([this] { fadeOut(); }));
}

void FlashGuard::hideSoon() {
    if (isShowing_) {
        hide(kSoonSeconds);
    }
}

void FlashGuard::fadeOut() {
    isShowing_ = false;
    std::uint64_t fade = ++fades_;
    for (std::size_t i = 0; i < inUse_; ++i) {
        Panel* panel = plates_[i].get();
        if (!panel->isVisible()) {
            continue;
        }
        panel->animateAlpha(0, kFadeSeconds, guard_.wrap([this, fade, panel] {
            // A showing since then has put the plate up again.
            if (fade == fades_ && !isShowing_) {
                panel->orderOut();
            }
        }));
    }
}

}  // namespace nimbrel
