/*
 * Adds console commands that script the simulated local authentication and alert services. Verbs
 * set whether biometric or owner authentication is available, queue the answers that coming
 * prompts or alerts receive, or press a button on an alert on screen. Queries read back
 * availability and how many answers are still queued and how many sheets or alerts have been
 * shown. Registration binds each verb and query table to the desktop service of the matching kind,
 * so verbs and queries act on the same object.
 */
#include "AuthCommands.h"

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "CommandFamily.h"
#include "Console.h"
#include "platform/sim/SimDesktop.h"

namespace nimbrel::console {
namespace {

using sim::SimAlerts;
using sim::SimLocalAuthentication;

// Exactly two arguments, the second being on or off.
void authBiometrics(SimLocalAuthentication& auth, CommandContext& c) {
    c.expectArgs(2, 2);
    auth.setBiometricsAvailable(c.onOff(1));
}

void authOwner(SimLocalAuthentication& auth, CommandContext& c) {
    c.expectArgs(2, 2);
    auth.setOwnerAvailable(c.onOff(1));
}

void authNext(SimLocalAuthentication& auth, CommandContext& c) {
    static const std::map<std::string, sim::SimAuthAnswer> answers{
        {"success", sim::SimAuthAnswer::success},
        {"cancel", sim::SimAuthAnswer::cancel},
        {"fail", sim::SimAuthAnswer::fail},
        {"fallback", sim::SimAuthAnswer::fallback},
    };
    // Two or three arguments: the answer name, then optionally after=SECONDS.
    c.expectArgs(2, 3);
    auto it = answers.find(c.arg(1));
    if (it == answers.end()) {
        c.fail("unknown answer " + c.arg(1) + " (success, cancel, fail or fallback)");
    }
    // after=SECONDS: the user takes that long to answer, and the sheet stays open meanwhile.
    double seconds = 0;
    auto options = c.options(2, {"after"});
    if (auto after = options.find("after"); after != options.end()) {
        std::size_t used = 0;
        // stod throws when there are no digits or the value is out of range; both cases end with
        // used at 0, so the check below rejects them.
        try {
            seconds = std::stod(after->second, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // Example: "2.5" is read fully (used 3 of 3) and passes; "5s" leaves used 1 of 2 and
        // fails; "nan" is read fully but fails !(seconds >= 0), since any comparison with NaN is
        // false.
        if (used != after->second.size() || !(seconds >= 0) || seconds > 3600) {
            c.fail("after= takes a number of seconds from 0 to 3600");
        }
    }
    auth.queueAnswer(it->second, seconds);
}

constexpr Verb<SimLocalAuthentication> kAuthVerbs[] = {
    {"biometrics", authBiometrics},
    {"owner", authOwner},
    {"next", authNext},
};

void alertNext(SimAlerts& alerts, CommandContext& c) {
    // Arguments from index 2 onward, up to 62 of them, are gathered in order as the texts queued
    // with the answer named at index 1.
    c.expectArgs(2, 64);
    std::vector<std::string> texts;
    for (std::size_t i = 2; i < c.size(); ++i) {
        texts.push_back(c.arg(i));
    }
    alerts.queueAnswer(c.arg(1), std::move(texts));
}

void alertPress(SimAlerts& alerts, CommandContext& c) {
    c.expectArgs(2, 2);
    // Tested first so that an empty screen gets its own message rather than the missing-button
    // one.
    if (alerts.openCount() == 0) {
        c.fail("no alert is on screen");
    }
    if (!alerts.press(c.arg(1))) {
        c.fail("the alert on screen has no button " + c.arg(1));
    }
}

constexpr Verb<SimAlerts> kAlertVerbs[] = {
    {"next", alertNext},
    {"press", alertPress},
};

// Read-backs of what the script set up, and of how much of it is still waiting.
std::vector<std::string> authQuery(SimLocalAuthentication& auth, CommandContext& c) {
    c.expectArgs(0, 0);
    bool biometrics = auth.canEvaluate(AuthPolicy::deviceOwnerAuthenticationWithBiometrics);
    bool owner = auth.canEvaluate(AuthPolicy::deviceOwnerAuthentication);
    // One line, e.g. "auth biometrics=on owner=off queued=1 sheets=0".
    return {"auth biometrics=" + std::string(biometrics ? "on" : "off") +
            " owner=" + (owner ? "on" : "off") + " queued=" + std::to_string(auth.queuedAnswers()) +
            " sheets=" + std::to_string(auth.sheets().size())};
}

constexpr Query<SimLocalAuthentication> kAuthQueries[] = {{"auth", authQuery}};

std::vector<std::string> alertsQuery(SimAlerts& alerts, CommandContext& c) {
    c.expectArgs(0, 0);
    return {"alerts queued=" + std::to_string(alerts.queuedAnswers()) +
            " shown=" + std::to_string(alerts.shown().size())};
}

constexpr Query<SimAlerts> kAlertQueries[] = {{"alerts", alertsQuery}};

}  // namespace

// Each family's queries are registered on the same service object as its verbs.
void registerAuthCommands(Console& console, sim::SimDesktop& desktop) {
    console.addCommand("auth", commandFamily(desktop.localAuthentication(), kAuthVerbs));
    console.addCommand("alert", commandFamily(desktop.alerts(), kAlertVerbs));
    addQueries(console, desktop.localAuthentication(), kAuthQueries);
    addQueries(console, desktop.alerts(), kAlertQueries);
}

}  // namespace nimbrel::console
