#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Screens.h"
#include "platform/SettingsWindow.h"

namespace nimbrel::sim {

// What the desktop knows of the program's settings window.
struct SimSettingsWindowState {
    std::string title;
    SettingsModelBuilder build;
    std::function<void()> onClose;
    // Screen space, as the program sees it.
    Rect frame;
    bool visible = false;
    // How often the program said that the model changed.
    int reloads = 0;
};

// The simulated settings window draws nothing: it keeps the program's model builder so that a
// script can look at the window and use its controls as the user would. Every look builds the
// model afresh, as a real window does after each change.
class SimSettingsWindows final : public SettingsWindows {
  public:
    static constexpr Size kWindowSize{680, 560};

    explicit SimSettingsWindows(Screens& screens) : screens_(screens) {}
    SimSettingsWindows(const SimSettingsWindows&) = delete;
    SimSettingsWindows& operator=(const SimSettingsWindows&) = delete;

    std::unique_ptr<SettingsWindow> makeWindow(const std::string& title, SettingsModelBuilder build,
                                               std::function<void()> onClose) override;

    // ---- Control surface ----
    // The program's window; null when it made none (or the process that made it ended).
    const SimSettingsWindowState* window() const { return window_; }
    // The model as the window would draw it now; none while no window is on screen.
    std::optional<SettingsModel> visibleModel() const;
    // The user closes the window with its close button; false when none is on screen.
    bool close();

  private:
    friend class SimSettingsWindow;
    Screens& screens_;
    SimSettingsWindowState* window_ = nullptr;
};

}  // namespace nimbrel::sim
