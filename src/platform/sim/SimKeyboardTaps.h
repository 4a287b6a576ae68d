#pragma once

#include <memory>
#include <string>

#include "platform/KeyboardTap.h"

namespace nimbrel::sim {

class SimKeyboard;
class SimKeyboardTap;
class SimMainLoop;
class SimWorld;

// The keyboard taps of the simulated desktop. The keyboard has room for one tap of the program; a
// new tap takes the place of the last. Creating one needs the accessibility permission, as an
// active tap does on the real platform, and the control surface can refuse it besides.
//
// A posted key enters the stream at once and is routed like a typed one, through the tap first.
class SimKeyboardTaps final : public KeyboardTapService {
  public:
    SimKeyboardTaps(SimWorld& world, SimKeyboard& keyboard, SimMainLoop& loop);
    SimKeyboardTaps(const SimKeyboardTaps&) = delete;
    SimKeyboardTaps& operator=(const SimKeyboardTaps&) = delete;

    std::unique_ptr<KeyboardTap> createTap(const std::string& threadName,
                                           Callback callback) override;
    bool postKey(const PostedKey& key) override;

    // ---- Control surface (main thread) ----
    // While refused, creating a tap fails, whatever the permission.
    void setRefused(bool refused) { refused_ = refused; }
    // The system takes the tap out of the stream, as after a slow callback, and tells the tap's
    // callback so. False when the program has no tap.
    bool disableByTimeout();
    std::size_t tapsCreated() const { return created_; }
    // The program's process ended: its tap went with it.
    void forgetTap();

  private:
    SimWorld& world_;
    SimKeyboard& keyboard_;
    SimMainLoop& loop_;
    bool refused_ = false;
    std::size_t created_ = 0;
    SimKeyboardTap* current_ = nullptr;
    std::size_t currentSerial_ = 0;
};

}  // namespace nimbrel::sim
