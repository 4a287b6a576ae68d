#include "app/missing/MissingWindowPrompt.h"

namespace nimbrel {

void MissingWindowPrompt::show(const std::vector<std::string>& names,
                               std::function<void(Choice)> completion) {
    if (isShowing()) {
        return;
    }
    std::string list;
    for (const auto& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    const Localizer& strings = services_.strings;
    AlertRequest request;
    request.title = strings.text("missing.title"_key);
    request.message = strings.text("missing.message"_key, {list});
    // In the order of the choices' values, which the answer maps back.
    request.buttons = {strings.text("missing.remove"_key), strings.text("missing.keep"_key),
                       strings.text("missing.later"_key)};
    request.escapeButton = static_cast<std::size_t>(Choice::later);
    request.returnPressesFirst = false;
    if (services_.chosenScreen) {
        request.screen = services_.chosenScreen();
    }
    completion_ = std::move(completion);
    previousApp_ = services_.workspace.frontmostApplication();
    services_.application.activateIgnoringOtherApps();
    alert_ = services_.alerts.show(request, guard_.wrap([this](std::size_t button) {
        if (button <= static_cast<std::size_t>(Choice::later)) {
            pressed(static_cast<Choice>(button));
        }
    }));
    if (!alert_) {
        // The platform cannot ask: the question waits for a later tick.
        completion_ = nullptr;
    }
}

void MissingWindowPrompt::pressed(Choice choice) {
    alert_.reset();
    Workspace& workspace = services_.workspace;
    if (previousApp_ && workspace.processID(*previousApp_) != workspace.ownProcessID()) {
        // Back to what the user was doing before the question came up.
        workspace.activate(*previousApp_);
    }
    previousApp_.reset();
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) {
        completion(choice);
    }
}

}  // namespace nimbrel
