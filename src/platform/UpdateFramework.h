#pragma once

#include <functional>
#include <optional>
#include <string>

namespace nimbrel {

// The framework that installs new versions of the program and relaunches it, where the platform
// has one. It shows its own interface; the program only starts it, asks it to check and hears
// when it is about to relaunch the program.
class UpdateFramework {
  public:
    virtual ~UpdateFramework() = default;

    // A value of the program's information dictionary (the update feed's address, its public key);
    // none when the key is absent.
    virtual std::optional<std::string> infoValue(const std::string& key) = 0;
    // Starts the framework's standard updater at once. `willRelaunch` runs on the main loop when
    // the framework is about to quit the program to start the new version. False when it cannot.
    virtual bool start(std::function<void()> willRelaunch) = 0;
    virtual void checkForUpdates() = 0;
    virtual bool automaticallyChecksForUpdates() = 0;
    virtual void setAutomaticallyChecksForUpdates(bool checks) = 0;
};

}  // namespace nimbrel
