#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Alerts.h"
#include "platform/Application.h"
#include "platform/LifetimeGuard.h"
#include "platform/Localizer.h"
#include "platform/Workspace.h"

namespace nimbrel {

// The question whether to remove bindings whose windows are gone. It does not block: the program
// goes on hiding and ticking while it waits. Removing takes a click (Return answers nothing), and
// Escape puts the question off.
class MissingWindowPrompt {
  public:
    enum class Choice { remove = 0, keep = 1, later = 2 };

    struct Services {
        Alerts& alerts;
        Workspace& workspace;
        Application& application;
        const Localizer& strings;
        // The screen the notice-screen setting selects, if it selects one.
        std::function<std::optional<Screen>()> chosenScreen;
    };

    explicit MissingWindowPrompt(Services services) : services_(std::move(services)) {}
    MissingWindowPrompt(const MissingWindowPrompt&) = delete;
    MissingWindowPrompt& operator=(const MissingWindowPrompt&) = delete;

    bool isShowing() const { return alert_ != nullptr; }
    // Does nothing while the question is on screen.
    void show(const std::vector<std::string>& names, std::function<void(Choice)> completion);

  private:
    void pressed(Choice choice);

    Services services_;
    std::unique_ptr<OpenAlert> alert_;
    std::optional<AppRef> previousApp_;
    std::function<void(Choice)> completion_;
    LifetimeGuard guard_;
};

}  // namespace nimbrel
