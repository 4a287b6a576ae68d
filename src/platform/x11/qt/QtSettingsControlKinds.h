#pragma once

#include <memory>

#include "platform/x11/qt/QtSettingsControl.h"

// The settings window's controls by family, each family in a source of its own.
namespace nimbrel::x11 {

// A line of text, or a caption: secondary text explaining its row.
std::unique_ptr<QtSettingsControl> makeTextControl(const SettingsControl& control,
                                                   const QtSettingsActions& actions);
// A push button, a shortcut's recording button, or a button opening a list.
std::unique_ptr<QtSettingsControl> makeButtonControl(const SettingsControl& control,
                                                     const QtSettingsActions& actions);
// A switch, a picker or a slider.
std::unique_ptr<QtSettingsControl> makeValueControl(const SettingsControl& control,
                                                    const QtSettingsActions& actions);
// A text field or a colour well: both commit a text.
std::unique_ptr<QtSettingsControl> makeEntryControl(const SettingsControl& control,
                                                    const QtSettingsActions& actions);

}  // namespace nimbrel::x11
