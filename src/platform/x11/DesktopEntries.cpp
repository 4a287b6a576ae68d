/*
 * Collects desktop entries from each data folder's applications folder and matches windows to them
 * by instance and class. dataFolders puts the user's data folder first, then the folders of
 * XDG_DATA_DIRS or its default. The constructor's reload walks them in that order, so the first
 * file with a given id wins. find tries StartupWMClass before ids, and all its comparisons ignore
 * case.
 */
#include "platform/x11/DesktopEntries.h"

#include "platform/x11/DesktopEntryKeys.h"
#include "platform/x11/UserFolders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>

namespace nimbrel::x11 {
namespace {

namespace fs = std::filesystem;

// Each char goes to tolower as unsigned char, since a negative char value would be undefined
// there.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Empty parts are dropped: "a::b:" gives {"a", "b"}; the trailing separator moves start to size+1,
// which ends the loop.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start <= text.size()) {
        auto end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            parts.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// The keys of the [Desktop Entry] group the program needs; other groups and keys are skipped.
std::optional<DesktopEntry> readEntry(const fs::path& file, std::string id) {
    // No entry when the file cannot be opened, is marked Hidden=true, or has no Name.
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    auto keys = desktopEntryKeys(in);
    auto value = [&keys](const char* key) {
        auto found = keys.find(key);
        return found == keys.end() ? std::string() : found->second;
    };
    DesktopEntry entry{std::move(id), value("Name"), value("StartupWMClass")};
    if (value("Hidden") == "true" || entry.name.empty()) {
        return std::nullopt;
    }
    return entry;
}

}  // namespace

std::vector<fs::path> DesktopEntries::dataFolders() {
    std::vector<fs::path> folders;
    if (auto home = userDataFolder()) {
        folders.push_back(*home);
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An unset or empty variable falls back to the default list.
    std::string list = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
    for (const auto& dir : split(list, ':')) {
        folders.emplace_back(dir);
    }
    return folders;
}

DesktopEntries::DesktopEntries(std::vector<fs::path> folders) : folders_(std::move(folders)) {
    reload();
}

void DesktopEntries::reload() {
    entries_.clear();
    // An entry in a more important folder hides one of the same id further down.
    std::set<std::string> seen;
    for (const auto& folder : folders_) {
        fs::path applications = folder / "applications";
        // Passing an error_code makes a missing or unreadable folder end its walk quietly instead
        // of throwing.
        std::error_code error;
        for (fs::recursive_directory_iterator it(applications, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() != ".desktop") {
                continue;
            }
            // Entries in subfolders have ids joined by '-' ("kde4-kate").
            std::string id =
                fs::relative(it->path(), applications, error).replace_extension().string();
            std::replace(id.begin(), id.end(), '/', '-');
            // The id is marked as seen before the file is read, so a hidden or nameless entry in
            // an earlier folder still hides a same-id entry further down.
            if (!seen.insert(id).second) {
                continue;
            }
            if (auto entry = readEntry(it->path(), id)) {
                entries_.push_back(std::move(*entry));
            }
        }
    }
}

std::optional<DesktopEntry> DesktopEntries::find(const std::string& instance,
                                                 const std::string& className) const {
    // First pass: an entry whose StartupWMClass equals the class wins; entries without one are
    // skipped, so an empty class cannot match them here.
    std::string wanted = lower(className);
    for (const auto& entry : entries_) {
        if (!entry.startupWMClass.empty() && lower(entry.startupWMClass) == wanted) {
            return entry;
        }
    }
    // Second pass: the class, then the instance, against the whole id or its part after the last
    // dot; class "Calculator" matches id "org.gnome.Calculator".
    for (const std::string& name : {lower(className), lower(instance)}) {
        if (name.empty()) {
            continue;
        }
        for (const auto& entry : entries_) {
            std::string id = lower(entry.id);
            // Reverse-domain ids end in the application's own name: org.gnome.Calculator.
            auto dot = id.rfind('.');
            if (id == name || (dot != std::string::npos && id.substr(dot + 1) == name)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

}  // namespace nimbrel::x11
