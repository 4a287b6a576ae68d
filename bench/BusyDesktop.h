#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/sim/SimDesktop.h"

namespace nimbrel::bench {

// A busy simulated desktop for the overlays' benchmarks: one screen, `apps` applications with
// `windowsPerApp` overlapping windows each, all of them on the screen however many applications
// there are. Answers the windows, application by application.
inline std::vector<ElementRef> openBusyDesktop(sim::SimDesktop& desk, int apps, int windowsPerApp) {
    desk.addScreen("main", {0, 0, 1440, 900});
    std::vector<ElementRef> windows;
    for (int a = 0; a < apps; ++a) {
        Pid pid = 1000 + a;
        desk.launchApp(pid, "App " + std::to_string(a), "com.example.app" + std::to_string(a));
        for (int w = 0; w < windowsPerApp; ++w) {
            ElementRef opened;
            desk.openWindow(pid,
                            sim::SimWindowSpec("Document " + std::to_string(a * 100 + w),
                                               {double(20 * w), double(a % 40 * 10), 600, 400}),
                            &opened);
            windows.push_back(opened);
        }
    }
    desk.runDue();
    return windows;
}

// `count` windows, `windowsPerApp` to an application, each designated in the program's store.
// Answers the windows in order.
inline std::vector<ElementRef> designateWindows(sim::SimDesktop& desk, AppDelegate& program,
                                                int count, int windowsPerApp) {
    std::vector<ElementRef> windows;
    for (int i = 0; i < count; ++i) {
        Pid pid = 1000 + i / windowsPerApp;
        std::string app = "App " + std::to_string(pid);
        std::string bundle = "com.example.app" + std::to_string(pid);
        if (i % windowsPerApp == 0) {
            desk.launchApp(pid, app, bundle);
        }
        ElementRef window;
        desk.openWindow(
            pid,
            sim::SimWindowSpec("Window " + std::to_string(i), {double(i % 50) * 10, 40, 400, 300}),
            &window);
        windows.push_back(window);
        const sim::SimWindow* state = desk.windowState(window);
        program.store().designate(LiveWindow{LiveApp{bundle, app}, state->number, state->title});
    }
    return windows;
}

// The first `count` of a busy desktop's windows (as `openBusyDesktop` answers them), taken one from
// each application in turn, as covers over a busy desktop would be spread.
template <typename Window>
std::vector<Window> spreadOverApps(const std::vector<Window>& windows, int count, int apps,
                                   int windowsPerApp) {
    std::vector<Window> taken;
    for (int i = 0; i < count; ++i) {
        taken.push_back(windows[std::size_t(i % apps * windowsPerApp + i / apps)]);
    }
    return taken;
}

// The counters of a pass over `items` things: how many (as `name`), and the time per item (as
// `perName`), which stays flat across the sizes when the pass is linear.
inline void reportPerItem(benchmark::State& state, int items, const char* name,
                          const char* perName) {
    state.counters[name] = double(items);
    state.counters[perName] = benchmark::Counter(
        double(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(items);
}

}  // namespace nimbrel::bench
