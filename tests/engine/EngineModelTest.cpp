// Model-based test of the engine: seeded random sequences of hiding, revealing and everything the
// user and the system do to windows meanwhile, on the simulated desktop. After every step the
// engine's records and the desktop must agree; at the end no window may be left beyond the screens
// without a record that brings it back.
//
// ctest runs a bounded number of seeds. More, or one:
//   NIMBREL_MODEL_SEEDS=20000 build/default/tests/test_engine --gtest_filter='EngineModel.*'
//   NIMBREL_MODEL_SEED=1234 build/default/tests/test_engine --gtest_filter='EngineModel.*'
// A failure prints its seed and its steps; the steps replay as they stand (see the regressions).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/WindowMinimizer.h"
#include "platform/BundledStrings.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"

namespace nimbrel::test {
namespace {

constexpr int kDefaultSeeds = 1000;
constexpr int kStepsPerSeed = 60;

using Words = std::vector<std::string>;

Words split(const std::string& line) {
    Words words;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string join(const Words& words) {
    std::string line;
    for (const auto& word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// Second screens the system may connect, next to the 1440 x 900 main screen; "corner" overlaps the
// parking corner of the main screen alone.
struct Layout {
    const char* name;
    std::optional<Rect> second;
};
const Layout kLayouts[] = {{"one", std::nullopt},
                           {"right", Rect{1440, 0, 1280, 800}},
                           {"below", Rect{0, 900, 1440, 900}},
                           {"corner", Rect{1440, 500, 1280, 800}}};

// The world: a desktop, the program's process (which can quit, die and start again), and the
// windows by the names the steps use (w0, w1, ... in the order opened).
class Model {
  public:
    Model() : strings_(&english_) {
        desk_.addScreen("main", {0, 0, 1440, 900});
        desk_.launchApp(501, "Notes");
        desk_.launchApp(502, "Mail");
        open(501, {100, 100, 600, 400});
        open(501, {300, 200, 500, 300});
        open(502, {200, 150, 700, 500});
        // An application that accepts a move and stays where it is.
        open(502, {600, 300, 400, 300});
        desk_.pinWindow(windows_.back());
        // A window manager that keeps this one inside the screens.
        open(501, {700, 400, 450, 300});
        desk_.clampWindow(windows_.back());
        desk_.activateApp(501);
        desk_.advanceTime(100);
        start();
    }

    ~Model() { stop(); }

    void start() {
        desk_.programStarted();
        EngineCallbacks callbacks;
        callbacks.instantHide = [this] { return instantHide_; };
        callbacks.authenticate = [this](const std::string&, std::function<void(bool)> reply) {
            // Answered on the main loop, as the real gate answers.
            desk_.loop().post([reply, ok = authAnswer_] { reply(ok); });
        };
        engine_ = std::make_unique<WindowMinimizer>(
            EngineServices{desk_.accessibility(), desk_.workspace(), desk_.screens(),
                           desk_.eventSource(), desk_.loop(), strings_, desk_.panels()},
            std::move(callbacks));
        engine_->adoptParked();
        desk_.runDue();
    }

    void stop() {
        engine_.reset();
        if (desk_.isProgramRunning()) {
            desk_.programEnded();
        }
    }

    void open(Pid pid, Rect frame) {
        ElementRef element;
        desk_.openWindow(pid, sim::SimWindowSpec("w" + std::to_string(windows_.size()), frame),
                         &element);
        windows_.push_back(element);
    }

    ElementRef window(const std::string& name) const {
        return windows_.at(std::stoul(name.substr(1)));
    }
    std::string name(ElementRef element) const {
        auto it = std::find(windows_.begin(), windows_.end(), element);
        return "w" + std::to_string(it - windows_.begin());
    }
    WindowRef ref(ElementRef element) {
        const sim::SimWindow* w = desk_.windowState(element);
        return WindowRef{element, w->app, w->title};
    }
    bool isLive(ElementRef element) {
        const sim::SimWindow* w = desk_.windowState(element);
        return w != nullptr && !w->closed;
    }
    std::vector<ElementRef> liveWindows() {
        std::vector<ElementRef> live;
        std::copy_if(windows_.begin(), windows_.end(), std::back_inserter(live),
                     [&](ElementRef e) { return isLive(e); });
        return live;
    }

    // The system moves windows that only a disconnected screen showed onto the main screen, and
    // the shell tells the engine that the screens changed.
    void setLayout(const Layout& layout) {
        std::vector<ElementRef> shown;
        for (ElementRef e : liveWindows()) {
            if (desk_.isOnScreen(e)) {
                shown.push_back(e);
            }
        }
        if (desk_.screenState("second") != nullptr) {
            desk_.removeScreen("second");
        }
        if (layout.second) {
            desk_.addScreen("second", *layout.second);
        }
        double x = 40;
        for (ElementRef e : shown) {
            if (!desk_.isOnScreen(e)) {
                desk_.moveWindow(e, {x, 60});
                x += 30;
            }
        }
        desk_.runDue();
        engine_->reparkAfterScreenChange();
    }

    // hide WINDOW cover|park|minimise [locked]; the answer is checked with the records.
    void hide(const WindowRef& window, const Words& step);

    WindowMinimizer::AppFilter focusFilter() {
        return [this](AppRef app) { return desk_.workspace().processID(app) == focusAllowed_; };
    }

    sim::SimDesktop desk_;
    BundledStrings english_;
    Localizer strings_;
    std::unique_ptr<WindowMinimizer> engine_;
    std::vector<ElementRef> windows_;
    bool instantHide_ = true;
    bool authAnswer_ = true;
    // The application focus mode allows (0: none), as the last focus-start chose it.
    Pid focusAllowed_ = 0;
    // The window the last step hid, and whether the engine said it did.
    std::optional<std::pair<ElementRef, bool>> lastHide_;
};

bool has(const Words& words, const std::string& word) {
    return std::find(words.begin() + 1, words.end(), word) != words.end();
}

void Model::hide(const WindowRef& window, const Words& step) {
    instantHide_ = !has(step, "minimise");
    bool hidden = engine_->hide(window, has(step, "locked") ? Guard::locked : Guard::unlocked,
                                has(step, "cover") ? HideStyle::cover : HideStyle::outOfSight);
    lastHide_ = {window.element, hidden};
}

// ---- the actions -------------------------------------------------------------------------

template <typename T>
const T& pick(std::mt19937& rng, const std::vector<T>& items) {
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(rng)];
}
bool chance(std::mt19937& rng, double p) {
    return std::bernoulli_distribution(p)(rng);
}

struct Action {
    const char* name;
    int weight;
    // Picks the step's arguments; none when the action has nothing to act on now.
    std::function<std::optional<Words>(Model&, std::mt19937&)> make;
    std::function<void(Model&, const Words&)> run;
};

std::optional<Words> anyLiveWindow(Model& m, std::mt19937& rng, Words step) {
    auto live = m.liveWindows();
    if (live.empty()) {
        return std::nullopt;
    }
    step.insert(step.begin() + 1, m.name(pick(rng, live)));
    return step;
}

const std::vector<Action>& actions() {
    static const std::vector<Action> table = {
        {"hide", 6,
         [](Model& m, std::mt19937& rng) {
             Words step{"hide", pick(rng, std::vector<std::string>{"cover", "park", "minimise"})};
             if (chance(rng, 0.35)) {
                 step.push_back("locked");
             }
             return anyLiveWindow(m, rng, step);
         },
         [](Model& m, const Words& s) { m.hide(m.ref(m.window(s[1])), s); }},
        {"hide-focused", 3,
         [](Model&, std::mt19937& rng) -> std::optional<Words> {
             Words step{"hide-focused",
                        pick(rng, std::vector<std::string>{"cover", "park", "minimise"})};
             if (chance(rng, 0.35)) {
                 step.push_back("locked");
             }
             return step;
         },
         [](Model& m, const Words& s) {
             if (auto focused = m.engine_->access().focusedWindow()) {
                 m.hide(*focused, s);
             }
         }},
        {"reveal", 4,
         [](Model& m, std::mt19937& rng) -> std::optional<Words> {
             if (m.engine_->hidden().minimized().empty()) {
                 return std::nullopt;
             }
             Words step{"reveal", m.name(pick(rng, m.engine_->hidden().minimized()).element)};
             if (chance(rng, 0.5)) {
                 step.push_back("onscreen");
             }
             return step;
         },
         [](Model& m, const Words& s) {
             m.engine_->reveal(
                 {m.ref(m.window(s[1]))}, RevealAuth::asNeeded,
                 has(s, "onscreen") ? RevealPlace::onChosenScreen : RevealPlace::whereItWas,
                 [](bool) {});
         }},
        {"restore-last", 3,
         [](Model&, std::mt19937&) -> std::optional<Words> { return Words{"restore-last"}; },
         [](Model& m, const Words&) { m.engine_->restoreLast([](bool) {}); }},
        {"auth", 1,
         [](Model&, std::mt19937& rng) -> std::optional<Words> {
             return Words{"auth", chance(rng, 0.6) ? "yes" : "no"};
         },
         [](Model& m, const Words& s) { m.authAnswer_ = s[1] == "yes"; }},
        {"user-move", 3,
         [](Model& m, std::mt19937& rng) {
             int x = std::uniform_int_distribution<int>(0, 16)(rng) * 50;
             int y = std::uniform_int_distribution<int>(0, 10)(rng) * 50;
             return anyLiveWindow(m, rng,
                                  {"user-move", std::to_string(x) + "," + std::to_string(y)});
         },
         [](Model& m, const Words& s) {
             auto comma = s[2].find(',');
             m.desk_.moveWindow(m.window(s[1]), {std::stod(s[2].substr(0, comma)),
                                                 std::stod(s[2].substr(comma + 1))});
         }},
        {"user-minimise", 2,
         [](Model& m, std::mt19937& rng) { return anyLiveWindow(m, rng, {"user-minimise"}); },
         [](Model& m, const Words& s) { m.desk_.minimizeWindow(m.window(s[1])); }},
        {"user-restore", 2,
         [](Model& m, std::mt19937& rng) { return anyLiveWindow(m, rng, {"user-restore"}); },
         [](Model& m, const Words& s) { m.desk_.restoreWindow(m.window(s[1])); }},
        {"user-close", 1,
         [](Model& m, std::mt19937& rng) { return anyLiveWindow(m, rng, {"user-close"}); },
         [](Model& m, const Words& s) { m.desk_.closeWindow(m.window(s[1])); }},
        {"user-open", 1,
         [](Model&, std::mt19937& rng) -> std::optional<Words> {
             return Words{"user-open", std::to_string(pick(rng, std::vector<Pid>{501, 502}))};
         },
         [](Model& m, const Words& s) {
             m.open(std::stoi(s[1]), {250, 250, 500, 350});
         }},
        // The user cycles to a window, with or without a click just before; cycling passes
        // over minimised windows, as the platform's does.
        {"user-focus", 3,
         [](Model& m, std::mt19937& rng) -> std::optional<Words> {
             std::vector<ElementRef> cycled;
             for (ElementRef e : m.liveWindows()) {
                 if (!m.desk_.windowState(e)->minimized) {
                     cycled.push_back(e);
                 }
             }
             if (cycled.empty()) {
                 return std::nullopt;
             }
             Words step{"user-focus", m.name(pick(rng, cycled))};
             if (chance(rng, 0.5)) {
                 step.push_back("click");
             }
             return step;
         },
         [](Model& m, const Words& s) {
             if (has(s, "click")) {
                 m.desk_.recordClick();
             }
             m.desk_.focusWindow(m.window(s[1]));
         }},
        {"user-activate", 2,
         [](Model&, std::mt19937& rng) -> std::optional<Words> {
             return Words{"user-activate", std::to_string(pick(rng, std::vector<Pid>{501, 502})),
                          chance(rng, 0.5) ? "click" : "quiet"};
         },
         [](Model& m, const Words& s) {
             if (s[2] == "click") {
                 m.desk_.recordClick();
             }
             m.desk_.activateApp(std::stoi(s[1]));
         }},
        {"wait", 3,
         [](Model&, std::mt19937& rng) -> std::optional<Words> {
             return Words{"wait", pick(rng, std::vector<std::string>{"0.3", "1", "3", "11"})};
         },
         [](Model& m, const Words& s) { m.desk_.advanceTime(std::stod(s[1])); }},
        {"screens", 2,
         [](Model&, std::mt19937& rng) -> std::optional<Words> {
             return Words{"screens",
                          std::uniform_int_distribution<int>(0, 3)(rng) == 0
                              ? "one"
                              : kLayouts[std::uniform_int_distribution<int>(1, 3)(rng)].name};
         },
         [](Model& m, const Words& s) {
             for (const auto& layout : kLayouts) {
                 if (s[1] == layout.name) {
                     m.setLayout(layout);
                 }
             }
         }},
        // Focus mode, allowing one application or none, with or without its lock; the shell's
        // tick re-applies it, and ending it may ask.
        {"focus-start", 1,
         [](Model& m, std::mt19937& rng) -> std::optional<Words> {
             // The shell starts it only while it is off.
             if (m.engine_->hidden().focusActive()) {
                 return std::nullopt;
             }
             Words step{"focus-start", pick(rng, std::vector<std::string>{"0", "501", "502"})};
             if (chance(rng, 0.35)) {
                 step.push_back("locked");
             }
             return step;
         },
         [](Model& m, const Words& s) {
             m.focusAllowed_ = std::stoi(s[1]);
             m.engine_->startFocus(m.focusFilter(),
                                   has(s, "locked") ? Guard::locked : Guard::unlocked);
         }},
        {"focus-reapply", 2,
         [](Model& m, std::mt19937&) -> std::optional<Words> {
             if (!m.engine_->hidden().focusActive()) {
                 return std::nullopt;
             }
             return Words{"focus-reapply"};
         },
         [](Model& m, const Words&) { m.engine_->reapplyFocus(m.focusFilter()); }},
        {"focus-stop", 1,
         [](Model& m, std::mt19937&) -> std::optional<Words> {
             if (!m.engine_->hidden().focusActive()) {
                 return std::nullopt;
             }
             return Words{"focus-stop"};
         },
         [](Model& m, const Words&) { m.engine_->stopFocus([](bool) {}); }},
        // The shell's quit, granted: prune, release everything, end; then the user starts it again.
        {"quit-start", 1,
         [](Model&, std::mt19937&) -> std::optional<Words> { return Words{"quit-start"}; },
         [](Model& m, const Words&) {
             m.engine_->prune();
             m.engine_->releaseAll();
             m.stop();
             m.start();
         }},
        {"kill-start", 1,
         [](Model&, std::mt19937&) -> std::optional<Words> { return Words{"kill-start"}; },
         [](Model& m, const Words&) {
             m.stop();
             m.start();
         }},
    };
    return table;
}

void runStep(Model& m, const Words& step) {
    for (const auto& action : actions()) {
        if (step.at(0) == action.name) {
            action.run(m, step);
            m.desk_.runDue();
            return;
        }
    }
    FAIL() << "unknown step: " << join(step);
}

Words randomStep(Model& m, std::mt19937& rng) {
    int total = 0;
    for (const auto& action : actions()) {
        total += action.weight;
    }
    while (true) {
        int roll = std::uniform_int_distribution<int>(0, total - 1)(rng);
        for (const auto& action : actions()) {
            if ((roll -= action.weight) < 0) {
                if (auto step = action.make(m, rng)) {
                    return *step;
                }
                break;
            }
        }
    }
}

// ---- the checker --------------------------------------------------------------------------

// What the engine and the desktop must agree on. The records are read as every listing of the
// program reads them: after pruning, which drops what the user brought back by other means.
// Returns the first disagreement found, or nothing.
std::optional<std::string> disagreement(Model& m) {
    WindowMinimizer& engine = *m.engine_;
    if (auto hid = std::exchange(m.lastHide_, std::nullopt)) {
        ElementRef e = hid->first;
        bool concealed = engine.cover().hasCover(e) || m.desk_.windowState(e)->minimized ||
                         !m.desk_.isOnScreen(e);
        bool recorded =
            std::any_of(engine.hidden().minimized().begin(), engine.hidden().minimized().end(),
                        [&](const WindowRef& w) { return w.element == e; });
        if (hid->second && !(concealed && recorded)) {
            return m.name(e) + " was reported hidden but is in sight or not recorded";
        }
    }
    engine.prune();
    auto count = [](const auto& list, ElementRef element) {
        return std::count_if(list.begin(), list.end(),
                             [&](const auto& entry) { return entry.element == element; });
    };
    for (const auto& w : engine.hidden().minimized()) {
        if (!m.isLive(w.element)) {
            return m.name(w.element) + " is closed but still recorded as hidden";
        }
    }
    const auto& focusHidden = engine.hidden().focusHidden();
    if (!engine.hidden().focusActive() && !focusHidden.empty()) {
        return std::string("focus mode is off but still lists windows");
    }
    for (const auto& w : focusHidden) {
        if (count(focusHidden, w.element) > 1) {
            return m.name(w.element) + " is listed by focus mode more than once";
        }
        if (m.desk_.workspace().processID(w.app) == m.focusAllowed_) {
            return m.name(w.element) + " of the allowed application was hidden by focus mode";
        }
    }
    for (ElementRef e : m.windows_) {
        if (!m.isLive(e)) {
            continue;
        }
        std::string n = m.name(e);
        long tracked = count(engine.hidden().minimized(), e);
        long origins = count(engine.hidden().hiddenOrigins(), e);
        long locks = count(engine.hidden().locks(), e);
        bool covered = engine.cover().hasCover(e);
        const sim::SimWindow* w = m.desk_.windowState(e);
        bool minimised = w->minimized;
        bool offScreen = !m.desk_.isOnScreen(e);
        const Lock* lock = nullptr;
        for (const auto& l : engine.hidden().locks()) {
            lock = l.element == e ? &l : lock;
        }
        if (tracked > 1 || origins > 1 || locks > 1) {
            return n + " has more than one record of a kind";
        }
        if ((covered || origins || locks) && !tracked) {
            return n + " has a cover, origin or lock but is not recorded as hidden";
        }
        if (covered && (origins || (lock && lock->origin))) {
            return n + " is covered and also parked";
        }
        if (origins && locks) {
            return n + " has both a stored origin and a lock";
        }
        if (tracked && !covered && !minimised && !offScreen) {
            return n + " is recorded as hidden but is in plain sight";
        }
        if (tracked && !covered && !minimised && !origins && !(lock && lock->origin)) {
            return n + " is parked with no origin to come back to";
        }
        if (offScreen && !tracked) {
            return n + " is beyond the screens and nothing brings it back";
        }
        auto front = m.desk_.frontmostApp();
        if (lock && !covered && (offScreen || minimised) && front && *front == w->app &&
            m.desk_.isFocused(e) && !m.desk_.appState(w->app)->hidden) {
            return n + " is locked out of sight and holds the keyboard focus";
        }
    }
    return std::nullopt;
}

// Runs the steps one by one, checking after each; a failure names the seed and every step so far.
// At the end the program quits and starts again, then everything it holds is revealed: no window
// may be left beyond the screens, and no record may be left.
void runSequence(const std::string& label,
                 const std::function<std::optional<Words>(Model&)>& next) {
    Model m;
    std::vector<std::string> steps;
    auto failure = [&](const std::string& what) {
        std::string text = label + ": " + what + "\nsteps:";
        for (const auto& s : steps) {
            text += "\n  " + s;
        }
        return text;
    };
    auto check = [&](const std::string& step) {
        steps.push_back(step);
        if (auto problem = disagreement(m)) {
            ADD_FAILURE() << failure(*problem);
            return false;
        }
        return true;
    };
    while (auto step = next(m)) {
        runStep(m, *step);
        if (!check(join(*step))) {
            return;
        }
    }
    for (const auto& step : {"quit-start", "auth yes"}) {
        runStep(m, split(step));
        if (!check(step)) {
            return;
        }
    }
    // Everything the restarted program holds comes back.
    std::vector<WindowRef> held = m.engine_->hidden().minimized();
    m.engine_->reveal(held, RevealAuth::asNeeded, RevealPlace::whereItWas, [](bool) {});
    m.desk_.runDue();
    if (!check("reveal everything")) {
        return;
    }
    if (!m.engine_->hidden().minimized().empty() || !m.engine_->hidden().locks().empty() ||
        !m.engine_->hidden().hiddenOrigins().empty() || !m.engine_->cover().covered().empty()) {
        ADD_FAILURE() << failure("records are left after revealing everything");
    }
}

void runScript(const std::vector<std::string>& script) {
    std::size_t at = 0;
    runSequence("script", [&](Model&) -> std::optional<Words> {
        return at < script.size() ? std::optional<Words>(split(script[at++])) : std::nullopt;
    });
}

void runSeed(unsigned seed) {
    std::mt19937 rng(seed);
    int left = kStepsPerSeed;
    runSequence("seed " + std::to_string(seed) +
                    " (rerun with NIMBREL_MODEL_SEED=" + std::to_string(seed) + ")",
                [&](Model& m) -> std::optional<Words> {
                    return left-- > 0 ? std::optional<Words>(randomStep(m, rng)) : std::nullopt;
                });
}

TEST(EngineModel, RecordsAndDesktopAgreeAfterEveryStep) {
    if (const char* one = std::getenv("NIMBREL_MODEL_SEED")) {
        runSeed(static_cast<unsigned>(std::strtoul(one, nullptr, 10)));
        return;
    }
    int seeds = kDefaultSeeds;
    if (const char* many = std::getenv("NIMBREL_MODEL_SEEDS")) {
        seeds = std::atoi(many);
    }
    for (int seed = 1; seed <= seeds && !testing::Test::HasFailure(); ++seed) {
        runSeed(static_cast<unsigned>(seed));
    }
}

// Sequences that once left the records and the desktop disagreeing, each replayed as it was found.
struct Regression {
    const char* name;
    std::vector<std::string> steps;
};

void PrintTo(const Regression& regression, std::ostream* out) {
    *out << regression.name;
}

class EngineModelRegression : public testing::TestWithParam<Regression> {};

TEST_P(EngineModelRegression, StaysInAgreement) {
    runScript(GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Found, EngineModelRegression,
    testing::Values(
        // Revealing a covered window took the covered path and left it beyond the screens.
        Regression{"coverThenParkThenRestore", {"hide w0 cover", "hide w0 park", "restore-last"}},
        // The pinned window was recorded as parked while it stayed in sight.
        Regression{"pinnedWindowIsMinimised", {"hide w3 park", "hide w3 park locked"}},
        // A parked window the user brought back kept its origin, and the next screen change
        // parked it again with no record left.
        Regression{"originOfAWindowBroughtBack", {"hide w0 park", "user-move w0 100,100"}},
        // A closed window stayed recorded as hidden: a locked one until the next prune, a
        // covered one for good.
        Regression{"closedLockedWindow", {"hide w0 park locked", "user-close w0"}},
        Regression{"closedCoveredWindow", {"hide w0 cover", "user-close w0"}},
        // A window minimised while parked was not adopted after a crash, nor moved along with
        // the parking corner, and came back from the Dock beyond the screens.
        Regression{"minimisedWhileParkedAfterKill",
                   {"user-minimise w0", "hide w0 park", "kill-start"}},
        Regression{"minimisedLockedAfterScreenChangeAndKill",
                   {"user-minimise w0", "hide w0 park locked", "screens right", "kill-start"}},
        // A locked parked window kept the keyboard focus when the user cycled to it.
        Regression{"focusOnALockedParkedWindow",
                   {"user-activate 501 quiet", "hide w0 park locked", "auth no",
                    "user-focus w0 click", "wait 11", "user-focus w0"}},
        // A covered window the user minimised stayed in the Dock when revealed, holding the
        // focus, and the locked hide that followed left the focus in it.
        Regression{"coveredThenMinimisedByTheUser",
                   {"user-activate 502 quiet", "user-focus w3", "hide w3 cover", "user-minimise w3",
                    "restore-last", "hide-focused park locked"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nimbrel::test
