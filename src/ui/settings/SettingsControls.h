#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/LifetimeGuard.h"
#include "platform/SettingsModel.h"

// Makers of the controls every tab uses. Each action is made by the guard, so that a control
// still on screen after the view is gone does nothing.
namespace nimbrel::controls {

SettingsControl label(std::string id, std::string text);
SettingsControl caption(std::string id, std::string text);
SettingsControl toggle(const LifetimeGuard& guard, std::string id, std::string title, bool isOn,
                       std::function<void(bool)> onToggle);
SettingsControl button(const LifetimeGuard& guard, std::string id, std::string title,
                       std::function<void()> onPress);
SettingsChoice choice(const LifetimeGuard& guard, std::string id, std::string title, bool selected,
                      std::function<void()> action);
SettingsControl picker(std::string id, std::string title, std::vector<SettingsChoice> options);
// A button that opens a list, built each time it opens.
SettingsControl chooser(const LifetimeGuard& guard, std::string id, std::string title,
                        std::function<std::vector<SettingsChoice>()> choices);
SettingsControl slider(const LifetimeGuard& guard, std::string id, std::string title, double value,
                       double minimum, double maximum, double step,
                       std::function<void(double)> onSlide);
SettingsControl textField(const LifetimeGuard& guard, std::string id, std::string title,
                          std::string text, std::function<void(const std::string&)> onCommit);
SettingsRow row(std::string id, std::string title, std::string subtitle,
                std::vector<SettingsControl> controls);
// A bin that takes an entry out of its list.
SettingsControl removeButton(const LifetimeGuard& guard, std::string id,
                             std::function<void()> onPress);
// A row that is one picker, both with the same title.
SettingsRow pickerRow(std::string id, std::string title, std::string subtitle,
                      std::vector<SettingsChoice> options);
// A row that is one caption: what an empty list shows.
SettingsRow captionRow(std::string id, std::string text);

}  // namespace nimbrel::controls
