/*
 * Plays the program's alerts on the simulated desktop. Both runModal and show record the request
 * in shown_ and print its event line. runModal settles at once against the front of the answers_
 * queue, while show keeps the alert in open_ until press or keyDown answers the newest one. The
 * handle that show returns removes its alert by id when destroyed, so dropping a handle takes an
 * unanswered alert off the screen.
 */
#include "platform/sim/SimAlerts.h"

#include <algorithm>
#include <utility>

#include "platform/sim/SimEventLog.h"

namespace nimbrel::sim {
namespace {

// List items print as the console prints values: quoted when they hold spaces or quotes.
std::string listItem(const std::string& text) {
    // Example: OK prints as it is, Don't Save prints as "Don't Save", and an empty title prints as
    // "" so it still shows as an item.
    if (!text.empty() && text.find_first_of(" \"") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char c : text) {
        // Backslashes are escaped as well as quotes, so a quote inside the title reads as \" and
        // cannot end the item.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

void SimAlerts::queueAnswer(std::string button, std::vector<std::string> texts) {
    answers_.push_back(Answer{std::move(button), std::move(texts)});
}

std::string SimAlerts::eventLine(const AlertRequest& request) {
    std::string buttons;
    for (const auto& button : request.buttons) {
        if (!buttons.empty()) {
            buttons += ' ';
        }
        buttons += listItem(button);
    }
    return "alert " + request.title + " | " + request.message + " | [" + buttons + "]";
}

AlertResponse SimAlerts::runModal(const AlertRequest& request) {
    shown_.push_back(request);
    events_.emit(eventLine(request));
    AlertResponse response;
    // Fields start with their own texts, so closing without an answer keeps them unchanged.
    for (const auto& field : request.fields) {
        response.texts.push_back(field.text);
    }
    if (answers_.empty()) {
        return response;
    }
    // The answer is used up even when it names no button of this alert, so a mismatched answer
    // never carries over to the next alert.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    auto it = std::find(request.buttons.begin(), request.buttons.end(), answer.button);
    if (it == request.buttons.end()) {
        return response;
    }
    // The button is set only here; the earlier returns mean the alert closed without one.
    response.button = static_cast<std::size_t>(it - request.buttons.begin());
    // Typed texts beyond the alert's fields are dropped, and fields beyond the typed texts keep
    // their starting text.
    for (std::size_t i = 0; i < answer.texts.size() && i < response.texts.size(); ++i) {
        response.texts[i] = std::move(answer.texts[i]);
    }
    return response;
}

class SimAlerts::Handle final : public OpenAlert {
  public:
    Handle(SimAlerts& alerts, std::uint64_t id) : alerts_(alerts), id_(id) {}
    ~Handle() override { alerts_.close(id_); }

  private:
    SimAlerts& alerts_;
    std::uint64_t id_;
};

std::unique_ptr<OpenAlert> SimAlerts::show(const AlertRequest& request,
                                           std::function<void(std::size_t button)> onAnswer) {
    shown_.push_back(request);
    events_.emit(eventLine(request));
    // Ids start at 1 and only grow, so a handle can never name a later alert.
    std::uint64_t id = nextId_++;
    open_.push_back(Open{id, request, std::move(onAnswer)});
    return std::make_unique<Handle>(*this, id);
}

void SimAlerts::close(std::uint64_t id) {
    // Matching by id rather than by position means a handle destroyed after its alert was answered
    // finds nothing and changes nothing.
    std::erase_if(open_, [&](const Open& open) { return open.id == id; });
}

void SimAlerts::answer(std::size_t button) {
    // Off the screen first: the answer may show the next alert, or drop this one's handle.
    Open open = std::move(open_.back());
    open_.pop_back();
    if (open.onAnswer) {
        open.onAnswer(button);
    }
}

bool SimAlerts::press(const std::string& button) {
    if (open_.empty()) {
        return false;
    }
    const auto& buttons = open_.back().request.buttons;
    auto it = std::find(buttons.begin(), buttons.end(), button);
    if (it == buttons.end()) {
        return false;
    }
    answer(static_cast<std::size_t>(it - buttons.begin()));
    return true;
}

bool SimAlerts::keyDown(std::uint32_t keyCode) {
    constexpr std::uint32_t kReturn = 36;
    constexpr std::uint32_t kEscape = 53;
    if (open_.empty()) {
        return false;
    }
    const AlertRequest& request = open_.back().request;
    // Escape answers only when the alert names an escape button within its button list; Return
    // presses the first button only when the alert asks for that and has buttons.
    if (keyCode == kEscape && request.escapeButton &&
        *request.escapeButton < request.buttons.size()) {
        answer(*request.escapeButton);
    } else if (keyCode == kReturn && request.returnPressesFirst && !request.buttons.empty()) {
        answer(0);
    }
    // True for any key while an alert is open, even one neither branch acts on, because the alert
    // as key window takes the key.
    return true;
}

}  // namespace nimbrel::sim
