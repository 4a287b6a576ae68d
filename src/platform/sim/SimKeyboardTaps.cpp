#include "platform/sim/SimKeyboardTaps.h"

#include <utility>

#include "platform/sim/SimKeyboard.h"
#include "platform/sim/SimKeyboardTap.h"
#include "platform/sim/SimMainLoop.h"
#include "platform/sim/SimWorld.h"

namespace nimbrel::sim {

namespace {

TapEvent tapEvent(const SimKeyStroke& stroke) {
    TapEvent event;
    event.kind = stroke.down ? TapEventKind::keyDown : TapEventKind::keyUp;
    event.keyCode = stroke.keyCode;
    event.flags = stroke.eventFlags;
    event.isRepeat = stroke.isRepeat;
    event.userData = stroke.userData;
    return event;
}

}  // namespace

SimKeyboardTaps::SimKeyboardTaps(SimWorld& world, SimKeyboard& keyboard, SimMainLoop& loop)
    : world_(world), keyboard_(keyboard), loop_(loop) {}

std::unique_ptr<KeyboardTap> SimKeyboardTaps::createTap(const std::string& threadName,
                                                        Callback callback) {
    if (refused_ || !world_.isTrusted()) {
        return nullptr;
    }
    std::size_t serial = ++created_;
    // A tap that was replaced must not take its successor out of the keyboard when it goes.
    auto tap = std::make_unique<SimKeyboardTap>(threadName, std::move(callback), [this, serial] {
        if (currentSerial_ == serial) {
            forgetTap();
        }
    });
    SimKeyboardTap* raw = tap.get();
    current_ = raw;
    currentSerial_ = serial;
    keyboard_.setTap(
        [raw](const SimKeyStroke& stroke) {
            return raw->deliver(tapEvent(stroke)) == TapVerdict::swallow;
        },
        [raw] { return raw->isEnabled(); });
    return tap;
}

void SimKeyboardTaps::forgetTap() {
    if (current_ != nullptr) {
        keyboard_.setTap(nullptr);
    }
    current_ = nullptr;
    currentSerial_ = 0;
}

bool SimKeyboardTaps::postKey(const PostedKey& key) {
    SimKeyStroke stroke{key.keyCode, 0, key.flags, key.down};
    stroke.userData = key.userData;
    // The window server takes the key at once, whatever the poster's main thread is doing: it is
    // routed on the poster's thread, while every other thread of the desktop waits. A tap's own
    // callback cannot wait for itself, so what it posts is routed when the main loop turns next.
    if (current_ != nullptr && current_->isOwnThread()) {
        loop_.post([this, stroke] { keyboard_.postEvent(stroke); });
    } else {
        keyboard_.postEvent(stroke);
    }
    return true;
}

bool SimKeyboardTaps::disableByTimeout() {
    if (current_ == nullptr) {
        return false;
    }
    current_->setEnabled(false);
    TapEvent event;
    event.kind = TapEventKind::disabledByTimeout;
    current_->deliver(event);
    return true;
}

}  // namespace nimbrel::sim
