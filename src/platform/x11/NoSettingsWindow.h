#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/SettingsWindow.h"

namespace nimbrel::x11 {

// Until the settings window is drawn with the toolkit, the program on X has one that never shows:
// opening the settings brings the program to the front and nothing more.
class NoSettingsWindow final : public SettingsWindow {
  public:
    void reload() override {}
    Rect frame() override { return {}; }
    void setFrameOrigin(Point) override {}
    void makeKeyAndOrderFront() override {}
    bool isVisible() override { return false; }
};

class NoSettingsWindows final : public SettingsWindows {
  public:
    std::unique_ptr<SettingsWindow> makeWindow(const std::string&, SettingsModelBuilder,
                                               std::function<void()>) override {
        return std::make_unique<NoSettingsWindow>();
    }
};

}  // namespace nimbrel::x11
