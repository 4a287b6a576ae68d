// One follow tick of the designation borders on the simulated desktop: a number of applications
// with ten windows each, some of them outlined, in the steady state where no window moved. The
// tick reads three attributes and the window number of each outlined window and re-orders its
// panel, so its cost should grow with the outlines and not with the windows around them;
// `perOutline` shows that directly.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BusyDesktop.h"
#include "engine/WindowAccess.h"
#include "overlays/DesignationBorder.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"

namespace {

using namespace nimbrel;

constexpr int kWindowsPerApp = 10;

// The border over the desktop, with the first `outlined` windows (taken application by
// application) as its targets.
struct OutlinedDesktop {
    OutlinedDesktop(int apps, int outlined) {
        std::vector<ElementRef> windows = bench::openBusyDesktop(desk, apps, kWindowsPerApp);
        // Spread over the applications, as designations over a busy desktop would be.
        for (int i = 0; i < outlined; ++i) {
            int a = i % apps;
            int w = i / apps;
            targets.push_back({windows[std::size_t(a * kWindowsPerApp + w)], i % 3 == 0});
        }
        DesignationBorder::Source source;
        source.targets = [this] { return targets; };
        border = std::make_unique<DesignationBorder>(
            DesignationBorder::Services{access, desk.windowList(), desk.panels(), desk.loop()},
            source);
        border->setEnabled(true);
    }

    sim::SimDesktop desk;
    Localizer strings{nullptr};
    WindowAccess access{desk.accessibility(), desk.workspace(), desk.screens(), strings};
    std::vector<DesignationBorder::Target> targets;
    std::unique_ptr<DesignationBorder> border;
};

void BM_BorderFollowTick(benchmark::State& state) {
    int outlined = static_cast<int>(state.range(0));
    int apps = static_cast<int>(state.range(1));
    OutlinedDesktop desktop(apps, outlined);
    DesignationBorder& border = *desktop.border;
    border.followTick();
    if (border.frameCount() != std::size_t(outlined) ||
        desktop.desk.panels().visiblePanels().size() != std::size_t(outlined)) {
        state.SkipWithError("not every target is outlined on screen");
        return;
    }
    for (auto _ : state) {
        border.followTick();
    }
    bench::reportPerItem(state, outlined, "outlines", "perOutline");
    state.counters["windows"] = double(apps * kWindowsPerApp);
}
BENCHMARK(BM_BorderFollowTick)
    ->Args({20, 50})
    ->Args({40, 50})
    ->Args({80, 50})
    ->Args({20, 100})
    ->Args({40, 100})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
