#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/LifetimeGuard.h"
#include "platform/SettingsWindow.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/qt/QtMainLoop.h"
#include "platform/x11/qt/QtSettingsControl.h"

class QTabWidget;
class QWidget;

namespace nimbrel::x11 {

class QtSettingsPage;

// The settings window drawn with Qt Widgets: a titled, closable window with a tab per tab of the
// model. Every act of the user reaches the program on the main loop, and the window then shows
// the model as it stands.
class QtSettingsWindow final : public SettingsWindow {
  public:
    static constexpr Size kSize{720, 600};

    QtSettingsWindow(QtMainLoop& loop, X11Screens& screens, const std::string& title,
                     SettingsModelBuilder build, std::function<void()> onClose,
                     std::function<void()> quit);
    ~QtSettingsWindow() override;
    QtSettingsWindow(const QtSettingsWindow&) = delete;
    QtSettingsWindow& operator=(const QtSettingsWindow&) = delete;

    void reload() override;
    Rect frame() override;
    void setFrameOrigin(Point origin) override;
    void makeKeyAndOrderFront() override;
    bool isVisible() override;

    // The toolkit's window, for the tests that drive it.
    QWidget& widget() const;

  private:
    class Frame;

    // The control with that id on any tab; null when there is none.
    QtSettingsControl* control(const std::string& id) const;
    // The id of the control holding the keyboard focus in this window; empty when none does.
    std::string focusedControl() const;

    QtMainLoop& loop_;
    X11Screens& screens_;
    SettingsModelBuilder build_;
    QtSettingsActions actions_;
    std::unique_ptr<Frame> window_;
    QTabWidget* tabs_ = nullptr;
    std::vector<std::string> tabIds_;
    std::vector<std::unique_ptr<QtSettingsPage>> pages_;
    bool built_ = false;
    LifetimeGuard guard_;
};

}  // namespace nimbrel::x11
