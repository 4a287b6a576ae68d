#pragma once

#include <functional>
#include <optional>

#include "app/notices/HUD.h"
#include "overlays/RegionCoverController.h"
#include "platform/Accessibility.h"
#include "platform/Alerts.h"
#include "platform/Application.h"
#include "platform/Localizer.h"
#include "platform/Screens.h"
#include "platform/Sound.h"
#include "settings/SettingsStore.h"
#include "settings/Uuid.h"

namespace nimbrel {

// What the menus and shortcuts do with region covers and saved covers: drawing, clearing, saving
// the covers on screen under a name, and covering saved sets again, each confirmed by a notice.
class RegionCoverActions {
  public:
    struct Services {
        RegionCoverController& covers;
        SettingsStore& store;
        HUD& hud;
        Alerts& alerts;
        Application& application;
        Accessibility& accessibility;
        Sound& sound;
        const Localizer& strings;
        // The screen the save alert goes to.
        std::function<std::optional<Screen>()> noticeScreen;
    };

    explicit RegionCoverActions(const Services& services);
    RegionCoverActions(const RegionCoverActions&) = delete;
    RegionCoverActions& operator=(const RegionCoverActions&) = delete;

    void startSelection() { services_.covers.beginSelection(); }
    // False (nothing to clear) when no cover is on screen.
    bool clear();
    std::size_t coverCount() const { return services_.covers.covers().size(); }
    // Asks for a name and saves the covers on screen under it.
    void save();
    // The saved set with that id; nothing at all when it was deleted meanwhile.
    void applyOne(const Uuid& id);
    void applyAll();

  private:
    void apply(const std::vector<SavedCover::Region>& regions);

    Services services_;
};

}  // namespace nimbrel
