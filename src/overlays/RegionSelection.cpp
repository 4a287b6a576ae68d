/*
 * Runs the drag-to-select overlay: the constructor makes a panel that takes the keyboard, lays it
 * over the overlay frame and sends its pointer and key events into mouse and keyDown. A press
 * records the start point, each drag turns it into a normalised rectangle, and a release either
 * hands a large enough rectangle to the commit callback or leaves the overlay open. Escape runs
 * the cancel callback. Every change is shown through redraw, which flips the rectangle into the
 * panel's top-left coordinates.
 */
#include "overlays/RegionSelection.h"

#include <cmath>

#include "settings/KeyNames.h"

namespace nimbrel {

RegionSelection::RegionSelection(Panels& panels, const Rect& overlayFrame, std::string hint,
                                 std::function<void(Rect)> onCommit, std::function<void()> onCancel)
    : overlayFrame_(overlayFrame),
      hint_(std::move(hint)),
      onCommit_(std::move(onCommit)),
      onCancel_(std::move(onCancel)),
      panel_(panels.makePanel(panelSpec())) {
    // Without a panel, no handlers are set and redraw does nothing, so the object stays inert.
    if (!panel_) {
        return;
    }
    panel_->setFrame(overlayFrame_, false);
    redraw();
    panel_->setMouseHandler(
        guard_.wrap([this](PanelMouseAction action, Point point) { mouse(action, point); }));
    panel_->setKeyHandler(guard_.wrap([this](std::uint16_t keyCode) { return keyDown(keyCode); }));
    panel_->makeKeyAndOrderFront();
}

RegionSelection::~RegionSelection() {
    if (panel_) {
        panel_->orderOut();
    }
}

PanelSpec RegionSelection::panelSpec() {
    PanelSpec description;
    description.kind = PanelKind::selection;
    description.level = PanelLevel::screenSaver;
    description.opaque = false;
    description.background = Color::clear();
    description.hasShadow = false;
    description.passesClicks = false;
    description.takesFocus = true;
    description.onEveryWorkspace = true;
    return description;
}

void RegionSelection::mouse(PanelMouseAction action, Point point) {
    switch (action) {
        case PanelMouseAction::down:
            startPoint_ = point;
            // A new press drops the previous rectangle, so the hint shows again until the pointer
            // moves.
            currentRect_ = Rect();
            redraw();
            return;
        case PanelMouseAction::drag:
            // A drag with no recorded press, such as one after a release, is ignored.
            if (!startPoint_) {
                return;
            }
            // Normalised whatever the drag's direction: start (100, 50) and point (40, 80) give x
            // 40, y 50, width 60, height 30.
            currentRect_ =
                Rect(std::min(startPoint_->x, point.x), std::min(startPoint_->y, point.y),
                     std::abs(point.x - startPoint_->x), std::abs(point.y - startPoint_->y));
            redraw();
            return;
        case PanelMouseAction::up:
            startPoint_.reset();
            // A 10 × 5 drag fails here: it stays drawn and the overlay waits for another press.
            if (currentRect_.width >= kMinimumSide && currentRect_.height >= kMinimumSide) {
                // The commit ends the selection: nothing of this object may be touched after.
                auto commit = onCommit_;
                commit(currentRect_);
                return;
            }
            redraw();
            return;
    }
}

bool RegionSelection::keyDown(std::uint16_t keyCode) {
    if (keyCode != keynames::kEscape) {
        return false;
    }
    // Copied before the call for the same reason as the commit.
    auto cancel = onCancel_;
    cancel();
    return true;
}

void RegionSelection::redraw() {
    if (!panel_) {
        return;
    }
    // The panel's content speaks top-left coordinates; the view's own are bottom-left.
    Rect selection;
    if (!currentRect_.isEmpty()) {
        // With an overlay 900 high, a rectangle at y 100 and 200 high has maxY 300 and becomes y
        // 600 from the top.
        selection = Rect(currentRect_.x, overlayFrame_.height - currentRect_.maxY(),
                         currentRect_.width, currentRect_.height);
    }
    panel_->setContent(SelectionContent{hint_, selection});
}

}  // namespace nimbrel
