// One re-application of focus mode on the simulated desktop, as the periodic tick runs it: every
// window of every application that is not allowed is looked at, so the cost should grow in step
// with the number of windows. The first tenth of the applications are allowed. In the steady state
// everything else is hidden already; in the other case one window came back into sight since the
// last pass and is hidden again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BusyDesktop.h"
#include "engine/WindowMinimizer.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"

namespace {

using namespace nimbrel;

struct FocusDesktop {
    FocusDesktop(int apps, int windowsPerApp) {
        desk.addScreen("main", {0, 0, 1440, 900});
        for (int a = 0; a < apps; ++a) {
            Pid pid = 1000 + a;
            desk.launchApp(pid, "App " + std::to_string(a), "com.example.app" + std::to_string(a));
            for (int w = 0; w < windowsPerApp; ++w) {
                ElementRef opened;
                desk.openWindow(
                    pid,
                    sim::SimWindowSpec("Document " + std::to_string(a * 100 + w),
                                       {double(20 * w), double(10 * (a % 40)), 600, 400}),
                    &opened);
                if (a == apps - 1 && w == 0) {
                    newcomer = opened;
                }
            }
            if (a < apps / 10) {
                allowed.push_back(*desk.workspace().runningApplication(pid));
            }
        }
        desk.runDue();
        engine = std::make_unique<WindowMinimizer>(
            EngineServices{desk.accessibility(), desk.workspace(), desk.screens(),
                           desk.eventSource(), desk.loop(), strings, desk.panels()});
        engine->startFocus(isAllowed(), Guard::unlocked);
        desk.runDue();
    }

    WindowMinimizer::AppFilter isAllowed() const {
        return [this](AppRef app) {
            return std::find(allowed.begin(), allowed.end(), app) != allowed.end();
        };
    }

    sim::SimDesktop desk;
    Localizer strings{nullptr};
    std::vector<AppRef> allowed;
    ElementRef newcomer;
    std::unique_ptr<WindowMinimizer> engine;
};

// 25, 50 and 100 applications of ten windows each.
void desktopSizes(benchmark::internal::Benchmark* bench) {
    bench->Args({25, 10})
        ->Args({50, 10})
        ->Args({100, 10})
        ->Unit(benchmark::kMicrosecond)
        ->Complexity(benchmark::oN);
}

void report(benchmark::State& state, const FocusDesktop& desktop, int apps, int windowsPerApp) {
    int windows = apps * windowsPerApp;
    int hidden = (apps - apps / 10) * windowsPerApp;
    if (desktop.engine->hidden().focusHidden().size() != std::size_t(hidden)) {
        state.SkipWithError("focus mode did not hide every window it should");
    }
    bench::reportPerItem(state, windows, "windows", "perWindow");
}

void BM_FocusReapplySteady(benchmark::State& state) {
    int apps = static_cast<int>(state.range(0));
    int windowsPerApp = static_cast<int>(state.range(1));
    FocusDesktop desktop(apps, windowsPerApp);
    auto isAllowed = desktop.isAllowed();
    for (auto _ : state) {
        desktop.engine->reapplyFocus(isAllowed);
    }
    report(state, desktop, apps, windowsPerApp);
}
BENCHMARK(BM_FocusReapplySteady)->Apply(desktopSizes);

void BM_FocusReapplyHidesNewcomer(benchmark::State& state) {
    int apps = static_cast<int>(state.range(0));
    int windowsPerApp = static_cast<int>(state.range(1));
    FocusDesktop desktop(apps, windowsPerApp);
    auto isAllowed = desktop.isAllowed();
    for (auto _ : state) {
        state.PauseTiming();
        desktop.desk.restoreWindow(desktop.newcomer);
        desktop.desk.runDue();
        state.ResumeTiming();
        desktop.engine->reapplyFocus(isAllowed);
    }
    if (!desktop.desk.windowState(desktop.newcomer)->minimized) {
        state.SkipWithError("the window that came back was not hidden again");
    }
    report(state, desktop, apps, windowsPerApp);
}
BENCHMARK(BM_FocusReapplyHidesNewcomer)->Apply(desktopSizes);

}  // namespace

BENCHMARK_MAIN();
