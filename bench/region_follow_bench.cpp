// One follow tick of the region covers on the simulated desktop: 50 applications with ten
// windows each, some of them with a region cover anchored to them, in the steady state where no
// window moved. The tick reads three attributes of each anchored window, so its cost should grow
// in step with the number of covers, not with the windows around them; `perCover` shows that
// directly. The on-screen check, which reads the whole window list, is measured beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BusyDesktop.h"
#include "overlays/RegionCoverController.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"

namespace {

using namespace nimbrel;

constexpr int kApps = 50;
constexpr int kWindowsPerApp = 10;

// The controller over the desktop, with one cover on each of the first `covered` windows (taken
// application by application), placed by a first tick.
struct CoveredDesktop {
    explicit CoveredDesktop(int covered) {
        std::vector<ElementRef> windows = bench::openBusyDesktop(desk, kApps, kWindowsPerApp);
        access = std::make_unique<WindowAccess>(desk.accessibility(), desk.workspace(),
                                                desk.screens(), strings);
        covers = std::make_unique<RegionCoverController>(
            RegionCoverController::Services{*access, desk.windowList(), desk.panels(), desk.loop(),
                                            desk.application(), strings},
            nullptr, nullptr);
        for (ElementRef window : bench::spreadOverApps(windows, covered, kApps, kWindowsPerApp)) {
            covers->addCover(
                std::nullopt,
                RegionAnchor{
                    window, {40, 60}, {200, 100}, access->windowNumber(window), std::nullopt});
        }
        covers->followTick();
    }

    sim::SimDesktop desk;
    Localizer strings{nullptr};
    std::unique_ptr<WindowAccess> access;
    std::unique_ptr<RegionCoverController> covers;
};

void report(benchmark::State& state, int covered) {
    bench::reportPerItem(state, covered, "covers", "perCover");
}

void BM_RegionFollowTick(benchmark::State& state) {
    int covered = static_cast<int>(state.range(0));
    CoveredDesktop desktop(covered);
    for (auto _ : state) {
        desktop.covers->followTick();
    }
    if (desktop.covers->covers().size() != std::size_t(covered)) {
        state.SkipWithError("a tick dropped a cover");
    }
    report(state, covered);
}
BENCHMARK(BM_RegionFollowTick)
    ->Arg(20)
    ->Arg(40)
    ->Arg(100)
    ->Arg(250)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_RegionOnScreenCheck(benchmark::State& state) {
    int covered = static_cast<int>(state.range(0));
    CoveredDesktop desktop(covered);
    for (auto _ : state) {
        desktop.covers->onScreenCheck();
    }
    report(state, covered);
}
BENCHMARK(BM_RegionOnScreenCheck)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
