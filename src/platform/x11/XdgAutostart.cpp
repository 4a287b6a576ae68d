#include "platform/x11/XdgAutostart.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/x11/DesktopEntryKeys.h"
#include "platform/x11/PrivateFile.h"
#include "platform/x11/UserFolders.h"

namespace nimbrel::x11 {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> autostartFolder() {
    if (auto config = userConfigFolder()) {
        return *config / "autostart";
    }
    return std::nullopt;
}

// The kernel names a program file that was replaced while it ran (a package upgrade) with
// " (deleted)" after it; the new file under the old name is the one to start next time.
fs::path ownProgram() {
    std::error_code error;
    std::string path = fs::read_symlink("/proc/self/exe", error).string();
    constexpr std::string_view deleted = " (deleted)";
    if (path.size() > deleted.size() && path.ends_with(deleted)) {
        std::string replaced = path.substr(0, path.size() - deleted.size());
        if (fs::exists(replaced, error)) {
            path = replaced;
        }
    }
    return path;
}

// A value of the string type: its own escapes come off first when the entry is read.
std::string escapedValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// Turned off in the desktop's own settings: the general key, or GNOME's own.
bool turnedOff(const std::map<std::string, std::string>& keys) {
    auto is = [&keys](const char* key, const char* value) {
        auto found = keys.find(key);
        return found != keys.end() && found->second == value;
    };
    return is("Hidden", "true") || is("X-GNOME-Autostart-enabled", "false");
}

}  // namespace

XdgAutostart::XdgAutostart() : XdgAutostart(autostartFolder(), ownProgram()) {}

XdgAutostart::XdgAutostart(std::optional<fs::path> folder, fs::path program)
    : program_(std::move(program)) {
    if (folder) {
        entry_ = *folder / "nimbrel.desktop";
    }
}

std::optional<std::string> XdgAutostart::execValue(const fs::path& program) {
    const std::string path = program.string();
    // Characters that make the launcher split or interpret an unquoted argument; inside quotes,
    // four of them still need a backslash.
    constexpr std::string_view reserved = " \t\"'\\><~|&;$*?#()`";
    constexpr std::string_view escapedInQuotes = "\"`$\\";
    const bool quoted = path.find_first_of(reserved) != std::string::npos;
    std::string argument = quoted ? "\"" : "";
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return std::nullopt;
        }
        if (quoted && escapedInQuotes.find(c) != std::string_view::npos) {
            argument += '\\';
        }
        argument += c;
        // A percent sign would start a field code.
        if (c == '%') {
            argument += '%';
        }
    }
    if (quoted) {
        argument += '"';
    }
    return escapedValue(argument);
}

LoginItemStatus XdgAutostart::status() {
    if (!entry_) {
        return LoginItemStatus::notRegistered;
    }
    std::ifstream in(*entry_);
    if (!in) {
        return LoginItemStatus::notRegistered;
    }
    return turnedOff(desktopEntryKeys(in)) ? LoginItemStatus::notRegistered
                                           : LoginItemStatus::enabled;
}

bool XdgAutostart::registerItem() {
    auto exec = execValue(program_);
    if (!entry_ || !exec || program_.empty() || !program_.is_absolute()) {
        return false;
    }
    // TryExec keeps a session from failing on the entry once the program is removed.
    std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Nimbrel\n"
        "Icon=nimbrel\n"
        "Exec=" +
        *exec + "\nTryExec=" + escapedValue(program_.string()) +
        "\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    return PrivateFile(*entry_).writeAtomically(entry);
}

bool XdgAutostart::unregisterItem() {
    if (!entry_) {
        return false;
    }
    std::error_code error;
    fs::remove(*entry_, error);
    return !error;
}

}  // namespace nimbrel::x11
