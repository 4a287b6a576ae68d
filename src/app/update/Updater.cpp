#include "app/update/Updater.h"

namespace nimbrel {

Updater::Updater(UpdateFramework& framework) : framework_(framework) {
    auto present = [&](const char* key) {
        auto value = framework_.infoValue(key);
        return value && !value->empty();
    };
    if (!present(kFeedKey) || !present(kPublicKeyKey)) {
        return;
    }
    // The framework is the platform's and outlives the program: its callback must find out
    // whether the updater is still there. It reads the member when it runs, so the delegate can
    // set it after the start.
    started_ = framework_.start(guard_.wrap([this] {
        if (onWillRelaunch) {
            onWillRelaunch();
        }
    }));
}

void Updater::checkForUpdates() {
    if (started_) {
        framework_.checkForUpdates();
    }
}

bool Updater::automaticallyChecksForUpdates() {
    return started_ && framework_.automaticallyChecksForUpdates();
}

void Updater::setAutomaticallyChecksForUpdates(bool checks) {
    if (started_) {
        framework_.setAutomaticallyChecksForUpdates(checks);
    }
}

}  // namespace nimbrel
