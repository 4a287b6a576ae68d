#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Alerts.h"

namespace nimbrel::sim {

class SimEventLog;

// The program's alerts on the simulated desktop. Each modal alert prints its event line
// `alert TITLE | MESSAGE | [BUTTONS]` and takes the next queued answer; with none queued, or with
// an answer naming a button the alert does not have, the user closes it without a button. A
// non-modal alert prints the same line and stays on screen until the script presses one of its
// buttons or a key; the newest one is the key window.
class SimAlerts final : public Alerts {
  public:
    explicit SimAlerts(SimEventLog& events) : events_(events) {}
    SimAlerts(const SimAlerts&) = delete;
    SimAlerts& operator=(const SimAlerts&) = delete;

    AlertResponse runModal(const AlertRequest& request) override;
    std::unique_ptr<OpenAlert> show(const AlertRequest& request,
                                    std::function<void(std::size_t button)> onAnswer) override;

    // Control surface: the button's title as shown and the texts typed into the fields in order
    // (fields without a text keep the text they started with).
    void queueAnswer(std::string button, std::vector<std::string> texts = {});
    std::size_t queuedAnswers() const { return answers_.size(); }
    // Every alert shown, in order.
    const std::vector<AlertRequest>& shown() const { return shown_; }

    static std::string eventLine(const AlertRequest& request);

    // Non-modal alerts on screen, oldest first.
    std::size_t openCount() const { return open_.size(); }
    // Presses the button with that title on the newest alert on screen; false when there is no
    // alert or it has no such button.
    bool press(const std::string& button);
    // A key down while the newest alert on screen is the key window: Return and Escape press
    // the buttons the alert gives them. False when no alert is on screen.
    bool keyDown(std::uint32_t keyCode);

  private:
    struct Open {
        std::uint64_t id;
        AlertRequest request;
        std::function<void(std::size_t)> onAnswer;
    };
    class Handle;
    void answer(std::size_t button);
    void close(std::uint64_t id);

    struct Answer {
        std::string button;
        std::vector<std::string> texts;
    };
    SimEventLog& events_;
    std::deque<Answer> answers_;
    std::vector<AlertRequest> shown_;
    std::vector<Open> open_;
    std::uint64_t nextId_ = 1;
};

}  // namespace nimbrel::sim
