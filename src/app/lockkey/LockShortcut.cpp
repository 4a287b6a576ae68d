#include "app/lockkey/LockShortcut.h"

#include <mutex>
#include <utility>

namespace nimbrel {

// The state and its lock, on the heap, so that work that outlives the shortcut still has both.
// Each operation holds the lock for that one access only; nothing is called out while it is held.
class LockShortcut::SharedState {
  public:
    bool isOn() const {
        std::lock_guard lock(mutex_);
        return state_.on;
    }
    void setOn(bool on) {
        std::lock_guard lock(mutex_);
        state_.on = on;
    }
    void setLockPending() {
        std::lock_guard lock(mutex_);
        state_.lockPending = true;
    }
    // One locked step, so that of the two paths that may send the key only the first does.
    bool takeLockPending() {
        std::lock_guard lock(mutex_);
        return std::exchange(state_.lockPending, false);
    }

  private:
    mutable std::mutex mutex_;
    State state_;
};

namespace {

void sendLockKey(KeyboardTapService& taps) {
    // An event that cannot be made is skipped: there is nothing better to send in its place.
    for (bool down : {true, false}) {
        taps.postKey(PostedKey{LockShortcut::kKeyCode, LockShortcut::kLockModifiers, down,
                               LockShortcut::kOwnEventMarker});
    }
}

}  // namespace

LockShortcut::LockShortcut(const Services& services, std::function<void()> beforeLock)
    : services_(services),
      beforeLock_(std::move(beforeLock)),
      state_(std::make_shared<SharedState>()) {}

LockShortcut::~LockShortcut() = default;

bool LockShortcut::isOn() const {
    return state_->isOn();
}

void LockShortcut::setOn(bool on) {
    if (on && !tap_) {
        createTap();
    }
    bool active = on && tap_;
    state_->setOn(active);
    if (tap_) {
        tap_->setEnabled(active);
    }
}

void LockShortcut::createTap() {
    tap_ = services_.taps.createTap("Nimbrel lock shortcut",
                                    [this](const TapEvent& event) { return handle(event); });
    if (tap_) {
        services_.log.log("lockKey: watching");
    } else if (!refusalLogged_) {
        services_.log.log("lockKey: could not watch keys");
    }
    refusalLogged_ = !tap_;
}

TapVerdict LockShortcut::handle(const TapEvent& event) {
    switch (event.kind) {
        case TapEventKind::disabledByTimeout:
        case TapEventKind::disabledByUserInput:
            // `on` is stored only after the tap exists, so a tap seen on is there to enable.
            if (state_->isOn()) {
                tap_->setEnabled(true);
            }
            return TapVerdict::pass;
        case TapEventKind::keyDown:
        case TapEventKind::keyUp:
            break;
    }
    if (!state_->isOn() || event.userData == kOwnEventMarker) {
        return TapVerdict::pass;
    }
    if (event.keyCode != kKeyCode || (event.flags & kModifierMask) != kLockModifiers) {
        return TapVerdict::pass;
    }
    // The release and the keyboard's repeats of a swallowed press are swallowed too, so that no
    // half of the combination reaches anyone; only the first press starts a lock.
    if (event.kind == TapEventKind::keyDown && !event.isRepeat) {
        startLock();
    }
    return TapVerdict::swallow;
}

void LockShortcut::startLock() {
    state_->setLockPending();
    services_.loop.post(guard_.wrap([this] { finishBeforeLock(); }));
    services_.background.runAfter(kTimeLimitSeconds,
                                  [state = state_, &taps = services_.taps, &log = services_.log] {
                                      if (state->takeLockPending()) {
                                          log.log("lockKey: hiding took too long, locking anyway");
                                          sendLockKey(taps);
                                      }
                                  });
}

void LockShortcut::finishBeforeLock() {
    if (beforeLock_) {
        beforeLock_();
    }
    if (state_->takeLockPending()) {
        sendLockKey(services_.taps);
    }
}

}  // namespace nimbrel
