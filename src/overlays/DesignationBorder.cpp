/*
 * Draws a click-through outline or corner marker over each target window that source_ supplies,
 * coloured by whether the window is locked. Two timers drive it. A one-shot refresh timer,
 * re-armed after each refresh, matches frames_ to the targets and marks which windows the
 * on-screen list shows. A repeating follow timer moves each visible panel onto its window and
 * orders it just above it. setEnabled starts both timers, stop cancels both and removes every
 * panel, and restyle recolours every frame and then refreshes.
 */
#include "overlays/DesignationBorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "overlays/CornerBrackets.h"

namespace nimbrel {

namespace {

bool within(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

// An entry matches only when its owner is the same process and x, y, width and height each lie
// within kMatchTolerance of the window's frame.
bool matches(const WindowInfo& entry, Pid pid, const Rect& frame) {
    constexpr double t = DesignationBorder::kMatchTolerance;
    const Rect& b = entry.bounds;
    return entry.ownerPID == pid && within(b.x, frame.x, t) && within(b.y, frame.y, t) &&
           within(b.width, frame.width, t) && within(b.height, frame.height, t);
}

}  // namespace

DesignationBorder::Style DesignationBorder::defaultStyle() {
    return Style{bordercolor::kSystemBlue, bordercolor::kSystemRed, 0.9};
}

DesignationBorder::DesignationBorder(Services services, Source source)
    : services_(services), source_(std::move(source)) {}

DesignationBorder::~DesignationBorder() = default;

PanelSpec DesignationBorder::panelSpec() {
    // Clear and letting every click through: only its outline is drawn.
    return PanelSpec{.kind = PanelKind::border, .level = PanelLevel::normal};
}

// Setting the same value again does nothing, so the timers are never started twice.
void DesignationBorder::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        stop();
        return;
    }
    refresh();
    restartFollow();
    // stop leaves this timer unarmed, so enabling starts a single refresh chain.
    if (!slowTimer_.isArmed()) {
        armRefresh(kRefreshInterval);
    }
}

void DesignationBorder::armRefresh(double delay) {
    // Counted from the end of the last refresh rather than repeating, and longer after a slow
    // one: a refresh that waits on applications that do not answer (each read waits out the
    // messaging timeout) would otherwise run back to back and hold the main loop for good.
    slowTimer_ = Timer(services_.loop, delay, false, guard_.wrap([this] {
        TimePoint started = services_.loop.now();
        refresh();
        double took = services_.loop.now() - started;
        // The next wait is the larger of the normal interval and the time this refresh took,
        // multiplied by kSlowRefreshPause.
        armRefresh(std::max(kRefreshInterval, took * kSlowRefreshPause));
    }));
}

void DesignationBorder::stop() {
    slowTimer_.invalidate();
    followTimer_.invalidate();
    // Cleared here so that followInterval reports nothing after a stop.
    followInterval_.reset();
    for (auto& frame : frames_) {
        frame.panel->orderOut();
    }
    frames_.clear();
}

void DesignationBorder::restartFollow() {
    // A slower idle interval while there are no frames; refresh restarts the timer whenever
    // frames_ becomes empty or stops being empty.
    double interval = frames_.empty() ? kIdleFollowInterval : kFollowInterval;
    followTimer_ = Timer(services_.loop, interval, true, guard_.wrap([this] { followTick(); }));
    followInterval_ = interval;
}

std::optional<double> DesignationBorder::followInterval() const {
    return followTimer_.isArmed() ? followInterval_ : std::nullopt;
}

DesignationBorder::Style DesignationBorder::currentStyle() const {
    // Both source_ callbacks are optional; a missing one falls back to the default.
    return source_.style ? source_.style() : defaultStyle();
}

DesignationBorder::IndicatorStyle DesignationBorder::currentIndicatorStyle() const {
    return source_.indicatorStyle ? source_.indicatorStyle() : IndicatorStyle::fullBorder;
}

Color DesignationBorder::colorFor(bool locked, const Style& style) const {
    const SrgbColor& color = locked ? style.locked : style.normal;
    // The style's opacity is the alpha, whichever colour is chosen.
    return Color{color.red, color.green, color.blue, style.opacity};
}

double DesignationBorder::primaryHeight() {
    return primaryScreenHeight(services_.access.screens().screens());
}

std::optional<Rect> DesignationBorder::windowFrame(ElementRef element) {
    // One failed read is enough: an application that does not answer makes each read wait out
    // the messaging timeout.
    auto position = services_.access.position(element);
    if (!position) {
        return std::nullopt;
    }
    auto size = services_.access.size(element);
    // A side at or below kMinimumSide gives no frame, so such a window gets no visible outline.
    if (!size || size->width <= kMinimumSide || size->height <= kMinimumSide) {
        return std::nullopt;
    }
    // An unreadable minimised state counts as not minimised.
    if (services_.access.isMinimized(element).value_or(false)) {
        return std::nullopt;
    }
    return Rect(*position, *size);
}

std::optional<Rect> DesignationBorder::coveringFrame(ElementRef element, double height) {
    auto frame = windowFrame(element);
    // The window's frame is turned into panel coordinates against the primary screen's height.
    return frame ? std::optional<Rect>(flipped(*frame, height)) : std::nullopt;
}

void DesignationBorder::apply(Frame& frame, const Color& color) {
    frame.content.color = color;
    frame.panel->setContent(frame.content);
}

void DesignationBorder::makeFrame(const Target& target, IndicatorStyle indicator,
                                  const Style& style, double height) {
    auto panel = services_.panels.makePanel(panelSpec());
    if (!panel) {
        // Tried again at the next refresh.
        return;
    }
    Frame frame;
    frame.element = target.element;
    frame.locked = target.locked;
    frame.builtStyle = indicator;
    frame.panel = std::move(panel);
    frame.content.lineWidth = kOutlineWidth;
    frame.content.cornerRadius = kOutlineCornerRadius;
    frame.content.shape = indicator == IndicatorStyle::cornerMarker ? BorderContent::Shape::brackets
                                                                    : BorderContent::Shape::outline;
    // If the window's frame cannot be read now, the panel keeps its initial frame and gets no
    // brackets yet; followTick places it once the window counts as visible.
    auto covering = coveringFrame(target.element, height);
    if (covering) {
        frame.panel->setFrame(*covering, false);
        if (indicator == IndicatorStyle::cornerMarker) {
            frame.content.brackets = cornerbrackets::forSize(covering->size());
        }
    }
    apply(frame, colorFor(target.locked, style));
    // Without a window number, markVisibility never marks this frame as visible.
    frame.number = services_.access.windowNumber(target.element);
    frames_.push_back(std::move(frame));
}

void DesignationBorder::refresh() {
    if (!enabled_) {
        return;
    }
    std::vector<Target> targets = source_.targets ? source_.targets() : std::vector<Target>{};
    bool wasEmpty = frames_.empty();
    IndicatorStyle indicator = currentIndicatorStyle();

    // Frames whose target went, or whose indicator style changed, are removed; the latter are
    // built again below in the current style.
    std::erase_if(frames_, [&](Frame& frame) {
        bool listed = std::any_of(targets.begin(), targets.end(), [&](const Target& target) {
            return target.element == frame.element;
        });
        if (listed && frame.builtStyle == indicator) {
            return false;
        }
        frame.panel->orderOut();
        return true;
    });

    // The style is read at most once per refresh, and only when some frame needs a colour.
    std::optional<Style> style;
    double height = primaryHeight();
    for (const Target& target : targets) {
        auto it = std::find_if(frames_.begin(), frames_.end(),
                               [&](const Frame& frame) { return frame.element == target.element; });
        if (it != frames_.end()) {
            // A change of lock state recolours the existing panel in place rather than rebuilding
            // it.
            if (it->locked != target.locked) {
                it->locked = target.locked;
                style = style ? style : currentStyle();
                apply(*it, colorFor(target.locked, *style));
            }
            continue;
        }
        style = style ? style : currentStyle();
        makeFrame(target, indicator, *style, height);
    }

    // With no frames, the window list is not fetched at all.
    if (!frames_.empty()) {
        markVisibility();
    }
    if (wasEmpty != frames_.empty()) {
        restartFollow();
    }
}

void DesignationBorder::markVisibility() {
    std::vector<WindowInfo> entries = services_.windowList.onScreenWindows();
    WindowAccess& access = services_.access;
    for (Frame& frame : frames_) {
        frame.visible = false;
        // A frame is cleared to not visible first, so any failed read below leaves it hidden until
        // a later refresh.
        if (!frame.number) {
            continue;
        }
        auto window = windowFrame(frame.element);
        if (!window) {
            continue;
        }
        auto pid = access.processID(frame.element);
        if (!pid) {
            continue;
        }
        // Visible only when the on-screen list holds an entry of the same process whose frame
        // matches the window's frame.
        frame.visible = std::any_of(entries.begin(), entries.end(), [&](const WindowInfo& entry) {
            return matches(entry, *pid, *window);
        });
    }
}

void DesignationBorder::followTick() {
    double height = primaryHeight();
    for (Frame& frame : frames_) {
        Panel& panel = *frame.panel;
        // An outline the last refresh did not find on screen stays out until the next one finds
        // it, so its window is not asked again sixty times a second meanwhile: it may belong to
        // an application that does not answer. The refresh comes before the panel is shown
        // again, and the next tick then puts it on the window's frame first.
        auto covering = frame.visible ? coveringFrame(frame.element, height) : std::nullopt;
        // Either the frame was not marked visible, or its window's frame cannot be read now; the
        // frame stays hidden until the next refresh marks it visible again.
        if (!covering) {
            frame.visible = false;
            if (panel.isVisible()) {
                panel.orderOut();
            }
            continue;
        }
        Rect current = panel.frame();
        // The panel is only moved when its frame differs, and brackets are rebuilt only when its
        // size changed.
        if (current != *covering) {
            panel.setFrame(*covering, true);
            // Brackets are laid out for the panel's size.
            if (frame.builtStyle == IndicatorStyle::cornerMarker &&
                current.size() != covering->size()) {
                frame.content.brackets = cornerbrackets::forSize(covering->size());
                panel.setContent(frame.content);
            }
        }
        // A missing number is read as 0; that, or a failed ordering, takes the panel out of sight.
        WindowNumber number = services_.access.windowNumber(frame.element).value_or(0);
        if (number == 0 || !panel.orderAbove(number)) {
            if (panel.isVisible()) {
                panel.orderOut();
            }
        }
    }
}

void DesignationBorder::restyle() {
    if (!enabled_) {
        return;
    }
    // Every frame is recoloured here because refresh only recolours frames whose lock state
    // changed.
    Style style = currentStyle();
    for (Frame& frame : frames_) {
        apply(frame, colorFor(frame.locked, style));
    }
    refresh();
}

}  // namespace nimbrel
