/*
 * Links the program's settings window to the desktop's control surface. Each window object owns
 * its state and, when constructed, points SimSettingsWindows at it, so visibleModel and close act
 * on the most recently made window. makeWindow starts every window hidden, with a fixed-size frame
 * centred on the main screen. visibleModel calls the builder again on each look.
 */
#include "platform/sim/SimSettingsWindows.h"

namespace nimbrel::sim {

// Holds its state where the desktop can read it, and leaves the desktop when the program drops it.
class SimSettingsWindow final : public SettingsWindow {
  public:
    SimSettingsWindow(SimSettingsWindows& owner, SimSettingsWindowState state)
        : owner_(owner), state_(std::move(state)) {
        owner_.window_ = &state_;
    }
    ~SimSettingsWindow() override {
        // A window destroyed after a newer one was made leaves the newer window's pointer in
        // place.
        if (owner_.window_ == &state_) {
            owner_.window_ = nullptr;
        }
    }
    SimSettingsWindow(const SimSettingsWindow&) = delete;
    SimSettingsWindow& operator=(const SimSettingsWindow&) = delete;

    void reload() override { ++state_.reloads; }
    Rect frame() override { return state_.frame; }
    // Moves the frame and keeps its size.
    void setFrameOrigin(Point origin) override { state_.frame = Rect(origin, state_.frame.size()); }
    void makeKeyAndOrderFront() override { state_.visible = true; }
    bool isVisible() override { return state_.visible; }

  private:
    SimSettingsWindows& owner_;
    SimSettingsWindowState state_;
};

std::unique_ptr<SettingsWindow> SimSettingsWindows::makeWindow(const std::string& title,
                                                               SettingsModelBuilder build,
                                                               std::function<void()> onClose) {
    SimSettingsWindowState state;
    state.title = title;
    state.build = std::move(build);
    state.onClose = std::move(onClose);
    // For a 1440x900 main screen at the origin, the 680x560 frame starts at (380, 170).
    Rect screen = screens_.mainScreen() ? screens_.mainScreen()->frame : Rect{};
    state.frame =
        Rect({screen.midX() - kWindowSize.width * 0.5, screen.midY() - kWindowSize.height * 0.5},
             kWindowSize);
    return std::make_unique<SimSettingsWindow>(*this, std::move(state));
}

std::optional<SettingsModel> SimSettingsWindows::visibleModel() const {
    if (window_ == nullptr || !window_->visible || !window_->build) {
        return std::nullopt;
    }
    // Copied first: building may run program code that replaces the builder.
    SettingsModelBuilder build = window_->build;
    return build();
}

bool SimSettingsWindows::close() {
    if (window_ == nullptr || !window_->visible) {
        return false;
    }
    // Hidden before onClose runs, and the callback is copied so the call does not run from the
    // state it could change.
    window_->visible = false;
    if (auto onClose = window_->onClose) {
        onClose();
    }
    return true;
}

}  // namespace nimbrel::sim
