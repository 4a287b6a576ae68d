/*
 * Covers chosen windows with opaque, click-blocking panels at screen-saver level and keeps each
 * panel over its window. Adding a window builds a panel at the window's frame, stacks it, and arms
 * one repeating timer. Each timer step makes the panel invisible while its window is minimized,
 * moves it with the window, and drops covers whose window can no longer report a frame. Removing
 * covers orders their panels out, and the timer is invalidated whenever no covers remain. Frames
 * come from the window's position and size, flipped against the primary screen's height.
 */
#include "engine/CoverController.h"

#include <algorithm>

namespace nimbrel {

CoverController::CoverController(WindowAccess& access, Panels& panels, MainLoop& loop,
                                 std::function<std::string()> message)
    : access_(access), panels_(panels), loop_(loop), message_(std::move(message)) {}

PanelSpec CoverController::panelSpec() {
    PanelSpec description;
    description.kind = PanelKind::cover;
    description.level = PanelLevel::screenSaver;
    description.opaque = true;
    description.background = kBackground;
    description.hasShadow = false;
    // A click meant for the covered window must not reach it.
    description.passesClicks = false;
    description.takesFocus = false;
    description.onEveryWorkspace = true;
    return description;
}

double CoverController::primaryHeight() {
    return primaryScreenHeight(access_.screens().screens());
}

// Needs both position and size: if either is missing there is no frame, which makes add fail and
// makes followStep drop the cover.
std::optional<Rect> CoverController::coverFrame(ElementRef element, double height) {
    auto position = access_.position(element);
    if (!position) {
        return std::nullopt;
    }
    auto size = access_.size(element);
    if (!size) {
        return std::nullopt;
    }
    return flipped(Rect(*position, *size), height);
}

bool CoverController::add(const WindowRef& window) {
    ElementRef element = window.element;
    // Adding an already covered window succeeds without making a second panel.
    if (hasCover(element)) {
        return true;
    }
    auto frame = coverFrame(element, primaryHeight());
    if (!frame) {
        return false;
    }
    auto panel = panels_.makePanel(panelSpec());
    if (!panel) {
        return false;
    }
    panel->setContent(CoverContent{message_ ? message_() : std::string()});
    panel->setFrame(*frame, true);
    orderOver(*panel, element);
    covers_.push_back(Cover{window, std::move(panel)});
    // One timer serves every cover, so only the first add after the list was empty arms it.
    if (!timer_.isArmed()) {
        timer_ = Timer(loop_, kFollowInterval, true, guard_.wrap([this] { followStep(); }));
    }
    return true;
}

void CoverController::orderOver(Panel& panel, ElementRef element) {
    // Directly above its window where the platform stacks that way, so that the cover goes down
    // with the window when another one comes in front; in front of everything otherwise.
    WindowNumber number = access_.windowNumber(element).value_or(0);
    if (number == 0 || !panel.orderAbove(number)) {
        panel.orderFrontRegardless();
    }
}

void CoverController::followStep() {
    double height = primaryHeight();
    for (auto it = covers_.begin(); it != covers_.end();) {
        ElementRef element = it->window.element;
        Panel& panel = *it->panel;
        // Alpha 0 keeps the panel while its window is minimized but makes it invisible, and an
        // unknown minimized state counts as not minimized.
        double alpha = access_.isMinimized(element).value_or(false) ? 0 : 1;
        // The alpha here, and the frame below, are set only when the new value differs from the
        // panel's current one.
        if (panel.alpha() != alpha) {
            panel.setAlpha(alpha);
        }
        auto frame = coverFrame(element, height);
        if (!frame) {
            // A window that cannot report a frame counts as gone: its cover is ordered out and
            // erased, and the iterator erase returns carries the walk on.
            panel.orderOut();
            it = covers_.erase(it);
            continue;
        }
        if (panel.frame() != *frame) {
            panel.setFrame(*frame, true);
        }
        ++it;
    }
    stopWhenEmpty();
}

void CoverController::remove(ElementRef element) {
    auto it = std::find_if(covers_.begin(), covers_.end(),
                           [&](const Cover& cover) { return cover.window.element == element; });
    if (it == covers_.end()) {
        return;
    }
    it->panel->orderOut();
    covers_.erase(it);
    stopWhenEmpty();
}

void CoverController::removeAll() {
    for (auto& cover : covers_) {
        cover.panel->orderOut();
    }
    covers_.clear();
    stopWhenEmpty();
}

// Every removal path and each follow step end here, so the follow timer never keeps ticking with
// no covers.
void CoverController::stopWhenEmpty() {
    if (covers_.empty()) {
        timer_.invalidate();
    }
}

bool CoverController::hasCover(ElementRef element) const {
    return std::any_of(covers_.begin(), covers_.end(),
                       [&](const Cover& cover) { return cover.window.element == element; });
}

std::vector<WindowRef> CoverController::covered() const {
    std::vector<WindowRef> windows;
    windows.reserve(covers_.size());
    for (const auto& cover : covers_) {
        windows.push_back(cover.window);
    }
    return windows;
}

}  // namespace nimbrel
