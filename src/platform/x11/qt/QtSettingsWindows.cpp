/*
 * Creates the Qt settings window with the factory's main loop and screens. It hands each window a
 * quit callback that asks the application to quit.
 */
#include "platform/x11/qt/QtSettingsWindows.h"

#include "platform/x11/qt/QtSettingsWindow.h"

namespace nimbrel::x11 {

std::unique_ptr<SettingsWindow> QtSettingsWindows::makeWindow(const std::string& title,
                                                              SettingsModelBuilder build,
                                                              std::function<void()> onClose) {
    // The lambda captures the application itself, not this factory, so it needs only the
    // application to outlive the window.
    QtApplication& application = application_;
    return std::make_unique<QtSettingsWindow>(loop_, screens_, title, std::move(build),
                                              std::move(onClose),
                                              [&application] { application.requestQuit(); });
}

}  // namespace nimbrel::x11
