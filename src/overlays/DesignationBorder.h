#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/WindowAccess.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainLoop.h"
#include "platform/Panels.h"
#include "platform/WindowList.h"
#include "settings/BorderColor.h"

namespace nimbrel {

// Draws a coloured outline around every designated window, in a second colour for the locked
// ones, so the user sees which windows the program will hide. Each outline is a clear,
// click-through panel with exactly its window's frame, ordered directly above that window, so
// that whatever stands in front of the window covers its outline too.
//
// While enabled, a slow refresh keeps the outlines in step with the targets and with what the
// window server shows, and a fast follow tick keeps each one on its window and in its place in
// the stack. The window list is read only by the slow refresh: it is the heavy read.
class DesignationBorder {
  public:
    static constexpr double kRefreshInterval = 0.13;
    // After a refresh that took long, the next waits this many times as long, so that the
    // border holds at most a tenth of the main loop while applications do not answer.
    static constexpr double kSlowRefreshPause = 9;
    static constexpr double kFollowInterval = 0.016;
    // With no outlines there is nothing to follow closely.
    static constexpr double kIdleFollowInterval = 0.3;
    static constexpr double kOutlineWidth = 3;
    static constexpr double kOutlineCornerRadius = 10;
    // A window no wider or higher than this is no window to outline.
    static constexpr double kMinimumSide = 1;
    // How far the window server's bounds may stray from the accessibility frame and still be the
    // same window.
    static constexpr double kMatchTolerance = 3;

    enum class IndicatorStyle { fullBorder, cornerMarker };

    struct Target {
        ElementRef element;
        bool locked = false;
    };

    struct Style {
        SrgbColor normal;
        SrgbColor locked;
        double opacity = 0.9;
    };
    // The system blue and red at 0.9.
    static Style defaultStyle();

    struct Services {
        WindowAccess& access;
        WindowList& windowList;
        Panels& panels;
        MainLoop& loop;
    };

    // What the owner says, asked afresh at every use. An unset source means no targets; unset
    // styles mean the defaults.
    struct Source {
        std::function<std::vector<Target>()> targets;
        std::function<Style()> style;
        std::function<IndicatorStyle()> indicatorStyle;
    };

    DesignationBorder(Services services, Source source);
    DesignationBorder(const DesignationBorder&) = delete;
    DesignationBorder& operator=(const DesignationBorder&) = delete;
    ~DesignationBorder();

    bool isEnabled() const { return enabled_; }
    // Turning it on starts the refresh and the follow tick; turning it off ends both and takes
    // every outline away. Setting the current value again does nothing.
    void setEnabled(bool enabled);

    // Reconciles the outlines with the targets and the window server's on-screen windows. Does
    // nothing while disabled: outlines exist only while the feature is on.
    void refresh();
    // Re-colours every outline in place after a change of colours or opacity, then refreshes; a
    // changed indicator style is rebuilt by the refresh.
    void restyle();
    // Keeps every outline on its window's frame and directly above it in the stack.
    void followTick();

    static PanelSpec panelSpec();

    // Read-only views for tests and the console.
    std::size_t frameCount() const { return frames_.size(); }
    bool hasSlowTimer() const { return slowTimer_.isArmed(); }
    // The follow tick's current interval; none while it does not run.
    std::optional<double> followInterval() const;

  private:
    // One outlined window.
    struct Frame {
        ElementRef element;
        // Looked up once, when the frame is made: a frame without one is never shown.
        std::optional<WindowNumber> number;
        bool locked = false;
        std::unique_ptr<Panel> panel;
        IndicatorStyle builtStyle = IndicatorStyle::fullBorder;
        // The last refresh found the window on screen.
        bool visible = true;
        // What the panel shows, kept to re-colour it and to lay brackets out for a new size.
        BorderContent content;
    };

    void restartFollow();
    void armRefresh(double delay);
    void stop();
    // The window's frame in accessibility space; none for a window that is not to be outlined
    // now (unreadable, minimised, or a side of 1 point or less).
    std::optional<Rect> windowFrame(ElementRef element);
    // The same frame in screen space, which the outline panel takes.
    std::optional<Rect> coveringFrame(ElementRef element, double primaryHeight);
    double primaryHeight();
    Color colorFor(bool locked, const Style& style) const;
    Style currentStyle() const;
    IndicatorStyle currentIndicatorStyle() const;
    void makeFrame(const Target& target, IndicatorStyle indicator, const Style& style,
                   double primaryHeight);
    void markVisibility();
    void apply(Frame& frame, const Color& color);

    Services services_;
    Source source_;
    bool enabled_ = false;
    std::vector<Frame> frames_;
    Timer slowTimer_;
    Timer followTimer_;
    std::optional<double> followInterval_;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
