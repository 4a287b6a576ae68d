/*
 * Decides whether a bundle identifier belongs to a browser by prefix, and reduces a window title
 * to the lowercased letters that stand for its tab.
 */
#include "overlays/RegionAnchor.h"

#include <array>

#include "platform/UnicodeText.h"

namespace nimbrel {

bool isBrowser(const std::optional<std::string>& bundleID) {
    static constexpr std::array<std::string_view, 11> kPrefixes = {
        "com.google.Chrome",   "com.apple.Safari",      "com.microsoft.edgemac",
        "org.mozilla.firefox", "org.mozilla.nightly",   "company.thebrowser.",
        "com.brave.Browser",   "com.naver.Whale",       "com.operasoftware.Opera",
        "com.vivaldi.Vivaldi", "org.chromium.Chromium",
    };
    if (!bundleID) {
        return false;
    }
    // A prefix match, so an identifier that only extends an entry, such as one with an added
    // suffix, counts as the same browser.
    for (std::string_view prefix : kPrefixes) {
        if (std::string_view(*bundleID).starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> tabKey(std::string_view title) {
    std::string letters = lowercaseLetters(title);
    // A title of only digits, symbols or spaces gives none, so it says nothing about the tab.
    if (letters.empty()) {
        return std::nullopt;
    }
    return letters;
}

}  // namespace nimbrel
