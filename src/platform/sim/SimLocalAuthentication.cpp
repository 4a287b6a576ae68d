/*
 * Simulates the system authentication sheet. canEvaluate picks the availability flag for the
 * policy. evaluate records each sheet it shows, takes the next scripted answer off the queue and
 * maps it to an outcome. It never calls the reply directly: a queued delay becomes a one-shot
 * timer on the virtual clock, and otherwise the reply is posted for the loop's next turn.
 */
#include "platform/sim/SimLocalAuthentication.h"

#include <utility>

#include "platform/sim/SimMainLoop.h"

namespace nimbrel::sim {

bool SimLocalAuthentication::canEvaluate(AuthPolicy policy) {
    // Only the biometrics policy looks at the biometrics flag; any other policy is available
    // whenever owner authentication is.
    return policy == AuthPolicy::deviceOwnerAuthenticationWithBiometrics ? biometrics_ : owner_;
}

void SimLocalAuthentication::evaluate(AuthPolicy policy, const std::string& reason,
                                      const std::optional<std::string>& fallbackTitle,
                                      AuthReply reply) {
    // An unavailable policy records no sheet, consumes no answer and replies notAvailable with no
    // delay.
    AuthOutcome outcome = AuthOutcome::notAvailable;
    double seconds = 0;
    if (canEvaluate(policy)) {
        // The sheet is on screen: it consumes the answer the script queued for it.
        sheets_.push_back(Sheet{policy, reason, fallbackTitle});
        // With nothing queued, the user dismisses the sheet: userCancel, delivered without delay.
        SimAuthAnswer answer = SimAuthAnswer::cancel;
        if (!answers_.empty()) {
            answer = answers_.front().answer;
            seconds = answers_.front().seconds;
            answers_.pop_front();
        }
        switch (answer) {
            case SimAuthAnswer::success:
                outcome = AuthOutcome::success;
                break;
            case SimAuthAnswer::cancel:
                outcome = AuthOutcome::userCancel;
                break;
            case SimAuthAnswer::fail:
                outcome = AuthOutcome::authenticationFailed;
                break;
            // A fallbackTitle of nullopt keeps the button, so only an empty string turns fallback
            // into userCancel.
            case SimAuthAnswer::fallback:
                // A hidden fallback button cannot be pressed; the user can only dismiss the sheet.
                outcome = fallbackTitle && fallbackTitle->empty() ? AuthOutcome::userCancel
                                                                  : AuthOutcome::userFallback;
                break;
        }
    }
    auto deliver = [reply = std::move(reply), outcome] {
        if (reply) {
            reply(outcome);
        }
    };
    // An answer queued with 2.5 seconds fires once advance has moved the clock 2.5 seconds on;
    // zero or less posts it for runDue.
    if (seconds > 0) {
        loop_.startTimer(seconds, false, std::move(deliver));
    } else {
        loop_.post(std::move(deliver));
    }
}

}  // namespace nimbrel::sim
