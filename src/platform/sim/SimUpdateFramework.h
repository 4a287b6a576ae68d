#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/UpdateFramework.h"
#include "platform/sim/SimEventLog.h"

namespace nimbrel::sim {

// The update framework of the simulated desktop. The program's information dictionary carries a
// feed address and a public key only when the script starts it with updates; a check prints
// `* updates check`, and a relaunch is announced by the script.
class SimUpdateFramework final : public UpdateFramework {
  public:
    explicit SimUpdateFramework(SimEventLog& events) : events_(events) {}

    std::optional<std::string> infoValue(const std::string& key) override {
        if (!configured_) {
            return std::nullopt;
        }
        if (key == "SUFeedURL") {
            return "https://updates.invalid/nimbrel/appcast.xml";
        }
        if (key == "SUPublicEDKey") {
            return "c2ltdWxhdGVkIHB1YmxpYyBrZXk=";
        }
        return std::nullopt;
    }
    bool start(std::function<void()> willRelaunch) override {
        willRelaunch_ = std::move(willRelaunch);
        return true;
    }
    void checkForUpdates() override { events_.emit("updates check"); }
    bool automaticallyChecksForUpdates() override { return automatic_; }
    void setAutomaticallyChecksForUpdates(bool checks) override { automatic_ = checks; }

    // ---- Control surface ----
    // Set for each process before it starts: whether its information dictionary has the keys.
    void setConfigured(bool configured) {
        configured_ = configured;
        willRelaunch_ = nullptr;
    }
    // The framework is about to relaunch the program; false when no updater was started.
    bool announceRelaunch() {
        if (!willRelaunch_) {
            return false;
        }
        willRelaunch_();
        return true;
    }

  private:
    SimEventLog& events_;
    bool configured_ = false;
    bool automatic_ = true;
    std::function<void()> willRelaunch_;
};

}  // namespace nimbrel::sim
