#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

// The settings the real program finds at its start, written as the program keeps them.
namespace nimbrel::test {

// A designation of the test client's window titled `title` (the client's windows are of the
// class "Editor"), numbered so that several can stand side by side.
inline nlohmann::json designationOf(const std::string& title, bool locked = false, int number = 7) {
    char id[37];
    std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012d", number);
    return {{"id", id},         {"bundleID", "Editor"}, {"appName", "Editor"},    {"title", title},
            {"locked", locked}, {"wholeApp", false},    {"keepWhenMissing", true}};
}

// The user-defaults file that holds `settings` as the program's settings document.
inline std::string defaultsHolding(const nlohmann::json& settings) {
    return nlohmann::json({{"settings.v1", {{"text", settings.dump()}}}}).dump();
}

}  // namespace nimbrel::test
