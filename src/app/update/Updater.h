#pragma once

#include <functional>

#include "platform/LifetimeGuard.h"
#include "platform/UpdateFramework.h"

namespace nimbrel {

// The program's face of the update framework. Updates are configured only when the program's
// information names both an update feed and the key its updates are signed with; otherwise every
// update feature is absent: no menu item, no check, and never a resume record.
class Updater {
  public:
    static constexpr const char* kFeedKey = "SUFeedURL";
    static constexpr const char* kPublicKeyKey = "SUPublicEDKey";

    explicit Updater(UpdateFramework& framework);
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    bool canCheckForUpdates() const { return started_; }
    void checkForUpdates();
    // False, and a change is ignored, when updates are not configured.
    bool automaticallyChecksForUpdates();
    void setAutomaticallyChecksForUpdates(bool checks);

    // The framework is about to quit the program to start the new version.
    std::function<void()> onWillRelaunch;

  private:
    UpdateFramework& framework_;
    bool started_ = false;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
