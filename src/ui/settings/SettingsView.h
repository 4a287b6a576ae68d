#pragma once

#include <functional>
#include <set>
#include <vector>

#include "platform/LifetimeGuard.h"
#include "platform/SettingsModel.h"
#include "platform/Subscription.h"
#include "settings/Uuid.h"
#include "ui/settings/SettingsViewServices.h"

namespace nimbrel {

// The settings window's content over the one settings store: four tabs whose every control reads
// a store property and writes through the store's setter or operation, so that each change is
// saved at once and announced. The model is built afresh each time the window asks for it.
class SettingsView {
  public:
    explicit SettingsView(SettingsViewServices services);
    SettingsView(const SettingsView&) = delete;
    SettingsView& operator=(const SettingsView&) = delete;
    ~SettingsView();

    // The window is about to show: looks again for bindings whose application is gone.
    void appear();
    SettingsModel build() const;
    // `changed` runs after every change of the store, for as long as the view lives.
    void observe(std::function<void()> changed);

  private:
    SettingsViewServices services_;
    std::set<Uuid> notInstalled_;
    std::vector<Subscription> subscriptions_;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
