#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Screens.h"

namespace nimbrel {

// A text field of an alert, stacked below the message (240 × 24 points each, 8 apart).
struct AlertField {
    bool secure = false;  // shows dots and keeps the text out of the pasteboard
    std::string placeholder;
    std::string text;  // the text it starts with
    friend bool operator==(const AlertField&, const AlertField&) = default;
};

struct AlertRequest {
    std::string title;    // the bold message text
    std::string message;  // the informative text below it; may be empty
    // The first button is the default one (Return). At least one.
    std::vector<std::string> buttons;
    std::vector<AlertField> fields;  // the first one takes the keyboard focus
    // When set and the alert's centre would lie outside this screen, the alert is moved onto it,
    // centred horizontally and a little above the middle of its visible frame.
    std::optional<Screen> screen;
    // The button Escape presses; none: Escape ends a modal alert without a button and leaves a
    // non-modal one open.
    std::optional<std::size_t> escapeButton;
    // Return presses the first button, unless this is false: then every button needs a click.
    bool returnPressesFirst = true;
};

struct AlertResponse {
    // Index into the request's buttons; none when the alert ended without a button (closed,
    // cancelled by the system).
    std::optional<std::size_t> button;
    std::vector<std::string> texts;  // one per field, in order
};

// A non-modal alert on screen. Destroying the handle takes the alert off the screen unanswered.
class OpenAlert {
  public:
    OpenAlert() = default;
    OpenAlert(const OpenAlert&) = delete;
    OpenAlert& operator=(const OpenAlert&) = delete;
    virtual ~OpenAlert() = default;
};

// The program's own alerts and panels. A modal alert blocks the caller until it is dismissed; the
// main loop does not turn meanwhile.
class Alerts {
  public:
    virtual ~Alerts() = default;
    virtual AlertResponse runModal(const AlertRequest& request) = 0;
    // An alert that does not block: it floats above ordinary windows, the program comes to the
    // front with the alert taking the keyboard, and everything else goes on while it is open. A
    // pressed button takes it off the screen and then runs `onAnswer` with the button's index,
    // on the main loop; it may destroy the handle. Null when the platform cannot show one.
    virtual std::unique_ptr<OpenAlert> show(const AlertRequest& request,
                                            std::function<void(std::size_t button)> onAnswer) = 0;
};

}  // namespace nimbrel
