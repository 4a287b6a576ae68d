/*
 * Carries out the region cover commands on top of the cover controller and the settings store, and
 * reports each result as a HUD notice built by NoticeTexts. Saving asks for a name in a modal
 * alert and then stores the covers currently on screen. Applying merges the regions of one saved
 * set or of all of them, asks for the accessibility permission, and passes them to the controller.
 */
#include "app/RegionCoverActions.h"

#include <algorithm>

#include "app/notices/NoticeTexts.h"

namespace nimbrel {

RegionCoverActions::RegionCoverActions(const Services& services) : services_(services) {}

bool RegionCoverActions::clear() {
    if (services_.covers.covers().empty()) {
        return false;
    }
    services_.covers.clearAll();
    return true;
}

void RegionCoverActions::save() {
    const Localizer& strings = services_.strings;
    auto regions = services_.covers.currentRegions();
    if (regions.empty()) {
        // Every cover's application is gone: asking for a name would save nothing.
        services_.sound.beep();
        return;
    }
    // The alert's first button confirms and its second cancels. Its single text field is prefilled
    // with the store's default name for these regions.
    AlertRequest request;
    request.title = strings.text("region.save.title"_key);
    request.message = strings.text("region.save.message"_key);
    request.buttons = {strings.text("common.ok"_key), strings.text("common.cancel"_key)};
    request.fields = {AlertField{false, "", services_.store.defaultCoverName(regions)}};
    request.screen = services_.noticeScreen ? services_.noticeScreen() : std::nullopt;
    // The program is brought forward first so the modal alert appears in front of other
    // applications.
    services_.application.activateIgnoringOtherApps();
    AlertResponse response = services_.alerts.runModal(request);
    // Any answer other than the first button abandons the save.
    if (response.button != std::size_t(0)) {
        return;
    }
    // With no text returned the name is empty, and the store decides what to do with it.
    std::string name = response.texts.empty() ? std::string() : response.texts.front();
    auto saved = services_.store.addSavedCover(name, std::move(regions));
    // The store may refuse the set, and then no notice is shown.
    if (!saved) {
        return;
    }
    // The notice names the region cover shortcut only when one is set.
    std::optional<std::string> keys;
    if (const auto& combo = services_.store.regionCoverCombo().get()) {
        keys = services_.store.displayText(*combo);
    }
    auto notice = NoticeTexts(strings).regionSaved(saved->name, keys);
    services_.hud.show(notice.title, notice.detail);
}

void RegionCoverActions::applyOne(const Uuid& id) {
    const auto& sets = services_.store.savedCovers().get();
    auto it = std::find_if(sets.begin(), sets.end(),
                           [&](const SavedCover& cover) { return cover.id == id; });
    if (it == sets.end()) {
        return;
    }
    // A copy: covering may change what the store holds.
    auto regions = it->regions;
    apply(regions);
}

void RegionCoverActions::applyAll() {
    // With nothing saved there is only the notice: no permission is requested and nothing is
    // covered. Otherwise every set's regions go to the controller in a single call.
    const auto& sets = services_.store.savedCovers().get();
    if (sets.empty()) {
        auto notice = NoticeTexts(services_.strings).regionNone();
        services_.hud.show(notice.title, notice.detail);
        return;
    }
    std::vector<SavedCover::Region> regions;
    for (const auto& set : sets) {
        regions.insert(regions.end(), set.regions.begin(), set.regions.end());
    }
    apply(regions);
}

void RegionCoverActions::apply(const std::vector<SavedCover::Region>& regions) {
    // Without the accessibility permission nothing is covered and no notice appears.
    if (!services_.accessibility.requestTrust()) {
        return;
    }
    auto result = services_.covers.apply(regions);
    // Covering nothing beeps, but the notice with the applied and missing counts is still shown.
    if (result.applied == 0) {
        services_.sound.beep();
    }
    auto notice = NoticeTexts(services_.strings).regionApplied(result.applied, result.missing);
    services_.hud.show(notice.title, notice.detail);
}

}  // namespace nimbrel
