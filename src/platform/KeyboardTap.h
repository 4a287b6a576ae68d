#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/KeyEventMonitor.h"

namespace nimbrel {

// What reaches a keyboard tap: a key going down or up anywhere in the session, or word that the
// system took the tap out of the stream (its callback was too slow, or the user's input did).
enum class TapEventKind { keyDown, keyUp, disabledByTimeout, disabledByUserInput };

struct TapEvent {
    TapEventKind kind = TapEventKind::keyDown;
    // The keyboard's virtual key code; the modifier flags as the event reports them.
    std::uint32_t keyCode = 0;
    EventModifierFlags flags = 0;
    // A key down that the keyboard repeats while the key is held.
    bool isRepeat = false;
    // The event's user-data field: 0 for the user's own keys, whatever its poster wrote otherwise.
    std::int64_t userData = 0;
};

enum class TapVerdict { pass, swallow };

// A key event that the program hands the system as though it had been typed.
struct PostedKey {
    std::uint32_t keyCode = 0;
    EventModifierFlags flags = 0;
    bool down = true;
    std::int64_t userData = 0;
};

// One keyboard tap of the program. Destroying it takes it out of the event stream and ends its
// thread, waiting for a callback that is running.
class KeyboardTap {
  public:
    virtual ~KeyboardTap() = default;
    // A disabled tap sees no events and passes them all on. May be called from any thread,
    // including the tap's own callback.
    virtual void setEnabled(bool enabled) = 0;
};

// Key events of the whole session, seen before any application (or the system's own shortcuts)
// gets them, with the power to swallow them; and keys posted back into that stream.
class KeyboardTapService {
  public:
    // Runs on the tap's own thread, never on the main loop, and must answer quickly: a slow
    // callback gets the tap disabled by the system.
    using Callback = std::function<TapVerdict(const TapEvent& event)>;

    virtual ~KeyboardTapService() = default;
    // A tap over key downs and key ups, enabled, with a thread of its own named `threadName`.
    // Null when the platform refuses (the user has not allowed the program to watch the keyboard,
    // or the platform cannot).
    virtual std::unique_ptr<KeyboardTap> createTap(const std::string& threadName,
                                                   Callback callback) = 0;
    // Hands the event to the system as though typed; every tap sees it, with its user data. False
    // when the event could not be made. May be called from any thread.
    virtual bool postKey(const PostedKey& key) = 0;
};

}  // namespace nimbrel
