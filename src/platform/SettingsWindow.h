#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "platform/SettingsModel.h"

namespace nimbrel {

// The program's settings window: an ordinary titled, closable window that shows a settings model.
// Closing it only hides it; the program keeps the object and shows it again.
class SettingsWindow {
  public:
    SettingsWindow() = default;
    SettingsWindow(const SettingsWindow&) = delete;
    SettingsWindow& operator=(const SettingsWindow&) = delete;
    virtual ~SettingsWindow() = default;

    // The model changed: the window builds it again and redraws, keeping its place (the tab shown,
    // the control with the keyboard focus) by the controls' ids.
    virtual void reload() = 0;
    // In screen space (bottom-left origin of the primary screen).
    virtual Rect frame() = 0;
    virtual void setFrameOrigin(Point origin) = 0;
    // Shows it in front of every window and gives it the keyboard.
    virtual void makeKeyAndOrderFront() = 0;
    virtual bool isVisible() = 0;
};

// Makes the settings window.
class SettingsWindows {
  public:
    virtual ~SettingsWindows() = default;

    // A window with this title, centred on the main screen, not shown yet. `build` is asked for
    // the model each time the window draws afresh; `onClose` runs when the user closes it.
    virtual std::unique_ptr<SettingsWindow> makeWindow(const std::string& title,
                                                       SettingsModelBuilder build,
                                                       std::function<void()> onClose) = 0;
};

}  // namespace nimbrel
