/*
 * Turns a rectangle the user drags on a selection overlay into a cover panel, anchored to the
 * window under its centre or free when no window is there. Each cover's flags are shared by two
 * repeating timers: the on-screen check sets shouldShow from the window server's list, and the
 * follow tick reads it, clips each anchored cover to its window's frame, moves it, and shows or
 * hides it. The timers start with the first cover and stop when the last is closed or when no
 * anchored cover is left. Positions move between accessibility space (y down from the primary
 * screen's top) and screen space (y up) by flipping with the primary screen's height.
 */
#include "overlays/RegionCoverController.h"

#include <algorithm>

#include "engine/CoverController.h"
#include "overlays/RegionCoverView.h"

namespace nimbrel {

namespace {

// The smallest rectangle holding every screen's frame; no screens give an empty Rect. Example:
// screens (0,0,1440,900) and (1440,0,1920,1080) give (0,0,3360,1080).
Rect unionOf(const std::vector<Screen>& screens) {
    if (screens.empty()) {
        return Rect();
    }
    Rect all = screens.front().frame;
    for (const auto& screen : screens) {
        double left = std::min(all.minX(), screen.frame.minX());
        double bottom = std::min(all.minY(), screen.frame.minY());
        double right = std::max(all.maxX(), screen.frame.maxX());
        double top = std::max(all.maxY(), screen.frame.maxY());
        all = Rect(left, bottom, right - left, top - bottom);
    }
    return all;
}
}  // namespace

RegionCoverController::RegionCoverController(const Services& services,
                                             std::function<std::string()> hint,
                                             std::function<std::string()> message)
    : services_(services),
      windows_(services.access, services.windowList),
      hint_(std::move(hint)),
      message_(std::move(message)) {}

RegionCoverController::~RegionCoverController() = default;

PanelSpec RegionCoverController::coverSpec(bool anchored) {
    PanelSpec description;
    description.kind = PanelKind::region;
    // An anchored cover stands among ordinary windows, just above its own, so that a window
    // brought in front of that one covers the cover too; a free one floats above everything.
    description.level = anchored ? PanelLevel::normal : PanelLevel::screenSaver;
    description.opaque = true;
    description.background = CoverController::kBackground;
    description.hasShadow = false;
    // The close button needs the clicks.
    description.passesClicks = false;
    description.takesFocus = false;
    // Shown on every workspace; whether an anchored cover's window is really on screen is decided
    // by onScreenCheck.
    description.onEveryWorkspace = true;
    return description;
}

// The height used to flip y between accessibility space and screen space.
double RegionCoverController::primaryHeight() {
    return primaryScreenHeight(services_.access.screens().screens());
}

void RegionCoverController::beginSelection() {
    if (selection_) {
        return;
    }
    Rect overlay = unionOf(services_.access.screens().screens());
    // The commit callback gets the rectangle relative to the overlay's origin, which commit adds
    // back.
    selection_ = std::make_unique<RegionSelection>(
        services_.panels, overlay, hint_ ? hint_() : std::string(),
        guard_.wrap([this](Rect selected) { commit(selected); }),
        guard_.wrap([this] { endSelection(); }));
    if (!selection_->isShown()) {
        // Nothing to draw on, and nothing the user could end.
        selection_.reset();
        return;
    }
    // Brings this application in front of the others while the user draws.
    services_.application.activateIgnoringOtherApps();
}

void RegionCoverController::endSelection() {
    selection_.reset();
}

// Ignores a commit once the selection has ended; a rectangle under kMinimumSide in either
// direction only closes the overlay.
void RegionCoverController::commit(Rect selected) {
    if (!selection_) {
        return;
    }
    if (selected.width >= RegionSelection::kMinimumSide &&
        selected.height >= RegionSelection::kMinimumSide) {
        Rect overlay = selection_->overlayFrame();
        // Example: an overlay whose origin is x -1920 (a screen left of the primary) and a
        // selection at x 100 give a drawn x of -1820.
        Rect drawn(selected.x + overlay.x, selected.y + overlay.y, selected.width, selected.height);
        double height = primaryHeight();
        // The centre in accessibility space, where windowAt looks; with height 900 and a drawn
        // midY of 700, the centre's y is 200.
        Point centre{drawn.midX(), height - drawn.midY()};
        std::optional<RegionAnchor> anchor;
        if (auto found = windows_.windowAt(centre)) {
            // The drawn top edge, flipped, minus the window's top. Example: height 900, drawn maxY
            // 800, window y 50 give an offset y of 50.
            Point offset{drawn.minX() - found->frame.x, height - drawn.maxY() - found->frame.y};
            anchor = windows_.anchor(found->element, offset, drawn.size());
        }
        // The drawn frame is passed either way, so even an anchored cover is on screen at once,
        // before the follow tick stacks it.
        addCover(drawn, anchor);
    }
    endSelection();
}

// Ids start at 1, rise with each cover and are never reused, so a close handler can only ever
// reach its own cover.
bool RegionCoverController::addCover(std::optional<Rect> frame,
                                     std::optional<RegionAnchor> anchor) {
    auto panel = services_.panels.makePanel(coverSpec(anchor.has_value()));
    if (!panel) {
        return false;
    }
    std::uint64_t id = nextId_++;
    // The content's size comes from the frame when there is one, otherwise from the anchor.
    Size size = frame ? frame->size() : anchor ? anchor->size : Size();
    panel->setContent(RegionCoverView::content(message_ ? message_() : std::string(), size));
    // The cover is looked up by id at each click rather than captured, since covers_ can move or
    // erase its elements.
    panel->setMouseHandler(guard_.wrap([this, id](PanelMouseAction action, Point point) {
        auto it = std::find_if(covers_.begin(), covers_.end(),
                               [&](const Cover& cover) { return cover.id == id; });
        if (action == PanelMouseAction::down && it != covers_.end() &&
            RegionCoverView::hitsCloseButton(it->panel->frame().size(), point)) {
            close(id);
        }
    }));
    // visible and shouldShow start true and stacked false, so the first follow tick orders an
    // anchored cover above its window.
    Cover cover{id, std::move(panel), std::move(anchor), true, true, false};
    if (frame) {
        cover.panel->setFrame(*frame, true);
        cover.panel->orderFrontRegardless();
    } else {
        cover.visible = false;
    }
    covers_.push_back(std::move(cover));
    // Run once at once so shouldShow reflects the window server before the first follow tick reads
    // it.
    onScreenCheck();
    // Later covers share the timers that are already running.
    if (!followTimer_.isArmed()) {
        followTimer_ =
            Timer(services_.loop, kFollowInterval, true, guard_.wrap([this] { followTick(); }));
    }
    if (!slowTimer_.isArmed()) {
        slowTimer_ =
            Timer(services_.loop, kCheckInterval, true, guard_.wrap([this] { onScreenCheck(); }));
    }
    return true;
}

// An unknown id does nothing; removing the last cover stops both timers, and the next addCover
// arms them again.
void RegionCoverController::close(std::uint64_t id) {
    auto it = std::find_if(covers_.begin(), covers_.end(),
                           [&](const Cover& cover) { return cover.id == id; });
    if (it == covers_.end()) {
        return;
    }
    it->panel->orderOut();
    covers_.erase(it);
    if (covers_.empty()) {
        stopTimers();
    }
}

void RegionCoverController::clearAll() {
    for (auto& cover : covers_) {
        cover.panel->orderOut();
    }
    covers_.clear();
    stopTimers();
}

void RegionCoverController::stopTimers() {
    followTimer_.invalidate();
    slowTimer_.invalidate();
}

// Only the existing covers take the new text; setCoverFrame still asks message_ when a cover
// changes size.
void RegionCoverController::updateMessage(const std::string& message) {
    for (auto& cover : covers_) {
        cover.panel->setContent(RegionCoverView::content(message, cover.panel->frame().size()));
    }
}

// Example: window (100,50,800,600), offset (700,10), size (300,200): wanted is (800,60,300,200),
// clipped to (800,60,100,200). A side under kMinimumVisible gives none, so the cover hides rather
// than showing a sliver.
std::optional<Rect> RegionCoverController::clippedRect(const RegionAnchor& anchor,
                                                       const Rect& windowFrame) const {
    Rect wanted(windowFrame.x + anchor.offset.x, windowFrame.y + anchor.offset.y, anchor.size.width,
                anchor.size.height);
    Rect clipped = wanted.intersection(windowFrame);
    if (clipped.isEmpty() || clipped.width < kMinimumVisible || clipped.height < kMinimumVisible) {
        return std::nullopt;
    }
    return clipped;
}

void RegionCoverController::followTick() {
    if (std::none_of(covers_.begin(), covers_.end(),
                     [](const Cover& cover) { return cover.anchor.has_value(); })) {
        // Free covers stay where they were put and need neither timer.
        stopTimers();
        return;
    }
    // Read once per tick for every cover.
    double height = primaryHeight();
    for (auto& cover : covers_) {
        if (!cover.anchor) {
            continue;
        }
        const RegionAnchor& anchor = *cover.anchor;
        auto frame = windows_.windowFrame(anchor.element);
        auto rect = frame ? clippedRect(anchor, *frame) : std::nullopt;
        // Hidden when the frame is unreadable, the clip is too small, or the last on-screen check
        // did not find the window.
        if (!rect || !cover.shouldShow) {
            hide(cover);
            continue;
        }
        if (anchor.tab) {
            // An unreadable title, or one without letters, says nothing about the tab.
            auto tab = windows_.currentTab(anchor.element);
            if (tab && *tab != *anchor.tab) {
                hide(cover);
                continue;
            }
        }
        show(cover, *rect, height);
    }
}

// Flips the clipped rectangle to screen space and sets the frame only when it changed.
void RegionCoverController::show(Cover& cover, const Rect& rect, double height) {
    Rect frame = flipped(rect, height);
    if (cover.panel->frame() != frame) {
        setCoverFrame(cover, frame);
    }
    if (cover.visible && cover.stacked) {
        // Once ordered above its window, the platform keeps it there as the stack changes;
        // ordering again at every tick would only churn the window server.
        return;
    }
    cover.visible = true;
    // Set even after falling back to the front, so the order is not tried again until the cover
    // has been hidden.
    cover.stacked = true;
    // A missing number is taken as 0, and 0 or a failed orderAbove puts the cover in front of
    // everything instead.
    WindowNumber number = cover.anchor->number.value_or(0);
    if (number == 0 || !cover.panel->orderAbove(number)) {
        cover.panel->orderFrontRegardless();
    }
}

// A pure move keeps the content; only a new size lays it out again.
void RegionCoverController::setCoverFrame(Cover& cover, const Rect& frame) {
    Size before = cover.panel->frame().size();
    cover.panel->setFrame(frame, true);
    if (before != frame.size()) {
        // The close button keeps to the corner of the new size.
        cover.panel->setContent(
            RegionCoverView::content(message_ ? message_() : std::string(), frame.size()));
    }
}

// Clearing stacked makes the next show order the cover above its window again.
void RegionCoverController::hide(Cover& cover) {
    if (!cover.visible) {
        return;
    }
    cover.visible = false;
    cover.stacked = false;
    cover.panel->orderOut();
}

// With no anchored covers it returns before reading the window list, which is the heavy read.
void RegionCoverController::onScreenCheck() {
    bool anchored = std::any_of(covers_.begin(), covers_.end(),
                                [](const Cover& cover) { return cover.anchor.has_value(); });
    if (!anchored) {
        return;
    }
    auto onScreen = windows_.onScreen();
    for (auto& cover : covers_) {
        if (!cover.anchor) {
            continue;
        }
        auto frame = windows_.windowFrame(cover.anchor->element);
        // shouldShow needs a readable frame, a clip big enough to show, and the window server
        // listing that process's window at that frame.
        cover.shouldShow = frame && clippedRect(*cover.anchor, *frame) &&
                           onScreen.shows(windows_.processID(cover.anchor->element), *frame);
    }
}

}  // namespace nimbrel
