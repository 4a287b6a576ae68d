#pragma once

#include "platform/SettingsWindow.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/qt/QtApplication.h"
#include "platform/x11/qt/QtMainLoop.h"

namespace nimbrel::x11 {

// Makes the settings window drawn with Qt Widgets. Its quit button asks the application to quit,
// as the other requests to quit do.
class QtSettingsWindows final : public SettingsWindows {
  public:
    QtSettingsWindows(QtMainLoop& loop, X11Screens& screens, QtApplication& application)
        : loop_(loop), screens_(screens), application_(application) {}

    std::unique_ptr<SettingsWindow> makeWindow(const std::string& title, SettingsModelBuilder build,
                                               std::function<void()> onClose) override;

  private:
    QtMainLoop& loop_;
    X11Screens& screens_;
    QtApplication& application_;
};

}  // namespace nimbrel::x11
