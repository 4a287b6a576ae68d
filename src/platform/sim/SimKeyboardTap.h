#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/KeyboardTap.h"

namespace nimbrel::sim {

// One keyboard tap of the program, with a real thread of its own that runs its callback. The
// keyboard hands it an event and waits for the verdict, as the window server holds an event until
// an active tap has decided; so a key command of a script ends only once the tap has decided, and
// whatever the callback queued is queued by then.
class SimKeyboardTap final : public KeyboardTap {
  public:
    // `onGone` runs when the tap is destroyed, after its thread has ended.
    SimKeyboardTap(std::string threadName, KeyboardTapService::Callback callback,
                   std::function<void()> onGone);
    SimKeyboardTap(const SimKeyboardTap&) = delete;
    SimKeyboardTap& operator=(const SimKeyboardTap&) = delete;
    ~SimKeyboardTap() override;

    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Runs the callback on the tap's thread and waits for its answer.
    TapVerdict deliver(const TapEvent& event);
    bool isOwnThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  private:
    void run();

    std::string threadName_;
    KeyboardTapService::Callback callback_;
    std::function<void()> onGone_;
    std::atomic<bool> enabled_{true};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<TapEvent> event_;
    std::optional<TapVerdict> verdict_;
    bool stopping_ = false;
    // Last: started once everything it reads is in place.
    std::thread thread_;
};

}  // namespace nimbrel::sim
