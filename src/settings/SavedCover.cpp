/*
 * Reads and writes saved covers, their regions and anchor windows as JSON, matches a saved window
 * against windows open now, and writes a one-line summary. A cover is rejected as a whole if its
 * id, name or any region fails to read. A region needs a rectangle and may carry a window; a
 * window needs an app name and title, while its bundle id and number are optional and are written
 * only when present.
 */
#include "settings/SavedCover.h"

#include <algorithm>
#include <cmath>

#include "settings/JsonValue.h"

namespace nimbrel {
namespace {

// A rectangle is [[x, y], [width, height]].
bool readRect(const Json& json, Rect& out) {
    // Any other shape, such as a flat [x, y, width, height], is rejected before any number is
    // read.
    if (!json.is_array() || json.size() != 2 || !json[0].is_array() || json[0].size() != 2 ||
        !json[1].is_array() || json[1].size() != 2) {
        return false;
    }
    Rect r;
    if (!json::read(json[0][0], r.x) || !json::read(json[0][1], r.y) ||
        !json::read(json[1][0], r.width) || !json::read(json[1][1], r.height)) {
        return false;
    }
    // `out` is written only once all four numbers have read, so a failure leaves it unchanged.
    out = r;
    return true;
}

Json writeRect(const Rect& r) {
    return Json::array({Json::array({r.x, r.y}), Json::array({r.width, r.height})});
}

}  // namespace

std::optional<SavedCover::Window> SavedCover::Window::fromJson(const Json& json) {
    Window w;
    if (!json.is_object() || !json::readKey(json, "bundleID", w.bundleID, false) ||
        !json::readKey(json, "appName", w.appName, true) ||
        !json::readKey(json, "title", w.title, true) ||
        !json::readKey(json, "number", w.number, false)) {
        return std::nullopt;
    }
    return w;
}

Json SavedCover::Window::toJson() const {
    Json out = Json::object();
    if (bundleID) {
        out["bundleID"] = *bundleID;
    }
    out["appName"] = appName;
    out["title"] = title;
    if (number) {
        out["number"] = *number;
    }
    return out;
}

// A width of 0 fails, and so does an x of -150000; a rectangle 800 by 600 at (-1920, 0) passes.
bool SavedCover::Region::hasCoverExtent() const {
    auto within = [](double v) { return std::abs(v) <= kMaximumExtent; };
    return rect.width > 0 && rect.height > 0 && within(rect.x) && within(rect.y) &&
           within(rect.width) && within(rect.height);
}

std::optional<SavedCover::Region> SavedCover::Region::fromJson(const Json& json) {
    Region region;
    if (!json.is_object() || !json::readKey(json, "window", region.window, false)) {
        return std::nullopt;
    }
    auto rect = json.find("rect");
    // Unlike the window, the rectangle must be present.
    if (rect == json.end() || !readRect(*rect, region.rect)) {
        return std::nullopt;
    }
    return region;
}

Json SavedCover::Region::toJson() const {
    Json out = Json::object();
    if (window) {
        out["window"] = window->toJson();
    }
    out["rect"] = writeRect(rect);
    return out;
}

std::optional<SavedCover> SavedCover::fromJson(const Json& json) {
    SavedCover cover;
    std::string id;
    if (!json.is_object() || !json::readKey(json, "id", id, true) ||
        !json::readKey(json, "name", cover.name, true) ||
        !json::readKey(json, "regions", cover.regions, true)) {
        return std::nullopt;
    }
    // An id that reads as a string but does not parse as a UUID rejects the whole cover.
    auto uuid = Uuid::parse(id);
    if (!uuid) {
        return std::nullopt;
    }
    cover.id = *uuid;
    return cover;
}

Json SavedCover::toJson() const {
    Json out = Json::object();
    out["id"] = id.string();
    out["name"] = name;
    out["regions"] = json::write(regions);
    return out;
}

// Take candidates [{7, "A"}, {9, "B"}]. A saved number 9 gives index 1. A saved number 4 with
// title "A" falls through to the title and gives 0. A saved number 4 with title "C" gives none,
// because two candidates remain.
std::optional<std::size_t> SavedCover::Window::bestMatch(
    const std::vector<Candidate>& candidates) const {
    auto first = [&](auto matches) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (matches(candidates[i])) {
                return i;
            }
        }
        return std::nullopt;
    };
    if (number) {
        // A candidate with no number never equals a saved number.
        if (auto found = first([&](const Candidate& c) { return c.number == number; })) {
            return found;
        }
    }
    if (auto found = first([&](const Candidate& c) { return c.title == title; })) {
        return found;
    }
    // A lone candidate is taken even when neither its number nor its title matches.
    if (candidates.size() == 1) {
        return 0;
    }
    return std::nullopt;
}

// Regions Mail, free and Mail give the count 3 and the names "Mail, " followed by the screen's
// name, each name kept once at its first place.
std::string SavedCover::summary(const Localizer& strings) const {
    std::vector<std::string> names;
    for (const auto& region : regions) {
        std::string name =
            region.window ? region.window->appName : strings.text("region.screenName"_key);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    std::string joined;
    for (const auto& name : names) {
        // The separator goes only between names, so one name has none.
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return strings.text("region.saved.summary"_key,
                        {static_cast<long long>(regions.size()), joined});
}

}  // namespace nimbrel
