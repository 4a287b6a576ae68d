#pragma once

namespace nimbrel::console {

class Console;
class ProgramHost;

// settings window open|close|show|click|set|record, show settings-window and
// expect [no-]settings-control: the settings window, looked at and used as the user would.
void registerSettingsWindowCommands(Console& console, ProgramHost& host);

}  // namespace nimbrel::console
