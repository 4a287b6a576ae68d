/*
 * Tests Updater over a fake UpdateFramework that counts calls. The framework is started, and
 * checks and the automatic setting are forwarded, only when the info holds both a feed URL and a
 * non-empty public key. A relaunch announced through the callback given to start, after the
 * Updater is destroyed, never reaches its onWillRelaunch.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/update/Updater.h"

namespace nimbrel {
namespace {

// Answers info lookups from the map, counts starts and checks, always reports a successful start,
// and keeps the relaunch callback so a test can fire it later.
class FakeFramework final : public UpdateFramework {
  public:
    std::optional<std::string> infoValue(const std::string& key) override {
        auto it = info.find(key);
        return it == info.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool start(std::function<void()> willRelaunch) override {
        ++starts;
        relaunch = std::move(willRelaunch);
        return true;
    }
    void checkForUpdates() override { ++checks; }
    bool automaticallyChecksForUpdates() override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool value) override { automatic = value; }

    std::map<std::string, std::string> info;
    int starts = 0;
    int checks = 0;
    bool automatic = true;
    std::function<void()> relaunch;
};

struct InfoCase {
    const char* name;
    std::map<std::string, std::string> info;
    bool configured;
};

class UpdaterInfo : public testing::TestWithParam<InfoCase> {};

// Whatever the info, the Updater reports automatic checks as off after the setter. Only a
// configured one passes the value on, so an unconfigured framework keeps its default of true.
TEST_P(UpdaterInfo, UpdatesNeedBothAFeedAndAKey) {
    FakeFramework framework;
    framework.info = GetParam().info;
    Updater updater(framework);
    bool configured = GetParam().configured;
    EXPECT_EQ(updater.canCheckForUpdates(), configured);
    EXPECT_EQ(framework.starts, configured ? 1 : 0);
    updater.checkForUpdates();
    EXPECT_EQ(framework.checks, configured ? 1 : 0);
    updater.setAutomaticallyChecksForUpdates(false);
    EXPECT_EQ(framework.automatic, !configured);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
}

// "emptyKey" shows that a key present with an empty value counts as missing. The last argument
// names each case after InfoCase::name.
INSTANTIATE_TEST_SUITE_P(
    Info, UpdaterInfo,
    testing::Values(InfoCase{"both", {{"SUFeedURL", "https://x"}, {"SUPublicEDKey", "k"}}, true},
                    InfoCase{"feedOnly", {{"SUFeedURL", "https://x"}}, false},
                    InfoCase{"keyOnly", {{"SUPublicEDKey", "k"}}, false},
                    InfoCase{
                        "emptyKey", {{"SUFeedURL", "https://x"}, {"SUPublicEDKey", ""}}, false},
                    InfoCase{"none", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Updater, ARelaunchAnnouncedAfterTheUpdaterIsGoneReachesNobody) {
    FakeFramework framework;
    framework.info = {{"SUFeedURL", "https://x"}, {"SUPublicEDKey", "k"}};
    int relaunches = 0;
    {
        Updater updater(framework);
        updater.onWillRelaunch = [&] { ++relaunches; };
        // Fires the callback that the Updater gave the framework in start.
        framework.relaunch();
        EXPECT_EQ(relaunches, 1);
    }
    // The framework still holds that callback after the Updater is destroyed; firing it must not
    // reach the lambda, whose counter stays at 1.
    framework.relaunch();
    EXPECT_EQ(relaunches, 1);
}

}  // namespace
}  // namespace nimbrel
