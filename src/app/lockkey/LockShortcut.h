#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/BackgroundQueue.h"
#include "platform/KeyboardTap.h"
#include "platform/LifetimeGuard.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"

namespace nimbrel {

// The system's lock-screen shortcut, Control-Command-Q, locks at once; the bound windows should be
// out of sight before the lock screen shows. While on, the shortcut watches every key through a
// keyboard tap, swallows the combination, runs `beforeLock` on the main loop and then sends the
// combination again, marked as its own, so that the system locks. A `beforeLock` that takes too
// long does not hold the lock back: after the time limit the key goes out anyway.
//
// Three threads meet here: the tap's (every key event), the main loop's (`beforeLock`, switching)
// and the background queue's (the time limit). They share only `State`, each access under its
// lock, and whichever of the two lock paths takes the pending lock first sends the key.
class LockShortcut {
  public:
    static constexpr std::uint32_t kKeyCode = 12;                   // Q
    static constexpr EventModifierFlags kLockModifiers = 0x140000;  // Control and Command
    // Shift, Control, Option and Command: Caps Lock and the like do not change the combination.
    static constexpr EventModifierFlags kModifierMask = 0x1E0000;
    static constexpr std::int64_t kOwnEventMarker = 0x54554D59;
    static constexpr double kTimeLimitSeconds = 1.5;

    struct Services {
        KeyboardTapService& taps;
        BackgroundQueue& background;
        MainLoop& loop;
        Log& log;
    };

    struct State {
        bool on = false;
        // A swallowed lock waits for `beforeLock` to end or the time limit to pass.
        bool lockPending = false;
    };

    LockShortcut(const Services& services, std::function<void()> beforeLock);
    LockShortcut(const LockShortcut&) = delete;
    LockShortcut& operator=(const LockShortcut&) = delete;
    ~LockShortcut();

    bool isOn() const;
    // Switching on the first time creates the tap; a refusal leaves it off, so the next switch
    // tries again. Only the first of a row of refusals is logged: the triggers ask every tick, and
    // a platform that never grants a tap would otherwise fill the log. Switching off keeps the
    // tap, disabled.
    void setOn(bool on);

  private:
    class SharedState;

    void createTap();
    // On the tap's thread.
    TapVerdict handle(const TapEvent& event);
    void startLock();
    void finishBeforeLock();

    Services services_;
    std::function<void()> beforeLock_;
    bool refusalLogged_ = false;
    // Shared with the time limit, which may run after the shortcut is gone.
    std::shared_ptr<SharedState> state_;
    LifetimeGuard guard_;
    // Last, so that it goes first: its destruction waits for a running callback, which uses the
    // members above.
    std::unique_ptr<KeyboardTap> tap_;
};

}  // namespace nimbrel
