// One follow step of the cover controller on the simulated desktop: 50 applications with ten
// windows each, some of them covered, in the steady state where no window moved. The step reads
// every covered window's minimised state and frame, so its cost should grow in step with the
// number of covers; `perCover` shows that directly.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BusyDesktop.h"
#include "engine/WindowMinimizer.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"

namespace {

using namespace nimbrel;

constexpr int kApps = 50;
constexpr int kWindowsPerApp = 10;

// The engine over the desktop, with the first `covered` windows (taken application by
// application) under covers.
struct CoveredDesktop {
    explicit CoveredDesktop(int covered) {
        std::vector<WindowRef> windows;
        for (ElementRef opened : bench::openBusyDesktop(desk, kApps, kWindowsPerApp)) {
            const sim::SimWindow* state = desk.windowState(opened);
            windows.push_back(WindowRef{opened, state->app, state->title});
        }
        engine = std::make_unique<WindowMinimizer>(
            EngineServices{desk.accessibility(), desk.workspace(), desk.screens(),
                           desk.eventSource(), desk.loop(), strings, desk.panels()});
        for (const WindowRef& window :
             bench::spreadOverApps(windows, covered, kApps, kWindowsPerApp)) {
            engine->hide(window, Guard::unlocked, HideStyle::cover);
        }
    }

    sim::SimDesktop desk;
    Localizer strings{nullptr};
    std::unique_ptr<WindowMinimizer> engine;
};

void BM_CoverFollowStep(benchmark::State& state) {
    int covered = static_cast<int>(state.range(0));
    CoveredDesktop desktop(covered);
    CoverController& covers = desktop.engine->cover();
    if (covers.covered().size() != std::size_t(covered)) {
        state.SkipWithError("not every window could be covered");
        return;
    }
    for (auto _ : state) {
        covers.followStep();
    }
    if (covers.covered().size() != std::size_t(covered)) {
        state.SkipWithError("a step dropped a cover");
    }
    bench::reportPerItem(state, covered, "covers", "perCover");
}
BENCHMARK(BM_CoverFollowStep)
    ->Arg(20)
    ->Arg(40)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
